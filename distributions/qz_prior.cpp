// The QZ prior file laid over the grid.
#include "distributions/qz_prior.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "distributions/delta_peak.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/maxent_prior.h"
#include "distributions/prior_settings.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/matrix_file.h"

namespace {

// The profile is widened by this much at both ends, so that grid values on
// its end points count as inside.
constexpr double kProfileMargin = 0.0001;
// The floor of the prior in units of the second component's weight.
constexpr double kFloorPerWeight = 0.01;

struct QzFile {
    std::vector<double> x{0}, y{0};  // profile in ascending s, from index 1
    double s1 = 0, w1 = 0, s2 = 0, w2 = 0;
};

// The profile and the two boundaries of the file; false, said in one box
// naming the file and why, when it cannot be opened, the reader refuses it
// (its own box) or it holds fewer than three rows.
bool ReadQzFile(const std::string& path, QzFile& qz) {
    if (const std::string why = UnopenedPriorFile(path); !why.empty()) {
        ErrorBox(why.c_str(), 0);
        return false;
    }
    int rows = 0;
    float** columns = ReadMatrixFileColumns(path.c_str(), 2, &rows);
    if (columns == nullptr) {
        return false;
    }
    if (rows < 3) {
        ErrorBox(("Could Not Open MaxEnt Prior File " + path +
                  ": it holds no profile (at least three rows of two numbers)")
                     .c_str(),
                 0);
    }
    if (rows >= 3) {
        std::vector<std::pair<double, double>> profile;
        for (int i = 1; i <= rows - 2; ++i) {
            profile.emplace_back(columns[1][i], columns[2][i]);
        }
        std::stable_sort(profile.begin(), profile.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [s, v] : profile) {
            qz.x.push_back(s);
            qz.y.push_back(v);
        }
        qz.s1 = columns[1][rows - 1];
        qz.w1 = columns[2][rows - 1];
        qz.s2 = columns[1][rows];
        qz.w2 = columns[2][rows];
    }
    free_matrix(columns, 1, 2, 1, rows);
    return rows >= 3;
}

// The last grid index j with g[j] <= s; 0 when g[1] > s.
int LastAtOrBelow(const double* g, int n, double s) {
    int j = 0;
    while (j < n && g[j + 1] <= s) {
        ++j;
    }
    return j;
}

// The component (s, w) in the cell b of the grid, when b leaves room for the
// two grid values on either side.
bool PutComponent(const double* g, int n, int b, double s, double w) {
    if (b < 2 || b > n - 2) {
        return false;
    }
    const DeltaPeakValues v =
        TwoPointPeak(float(g[b - 1]), float(g[b]), float(g[b + 1]), float(g[b + 2]), s, w);
    pMaxEntPrior[b] = v.first;
    pMaxEntPrior[b + 1] = v.second;
    return true;
}

bool OutOfRange() {
    ErrorBox("QZ boundary out of s-range", 0);
    return false;
}

}  // namespace

bool ImportQzPriorFile(const std::string& path) {
    QzFile qz;
    if (!ReadQzFile(path, qz)) {
        return false;
    }
    const int m = int(qz.x.size()) - 1;
    nQzProfileRows = m;
    const int n = std::min(nKernelComponents, nGridArrayPoints);
    const float* grid = DistributionAbscissa();
    if (n < 4 || grid == nullptr || pMaxEntPrior == nullptr || pMaxEntPriorX == nullptr) {
        return OutOfRange();
    }
    double* g = pMaxEntPriorX;
    for (int i = 1; i <= n; ++i) {
        g[i] = grid[i];
    }
    qz.x[1] -= kProfileMargin;
    qz.x[m] += kProfileMargin;
    const double lo = qz.x[1];
    const double hi = qz.x[m];
    if (hi > g[n - 2] || g[3] > lo) {
        return OutOfRange();
    }
    for (int i = 1; i <= n; ++i) {
        pMaxEntPrior[i] = 0;
    }
    if (!PutComponent(g, n, LastAtOrBelow(g, n, qz.s1), qz.s1, qz.w1)) {
        return OutOfRange();
    }
    const int j0 = LastAtOrBelow(g, n, lo);
    int j1 = j0 + 1;
    while (j1 < n && g[j1] <= hi) {
        ++j1;
    }
    if (j1 > j0 + 1) {
        InterpolateOntoGridInside(j1 - j0 + 1, g + j0 - 1, pMaxEntPrior + j0 - 1, m, qz.x.data(),
                                  qz.y.data());
    } else if (!PutComponent(g, n, LastAtOrBelow(g, n, qz.s2), qz.s2, qz.w2)) {
        // A profile within one grid cell gives way to the second component.
        return OutOfRange();
    }
    AllocImportedPrior(n);
    for (int i = 1; i <= n; ++i) {
        pImportedPriorAbscissa[i] = g[i];
        pImportedPriorValues[i] = pMaxEntPrior[i] + kFloorPerWeight * qz.w2;
    }
    return true;
}
