// A loaded data set made in memory for the simulation driver: scans at given
// times at one rotor speed on one radial grid, the common grid built over
// them, meniscus, bottom and fitting limits set, and hooks that count what
// the driver asks of the window and the detection transform. Every hook table
// is given back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"

namespace simtest {

constexpr double kRpm = 50000;

inline double Omega2(double rpm = kRpm) {
    const double w = rpm * 2 * M_PI / 60;
    return w * w;
}

class SimulationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimulationHooks = SimulationHooksRecord{};
        SimulationHooks.requestRedraw = [this](TXLAWindow*) { ++redraws; };
        SimulationHooks.reapplyNonlinearDetection = [this](bool) { ++detectionCalls; };
        SimulationHooks.transformFitForNonlinearDetection = [this] { ++detectionCalls; };
        CurrentPlots.bFitCurvesValid = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        ModelParams = ModelParamsRecord{};
        FitControl = FitControlRecord{};
        FitControl.bParamsAsM = 0;
        Baseline = FitParam{};
        bModelDiscreteSpecies = 1;
        bNonidealComponent1 = 0;
        bLinearAmplitudes = bLinearBaseline = bFitRINoise = 0;
        bExpInitialDist = 0;
        // No simulation has taken a scan as the initial profile yet: every
        // scan is simulated, and the linear fits cover every scan.
        bFirstScanIsInitialProfile = 0;
        iFirstSimulatedScan = 1;
        bDlsData = bEquilibriumData = 0;
        bAbsorbanceData = 1;
        bIntensityData = 0;
        bInteractiveRun = 0;
        bRampRotorSpeed = 0;
        bUseSpeedSteps = 0;
        bSimulateTimeResolution = bSimulateRadialResolution = 0;
        SolutionParams = SolutionParamsRecord{};
    }
    void TearDown() override {
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
    }

    // Scans at the times (s), radii r1..r2 in steps of dr, every fit zero.
    void MakeScans(const std::vector<double>& times, double r1 = 6.0, double r2 = 7.2,
                   double dr = 0.002) {
        const int n = static_cast<int>(times.size());
        const int points = static_cast<int>(std::lround((r2 - r1) / dr)) + 1;
        AllocateScanArrays(n);
        nScans = n;
        for (int i = 1; i <= n; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.cType = 'R';
            h.fRpm = static_cast<float>(kRpm);
            h.dTime = h.dRecordedTime = times[i - 1];
            h.dW2t = Omega2() * times[i - 1];
            h.fTemperature = 20;
            h.dEstAcceleration = 400;
            h.dEstAccelDuration = 0;
            pnPoints[i] = points;
            ppRadius[i] = vector(1, points);
            ppData[i] = vector(1, points);
            ppFit[i] = vector(1, points);
            ppComponentSignal[i] = vector(1, points);
            ppResiduals[i] = vector(1, points);
            ppThirdColumn[i] = vector(1, points);
            for (int j = 1; j <= points; ++j) {
                ppRadius[i][j] = static_cast<float>(r1 + (j - 1) * dr);
                ppData[i][j] = ppFit[i][j] = ppComponentSignal[i][j] = ppResiduals[i][j] = 0;
                ppThirdColumn[i][j] = 1;
            }
            piScanOrder[i] = i;
        }
        Meniscus.fValue = static_cast<float>(r1);
        Bottom.fValue = static_cast<float>(r2);
        FitLeftLim = static_cast<float>(r1 + 0.05);
        FitRightLim = static_cast<float>(r2 - 0.1);
        BuildCommonRadialGrid();
        fRT = 8.31451e7f * 293.15f;
    }

    // Species i present with c, D (1e-7 cm^2/s) and s, concentration floated
    // as asked.
    static void SetSpecies(int i, float c, float d, float s, bool concFloated = false) {
        DiscreteSpecies.pPresent[i] = 1;
        DiscreteSpecies.pSpeciesConc[i] = c;
        DiscreteSpecies.pMOrD[i] = d;
        DiscreteSpecies.pS[i] = s;
        DiscreteSpecies.pConcFloated[i] = concFloated;
    }

    // The fits of all scans, [scan][point].
    static std::vector<std::vector<float>> Fits() {
        std::vector<std::vector<float>> fits(nScans + 1);
        for (int i = 1; i <= nScans; ++i) {
            fits[i].assign(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
        }
        return fits;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    int redraws = 0;
    int detectionCalls = 0;
    HookTablesKept hooks_;
};

// The global solver from a constant initial loading on a fixed grid of a
// given size, with a fixed step size and none of the automatic choices,
// shortcuts or zone and continuous models, and its progress shown; its
// arrays released after each test.
class FixedGridSimulationTest : public SimulationTest {
  protected:
    void TearDown() override {
        FreeLammArrays();
        SimulationTest::TearDown();
    }

    static void UseFixedGrid(int points) {
        bConstantInitialDist = 1;
        bAutoFEAlgorithm = 0;
        bAutoDynamicGridSize = 0;
        bOptimizeGridSpacing = 0;
        bShutOffBackDiffusion = 0;
        bFixedTimeStep = 0;
        bTruncateGrid = 0;
        bSimulateToEquilibrium = 0;
        bModelZone = 0;
        bModelContinuous = 0;
        LammSolverState.bFaxenApproximation = 0;
        LammSolverState.nGridSize = LammSolverState.nGridPoints = points;
        LammSolverState.dMaxDcOverC = 0.01;
        FreeLammArrays();
        GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
    }
};

}  // namespace simtest
