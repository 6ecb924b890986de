/*
 * Drives the commands for solution constants, data loading, fitting options and model parameters
 * as a user would, and checks the globals, prompts, message boxes and menu marks they leave
 * behind. A test usually queues its answers on the session first, in the order the command will
 * ask for them, then runs the command by its menu number and reads back what was shown. Events add
 * up over a test, so a test that counts boxes or prompts over several rounds clears the transcript
 * between them. The commands work on global records such as SolutionParams, ModelParams and
 * FitControl, so a later step starts from what the earlier ones left. A second fixture adds four
 * discrete species to test the conversion between diffusion coefficients and molar masses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/solution_commands.h"
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "data/initial_profile.h"
#include "fitting/model_params_transfer.h"
#include "plot/main_plots.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Every test starts from the program's own settings (the test programs' guard
// gives back whatever a test changed).
class SolutionCommands : public LoadFixture {
  protected:
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::vector<Event> Prompts() const { return session.events(Event::Kind::Prompt); }

    // One loaded scan of 61 points from 6.0 to 7.2 cm, with the geometry
    // and fitting limits set and the signal given by the function of radius.
    template <class F>
    void LoadShapedScan(F signal, float meniscus = 5.95f) {
        // Two files are loaded but only scan 1 takes the shape; scan 2 keeps the signal it was
        // written with. A message about the shaped data must therefore name shape.ra1.
        LoadDirectly({WriteScan("shape.ra1", 1000), WriteScan("flat.ra1", 2000)});
        // Scans and points both count from 1, so the loop includes pnPoints[1] and leaves element
        // 0 alone.
        for (int k = 1; k <= pnPoints[1]; ++k) {
            ppData[1][k] = signal(ppRadius[1][k]);
        }
        // The meniscus and bottom lie just outside the data, at 5.95 and 7.25 cm around 6.0 to
        // 7.2. A test passes 0 as the meniscus to stand for one that is not set.
        Meniscus.fValue = meniscus;
        Bottom.fValue = 7.25f;
        FitLeftLim = 6.01f;
        FitRightLim = 7.19f;
        for (int i = 1; i <= nScans; ++i) {
            piFitFirst[i] = 1;
            piFitLast[i] = pnPoints[i];
        }
    }
};

// With a density of 1.0 the product equals the vbar used for it. The two vbar answers differ so
// that a result of 0.73 shows the first one was multiplied, not the 0.74 meant for 20 C.
TEST_F(SolutionCommands, SetVRhoMultipliesVbarAndDensity) {
    session.enter("0.73").enter("0.74").enter("1.0");
    Command(218);
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.73f);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.74f);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "partial spec. volume = ");
    EXPECT_EQ(prompts[1].text, "partial spec. volume at 20C = ");
    EXPECT_EQ(prompts[2].text, "buffer density = ");
    for (const auto& prompt : prompts) {
        EXPECT_EQ(prompt.caption, "SET V*RHO");
    }
    EXPECT_FALSE(window->bModalMessageUp);
}

TEST_F(SolutionCommands, SetVRhoCarriesVbarAndDensityIntoAContinuousModel) {
    bModelContinuous = 1;
    // Starts at 1 so that both outcomes can be seen: a cancelled command must leave it at 1, a
    // completed one must clear it because the user has now given vbar by hand.
    FitControl.bFitVbar = 1;
    // Cancel at a later prompt ends the command with nothing changed.
    const float vRho = SolutionParams.fVRho;
    const float vbar = SolutionParams.fVbar;
    const float slot3 = ModelParams.pValue[3];
    // The counter is the number of prompts answered before Cancel. At 1 the command gets 0.7 and
    // is cancelled at the second prompt; at 2 it also accepts the second prompt's shown value and
    // is cancelled at the third. Hence cancelled + 1 prompts appear.
    for (int cancelled = 1; cancelled <= 2; ++cancelled) {
        SCOPED_TRACE("Cancel at prompt " + std::to_string(cancelled + 1));
        session.clearTranscript();
        session.enter("0.7");
        if (cancelled == 2) {
            session.enterShown();
        }
        session.cancel();
        Command(218);
        EXPECT_EQ(Prompts().size(), static_cast<std::size_t>(cancelled + 1));
        // 0.7 was already answered by now, so these checks fail if the command stores an answer
        // before the last prompt is confirmed.
        EXPECT_FLOAT_EQ(SolutionParams.fVRho, vRho);
        EXPECT_FLOAT_EQ(SolutionParams.fVbar, vbar);
        EXPECT_FLOAT_EQ(ModelParams.pValue[3], slot3);
        EXPECT_EQ(FitControl.bFitVbar, 1);
    }
    session.enter("0.7").enterShown().enter("1.1");
    Command(218);
    // 0.7 x 1.1 = 0.77. The model gets the two factors, not the product: vbar in slot 3 and the
    // density in slot 7. The second prompt was accepted as shown, which leaves the 20 C value at
    // 0.73.
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.77f);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.73f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[3], 0.7f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[7], 1.1f);
    EXPECT_EQ(FitControl.bFitVbar, 0);
    // The worm-like chain reads its vbar from slot 3 as well.
    bModelWormlike = 1;
    session.enter("0.6").enterShown().enterShown();
    Command(218);
    EXPECT_FLOAT_EQ(ModelParams.pValue[3], 0.6f);
}

TEST_F(SolutionCommands, RadialResolutionIsRaisedToItsMinimum) {
    // Starting at 0.002 makes the raised value of 0.001 a real change, and only a change brings up
    // the question about the startup default. No scans are loaded, so no answer for a reload is
    // queued.
    fRadialResolution = 0.002f;
    session.enter("0.0005").answer(IdNo, "save as startup default?");
    Command(590);
    EXPECT_FLOAT_EQ(fRadialResolution, 0.001f);
    EXPECT_TRUE(session.shownBox("setting to minimum 0.001 (all data)"));
    EXPECT_EQ(CaptionOf("setting to minimum"), "SET RADIAL RESOLUTION");
    EXPECT_EQ(Prompts().at(0).text, "default 0.001 (=all data):");
    // The current value again changes nothing and asks nothing.
    session.clearTranscript();
    session.enter("0.001");
    Command(590);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SolutionCommands, RadialResolutionReloadsTheData) {
    LoadDirectly(NumberedScans(2, "ra1"));
    session.enter("0.01").answer(IdYes, "save as startup default?");
    session.answer(IdYes, "need to reload files for the change to take effect\nreload now?");
    Command(590);
    // No answer left over proves that both questions were asked, which the scan count alone would
    // not show, since it is 2 with or without a reload.
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    // The resolution is the first line of the preferences file, written with four decimals. The
    // seven characters compared are 0.0100 and its line break.
    EXPECT_EQ(ReadFile(szPrefsFile).substr(0, 7), "0.0100\n");
    EXPECT_EQ(nScans, 2);
}

// Scans of 401 points 0.003 or 0.005 cm apart, written by the program's
// scan writer: the radial resolution set to the spacing and the data
// reloaded keep every point; 1.5 and 2 times the spacing merge them in pairs.
TEST_F(SolutionCommands, RadialResolutionOfTheSpacingKeepsEveryPoint) {
    struct Case {
        float spacing;
        const char* resolution;
        int points;
    };
    // 401 points merged in pairs give 200 pairs and one point left over, 201 in all. The cases at
    // exactly the spacing are the delicate ones: in float, neighbouring radii can differ by
    // slightly less than the nominal spacing, and must still not be merged.
    const Case cases[] = {{0.003f, "0.003", 401}, {0.003f, "0.0045", 201}, {0.003f, "0.006", 201},
                          {0.005f, "0.005", 401}, {0.005f, "0.0075", 201}, {0.005f, "0.01", 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resolution) + " on data " + std::to_string(c.spacing) +
                     " cm apart");
        constexpr int n = 401;
        // One element more than the points, because the data are filled from index 1 and element 0
        // stays unused.
        std::vector<float> radius(n + 1), signal(n + 1), third(n + 1);
        for (int k = 1; k <= n; ++k) {
            radius[k] = 5.9f + c.spacing * static_cast<float>(k - 1);
            signal[k] = 0.001f * static_cast<float>(k);
            third[k] = 0.01f;
        }
        std::vector<std::string> paths;
        for (const double time : {1000.0, 2000.0}) {
            paths.push_back(folder + "spaced" + std::to_string(paths.size() + 1) + ".ra1");
            ScanHeader header = AbsorbanceScanHeader(time, 0);
            ASSERT_TRUE(WriteScanFile(paths.back().c_str(), n, radius.data(), signal.data(),
                                      third.data(), "spaced scan", 1, &header));
        }
        // The case before left its own coarser resolution behind. Without this reset the first
        // load would already merge points, and the check for all 401 would fail.
        fRadialResolution = 0.001f;
        LoadDirectly(paths);
        ASSERT_EQ(pnPoints[1], n);
        session.enter(c.resolution).answer(IdNo, "save as startup default?");
        session.answer(IdYes, "need to reload files for the change to take effect\nreload now?");
        Command(590);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 2);
        EXPECT_EQ(pnPoints[1], c.points);
        EXPECT_EQ(pnPoints[2], c.points);
    }
}

TEST_F(SolutionCommands, ChangeCellLoadsTheSameSelectionOfAnotherCell) {
    // Cell 1 files come from the load below; these are their counterparts for cell 4. The command
    // keeps the file names and changes the digit that ends the extension, so 00001.ra1 becomes
    // 00001.ra4.
    WriteScans({"00001.ra4", "00002.ra4"});
    LoadDirectly(NumberedScans(2, "ra1"));
    session.enter("4");
    Command(828);
    EXPECT_EQ(Prompts().at(0).initial, "1");
    EXPECT_EQ(Prompts().at(0).caption, "LOAD DATA");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra4", "00002.ra4"}));
    EXPECT_EQ(menu().title().rfind("SEDIMENTATION ANALYSIS -> " + folder + "00001.ra4...", 0), 0u)
        << menu().title();
}

// With nothing loaded the command begins with a load. Cancelling that leaves no scans, so it must
// end before the cell prompt; the one queued Cancel is used up by the open dialog.
TEST_F(SolutionCommands, ChangeCellWhoseLoadLeavesNoScansEndsWithNothingChanged) {
    session.cancel();  // the open dialog of the load
    Command(828);
    EXPECT_EQ(nScans, 0);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(SolutionCommands, ExcludeWorstScanRemovesAndReloads) {
    LoadDirectly(NumberedScans(3, "ra1"));
    // These two values stand in for a finished fit. The command acts only if the fit curves are
    // current and the worst scan is a number from 1 to nScans.
    CurrentPlots.bFitCurvesValid = 1;
    iWorstRmsScan = 2;
    Command(591);
    EXPECT_TRUE(session.shownBox("removing 00002.ra1"));
    EXPECT_EQ(CaptionOf("removing"), "REMOVING SCAN");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00003.ra1"}));
}

TEST_F(SolutionCommands, ExcludeWorstScanWithoutAWorstScanChangesNothingAndSaysWhy) {
    LoadDirectly(NumberedScans(3, "ra1"));
    // Three scans are loaded, so 0, 4 and -1 each name no scan: none, one past the end and
    // negative. The last case has a valid number, 2, but its fit is no longer current, which must
    // be enough to refuse.
    const struct {
        int worst;
        bool fitsCurrent;
    } cases[] = {{0, true}, {4, true}, {-1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worst);
        session.clearTranscript();
        iWorstRmsScan = c.worst;
        CurrentPlots.bFitCurvesValid = c.fitsCurrent ? 1 : 0;
        Command(591);
        EXPECT_EQ(nScans, 3);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, "no worst scan is known yet: Run or Fit a model first");
        EXPECT_EQ(Boxes()[0].caption, "Exclude Worst Scan");
    }
}

TEST_F(SolutionCommands, GradientGuard) {
    // 0.02 cm apart: a rise of 12 per point is 600/cm.
    struct Case {
        const char* name;
        int steepSlopes;
        float meniscus;
        bool passes;
    };
    // The guard reacts to a slope that stays steep over four point intervals. Three intervals or a
    // single jump of the same 600/cm pass, and so does any slope while the meniscus is 0.
    const Case cases[] = {
        {"four steep slopes", 4, 5.95f, false},
        {"three steep slopes", 3, 5.95f, true},
        {"one step", 1, 5.95f, true},
        {"meniscus not set", 4, 0.0f, true},
    };
    for (const Case& c : cases) {
        FreeDataSet();
        session.clearTranscript();
        LoadShapedScan(
            [&](float r) {
                // Turns the radius into a point number counted from 6.6 cm; rounding absorbs the
                // float error in the radii. With four steep slopes the signal is 0 up to 6.60,
                // then 12, 24, 36 and 48 at 6.62 to 6.68, and stays at 48 beyond.
                const int k = static_cast<int>(std::lround((r - 6.6f) / 0.02f));
                return k <= 0 ? 0.0f : 12.0f * static_cast<float>(std::min(k, c.steepSlopes));
            },
            c.meniscus);
        EXPECT_EQ(window->CheckMaxGradient(), c.passes) << c.name;
        EXPECT_EQ(Boxes().size(), c.passes ? 0u : 1u) << c.name;
        if (!c.passes) {
            const std::string text = Boxes()[0].text;
            // Only the leading digits of 600 are compared, which leaves room for rounding in the
            // decimals. The position expected in the message is the foot of the rise.
            EXPECT_EQ(text.rfind("max gradient exceeded:  grad = 60", 0), 0u) << text;
            EXPECT_NE(text.find("/cm at r ~ 6.6000cm in scan shape.ra1"), std::string::npos)
                << text;
            EXPECT_EQ(Boxes()[0].caption, "ERROR");
        }
    }
}

// Run and Fit stop at the guard before they set a flag or reach an engine;
// with the guard off, or gentle data, both compute.
TEST_F(SolutionCommands, RunAndFitStopAtTheGradientGuard) {
    struct Case {
        const char* name;
        std::uint8_t guard;
        float rise;  // per point of 0.02 cm, over four points
        bool computes;
    };
    // A rise of 12 over 0.02 cm is 600/cm and one of 8 is 400/cm, so the limit in force at the
    // start must lie between them for the first and last cases to differ.
    const Case cases[] = {
        {"guard on, 600/cm", 1, 12.0f, false},
        {"guard off, 600/cm", 0, 12.0f, true},
        {"guard on, 400/cm", 1, 8.0f, true},
    };
    const modeltest::Keep<RunEngineTable, std::uint8_t, std::uint8_t, std::uint8_t> kept{
        RunEngines, bWizardMessages, bFitInfoPending, bSuppressDistributionPlot};
    bWizardMessages = 0;
    std::vector<std::string> calls;
    // The replacement engines only note their name in the local list calls, which they hold by
    // reference. They must not stay in RunEngines after this test, since the list ends with it.
    RunEngines = RunEngineTable{};
    RunEngines.runDiscreteSed = [&](TXLAWindow*) { calls.emplace_back("run"); };
    RunEngines.fitDiscreteModel = [&](TXLAWindow*) { calls.emplace_back("fit"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDataSet();
        LoadShapedScan([&](float r) {
            const int k = static_cast<int>(std::lround((r - 6.6f) / 0.02f));
            return k <= 0 ? 0.0f : c.rise * static_cast<float>(std::min(k, 4));
        });
        bFlagStrongGradients = c.guard;
        // Both flags start opposite to the value a computing command leaves. This one is expected
        // to be 0 in all cases, so it is cleared even when the guard stops the command, while
        // bFitInfoPending becomes 1 only if the computation goes ahead.
        bSuppressDistributionPlot = 1;
        bFitInfoPending = 0;
        calls.clear();
        session.clearTranscript();
        Command(213);
        Command(215);
        const std::vector<std::string> expected =
            c.computes ? std::vector<std::string>{"run", "fit"} : std::vector<std::string>{};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(bFitInfoPending, c.computes ? 1 : 0);
        EXPECT_EQ(bSuppressDistributionPlot, 0);
        EXPECT_EQ(window->bRunInProgress, 0);
        EXPECT_EQ(window->bFitInProgress, 0);
        EXPECT_EQ(Boxes().size(), c.computes ? 0u : 2u) << "one message each for Run and Fit";
    }
}

TEST_F(SolutionCommands, TogglesSetTheirMarksAndValues) {
    EXPECT_TRUE(menu().isChecked(868));
    // Switching the guard off asks nothing, so no answer is queued. Switching it on again asks for
    // the gradient limit, here 250. The spike option below follows the same pattern with two
    // levels, one for fluorescence data.
    Command(868);
    EXPECT_EQ(bFlagStrongGradients, 0);
    EXPECT_FALSE(menu().isChecked(868));
    session.enter("250");
    Command(868);
    EXPECT_EQ(bFlagStrongGradients, 1);
    EXPECT_FLOAT_EQ(fMaxGradient, 250);
    EXPECT_TRUE(menu().isChecked(868));

    Command(247);
    EXPECT_EQ(bExcludeSpikes, 0);
    EXPECT_FALSE(menu().isChecked(247));
    // Cancel at either prompt ends the command with the option off and both
    // levels as they were.
    const float level = fSpikeThreshold;
    const float fluorescenceLevel = fFluoSpikeThreshold;
    for (const bool atTheFirst : {true, false}) {
        SCOPED_TRACE(atTheFirst ? "Cancel at the first prompt" : "Cancel at the second prompt");
        if (atTheFirst) {
            session.cancel();
        } else {
            session.enter("0.3").cancel();
        }
        Command(247);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        EXPECT_EQ(bExcludeSpikes, 0);
        EXPECT_EQ(fSpikeThreshold, level);
        EXPECT_EQ(fFluoSpikeThreshold, fluorescenceLevel);
        EXPECT_FALSE(menu().isChecked(247));
    }
    session.enter("0.3").enter("90");
    Command(247);
    EXPECT_EQ(bExcludeSpikes, 1);
    EXPECT_FLOAT_EQ(fSpikeThreshold, 0.3f);
    EXPECT_FLOAT_EQ(fFluoSpikeThreshold, 90);
    EXPECT_TRUE(menu().isChecked(247));

    // This command is no toggle: it takes the polynomial order and then the extrapolation factor,
    // and has no mark to check.
    session.enter("2").enter("1.5");
    Command(219);
    EXPECT_EQ(nInitialPolyOrder, 2);
    EXPECT_FLOAT_EQ(fInitialExtrapFactor, 1.5f);
}

TEST_F(SolutionCommands, TimeOffsetAndItsFitUseSlot24) {
    // Fitting the offset needs an offset to start from, so 255 switches on 256 as well and its
    // prompt appears. One answer thus sets both flags, both marks, and the value and floated state
    // of slot 24.
    session.enter("30");  // the offset prompt of 256, asked by 255
    Command(255);
    EXPECT_EQ(bTimeOffset, 1);
    EXPECT_EQ(bFitT0, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[24], 30);
    EXPECT_EQ(ModelParams.pFloated[24], 1);
    EXPECT_TRUE(menu().isChecked(255));
    EXPECT_TRUE(menu().isChecked(256));
    EXPECT_EQ(Prompts().at(0).caption, "SET SIMULATION START TIME");

    // Ending the fit does not end the offset itself. It is still on here, which is why 256 further
    // down switches it off.
    Command(255);
    EXPECT_EQ(bFitT0, 0);
    EXPECT_EQ(ModelParams.pFloated[24], 0);
    EXPECT_FALSE(menu().isChecked(255));

    // Switching the offset off still asks for it.
    session.clearTranscript();
    session.enter("12");
    Command(256);
    EXPECT_EQ(bTimeOffset, 0);
    EXPECT_FALSE(menu().isChecked(256));
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_FLOAT_EQ(ModelParams.pValue[24], 12);
}

// The discrete species of the tests below, by D and s: D (1e-7 cm^2/s) and s
// (S) of species 1..4; a D of 0 stays 0 either way.
class Parameterization : public SolutionCommands {
  protected:
    // The base fixture must be set up first. The flag and the menu mark for M and s are then
    // cleared together, so that the first use of the command switches towards molar masses.
    void SetUp() override {
        SolutionCommands::SetUp();
        FitControl.bParamsAsM = 0;
        menu().checkItem(217, false);
        SolutionParams.fVRho = 0.73f;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        // Element 0 is unused. Species 1 is an ordinary one, species 2 floats (negative s),
        // species 3 would divide by a D of zero, and species 4 has no sedimentation and hence a
        // mass of zero.
        const float d[] = {0, 6.0f, 3.0f, 0.0f, 2.5f};
        const float s[] = {0, 4.4f, -2.0f, 7.0f, 0.0f};
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = 1;
            DiscreteSpecies.pMOrD[i] = d[i];
            DiscreteSpecies.pS[i] = s[i];
        }
        // Copies the species into ModelParams. The tests compare both places, so a conversion that
        // updates just one of them is caught.
        CollectModelParams();
    }

    // M (g/mol) from s (S) and D (1e-7 cm^2/s) by the Svedberg relation in
    // cgs units, M = s RT / ((1 - v*rho) D).
    static double Svedberg(double s, double d, double rt) {
        // The absolute value keeps the mass of a floating species positive. The factor 1 - 0.73
        // matches the v*rho of SetUp. For 4.4 S and a D of 6 at 20 C: 4.4e-13 x 2.436e10 / (0.27 x
        // 6e-7), about 66163 g/mol.
        return std::fabs(s) * 1e-13 * rt / ((1 - 0.73) * d * 1e-7);
    }

    modeltest::ModelGlobalsGuard model;
};

TEST_F(Parameterization, FitMandSConvertsBySvedbergAndBack) {
    // Without scans RT is that of 20 C (8.314e7 x 293 erg/mol), with a note.
    Command(217);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "assuming t = 20 'C");
    EXPECT_EQ(Boxes()[0].caption, "Fit M and s");
    EXPECT_FLOAT_EQ(fRT, 8.314e7f * 293.0f);
    EXPECT_EQ(FitControl.bParamsAsM, 1);
    EXPECT_TRUE(menu().isChecked(217));
    const double rt = 8.314e7 * 293;
    const struct {
        int species;
        double mass;
    } masses[] = {{1, Svedberg(4.4, 6.0, rt)}, {2, Svedberg(-2.0, 3.0, rt)}, {3, 0}, {4, 0}};
    // The tolerance scales with the mass, so for species 3 and 4 it is zero and their masses must
    // be exactly 0. An infinity or NaN from dividing by a zero D would fail here.
    for (const auto& m : masses) {
        EXPECT_NEAR(DiscreteSpecies.pMOrD[m.species], m.mass, 1e-5 * m.mass) << m.species;
        EXPECT_FLOAT_EQ(ModelParams.pValue[m.species], DiscreteSpecies.pMOrD[m.species]);
    }
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], 66164, 1);  // 4.4 S, 6e-7 cm^2/s, v*rho 0.73

    // Twice gives back the diffusion coefficients.
    Command(217);
    EXPECT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_FALSE(menu().isChecked(217));
    // Species 4 started with a D of 2.5 but comes back as 0. Its s of 0 gave a mass of 0, and from
    // that the old D cannot be recovered.
    const float d[] = {0, 6.0f, 3.0f, 0.0f, 0.0f};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(DiscreteSpecies.pMOrD[i], d[i], 1e-5) << i;
    }
}

TEST_F(Parameterization, WithScansTheirRTIsUsedWithoutANote) {
    LoadDirectly({WriteScan("a.ra1", 1000), WriteScan("b.ra1", 2000)});
    // Set after the load, with a value unlike that of 20 C, so that a command falling back to its
    // assumed temperature would change fRT and shift the mass.
    fRT = 8.31451e7f * 298.15f;
    Command(217);
    EXPECT_TRUE(Boxes().empty()) << session.transcriptText();
    EXPECT_FLOAT_EQ(fRT, 8.31451e7f * 298.15f);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], Svedberg(4.4, 6.0, 8.31451e7 * 298.15), 1);
}

TEST_F(Parameterization, AVRhoOfOneConvertsNothing) {
    // Here 1 - v*rho is zero and the Svedberg relation has no solution. The command must refuse
    // before it touches the flag, the mark or any species.
    SolutionParams.fVRho = 1.0f;
    Command(217);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
    EXPECT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_FALSE(menu().isChecked(217));
    EXPECT_FLOAT_EQ(DiscreteSpecies.pMOrD[1], 6.0f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[1], 6.0f);
}

TEST_F(Parameterization, LoadCommandsBringAboutTheParameterizationTheyNeed) {
    // Equilibrium data want M and s, light scattering s and D; each switch
    // happens once.
    LoadCommandHooks.parameterizeByMandS(window.get());
    // The second call must do nothing. If it simply toggled, it would convert back and leave
    // bParamsAsM at 0.
    LoadCommandHooks.parameterizeByMandS(window.get());
    EXPECT_EQ(FitControl.bParamsAsM, 1);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], Svedberg(4.4, 6.0, fRT), 1);
    LoadCommandHooks.parameterizeBySandD(window.get());
    LoadCommandHooks.parameterizeBySandD(window.get());
    EXPECT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], 6.0f, 1e-5);
}

TEST_F(SolutionCommands, SimplexRandomizationSetsTheStopAndTheSpread) {
    modeltest::ModelGlobalsGuard model;
    LammSolverState.dStationaryChange = 1e-6;
    FitControl.fSimplexRandomization = 0.01f;
    session.enter("2e-5").enter("0.05");
    Command(224);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "maximum relative change < ");
    EXPECT_EQ(prompts[0].initial, "1.000000e-06");
    EXPECT_EQ(prompts[1].text, "%initial randomization in simplex");
    EXPECT_EQ(prompts[1].initial, "1.000000e-02");
    EXPECT_EQ(prompts[0].caption, "SIMPLEX RANDOMIZATION");
    EXPECT_EQ(prompts[1].caption, "SIMPLEX RANDOMIZATION");
    // The tolerance is five parts in ten million of 2e-5, wide enough for a value that was read as
    // a float and stored as a double.
    EXPECT_NEAR(LammSolverState.dStationaryChange, 2e-5, 1e-11);
    EXPECT_FLOAT_EQ(FitControl.fSimplexRandomization, 0.05f);

    // Cancel at the first prompt changes nothing and asks no more; at the
    // second it keeps the first answer.
    session.clearTranscript();
    session.cancel();
    Command(224);
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_NEAR(LammSolverState.dStationaryChange, 2e-5, 1e-11);
    // Here each answer is stored as soon as it is given, unlike the solution constants, where a
    // later Cancel discards the earlier answers too.
    session.enter("1e-4").cancel();
    Command(224);
    EXPECT_NEAR(LammSolverState.dStationaryChange, 1e-4, 1e-10);
    EXPECT_FLOAT_EQ(FitControl.fSimplexRandomization, 0.05f);
}

TEST_F(SolutionCommands, CancelChangesNothing) {
    // Scans are needed for the cell command to reach its prompt. With none loaded it would open
    // the load dialog first, and the queued Cancel would go there instead.
    LoadDirectly(NumberedScans(2, "ra1"));
    const std::vector<std::string> loaded = LoadedNames();
    const SolutionParamsRecord solution = SolutionParams;
    // Each command is paired with its own check. The solution constants and loaded names are
    // compared with copies taken above, the resolution and polynomial settings with their start
    // values.
    const struct {
        int id;
        const char* what;
        std::function<bool()> unchanged;
    } commands[] = {
        {218, "solution constants",
         [&] {
             return SolutionParams.fVbar == solution.fVbar &&
                    SolutionParams.fVbar20 == solution.fVbar20 &&
                    SolutionParams.fVRho == solution.fVRho;
         }},
        {590, "radial resolution", [] { return fRadialResolution == 0.001f; }},
        {828, "cell", [&] { return LoadedNames() == loaded; }},
        {219, "polynomial", [] { return nInitialPolyOrder == 1 && fInitialExtrapFactor == 1; }},
    };
    for (const auto& c : commands) {
        session.clearTranscript();
        // Cancel at the first prompt ends each command.
        session.cancel();
        Command(c.id);
        EXPECT_TRUE(c.unchanged()) << c.what;
        EXPECT_TRUE(Boxes().empty()) << c.what << session.transcriptText();
        EXPECT_EQ(Prompts().size(), 1u) << c.what;
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.what;
    }
}

TEST_F(SolutionCommands, NotesFileOpensInTheViewer) {
    szNotesPath = folder + "notes.txt";
    Command(216);
    // The headless session records the request to open a text file as an event, whose text is the
    // path handed over.
    const auto opened = session.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, folder + "notes.txt");
}

}  // namespace
