// The fit values and noise profiles of a distribution run.
#include "distributions/conti_fit_values.h"

#include <algorithm>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/distribution_state.h"
#include "distributions/kept_workers.h"
#include "distributions/neq_centring.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "numerics/grid_interpolation.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

enum class Constant { Baseline, TimeInvariant, RadialInvariant, Both };

void setBaseline(float value) {
    Baseline.fValue = value;
    ModelParams.pValue[kBaselineSlot] = value;
}

// The time-invariant profile at every grid point: the data's point mean less
// the fitted components' (both noises: each taken relative to its grand mean).
void timeInvariantProfile(int first, int n, bool relative) {
    for (int k = 1; k <= nGridPoints; ++k) {
        double value = pDataPointMeans[k] - (relative ? dDataGrandMean : 0.0);
        for (int j = first; j <= n; ++j) {
            value -= pContiSolution[j] *
                     (ppKernelPointMeans[j][k] - (relative ? pKernelGrandMeans[j] : 0.0));
        }
        pTINoise[k] = float(value);
    }
}

// The radial-invariant offset of every scan: the data's scan mean less the
// fitted components'.
void radialInvariantOffsets(int first, int n) {
    for (int s = 1; s <= nScans; ++s) {
        double value = pDataScanMeans[s];
        for (int j = first; j <= n; ++j) {
            value -= pContiSolution[j] * ppKernelScanMeans[j][s];
        }
        pRINoise[s] = float(value);
    }
}

// The fit of scan s: the constant part, then c(j) times each kernel column
// interpolated onto the scan's radii; component 1 with unit weight when its
// amplitude is fixed. A component of weight 0 adds nothing and is passed by:
// a non-negative solution holds most of its components at 0, and their
// interpolation was most of the work.
void scanFit(int s, Constant constant, int n, bool fixedFirst, std::vector<float>& onGrid) {
    float* fit = ppFit[s];
    const int points = pnPoints[s];
    const float* r = ppRadius[s];
    if (constant == Constant::Baseline) {
        for (int p = 1; p <= points; ++p) {
            fit[p] = Baseline.fValue;
        }
    } else {
        for (int k = 1; k <= nGridPoints; ++k) {
            const double ti = constant == Constant::RadialInvariant ? 0.0 : pTINoise[k];
            const double ri = constant == Constant::TimeInvariant ? 0.0 : pRINoise[s];
            onGrid[k] = float(ti + ri);
        }
        InterpolateOntoGrid(points, r, fit, nGridPoints, pGridRadius, onGrid.data());
    }
    float* component = ppComponentSignal[s];
    for (int j = 1; j <= n; ++j) {
        const double weight = fixedFirst && j == 1 ? 1.0 : pContiSolution[j];
        if (weight == 0) {
            continue;
        }
        InterpolateOntoGrid(points, r, component, nGridPoints, pGridRadius, ContiKernel[j][s]);
        for (int p = 1; p <= points; ++p) {
            fit[p] = float(fit[p] + weight * component[p]);
        }
    }
}

}  // namespace

void CalculateWindowFit() {
    const int n = nKernelComponents;
    double value = dDataGrandMean;
    for (int j = 1; j <= n; ++j) {
        value -= pContiSolution[j] * pKernelGrandMeans[j];
    }
    setBaseline(float(value));
    std::vector<float> onGrid(std::size_t(nGridPoints) + 1);
    for (int s = std::max(iSubsetFirst, 1); s <= std::min(iSubsetLast, nScans); ++s) {
        scanFit(s, Constant::Baseline, n, false, onGrid);
    }
}

void CalculateppAFit() {
    const int n = NNLSUnknownCount();
    const bool ti = FitControl.bFitTINoise != 0;
    const bool ri = bFitRINoise != 0;
    const bool fixedFirst = ti && ri && bFixedBufferComponent;
    const int first = fixedFirst ? 2 : 1;
    Constant constant = Constant::Baseline;
    if (ti && ri) {
        constant = Constant::Both;
        setBaseline(0);
        timeInvariantProfile(first, n, true);
        radialInvariantOffsets(first, n);
    } else if (ti) {
        constant = Constant::TimeInvariant;
        setBaseline(0);
        timeInvariantProfile(1, n, false);
        for (int s = 1; s <= nScans; ++s) {
            pRINoise[s] = 0;
        }
    } else if (ri) {
        constant = Constant::RadialInvariant;
        setBaseline(0);
        for (int k = 1; k <= nGridPoints; ++k) {
            pTINoise[k] = 0;
        }
        radialInvariantOffsets(1, n);
    } else if (bLinearBaseline) {
        double value = dDataGrandMean;
        for (int j = 1; j <= n; ++j) {
            value -= pContiSolution[j] * pKernelGrandMeans[j];
        }
        setBaseline(float(value));
    }
    // The scans' fits are independent of each other: on the normal
    // equations' workers when threads are on.
    if (bUseMultipleThreads && nNEQThreads > 1 && nScans > 1) {
        ShareOutOnKeptWorkers(std::min(nNEQThreads, nScans), nScans, [&](int i) {
            std::vector<float> onGrid(std::size_t(nGridPoints) + 1);
            scanFit(piScanOrder[i + 1], constant, n, fixedFirst, onGrid);
        });
    } else {
        std::vector<float> onGrid(std::size_t(nGridPoints) + 1);
        for (int p = 1; p <= nScans; ++p) {
            scanFit(piScanOrder[p], constant, n, fixedFirst, onGrid);
        }
    }
    CallHook(SimulationHooks.transformFitForNonlinearDetection);
}
