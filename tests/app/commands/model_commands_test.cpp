/*
 * Sends model menu commands to the test window and compares the global state they leave with what
 * is expected: model flags, menu marks, parameter slots, grid and solver settings, message boxes
 * and the distribution plot. Command 198 selects the discrete species, 235 c(M) and 275 c(s). The
 * state is global, so a test first puts flags and ranges into a known starting state, then issues
 * the command and reads the same globals back. Where a mass range becomes an s range or the
 * reverse, two compact-sphere formulas written here give the expected numbers independently of the
 * program's own conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/commands/model_data_kinds.h"
#include "app/commands/model_selection.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/grid_arrays.h"
#include "numerics/hydrodynamics.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

// Adds to the window fixture a ready-made distribution and a fully switched-on set of species, so
// that a test can show what a model change clears and what it leaves.
class ModelCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        // The plot, grid arrays and scans are globals that would outlive the test, so they go
        // before the base fixture takes down its own part.
        ClearDistribution(false);
        FreeDataSet();
        ModelWindowFixture::TearDown();
    }
    // A distribution of five grid points, s = 1..5 S at the masses
    // 10000..50000 g/mol, with its plot.
    static void ShowFivePointDistribution() {
        // The arrays have to exist before the loop writes to them, and the points are counted from
        // 1: indices 1 to 5 are filled.
        AllocGridArrays(5);
        for (int j = 1; j <= 5; ++j) {
            ContiArrays[0][j] = static_cast<float>(j);
            pContiGridAux[j] = 10000.0f * static_cast<float>(j);
            ContiArrays[1][j] = 1.0f;
        }
        // Comes after the loop because the plot is made from the grid values. Its axis follows the
        // model selected at this moment, so callers choose the model first.
        ShowDistributionPlot();
    }
    // Sets every switch that a new choice of the discrete species must turn off. Species and
    // parameter slots both count from 1.
    static void PresentAndFloatEverySpecies() {
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = 1;
            DiscreteSpecies.pSpeciesConc[i] = 0.5f;
            DiscreteSpecies.pConcFloated[i] = 1;
            DiscreteSpecies.pSFloated[i] = 1;
            DiscreteSpecies.pMOrDFloated[i] = 1;
        }
        for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
            ModelParams.pFloated[slot] = 1;
        }
    }
};

TEST_F(ModelCommands, DiscreteSpeciesChosenAgainChangesNothing) {
    bModelDiscreteSpecies = 1;
    // The flag says selected while the mark is missing, a mismatch made on purpose: a command that
    // did any work would set the mark and give itself away.
    menu().checkItem(198, false);
    PresentAndFloatEverySpecies();
    // A copy by value taken before the command, so that the byte comparison below notices a change
    // in any slot.
    const ModelParamsRecord params = ModelParams;
    Command(198);
    EXPECT_FALSE(menu().isChecked(198)) << "not even the check mark";
    EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
    EXPECT_EQ(std::memcmp(&params, &ModelParams, sizeof params), 0);
}

TEST_F(ModelCommands, DiscreteSpeciesNewlyChosenStartsWithNothingOnOrFloated) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    // The marks are set to match the flags of a selected c(M), so the test sees both marks move
    // and not just the flags.
    menu().checkItem(198, false);
    menu().checkItem(235, true);
    PresentAndFloatEverySpecies();
    Command(198);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_EQ(bModelContinuous, 0);
    EXPECT_EQ(bAutoFEAlgorithm, 1);
    EXPECT_TRUE(menu().isChecked(198));
    EXPECT_FALSE(menu().isChecked(235));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(DiscreteSpecies.pPresent[i], 0) << i;
    }
    for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
        EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
    }
    // Slots 9 to 12 are emptied as well as unfloated. The continuous models keep settings of their
    // own there, such as 100 in slot 9 and 1.2 in slot 11, which must not be left for the discrete
    // species.
    for (int slot = 9; slot <= 12; ++slot) {
        EXPECT_EQ(ModelParams.pValue[slot], 0.0f) << slot;
    }
}

TEST_F(ModelCommands, DiscreteSpeciesClearsTheDistributionOfTheModelBefore) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t*> flags;
    };
    // c(s) is the continuous model with a second flag set; c(M) is the first flag alone.
    const Case cases[] = {
        {"c(s)", {&bModelContinuous, &bModelContinuousInS}},
        {"c(M)", {&bModelContinuous}},
        {"van Holde-Weischet", {&bModelVanHoldeWeischet}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bModelDiscreteSpecies = 0;
        for (std::uint8_t* flag : c.flags) {
            *flag = 1;
        }
        ShowFivePointDistribution();
        // Without a plot to start from, the null check after the command would pass for no reason.
        ASSERT_NE(pContiDistPlot, nullptr);
        Command(198);
        EXPECT_EQ(pContiDistPlot, nullptr);
        EXPECT_EQ(nGridArrayPoints, 0);
        EXPECT_EQ(ContiArrays[1], nullptr);
        EXPECT_EQ(bModelDiscreteSpecies, 1);
        // Reset by hand so that the c(M) case after c(s) does not start with the s flag still set.
        bModelContinuousInS = 0;
    }
}

TEST_F(ModelCommands, StokesRadiiBecomeDiffusionCoefficients) {
    bModelDiscreteSpecies = 1;
    // The discrete model is already selected, but this flag makes command 198 a real change: the
    // radii are converted and the species switched off, unlike in the test where it is chosen
    // again without it.
    bModelDlsStokesRadii = 1;
    // 293.15 K and a relative viscosity of 1 are the conditions of the water value used for the
    // expected result.
    SolutionParams.fTemperature = 293.15f;
    SolutionParams.fRelViscosity = 1.0f;
    DiscreteSpecies.pMOrD[1] = 2.0f;  // nm
    DiscreteSpecies.pMOrD[2] = 0.0f;
    DiscreteSpecies.pMOrD[3] = -1.0f;
    DiscreteSpecies.pMOrD[4] = 4.0f;
    Command(198);
    // Stokes-Einstein in water at 20 C: kT / (6 pi eta R), in 1e-7 cm^2/s.
    const double kT = 1.380649e-23 * 293.15;
    // kT is about 4.05e-21 J and the friction of a 2 nm sphere about 3.78e-11 kg/s, which gives
    // 1.07e-10 m^2/s. The factor 1e4 turns this into cm^2/s and the division by 1e-7 into about
    // 10.7. D goes as 1/R, so 4 nm gives half of it, about 5.36.
    const double d2nm = kT / (6 * M_PI * 1.002e-3 * 2e-9) * 1e4 / 1e-7;
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], d2nm, d2nm * 0.005);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[4], d2nm / 2, d2nm * 0.005);
    EXPECT_EQ(DiscreteSpecies.pMOrD[2], 0.0f);
    EXPECT_EQ(DiscreteSpecies.pMOrD[3], -1.0f) << "only positive radii are converted";
    EXPECT_EQ(bModelDlsStokesRadii, 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(DiscreteSpecies.pPresent[i], 0) << i;
    }
}

// The cumulant analysis has one species: coming from it, the sizes of
// species 2-4 are cleared and species 1 keeps its own.
TEST_F(ModelCommands, DiscreteSpeciesAfterTheCumulantsKeepsOnlyTheFirstSize) {
    bModelDiscreteSpecies = 1;
    bModelDlsCumulants = 1;
    // The sizes are held twice, in the species record and in parameter slots 1 to 4. Both get 3,
    // 6, 9 and 12, and both must end as 3, 0, 0, 0.
    for (int i = 1; i <= 4; ++i) {
        DiscreteSpecies.pMOrD[i] = 3.0f * static_cast<float>(i);
        ModelParams.pValue[i] = 3.0f * static_cast<float>(i);
    }
    Command(198);
    EXPECT_EQ(bModelDlsCumulants, 0);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], 3.0f);
    EXPECT_EQ(ModelParams.pValue[1], 3.0f);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(DiscreteSpecies.pMOrD[i], 0.0f) << i;
        EXPECT_EQ(ModelParams.pValue[i], 0.0f) << i;
    }
}

TEST_F(ModelCommands, DiscreteSpeciesGivesBackTheGridSizeOfTheLammOptions) {
    // 1200 differs from the 500 points that c(M) sets, so the last check can only pass if the size
    // is taken back from nGridSize.
    LammSolverState.nGridSize = 1200;
    LammSolverState.nGridPoints = 1200;
    Command(235);
    EXPECT_EQ(LammSolverState.nGridPoints, 500);
    Command(198);
    EXPECT_EQ(LammSolverState.nGridPoints, 1200);
}

TEST_F(ModelCommands, CofMChosenTwiceKeepsEverything) {
    Command(235);
    // These values all differ from what a first choice of c(M) sets (100 in slot 9, 500 grid
    // points, moving hat on), so a second initialization would show in at least one of them.
    fContiMin = 20000;
    ModelParams.pValue[1] = 20000;
    ModelParams.pValue[9] = 77;
    LammSolverState.nGridPoints = 900;
    bMovingHat = 0;
    Command(235);
    EXPECT_EQ(fContiMin, 20000);
    EXPECT_EQ(ModelParams.pValue[9], 77);
    EXPECT_EQ(LammSolverState.nGridPoints, 900);
    EXPECT_EQ(bMovingHat, 0);
    EXPECT_TRUE(menu().isChecked(235));
}

TEST_F(ModelCommands, CofMFromADiscreteModelSetsItsSlotsAndSolver) {
    // The range the discrete model finds is the one the continuous model
    // left before it had: c(s)'s s range or c(M)'s masses.
    struct Case {
        const char* name;
        int left;
        float min, max;
        float expectedMin, expectedMax;
    } cases[] = {
        {"an s range is converted to masses", 275, 0, 15, CalculateM(0), CalculateM(15)},
        {"a mass range is kept", 235, 10000, 500000, 10000, 500000},
    };
    // Both cases reach c(M) through the discrete model, which must leave the range alone; the kind
    // of range depends on the continuous model chosen before it.
    for (const Case& c : cases) {
        Command(c.left);
        // Set after the command, because choosing a continuous model may itself rewrite the range.
        fContiMin = c.min;
        fContiMax = c.max;
        Command(198);
        ASSERT_EQ(bModelContinuous, 0) << c.name;
        // Both solver switches start opposite to what c(M) must set, so that left-over values
        // cannot satisfy the checks.
        bClaverie = 1;
        bMovingHat = 0;
        Command(235);
        EXPECT_EQ(bModelContinuous, 1) << c.name;
        EXPECT_EQ(bModelDiscreteSpecies, 0) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], c.expectedMin) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], c.expectedMax) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[9], 100) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[11], 1.2f) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[12], 0.01002f) << c.name;
        EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.95f) << c.name;
        EXPECT_EQ(LammSolverState.nGridPoints, 500) << c.name;
        EXPECT_EQ(bMovingHat, 1) << c.name;
        EXPECT_EQ(bClaverie, 0) << c.name;
        EXPECT_TRUE(menu().isChecked(235)) << c.name;
        EXPECT_FALSE(menu().isChecked(275)) << c.name;
    }
    // Guards the first case: a converted upper limit has to be clearly a mass, or an s range kept
    // by mistake could look like a converted one.
    EXPECT_GT(CalculateM(15), 100000) << "15 S is a mass far above the 100 of an s range";
}

// c(s) after c(M) with its distribution on screen re-makes the plot over the
// s of the grid points, quietly; the range is c(M)'s converted, which takes
// the scans' temperature: without scans c(s)'s default, whatever the plot
// shows.
TEST_F(ModelCommands, CofSFromAShownCofMReplotsOverTheSOfItsGridPoints) {
    Command(235);
    // Shown while c(M) is selected, so that the plot starts with a mass axis; the label check
    // confirms this before the switch.
    ShowFivePointDistribution();
    ASSERT_EQ(pContiDistPlot->szXLabel, "molar mass [Da]");
    // From here on, a recorded box can only come from the switch to c(s).
    session.clearTranscript();
    Command(275);
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[1], 0);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], 15);
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(pContiDistPlot->szXLabel, "sed coefficient [S]");
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

// s (S) of a compact sphere of mass M (g/mol) with f/f0 1.2 in water,
// vbar 0.73 ml/g: M (1 - vbar rho) / (N_A 6 pi eta R f/f0).
double SphereS(double mass) {
    // Works in cgs units: radius in cm, viscosity 0.01002 poise, density 1, and 1e13 turns seconds
    // into S. For 10000 g/mol the radius is about 1.43e-7 cm and s about 1.39 S; for 500000 g/mol
    // s is about 18.8 S.
    const double avogadro = 6.02214076e23;
    const double radius = std::cbrt(3 * mass * 0.73 / (4 * M_PI * avogadro));
    return mass * (1 - 0.73) / (avogadro * 6 * M_PI * 0.01002 * radius * 1.2) * 1e13;
}

// M (g/mol) of the compact sphere that sediments with s (S) under the same
// conditions: s grows as M^(2/3).
double SphereMass(double s) {
    // Inverts SphereS: s divided by the s of unit mass is M^(2/3), and the power 1.5 gives M back.
    // 15 S comes to about 355000 g/mol.
    return std::pow(s / SphereS(1), 1.5);
}

// c(s) after c(M) takes c(M)'s mass range as the s of its ends, with scans
// loaded (at their temperature); without them its default of 0 to 15 S.
TEST_F(ModelCommands, CofSFromCofMTakesTheSOfTheMassRange) {
    // The sphere formulas hold for fixed conditions, so the solution settings go back to their
    // defaults and f/f0 is set to the same 1.2 before anything is compared.
    SolutionParams = SolutionParamsRecord{};
    fContiFf0 = 1.2f;
    for (const bool data : {false, true}) {
        SCOPED_TRACE(data ? "with scans" : "without scans");
        FreeDataSet();
        if (data) {
            LoadHeaders({4.0f, 20.0f});
        }
        // Clears the c(M) left by the pass before, so that the next command is a new choice that
        // takes 10000 to 500000 as masses.
        bModelContinuous = bModelContinuousInS = 0;
        fContiMin = 10000;
        fContiMax = 500000;
        Command(235);
        ASSERT_FLOAT_EQ(ModelParams.pValue[1], 10000);
        Command(275);
        EXPECT_EQ(bModelContinuous, 1);
        EXPECT_EQ(bModelContinuousInS, 1);
        if (data) {
            EXPECT_NEAR(fContiMin, SphereS(10000), SphereS(10000) * 0.002);
            EXPECT_NEAR(fContiMax, SphereS(500000), SphereS(500000) * 0.002);
        } else {
            EXPECT_EQ(fContiMin, 0.0f);
            EXPECT_EQ(fContiMax, 15.0f);
        }
        // The range lives in two places, the fContiMin and fContiMax globals and parameter slots 1
        // and 5, and the two must agree after every switch.
        EXPECT_EQ(ModelParams.pValue[1], fContiMin);
        EXPECT_EQ(ModelParams.pValue[5], fContiMax);
        EXPECT_TRUE(menu().isChecked(275));
        EXPECT_FALSE(menu().isChecked(235));
        // Back to c(M): the s range becomes the masses of its ends, with
        // scans the masses c(M) had.
        const float sMin = fContiMin, sMax = fContiMax;
        Command(235);
        // Without scans sMin is 0, so the tolerance is 0 too and the lower mass has to be exactly
        // 0.
        EXPECT_NEAR(fContiMin, SphereMass(sMin), 0.003 * SphereMass(sMin));
        EXPECT_NEAR(fContiMax, SphereMass(sMax), 0.003 * SphereMass(sMax));
        EXPECT_EQ(ModelParams.pValue[5], fContiMax);
        if (data) {
            // 30 and 1500 are 0.3% of the two masses. Mass goes as s^1.5, so the 0.2% allowed for
            // s above corresponds to 0.3% here.
            EXPECT_NEAR(fContiMin, 10000, 30);
            EXPECT_NEAR(fContiMax, 500000, 1500);
        }
    }
}

// c(M) after c(s) never takes the s range as its mass range: with or
// without a distribution on screen (over whose grid points' masses the plot
// is re-made) the masses of the range's ends.
TEST_F(ModelCommands, CofMFromCofSTakesAMassRange) {
    SolutionParams = SolutionParamsRecord{};
    fContiFf0 = 1.2f;
    Command(275);
    ASSERT_EQ(fContiMax, 15.0f);
    Command(235);
    EXPECT_EQ(bModelContinuousInS, 0);
    EXPECT_EQ(ModelParams.pValue[1], 0.0f);
    EXPECT_NEAR(ModelParams.pValue[5], SphereMass(15), 0.003 * SphereMass(15));
    EXPECT_EQ(fContiMax, ModelParams.pValue[5]);
    EXPECT_TRUE(menu().isChecked(235));
    EXPECT_FALSE(menu().isChecked(275));

    // The second round starts from c(s) again, now with a plot on screen, and must give the same
    // range.
    Command(275);
    ShowFivePointDistribution();
    session.clearTranscript();
    Command(235);
    EXPECT_EQ(ModelParams.pValue[1], 0.0f);
    EXPECT_NEAR(ModelParams.pValue[5], SphereMass(15), 0.003 * SphereMass(15));
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(pContiDistPlot->szXLabel, "molar mass [Da]");
    // This direction warns the user, whereas the switch from c(M) to c(s) re-makes the plot
    // without a box.
    EXPECT_TRUE(session.shownBox("may need to recalculate before integrating distribution data"));
}

// c(M) chosen while a continuous model is selected keeps the distribution
// and leaves only its own mark: the mark of every continuous model of the
// menu goes with the model's flags (I(Rh,t)'s among them).
TEST_F(ModelCommands, CofMAfterAContinuousModelLeavesOnlyItsOwnMark) {
    for (const int left : ModelMenuItems()) {
        if (!IsContinuousModel(left) || left == 235) {
            continue;
        }
        SCOPED_TRACE("the mark of " + std::to_string(left) + " before c(M)");
        // c(s) is the model really selected in each round; the item under test only gets its mark,
        // set by hand. Command 235 must therefore clear marks across the whole menu and not just
        // that of the model it replaces.
        Command(275);
        ASSERT_EQ(bModelContinuous, 1);
        menu().checkItem(left, true);
        Command(235);
        ASSERT_EQ(bModelContinuous, 1);
        for (const int item : ModelMenuItems()) {
            EXPECT_EQ(menu().isChecked(item), item == 235) << "the mark of " << item;
        }
    }
}

TEST_F(ModelCommands, CofSFromADiscreteModelConvertsTheMassRangeToS) {
    SolutionParams = SolutionParamsRecord{};
    fContiFf0 = 1.2f;
    // The conversion needs the temperature of loaded scans; without them c(s) would take 0 to 15 S
    // instead.
    LoadHeaders({4.0f, 20.0f});
    bModelDiscreteSpecies = 1;
    Command(275);
    EXPECT_NEAR(fContiMin, SphereS(10000), SphereS(10000) * 0.002);
    EXPECT_NEAR(fContiMax, SphereS(500000), SphereS(500000) * 0.002);
    EXPECT_EQ(ModelParams.pValue[1], fContiMin);
    EXPECT_EQ(ModelParams.pValue[5], fContiMax);
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_EQ(LammSolverState.nGridPoints, 500);
    EXPECT_EQ(bMovingHat, 1);
}

TEST_F(ModelCommands, CofSWithoutDataTakesZeroToFifteen) {
    // No scans are loaded, so the mass range is not converted. The other slots get the same
    // starting values as for c(M).
    bModelDiscreteSpecies = 1;
    Command(275);
    EXPECT_EQ(ModelParams.pValue[1], 0.0f);
    EXPECT_EQ(ModelParams.pValue[5], 15.0f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 100);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 1.2f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[12], 0.01002f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.95f);
}

TEST_F(ModelCommands, CofSSwitchesSecondDerivativeToMaximumEntropy) {
    // Flag and mark are set together, as if the user had chosen this regularization from the menu.
    bRegTikhonov = 1;
    menu().checkItem(294, true);
    Command(235);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << "c(M) keeps the regularization";
    EXPECT_EQ(bRegTikhonov, 1);
    // Makes c(s) a choice from a non-continuous model. The regularization set above is still on,
    // since c(M) left it alone.
    bModelContinuous = 0;
    Command(275);
    const auto boxes = session.events(Event::Kind::Box);
    // The transcript was not cleared between the two commands, so a single box also confirms that
    // c(M) showed none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please Note: Switching now to Maximum Entropy Regularization");
    EXPECT_EQ(boxes[0].caption, "continuous distribution");
    EXPECT_EQ(bRegTikhonov, 0);
    EXPECT_EQ(bRegMaxEnt, 1);
    EXPECT_FALSE(menu().isChecked(294));
    EXPECT_TRUE(menu().isChecked(295));
}

TEST_F(ModelCommands, LightScatteringDataRefuseTheSedimentationDistributions) {
    for (int id : {235, 275}) {
        // The whole starting state is set again for each id. A refusal must leave model flag and
        // menu mark as they were and show exactly one box.
        bDlsData = 1;
        bModelDiscreteSpecies = 1;
        menu().checkItem(198, true);
        session.clearTranscript();
        Command(id);
        EXPECT_EQ(bModelDiscreteSpecies, 1) << id;
        EXPECT_EQ(bModelContinuous, 0) << id;
        EXPECT_TRUE(menu().isChecked(198)) << id;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_EQ(boxes[0].text, "this model is not implemented for DLS data");
        EXPECT_EQ(boxes[0].caption, "ERROR");
    }
}

TEST_F(ModelCommands, OnlyTheBuiltModelItemsAreEnabled) {
    // Looks only at the enabled state and runs none of the commands; a failure prints the id of
    // the item.
    for (int id : {198, 235, 275, 277, 279, 288, 539, 950, 514, 531, 595, 598, 602,
                   603, 872, 887, 548, 870, 526, 503, 502, 522, 292, 293, 587, 280,
                   281, 246, 291, 227, 893, 511, 510, 513, 501, 536, 890, 530}) {
        EXPECT_TRUE(menu().isEnabled(id)) << id;
    }
}

}  // namespace

namespace {

TEST_F(ModelCommands, TheEquilibriumExponentialModelSelectsItselfWithBothNoiseFits) {
    bModelDiscreteSpecies = 1;
    // Both noise fits start switched off, so the checks below show that command 284 turned them
    // on.
    FitControl.bFitTINoise = 0;
    bFitRINoise = 0;
    Command(284);
    EXPECT_EQ(bModelSedEq[0], 1);
    EXPECT_EQ(bModelDiscreteSpecies, 0);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 1);
    // Chosen again it leaves the noise choice alone.
    FitControl.bFitTINoise = 0;
    // The model is already selected, so the command must not switch the noise fit back on after
    // the user has turned it off.
    Command(284);
    EXPECT_EQ(FitControl.bFitTINoise, 0);
    EXPECT_EQ(bModelSedEq[0], 1);
}

}  // namespace
