// A scripted session for the distribution models run on generated velocity
// scans: no simulation hooks, neither regularization shown, two threads for
// the Lamm solutions and the normal equations (used unless a test turns them
// off), no wizard remarks and the distribution file in the session's
// temporary folder. The run's work arrays, the distribution and the data set
// are freed after each test and the settings and hooks given back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"

class VelocityRunFixture : public ::testing::Test {
  protected:
    VelocityRunFixture() {
        SimulationHooks = SimulationHooksRecord{};
        bRegMaxEnt = bRegShowBoth = 0;
        bSuppressBaselineCorrMaxEnt = 1;
        bUseMultipleThreads = 1;
        nLammThreads = nNEQThreads = 2;
        bWizardMessages = 0;
        FitControl.bFitRunning = 0;
        bContiInnerRun = bContiForwardSimulation = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
    }
    ~VelocityRunFixture() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
    }

    // rms of data less fit inside the fit limits of every scan, summed here
    // rather than taken from the program's own rmsd.
    static double Rmsd() {
        double sum = 0;
        long count = 0;
        for (int s = 1; s <= nScans; ++s) {
            for (int j = piFitFirst[s]; j <= piFitLast[s]; ++j) {
                const double r = ppData[s][j] - ppFit[s][j];
                sum += r * r;
                ++count;
            }
        }
        return std::sqrt(sum / count);
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;

  private:
    HookTablesKept hooks_;
};
