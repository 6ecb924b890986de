// The fit information of a c(s) run as start-up wires it: the line of the
// maximum-entropy regularization names the prior in use (its file), and says
// nothing of a prior that is switched off or under the second-derivative
// regularization, which uses none.
#include <string>

#include "app/load_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "data/data_tool_hooks.h"
#include "distributions/distribution_state.h"
#include "distributions/prior_settings.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "plot/fit_refresh.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Checks the fit information text against global flags alone, with no fit computed. SetUp loads
// two scans and selects the continuous model in s; the test then writes the regularization and
// prior globals case by case and has the lines composed anew each time. The hook tables are handed
// to hooks_ when the fixture is constructed, so before SetUp installs the discrete fit hooks.
class FitInfoPriorTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallDiscreteFitHooks();
        LoadDirectly(NumberedScans(2, "RA1"));
        bModelDiscreteSpecies = 0;
        bModelContinuous = bModelContinuousInS = 1;
        // Shows up as "P = 0.68" in the expected texts; a level of 0.5 or below would read "no
        // regularization" instead.
        fConfidenceLevel = 0.68f;
    }
    static std::string RegularizationLine() {
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            if (line.y == 70) {
                return line.text;
            }
        }
        return "<none>";
    }

  private:
    modeltest::Keep<DataToolHookTable, SimulationHooksRecord, FitWindowHookTable,
                    FitRefreshHookTable>
        hooks_{DataToolHooks, SimulationHooks, FitWindowHooks, FitRefreshHooks};
};

TEST_F(FitInfoPriorTest, TheMaximumEntropyLineNamesThePriorInUse) {
    const std::string file = folder + "prior.dat";
    struct Case {
        const char* name;
        bool maxEnt, both, prior;
        std::string expected;
    };
    const Case cases[] = {
        {"maximum entropy with a prior", true, false, true,
         "ME regularization P = 0.68, with prior probability " + file},
        {"both shown with a prior", true, true, true,
         "ME(black) and TP(blue) regularization P = 0.68, with prior probability " + file},
        {"maximum entropy, prior off", true, false, false, "ME regularization P = 0.68"},
        {"second derivative", false, false, true, "Tikhonov regularization P = 0.68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all four flags, so nothing carries over from the case before.
        bRegMaxEnt = c.maxEnt ? 1 : 0;
        bRegTikhonov = c.maxEnt ? 0 : 1;
        bRegShowBoth = c.both ? 1 : 0;
        bPriorEnabled = c.prior ? 1 : 0;
        // Set even with the prior off, so a missing file name in the text comes from the flags,
        // not from an empty name.
        szPriorFileName = file;
        EXPECT_EQ(RegularizationLine(), c.expected);
    }
}

}  // namespace
