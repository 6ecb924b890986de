// A velocity run made by the simulation with seeded noise, loaded as data
// for the fit benchmarks: one species (s 4.4 S, D 6.0e-7 cm^2/s, loading 1,
// 50000 rpm, meniscus 6.0 and bottom 7.2 cm), scans 300 s apart, points
// every 0.003 cm (or the step given), fitting limits 6.05 to 7.15 cm, noise
// 0.005; and the start values of its fits.
#pragma once

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/data_from_truth.h"

namespace benchrun {

constexpr double kRpm = 50000;
constexpr double kStep = 0.003;

// The run as loaded data, with the simulated truth, the patterns when asked
// for, and the noise.
struct SimulatedRun {
    SimulatedRun(int scans, bool systematic, double step = kStep) {
        const double omega = kRpm * 2 * M_PI / 60;
        const int points = static_cast<int>(std::lround(1.2 / step)) + 1;
        AllocateScanArrays(scans);
        nScans = scans;
        for (int i = 1; i <= scans; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.cType = 'R';
            h.fRpm = static_cast<float>(kRpm);
            h.dTime = h.dRecordedTime = 300.0 * i;
            h.dW2t = omega * omega * h.dTime;
            h.fTemperature = 20;
            h.dEstAcceleration = 400;
            pnPoints[i] = points;
            for (auto* rows :
                 {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
                (*rows)[i] = vector(1, points);
            }
            for (int j = 1; j <= points; ++j) {
                ppRadius[i][j] = static_cast<float>(6.0 + (j - 1) * step);
                ppData[i][j] = ppFit[i][j] = ppResiduals[i][j] = ppComponentSignal[i][j] = 0;
                ppThirdColumn[i][j] = 1;
            }
            piScanOrder[i] = i;
        }
        Meniscus = FitParam{0, 6.0f};
        Bottom = FitParam{0, 7.2f};
        FitLeftLim = 6.05f;
        FitRightLim = 7.15f;
        fRT = 8.31451e7f * 293.15f;
        bAbsorbanceData = 1;
        bModelDiscreteSpecies = 1;
        bRampRotorSpeed = 0;
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
        szTmpParamsPath.clear();
        BuildCommonRadialGrid();
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 1;
        DiscreteSpecies.pS[1] = 4.4f;
        DiscreteSpecies.pMOrD[1] = 6.0f;
        bLinearAmplitudes = bLinearBaseline = bFitRINoise = 0;
        FitControl.bFitTINoise = 0;
        CollectModelParams();
        RunDiscreteSed(nullptr);
        fittruth::AddedSignal patterns;
        if (systematic) {
            patterns = [](int k, double r) {
                return 0.02 * std::sin(2 * M_PI * (r - 6) / 0.3) + 0.01 * (r - 6) +
                       0.005 * (k % 5) - 0.01;
            };
        }
        fittruth::DataFromTruth(0.005f, patterns);
        FitControl.fMeniscusMin = 5.98f;
        FitControl.fMeniscusMax = 6.02f;
        FitControl.fBottomMin = 7.16f;
        FitControl.fBottomMax = 7.25f;
        FitControl.bFitTINoise = systematic;
        bFitRINoise = systematic;
    }
    ~SimulatedRun() {
        DeleteDataPlots();
        FreeDataSet();
    }
    SimulatedRun(const SimulatedRun&) = delete;
    SimulatedRun& operator=(const SimulatedRun&) = delete;
};

// s and D from 4.0 and 5.0, the loading linear.
inline void StartValues() {
    DiscreteSpecies.pS[1] = 4.0f;
    DiscreteSpecies.pMOrD[1] = 5.0f;
    DiscreteSpecies.pSpeciesConc[1] = 1.0f;
    DiscreteSpecies.pSFloated[1] = 1;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    DiscreteSpecies.pConcFloated[1] = 1;
    CheckFloatingParams();
    CollectModelParams();
}

}  // namespace benchrun
