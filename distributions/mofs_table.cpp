// The M(s) table: reading, interpolation at standard conditions, release.
#include "distributions/mofs_table.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "numerics/matrix_file.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"

// Turns a two-column file into rows sorted by s and answers mass queries from them. LoadMofSTable
// has to succeed first; otherwise the table is empty and MassFromMofSTable returns 1. A query
// converts s to standard conditions, picks two neighbouring rows, or the origin and the first row,
// and leaves the arithmetic to interpolate.
std::vector<std::pair<double, double>> MofSTableRows;

namespace {

// The factor 1000 takes kDa to g/mol: between (4, 60) and (6, 100), s = 5 gives 80000. An s
// outside the two rows continues their line.
double interpolate(const std::pair<double, double>& low, const std::pair<double, double>& high,
                   double s) {
    if (low.first == high.first) {
        return 1;
    }
    return (low.second + (high.second - low.second) * (s - low.first) / (high.first - low.first)) *
           1000;
}

}  // namespace

bool LoadMofSTable() {
    // Emptied first so that a failed read cannot leave the old rows in use.
    FreeMofSTable();
    const std::string& path = szMofsFile;
    int rows = 0;
    float** columns = ReadMatrixFileColumns(path.c_str(), 2, &rows);
    if (columns == nullptr) {
        return false;
    }
    for (int i = 1; i <= rows; ++i) {
        MofSTableRows.emplace_back(columns[1][i], columns[2][i]);
    }
    free_matrix(columns, 1, 2, 1, rows);
    if (MofSTableRows.empty()) {
        const std::string text = "the M(s) table " + path + " holds no rows";
        ErrorBox(text.c_str(), 0);
        return false;
    }
    // A file written out of order still gives each s the rows around it.
    std::stable_sort(MofSTableRows.begin(), MofSTableRows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

double MassFromMofSTable(double s) {
    if (MofSTableRows.empty()) {
        return 1;
    }
    const SolutionParamsRecord& solution = SolutionParams;
    const double s20 = s * solution.fRelViscosity * (1 - double(solution.fVbar) * STANDARDDENSITY) /
                       (1 - double(solution.fVRho));
    const std::pair<double, double> origin{0, 0};
    // A single row has no interval, so the line from the origin serves above it too: with (4, 60)
    // alone, s20 = 8 gives 120000.
    if (s20 < MofSTableRows.front().first || MofSTableRows.size() == 1) {
        return interpolate(origin, MofSTableRows.front(), s20);
    }
    // The first row whose s exceeds s20; s20 at or beyond the last s uses the
    // last interval.
    auto upper = std::upper_bound(MofSTableRows.begin(), MofSTableRows.end(), s20,
                                  [](double x, const auto& row) { return x < row.first; });
    // With rows at 2, 4 and 6, s20 = 4 falls in 4 to 6, and 7 extends that interval. The row
    // before upper exists because s20 is at least the first s here.
    if (upper == MofSTableRows.end()) {
        upper = MofSTableRows.end() - 1;
    }
    return interpolate(*(upper - 1), *upper, s20);
}

void FreeMofSTable() {
    MofSTableRows.clear();
}
