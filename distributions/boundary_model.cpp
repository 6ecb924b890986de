// The direct boundary model from g(s*). Each scan's model is a staircase:
// the steps of all slices sorted by their boundary radius, with the running
// sum of their diluted areas, so that the value at a radius is found by one
// binary search instead of a pass over every slice.
#include "distributions/boundary_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "distributions/linear_fits.h"
#include "distributions/work_blocks.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/error_box.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr double kSvedberg = 1e-13;
// The largest model value taken: far inside single precision, so that the
// noise fits and the rmsd over such a model stay finite.
constexpr double kLargestLevel = 1e30;

struct Row {
    float s = 0;
    float g = 0;
};

// One slice's boundary: its radius and its area after dilution.
struct Step {
    double radius = 0;
    double height = 0;
};

// A scan's model: the boundary radii in ascending order and, at index k, the
// sum of the heights of the first k steps (level[0] = 0).
struct Staircase {
    std::vector<double> radius;
    std::vector<double> level;

    float At(double r) const {
        const auto passed = std::upper_bound(radius.begin(), radius.end(), r) - radius.begin();
        return static_cast<float>(level[static_cast<std::size_t>(passed)]);
    }
    double Top() const { return level.back(); }
};

std::vector<Row> FiniteRows(float** columns, int nRows) {
    std::vector<Row> rows;
    for (int i = 1; i <= nRows; ++i) {
        const float s = columns[1][i];
        const float g = columns[2][i];
        if (std::isfinite(s) && std::isfinite(g)) {
            rows.push_back({s, g});
        }
    }
    return rows;
}

// The staircase of one scan of w2t w (taken in single precision, as the
// scan header's value enters everywhere else). Steps whose radius or height
// is not finite (an s* so large that the boundary has left every radius)
// are left out.
Staircase StaircaseOf(const std::vector<Row>& rows, double ds, float w, double meniscus) {
    std::vector<Step> steps;
    steps.reserve(rows.size());
    for (const Row& row : rows) {
        const double area = ds * row.g;
        if (!(area > 0)) {
            continue;
        }
        const double travel = double(w) * row.s * kSvedberg;
        const Step step{meniscus * std::exp(travel), area * std::exp(-2 * travel)};
        if (std::isfinite(step.radius) && std::isfinite(step.height)) {
            steps.push_back(step);
        }
    }
    std::sort(steps.begin(), steps.end(),
              [](const Step& a, const Step& b) { return a.radius < b.radius; });
    Staircase stairs;
    stairs.radius.reserve(steps.size());
    stairs.level.reserve(steps.size() + 1);
    stairs.level.push_back(0);
    for (const Step& step : steps) {
        stairs.radius.push_back(step.radius);
        stairs.level.push_back(stairs.level.back() + step.height);
    }
    return stairs;
}

void LayIntoFits(const std::vector<Staircase>& stairs) {
    for (int j = 1; j <= nScans; ++j) {
        float* fit = ppFit[j];
        std::fill(fit + 1, fit + pnPoints[j] + 1, 0.0f);
        const int first = std::max(piFitFirst[j], 1);
        const int last = std::min(piFitLast[j], pnPoints[j]);
        for (int p = first; p <= last; ++p) {
            fit[p] = stairs[std::size_t(j)].At(ppRadius[j][p]);
        }
    }
}

void LayIntoGridSignal(const std::vector<Staircase>& stairs) {
    float** signal = ppSpeciesGridSignal[1];
    if (signal == nullptr) {
        return;
    }
    const int first = std::max(iGridFitFirst, 1);
    const int last = std::min(iGridFitLast, nGridPoints);
    for (int j = 1; j <= nScans; ++j) {
        std::fill(signal[j] + 1, signal[j] + nGridPoints + 1, 0.0f);
        for (int p = first; p <= last; ++p) {
            signal[j][p] = stairs[std::size_t(j)].At(pGridRadius[p]);
        }
    }
}

// The noise fits keep the model's amplitude (species 1 at loading 1). Radial-
// invariant noise alone has its own fit, so that the offsets a user asked
// for are fitted rather than left out.
void FitNoiseToModel() {
    const bool ti = FitControl.bFitTINoise;
    const bool ri = bFitRINoise;
    if (ti && ri) {
        FitTIRINoise();
    } else if (ti) {
        FitTINoise();
    } else if (ri) {
        FitBaselineRI();
    } else if (bLinearBaseline) {
        FitBaseline();
    } else {
        AddBaseline();
    }
}

// The model's fit as a discrete-species model of species 1 alone at
// loading 1; the model flags, the species and their loadings are given back.
void FitAsSingleSpecies(const std::vector<Staircase>& stairs) {
    const std::uint8_t continuous = bModelContinuous;
    const std::uint8_t discrete = bModelDiscreteSpecies;
    const DiscreteSpeciesRecord species = DiscreteSpecies;
    float loadings[DiscreteSpeciesRecord::kSpecies + 1];
    std::copy(std::begin(fSpeciesLoading), std::end(fSpeciesLoading), loadings);

    bModelContinuous = 0;
    bModelDiscreteSpecies = 1;
    for (int k = 1; k <= DiscreteSpeciesRecord::kSpecies; ++k) {
        DiscreteSpecies.pPresent[k] = k == 1;
    }
    DiscreteSpecies.pSpeciesConc[1] = 1;
    fSpeciesLoading[1] = 1;
    // The grid signal exists before it is written.
    EnsureSpeciesGridArrays();
    LayIntoFits(stairs);
    LayIntoGridSignal(stairs);
    FitNoiseToModel();

    bModelContinuous = continuous;
    bModelDiscreteSpecies = discrete;
    DiscreteSpecies = species;
    std::copy(std::begin(loadings), std::end(loadings), fSpeciesLoading);
}

// The shown distribution becomes the g(s*) curve, as read (not transformed);
// the kernels of the run that made the old one no longer belong to the grid
// and are released.
void ShowGsCurve(const std::vector<Row>& rows) {
    const int n = static_cast<int>(rows.size());
    ClearDistribution(false);
    bDistributionTransformed = 0;
    bDistributionInStokesRadii = 0;
    FreeNormalEquations(nKernelComponents);
    FreeKernelArrays(nKernelComponents);
    nKernelComponents = n;
    AllocGridArrays(n);
    for (int i = 1; i <= n; ++i) {
        ContiArrays[0][i] = rows[std::size_t(i - 1)].s;
        pContiGridAux[i] = 1;
        ContiArrays[1][i] = rows[std::size_t(i - 1)].g;
    }
    ShowDistributionPlot();
}

}  // namespace

bool MakeBoundaryModelFromGs(float** columns, int nColumns, int nRows, const std::string& path) {
    if (nScans < 1 || columns == nullptr || nColumns < 2) {
        return false;
    }
    if (!MeniscusAndBottomSet()) {
        RefuseWithoutMeniscusAndBottom();
        return false;
    }
    const std::vector<Row> rows = FiniteRows(columns, nRows);
    if (rows.size() < 2) {
        ErrorBox(("the g(s*) file " + path + " holds fewer than two rows of s* and g(s*)").c_str(),
                 0);
        return false;
    }
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    const double ds = double(rows[1].s) - rows[0].s;
    const double meniscus = Meniscus.fValue;
    std::vector<Staircase> stairs(std::size_t(nScans) + 1);
    for (int j = 1; j <= nScans; ++j) {
        stairs[std::size_t(j)] =
            StaircaseOf(rows, ds, static_cast<float>(pScanHeaders[j].dW2t), meniscus);
        if (stairs[std::size_t(j)].Top() > kLargestLevel) {
            ErrorBox("the g(s*) values are too large for a boundary model", 0);
            return false;
        }
    }
    FitAsSingleSpecies(stairs);
    if (bModelLsGStar && pContiDistPlot) {
        ShowGsCurve(rows);
    }
    CalculateRmsd();
    return true;
}
