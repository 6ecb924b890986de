/*
 * These tests pin what ResetModelFlags on the main window leaves behind, and which menu items and
 * flag combinations count as models. Flags, solver settings and hook tables are globals, so a test
 * writes the starting state directly, calls the reset and reads the same globals back, along with
 * menu marks and the session's recorded message boxes. Hooks are replaced by counting lambdas to
 * show how often the reset calls out. The last test leaves the reset aside and asks the installed
 * selection hook whether a given combination of flags is a c(M) model.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/model_flags_fixture.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"

namespace {

using platform::headless::Event;

// The items the reset unchecks, as they were written out by number before
// they were read from the rows of the Model menu.
constexpr int kModelItems[] = {198, 280, 281, 282, 291, 501, 536, 197, 229, 520, 228, 227,
                               893, 235, 526, 275, 267, 277, 278, 279, 288, 539, 950, 503,
                               522, 502, 292, 293, 284, 523, 246, 511, 510, 513, 514, 531,
                               521, 585, 587, 595, 598, 602, 603, 872, 887, 548, 870, 890};

class ModelReset : public ModelWindowFixture {};

TEST_F(ModelReset, ClearsEveryFlagButTheSolverRegularizationAndDisplayChoices) {
    // Matched by text against NamedFlag::name, so a renamed flag has to be renamed here too. As
    // flags start at 1 below, the list cannot tell a flag left alone from one set to 1;
    // bAutoFEAlgorithm is of the second kind, as AutomaticAlgorithmIsSwitchedOnAgain shows by
    // starting it from 0.
    const std::set<std::string> survivors = {"bModelContinuousInS",
                                             "bSuppressDistributionPlot",
                                             "bShowLsgExtrapolationPlot",
                                             "bMovingHat",
                                             "bClaverie",
                                             "bRegTikhonov",
                                             "bRegMaxEnt",
                                             "bRegShowBoth",
                                             "bSimulateToEquilibrium",
                                             "bAutoFEAlgorithm"};
    // Starting from 1 makes a flag the reset overlooks show up; one that was already 0 would pass
    // unnoticed.
    for (const NamedFlag& f : AllModelFlags()) {
        *f.flag = 1;
    }
    for (int id : kModelItems) {
        menu().checkItem(id, true);
    }
    int eqTestsClosed = 0;
    int displaysEnded = 0;
    // The lambdas hold references to the two local counters, so they must not be called once this
    // test has returned.
    ModelResetHooks.closeEqTest = [&] { ++eqTestsClosed; };
    ModelResetHooks.endEquilibriumDisplay = [&] { ++displaysEnded; };

    window->ResetModelFlags();

    for (const NamedFlag& f : AllModelFlags()) {
        EXPECT_EQ(*f.flag, survivors.count(f.name) ? 1 : 0) << f.name;
    }
    for (int id : kModelItems) {
        EXPECT_FALSE(menu().isChecked(id)) << id;
    }
    EXPECT_EQ(bDataChanged, 1);
    EXPECT_EQ(eqTestsClosed, 1);
    EXPECT_EQ(displaysEnded, 1);
}

// Read from the rows, the models' items are the 48 once written out by
// number, but those that no menu holds (the models chosen by their dialogs
// or keys, whose marks were never there to remove), and with the test of
// the approach to equilibrium, whose item is never marked; each once.
TEST_F(ModelReset, TheModelItemsAreTheMenuItemsThatSelectAModel) {
    // These 11 are all among the 48 numbers above, so with 645 added the expected set has 48 - 11
    // + 1 = 38 items.
    constexpr int kWithoutItem[] = {197, 228, 229, 267, 278, 282, 284, 520, 521, 523, 585};
    std::set<int> expected(std::begin(kModelItems), std::end(kModelItems));
    for (int id : kWithoutItem) {
        EXPECT_FALSE(InMainMenu(id)) << id;
        expected.erase(id);
    }
    expected.insert(645);
    const std::vector<int> items = ModelMenuItems();
    EXPECT_EQ(std::set<int>(items.begin(), items.end()), expected);
    // Turning the vector into a set hides repeats, so the sizes are compared as well: an item
    // listed twice gives 39 against 38.
    EXPECT_EQ(items.size(), expected.size()) << "each item once";
}

TEST_F(ModelReset, AutomaticAlgorithmIsSwitchedOnAgain) {
    bAutoFEAlgorithm = 0;
    window->ResetModelFlags();
    EXPECT_EQ(bAutoFEAlgorithm, 1);
}

TEST_F(ModelReset, TimesFromW2tAreSwitchedOffOnce) {
    int switchedOff = 0;
    ModelResetHooks.switchOffTimesFromW2t = [&] { ++switchedOff; };
    bAutoTimesFromW2t = 1;
    // The first reset finds the option on, calls the hook, shows the box and clears the flag; the
    // second finds it off, so the counter and the number of boxes both stay at 1.
    window->ResetModelFlags();
    window->ResetModelFlags();
    EXPECT_EQ(switchedOff, 1);
    EXPECT_EQ(bAutoTimesFromW2t, 0);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "switching off times from w^2t option");
    EXPECT_EQ(boxes[0].caption, "TIMES FROM W^2T");
}

TEST_F(ModelReset, GridSizeOverrideGivesBackTheGridSizeOption) {
    LammSolverState.nGridSize = 800;
    LammSolverState.nGridPoints = 500;
    bContiGridSizeOverride = 1;
    window->ResetModelFlags();
    EXPECT_EQ(LammSolverState.nGridPoints, 800);
    EXPECT_EQ(bContiGridSizeOverride, 0);

    // The override flag is now 0 while nGridSize is still 800, so a reset that copied the size
    // unconditionally would turn 650 into 800.
    LammSolverState.nGridPoints = 650;
    window->ResetModelFlags();
    EXPECT_EQ(LammSolverState.nGridPoints, 650) << "without the override the count stays";
}

TEST_F(ModelReset, ResetWithoutInstalledHooksStillEndsTheTestMode) {
    // An empty table takes away every callback, so the reset has to clear both modes by itself.
    ModelResetHooks = ModelResetHookTable{};
    bEqTestMode = 1;
    bAutoTimesFromW2t = 1;
    window->ResetModelFlags();
    EXPECT_EQ(bEqTestMode, 0);
    EXPECT_EQ(bAutoTimesFromW2t, 0);
}

struct CofMCase {
    const char* name;
    std::uint8_t* variant;  // set besides bModelContinuous; null: none
    bool inS;
    bool expected;
};

TEST_F(ModelReset, CofMIsTheContinuousModelOverMassesWithoutAnSVariant) {
    // A variant flag normally rules c(M) out, but the last two rows expect true: invariant D and
    // f(M) scaling still count as distributions over mass.
    const CofMCase cases[] = {
        {"plain c(M)", nullptr, false, true},
        {"c(s)", nullptr, true, false},
        {"conformational change", &bModelConformational, false, false},
        {"linear rods", &bModelLinearRods, false, false},
        {"invariant D", &bModelContiSInvariantD, false, false},
        {"plus discrete by D", &bModelContiSPlusDiscrete, false, false},
        {"plus discrete by M", &bDiscreteComponentByMass, false, false},
        {"ls-g* plus discrete", &bModelLsgStarPlusDiscrete, false, false},
        {"bimodal", &bModelBimodal, false, false},
        {"from estimates", &bModelContiSDiscreteFromEst, false, false},
        {"M(s) table", &bModelContiSMsTable, false, false},
        {"c(s,ff0)", &bModelCsFf0, false, false},
        {"c(s,ff0) plus discrete", &bModelCsFf0Discrete, false, false},
        {"fixed f/f0", &bModelFixFf0FloatVbar, false, false},
        {"worm-like chain", &bModelWormlike, false, false},
        {"bimodal plus discrete", &bModelBimodalPlusDiscrete, false, false},
        {"scaling law", &bModelScalingLaw, false, false},
        {"hybrid", &bModelHybrid, false, false},
        {"c(M) with invariant D", &bModelCMInvariantD, false, true},
        {"f(M) scaling", &bModelFMScaling, false, true},
    };
    // The question is asked through MstarHooks, so the hooks must be installed before the loop
    // calls it.
    InstallModelSelectionHooks();
    for (const CofMCase& c : cases) {
        bModelContinuous = 1;
        bModelContinuousInS = c.inS ? 1 : 0;
        if (c.variant) {
            *c.variant = 1;
        }
        EXPECT_EQ(MstarHooks.cofMModelSelected(), c.expected) << c.name;
        // Each row must see its own variant alone; a flag left at 1 would make the later rows that
        // expect true fail.
        if (c.variant) {
            *c.variant = 0;
        }
    }
    bModelContinuous = 0;
    bModelContinuousInS = 0;
    EXPECT_FALSE(MstarHooks.cofMModelSelected()) << "no continuous model";
}

}  // namespace
