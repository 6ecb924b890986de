// A main window over two species of generated velocity scans (3.0 and 7.0 S
// at f/f0 1.25, loadings 0.4 and 0.6, 40 scans 300 s apart of 600 radii,
// noise 0.005) with c(s) chosen on 100 grid points, maximum entropy
// regularization, the run engines of the program and one thread; the run's
// arrays, plots and data freed after each test and the settings given back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/simulation_hooks.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

class TwoSpeciesCofSWindow : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallRunEngines();
        SimulationHooks = SimulationHooksRecord{};
        bWizardMessages = 0;
        bUseMultipleThreads = 0;
        bRegMaxEnt = 1;
        bRegTikhonov = bRegShowBoth = 0;
        bClaverie = 1;
        bMovingHat = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
        velocity_data::Shape shape;
        shape.scans = 40;
        shape.interval = 300;
        shape.points = 600;
        shape.spacing = 0.002;
        shape.noise = 0.005;
        velocity_data::Make(shape);
        velocity_data::SelectCs(100);
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        ModelWindowFixture::TearDown();
    }

  private:
    runfittest::RunStateKept runState_;
    modeltest::Keep<RunEngineTable, SimulationHooksRecord, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t>
        kept_{RunEngines,          SimulationHooks, bWizardMessages,
              bUseMultipleThreads, bClaverie,       bMovingHat};
};
