// A light-scattering distribution run in a headless session: the maximum-
// entropy regularization on one thread, no wizard remarks, a fresh fit
// control and baseline, no stop pending. The run's arrays, its distribution
// and the data set are freed after each test and the settings and hooks given
// back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"

class DlsRunFixture : public ::testing::Test {
  protected:
    DlsRunFixture() {
        SimulationHooks = SimulationHooksRecord{};
        bRegMaxEnt = 1;
        bRegShowBoth = bRegTikhonov = 0;
        bUseMultipleThreads = 0;
        nNEQThreads = 1;
        bWizardMessages = 0;
        FitControl = FitControlRecord{};
        bContiInnerRun = bContiForwardSimulation = bFinalFitRun = 0;
        bLinearBaseline = bFitRINoise = 0;
        bRealtimeStop = bFitStoppedByUser = 0;
        Baseline = FitParam{};
    }
    ~DlsRunFixture() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;

  private:
    HookTablesKept hooks_;
};
