// Sedimentation velocity scans of one species made in memory by the
// discrete-species simulation (the per-species Lamm solver), for the tests
// of the boundary-fraction analyses: s and D given, 50,000 rpm, meniscus 6.0
// and bottom 7.2 cm, scans at the given times, radii from 5.95 cm, fit
// limits 6.05 to 7.15 cm, loading 1, seeded Gaussian noise. The caller
// holds a headless session and restores the globals.
#pragma once

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace boundary_scans {

inline constexpr double kRpm = 50000;

struct Shape {
    double s = 4.4;     // S
    double D = 6.0e-7;  // cm^2/s
    std::vector<double> times;
    double spacing = 0.003;  // cm
    double noise = 0;
    unsigned seed = 35;
    double meniscus = 6.0, bottom = 7.2;
    double left = 6.05, right = 7.15;  // fit limits
};

// 20 scans from 3000 to 8700 s.
inline std::vector<double> TwentyScans() {
    std::vector<double> t;
    for (int i = 0; i < 20; ++i) {
        t.push_back(3000 + 300 * i);
    }
    return t;
}

// The scans of the shape with zero data and fits: headers at 50,000 rpm and
// 20 degrees C, radii, meniscus and bottom, the grid and the fit limits.
inline void Lay(const Shape& shape) {
    FreeDataSet();
    const int n = static_cast<int>(shape.times.size());
    const int points = static_cast<int>(std::lround((7.2 - 5.95) / shape.spacing)) + 1;
    AllocateScanArrays(n);
    nScans = n;
    const double omega = kRpm * 2 * M_PI / 60;
    for (int i = 1; i <= n; ++i) {
        ScanHeader& h = pScanHeaders[i];
        h.cType = 'R';
        h.fRpm = float(kRpm);
        h.dTime = h.dRecordedTime = shape.times[i - 1];
        h.dW2t = omega * omega * h.dTime;
        h.fTemperature = 20;
        h.dEstAcceleration = 400;
        h.dEstAccelDuration = 0;
        pnPoints[i] = points;
        for (auto* rows :
             {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
            (*rows)[i] = vector(1, points);
        }
        for (int j = 1; j <= points; ++j) {
            ppRadius[i][j] = float(5.95 + (j - 1) * shape.spacing);
            ppData[i][j] = ppFit[i][j] = ppComponentSignal[i][j] = ppResiduals[i][j] = 0;
            ppThirdColumn[i][j] = 1;
        }
        piScanOrder[i] = i;
    }
    Meniscus.fValue = float(shape.meniscus);
    Bottom.fValue = float(shape.bottom);
    FitLeftLim = float(shape.left);
    FitRightLim = float(shape.right);
    SolutionParams.fTemperature = 293.15f;
    BuildCommonRadialGrid();
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}

inline void Make(const Shape& shape) {
    Lay(shape);
    const int n = static_cast<int>(shape.times.size());
    bModelDiscreteSpecies = 1;
    bModelContinuous = 0;
    // The fixed-grid scheme chosen automatically by s, whatever the caller
    // left selected.
    bClaverie = 1;
    bMovingHat = 0;
    bAutoFEAlgorithm = 1;
    FitControl.bParamsAsM = 0;
    FitControl.bFitTINoise = 0;
    bFitRINoise = bLinearBaseline = bLinearAmplitudes = 0;
    Baseline.fValue = 0;
    DiscreteSpecies = DiscreteSpeciesRecord{};
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = 1;
    DiscreteSpecies.pS[1] = float(shape.s);
    DiscreteSpecies.pMOrD[1] = float(shape.D * 1e7);
    CollectModelParams();
    RunDiscreteSed(nullptr);
    bModelDiscreteSpecies = 0;
    DiscreteSpecies = DiscreteSpeciesRecord{};
    SeedGaussianDeviate(shape.seed);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ppData[i][j] = float(ppFit[i][j] + shape.noise * GaussianDeviate(1.0f));
            ppFit[i][j] = 0;
        }
    }
    BuildCommonRadialGrid();
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}

}  // namespace boundary_scans
