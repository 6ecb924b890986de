// The program as its start-up leaves it: the application object makes the
// main window with every hook the program installs, and sets the window up,
// in a fresh headless session. The hook tables, the model records and every
// model flag are given back as the test found them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/hooks/save_command_hooks.h"
#include "app/model_flags_fixture.h"
#include "app/run_hooks_installed.h"
#include "app/window_messages.h"
#include "app/wiring/txla_app.h"
#include "data/load_hooks.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/planner_hooks.h"
#include "plot/distribution_plot.h"
#include "tests/support/run_fit_scenario.h"

class StartedProgramFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            savedFlags_.emplace_back(f.flag, *f.flag);
            *f.flag = 0;
        }
        app_.InitMainWindow();
        app_.MainWindow()->SetupWindow();
        session.clearTranscript();
    }
    void TearDown() override {
        // A Run's arrays, a distribution and the loading profile Generate
        // leaves behind as the set's initial one.
        runfittest::FreeRunArrays();
        FreeDataSet();
        for (const auto& [flag, value] : savedFlags_) {
            *flag = value;
        }
    }

    TXLAWindow& Main() { return *app_.MainWindow(); }

    void Run(int id) { windowmessages::PostCode(session, Main(), platform::Msg::Command, id); }

  private:
    modeltest::ModelGlobalsGuard models_;
    RunHooksInstalled runHooks_;
    modeltest::Keep<DataSetHooks, DistributionPlotHookTable, LoadCommandHookTable,
                    ModelResetHookTable, MstarHookTable, SaveCommandHookTable, PlannerHookTable>
        hooks_{LoadHooks,  DistributionPlotHooks, LoadCommandHooks, ModelResetHooks,
               MstarHooks, SaveCommandHooks,      PlannerHooks};
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> savedFlags_;
    TXLAApp app_;
};
