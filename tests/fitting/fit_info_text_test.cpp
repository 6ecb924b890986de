// The fit information lines: the progress and rmsd lines as the optimizers
// leave them, the species entries of the model lines, long file names, and
// the throttled live refresh the display asks for.
#include "fitting/fit_info_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "data/data_set.h"
#include "platform/canvas.h"

#include "platform/headless/headless.h"
#include "plot/fit_refresh.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/fitting/simulation_fixture.h"

namespace {

using simtest::SimulationTest;

// Every test sets the global model state, composes the lines afresh and compares their text. The
// settings are globals rather than members, so a test has to set each flag its expected line
// depends on.
class FitInfoTextTest : public SimulationTest {
  protected:
    // Slots 1 and 3 hold the D values and slots 5 and 7 the s values of species 1 and 3, and only
    // those two species are switched on here. Tests of other models must clear
    // bModelDiscreteSpecies themselves.
    void SetUp() override {
        SimulationTest::SetUp();
        MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.01);
        ModelParams.pValue[1] = 6.0f;
        ModelParams.pValue[3] = 3.0f;
        ModelParams.pValue[5] = 4.4f;
        ModelParams.pValue[7] = 9.5f;
        DiscreteSpecies.pPresent[1] = DiscreteSpecies.pPresent[3] = 1;
    }
    void TearDown() override {
        // The next test's session starts its clock again.
        ForgetLastFitRefresh();
        SimulationTest::TearDown();
    }
    static std::string LineAt(int y) {
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            if (line.y == y) {
                return line.text;
            }
        }
        return "<none>";
    }
};

// The SSR is not stored by the test but follows from the other two numbers: rmsd squared times the
// points, 0.005 * 0.005 * 1000 = 0.025.
TEST_F(FitInfoTextTest, TheProgressAndRmsdLinesCarryTheOptimizersCounters) {
    FitControl.nFitRounds = 3;
    FitControl.nFitSteps = 17;
    FitControl.fRmsd = 0.005f;
    FitControl.fRmsdPoints = 1000;
    EXPECT_EQ(LineAt(30), "s3, step #17     ");
    EXPECT_EQ(LineAt(50), "rmsd=0.005000 (n=1000,SSR=0.025000)");
}

// Species 2 is off, so the entry of species 3 follows that of species 1 directly, with no empty
// field between the bars.
TEST_F(FitInfoTextTest, AnAbsentSpeciesLeavesNoEntry) {
    EXPECT_EQ(LineAt(70), "D*10e7 = 6.000 | 3.000 | ");
    EXPECT_EQ(LineAt(90), "s = 4.400 | 9.500 | ");
    // The flag changes only the label here: the same slot values 6.000 and 3.000 are printed after
    // "M = " without conversion.
    FitControl.bParamsAsM = 1;
    EXPECT_EQ(LineAt(70), "M = 6.000 | 3.000 | ");
}

// A name of 704 characters with its extension has to come through uncut; finding " to " right
// after it shows that the text behind the name survives as well.
TEST_F(FitInfoTextTest, LongFileNamesAreShownWhole) {
    const std::string name(700, 'x');
    ppFileNames[1] = name + ".RA1";
    const std::string files = LineAt(10);
    EXPECT_NE(files.find(name + ".RA1 to "), std::string::npos);
}

// The vbar line names the apparent vbar of the dynamic gradient and marks
// the one a fit floats; the files line names the inhomogeneous solvent.
TEST_F(FitInfoTextTest, TheVbarLineFollowsTheInhomogeneousSolvent) {
    // These globals are put back at the end of the test. The checks in between are EXPECT and not
    // ASSERT, so a failed one does not return before the restore.
    const LocalSolventParamsRecord solvent = LocalSolventParams;
    const std::uint8_t on = bInhomogeneousSolvent;
    SolutionParams.fVbar = 0.73f;
    LocalSolventParams.fBuoyancyVbar = 0.7512f;
    // In the first row bFitVbar is set but the solvent model is off, so the vbar still reads as
    // fixed. With the dynamic gradient on, the floating mark moves to the apparent vbar and the
    // plain vbar stays "(fix)".
    const struct {
        std::uint8_t on, dynamic, fitVbar;
        const char* line;
    } cases[] = {
        {0, 0, 1, "vbar = 0.7300 (fix)"},
        {1, 0, 0, "vbar = 0.7300 (fix)"},
        {1, 0, 1, "vbar = 0.7300 (floating)"},
        {1, 1, 0, "vbar = 0.7300 (fix), apparent vbar = 0.7512 (fix)"},
        {1, 1, 1, "vbar = 0.7300 (fix), apparent vbar = 0.7512 (floating)"},
    };
    for (const auto& c : cases) {
        bInhomogeneousSolvent = c.on;
        LocalSolventParams.bDynamicGradient = c.dynamic;
        FitControl.bFitVbar = c.fitVbar;
        EXPECT_EQ(LineAt(250), c.line);
        const std::string files = LineAt(10);
        // Both sides are bools: the suffix must be there exactly when the solvent model is on, so
        // its wrong presence fails as much as its absence. The dynamic gradient has no part in it.
        EXPECT_EQ(files.ends_with(" with inhomogeneous solvent model"), c.on != 0) << files;
    }
    LocalSolventParams = solvent;
    bInhomogeneousSolvent = on;
}

TEST_F(FitInfoTextTest, WithoutScansNothingIsDrawn) {
    FreeDataSet();
    // Emptied first, so that what the window holds afterwards can only come from the
    // DisplayBestParams call.
    session.window().clearDirectDrawing();
    DisplayBestParams(nullptr);
    EXPECT_TRUE(ComposeFitInfoLines().empty());
    EXPECT_TRUE(session.window().directDrawing().empty());
}

// Three conditions are separated here: an improvement after the interval refreshes, an improvement
// within it is recorded but not shown, and a worse rmsd does not refresh however long ago the last
// refresh was.
TEST_F(FitInfoTextTest, AnImprovementRefreshesTheDisplaysAtMostOncePerInterval) {
    const std::uint8_t saved = bUpdateDataPlotDuringFit;
    const float interval = fMaxUpdateInterval;
    bUpdateDataPlotDuringFit = 1;
    fMaxUpdateInterval = 1.0f;
    int replays = 0;
    // Counting calls of the replay hook stands in for looking at the plot: one call means one
    // refresh.
    FitRefreshHooks.replayDataPlot = [&replays](TXLAWindow*) { ++replays; };
    // The best value starts at 1.0, so the first rmsd of 0.5 counts as an improvement.
    FitControl.fRmsdStart = FitControl.fRmsdBest = 1.0f;
    FitControl.fRmsd = 0.5f;
    // Far past any refresh an earlier test made.
    session.advanceClock(100000000);
    DisplayBestParams(nullptr);
    const int first = replays;
    EXPECT_EQ(first, 1);
    FitControl.fRmsd = 0.4f;
    DisplayBestParams(nullptr);  // within the interval
    EXPECT_EQ(replays, first);
    // The best rmsd moves to 0.4 although the refresh was held back. The throttle must limit the
    // drawing only; otherwise later values would be compared with an outdated best.
    EXPECT_FLOAT_EQ(FitControl.fRmsdBest, 0.4f);
    session.advanceClock(1500);
    FitControl.fRmsd = 0.3f;
    DisplayBestParams(nullptr);
    EXPECT_EQ(replays, first + 1);
    // No improvement, no refresh.
    session.advanceClock(1500);
    // 0.35 is below the earlier 0.4 but above the best of 0.3, and the clock has moved past the
    // interval, so only the missing improvement can hold the refresh back.
    FitControl.fRmsd = 0.35f;
    DisplayBestParams(nullptr);
    EXPECT_EQ(replays, first + 1);
    bUpdateDataPlotDuringFit = saved;
    fMaxUpdateInterval = interval;
}

// The short block of the paint and the printed page: twelve lines at the
// offsets, composed with the same line formats as the long block.
TEST_F(FitInfoTextTest, TheShortBlockPlacesTwelveLinesAtTheOffsets) {
    FitControl.nFitRounds = 3;
    FitControl.nFitSteps = 17;
    FitControl.bAlgML = 1;  // the short block always shows the simplex counters
    ModelParams.pValue[13] = 5.95f;
    ModelParams.pValue[14] = 7.2f;
    FitLeftLim = 6.0f;
    FitRightLim = 7.1f;
    FluorescenceSignalOptions.bExcitationShadow = 1;
    FluorescenceSignalOptions.fShadowConeRadius = 0.25f;
    const std::vector<PlacedFitInfoLine> lines = ComposeShortFitInfoLines(300, 100);
    // ASSERT, because the checks below index up to element 11 and would read past the end of a
    // shorter vector.
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // With the offsets (300, 100) the first nine lines stand at x = 300 + 20 and the last
        // three at 300 + 10. The y values run from 110 in steps of 20, so the twelfth line is at
        // 110 + 20 * 11 = 330.
        EXPECT_EQ(lines[i].x, i < 9 ? 320 : 310) << i;
        EXPECT_EQ(lines[i].y, 110 + 20 * i) << i;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the file names after it are left open.
    EXPECT_EQ(lines[0].text.rfind("fitting files ", 0), 0u);
    EXPECT_EQ(lines[1].text, "s3, step #17     ");
    // Comparing with the long block, not with a literal, ties the two blocks together: a change to
    // the format of one alone fails here.
    EXPECT_EQ(lines[2].text, LineAt(50));
    EXPECT_EQ(lines[3].text, LineAt(70));
    EXPECT_EQ(lines[4].text, LineAt(90));
    EXPECT_EQ(lines[5].text, LineAt(110));
    EXPECT_EQ(lines[6].text, "Meniscus = 5.950000  ");
    EXPECT_EQ(lines[7].text, "Bottom = 7.200000  ");
    EXPECT_EQ(lines[8].text, "fitting 6.0000 - 7.1000");
    EXPECT_EQ(lines[9].text, LineAt(190));
    EXPECT_EQ(lines[10].text, LineAt(250));
    EXPECT_EQ(lines[11].text, " - excit. cone 0.2500 (fix)");
    EXPECT_EQ(LineAt(270), " - excit. cone = 0.2500 (fix)");
}

// The fluorescence options that are on, each with whether it floats, and
// the nonlinear detection with the version shown.
TEST_F(FitInfoTextTest, TheFluorescenceLineNamesTheOptionsThatAreOn) {
    // A reference, not a copy: the writes have to reach the global record the composer reads.
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    f.bExcitationShadow = f.bFitConeRadius = 1;
    f.fShadowConeRadius = 0.05f;
    f.bSignalDrift = f.bExpDrift = 1;
    f.fExpRatePerHour = 0.5f;
    // The level is stored as a fraction and shown in percent, so 0.7 reads as 70.0000 %.
    f.fExpLevel = 0.7f;
    NonlinearDetectionState.bNonlinearDetection = 1;
    NonlinearDetectionState.fNLDPower = 1.25f;
    NonlinearDetectionState.bFitNLDPower = 1;
    NonlinearDetectionState.bShowTransformed = 1;
    const std::string line = LineAt(270);
    // Each part is searched for on its own, so their order in the line is not checked, and a
    // failure names the missing part.
    for (const char* part : {" - excit. cone = 0.0500 (floating)", " - kbleach = 0.5000 1/h (fix)",
                             " - Alim = 70.0000 % (fix)",
                             " - nonlin coeff = 1.2500 (floating), nonlin baseline = 0.000000 "
                             "[showing transformed]"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
    // bSignalDrift is on, but bLinearDrift is not set by this test. The exponential entries read
    // "kbleach" and "Alim", so the word "drift" can come only from the linear entry.
    EXPECT_EQ(line.find("drift"), std::string::npos) << "the linear drift is off";
    NonlinearDetectionState = NonlinearDetectionStateRecord{};
}

// A floated drift value that ended on a bound the fits hold it to says so;
// a fixed one, or one inside its range, does not.
TEST_F(FitInfoTextTest, TheFluorescenceLineSaysWhenAFloatedValueEndedOnItsBound) {
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    f.bSignalDrift = f.bExpDrift = f.bLinearDrift = 1;
    // The rows give the ranges in stored units: rate 0 to 3600 per hour, level 0 to 10 (shown as 0
    // to 1000 %), drift -1 to 1 (shown as -100 to 100 %/h). The second row has the same upper
    // bounds as the third but is not floated, so it expects no note.
    const struct {
        float rate, level, drift;
        bool floated;
        std::vector<std::string> notes;
    } cases[] = {
        {0.5f, 0.7f, 0.2f, true, {}},
        {3600.0f, 10.0f, 1.0f, false, {}},
        {3600.0f,
         10.0f,
         1.0f,
         true,
         {" - kbleach = 3600.0000 1/h (floating) at its bound of 3600 1/h",
          " - Alim = 1000.0000 % (floating) at its bound of 1000 %",
          " - drift = 100.000 %/h (floating) at its bound of 100 %/h"}},
        {0.0f,
         0.0f,
         -1.0f,
         true,
         {" - kbleach = 0.0000 1/h (floating) at its bound of 0 1/h",
          " - Alim = 0.0000 % (floating) at its bound of 0 %",
          " - drift = -100.000 %/h (floating) at its bound of -100 %/h"}},
    };
    for (const auto& c : cases) {
        f.fExpRatePerHour = c.rate;
        f.fExpLevel = c.level;
        f.fLinearDriftPerHour = c.drift;
        f.bFitExpRate = f.bFitExpLevel = f.bFitLinearDrift = c.floated;
        const std::string line = LineAt(270);
        for (const std::string& note : c.notes) {
            EXPECT_NE(line.find(note), std::string::npos) << note << " in " << line;
        }
        // With no notes expected, the word "bound" must not occur anywhere in the line, which
        // rules out a note on any of the three values.
        if (c.notes.empty()) {
            EXPECT_EQ(line.find("bound"), std::string::npos) << line;
        }
    }
}

// The flags are changed step by step without a reset, so each block builds on the one before. The
// dimer model replaces the wording of the lines; with no model on, the D line keeps its bare
// prefix and the s line is empty.
TEST_F(FitInfoTextTest, TheShortBlockShowsTheModelsOwnLinesOrThePrefixAlone) {
    bModelDiscreteSpecies = 0;
    bModelMonomerDimer = 1;
    ModelParams.pValue[11] = 0.8f;
    std::vector<PlacedFitInfoLine> lines = ComposeShortFitInfoLines(0, 0);
    EXPECT_EQ(lines[3].text, "D1 = 6.000, D2 = 0.000");
    EXPECT_EQ(lines[5].text, "c=0.800,lgK=3.000");
    bModelMonomerDimer = 0;
    lines = ComposeShortFitInfoLines(0, 0);
    EXPECT_EQ(lines[3].text, "D*10e7 = ");
    EXPECT_EQ(lines[4].text, "");
    // A continuous model's fitted frictional ratio is on the page as well.
    fContiFf0 = 1.3125f;
    bModelContinuous = 1;
    lines = ComposeShortFitInfoLines(0, 0);
    EXPECT_EQ(lines[3].text, LineAt(70));
    EXPECT_EQ(lines[4].text, "frict ratio = 1.312500        ");
    // bModelContinuous is still on here, yet the nonideal flag wins and the whole short block is
    // empty, not just its model lines.
    bModelNonidealMultiple = 1;
    EXPECT_TRUE(ComposeShortFitInfoLines(0, 0).empty());
}

TEST_F(FitInfoTextTest, TheShortBlockDrawsItsNonEmptyLines) {
    bModelDiscreteSpecies = 0;
    // The recorder keeps the drawing operations, so the test can read back what the page would
    // show.
    platform::MetafileRecorder page({0, 0, 1400, 1000});
    FormatFitInfoLines(page, 300, 100);
    int texts = 0;
    const auto picture = page.close();
    for (const platform::DrawOp& op : picture->ops()) {
        // Operations other than text are skipped, so only drawn strings are counted. None may lie
        // left of 310, the smaller of the two x positions for an offset of 300.
        if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
            ++texts;
            EXPECT_FALSE(text->text.empty());
            EXPECT_GE(text->p.x, 310);
        }
    }
    EXPECT_EQ(texts, 9) << "the two empty model lines and the empty settings line are not drawn";
}

// After a fit of a continuous model the lines A and B name the
// regularization (with the level its solution reached when the search
// missed the level still asked) and the parameters the fit found:
// the frictional ratio (or what the model has in its place) and the discrete
// component; the analyses without fitted parameters show neither.
TEST_F(FitInfoTextTest, ContinuousModelsShowTheirRegularizationAndFittedParameters) {
    // Each case is a function run after the defaults are set, so it names only what differs from
    // them; a and b are the texts expected at y 70 and 90.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string a;
        std::string b;
    };
    const std::vector<Case> cases = {
        {"c(s), maximum entropy", [] { bRegMaxEnt = 1; }, "ME regularization P = 0.95",
         "frict ratio = 1.312500        "},
        {"c(s), Tikhonov", [] { bRegTikhonov = 1; }, "Tikhonov regularization P = 0.95",
         "frict ratio = 1.312500        "},
        {"c(s), both shown", [] { bRegShowBoth = 1; },
         "ME(black) and TP(blue) regularization P = 0.95", "frict ratio = 1.312500        "},
        {"c(s), maximum entropy that did not reach its P",
         [] {
             bRegMaxEnt = 1;
             // The record holds the level that was asked (0.95) and the one the solution reached.
             // The reached level is printed to three decimals, 0.502976 as 0.503, and the asked
             // one to two.
             RegularizationShortfall = {1, 0.95f, 0.502976};
         },
         "ME regularization P = 0.503 (0.95 not reached)", "frict ratio = 1.312500        "},
        {"c(s), Tikhonov that did not reach its chi-square ratio",
         [] {
             bRegTikhonov = 1;
             fConfidenceLevel = 2;
             RegularizationShortfall = {1, 2, 1.4375};
         },
         "Tikhonov regularization P = 1.438 (2.00 not reached)", "frict ratio = 1.312500        "},
        {"c(s), a level changed since the search missed its own",
         [] {
             bRegMaxEnt = 1;
             // The record still speaks of 0.95 while the setting is now 0.68. The shortfall
             // belongs to a level no longer asked, so the plain level is shown and nothing about a
             // miss.
             fConfidenceLevel = 0.68f;
             RegularizationShortfall = {1, 0.95f, 0.502976};
         },
         "ME regularization P = 0.68", "frict ratio = 1.312500        "},
        {"c(s) with a discrete component by mass",
         [] {
             bRegMaxEnt = 1;
             // The mass flag selects which stored value goes with s1: M1 = 66.250 from fDiscreteM
             // here, D1 = 6.125 from fDiscreteD in the next case.
             bModelContiSPlusDiscrete = bDiscreteComponentByMass = 1;
         },
         "ME regularization P = 0.95",
         "frict ratio = 1.312500         - [s1 = 4.500, M1 = 66.250]"},
        {"c(s) with a discrete component by D",
         [] {
             bRegMaxEnt = 1;
             bModelContiSPlusDiscrete = 1;
         },
         "ME regularization P = 0.95", "frict ratio = 1.312500         - [s1 = 4.500, D1 = 6.125]"},
        {"c(s,ff0)",
         [] {
             bRegMaxEnt = 1;
             // The grid of frictional ratios and s values takes both lines, so the regularization
             // is not shown although it is on.
             bModelCsFf0 = 1;
         },
         "ff0 min = 1.000000, ff0 max = 2.500000, nff0 = 7.000000        ",
         "s min = 0.500000, s max = 15.000000, #s-values = 100        "},
        {"c(s), Tikhonov whose solves reached their limit of passes",
         [] {
             bRegTikhonov = 1;
             RegularizationShortfall.solvesAtPassLimit = 3;
         },
         "Tikhonov regularization P = 0.95 - 3 non-negative solves stopped at the limit of passes",
         "frict ratio = 1.312500        "},
        {"c(s,ff0) whose solve reached its limit of passes",
         [] {
             bModelCsFf0 = 1;
             // With the grid on line A, the pass-limit note goes to line B, ahead of the trailing
             // blanks. A count of 1 gives the singular "solve", where the count of 3 above gives
             // "solves".
             RegularizationShortfall.solvesAtPassLimit = 1;
         },
         "ff0 min = 1.000000, ff0 max = 2.500000, nff0 = 7.000000        ",
         "s min = 0.500000, s max = 15.000000, #s-values = 100 - 1 non-negative solve stopped at "
         "the limit of passes        "},
        {"ls-g*(s)",
         [] {
             bRegMaxEnt = 1;
             bModelLsGStar = 1;
         },
         "<none>", "<none>"},
        {"van Holde-Weischet",
         [] {
             bRegMaxEnt = 1;
             bModelVanHoldeWeischet = 1;
         },
         "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        // The cases share the globals, so every flag or value one of them may set is returned to
        // its default first; a new case that touches another setting needs it added here.
        bRegMaxEnt = bRegTikhonov = bRegShowBoth = 0;
        RegularizationShortfall = {};
        bModelCsFf0 = bModelLsGStar = bModelContiSPlusDiscrete = bDiscreteComponentByMass = 0;
        bModelVanHoldeWeischet = 0;
        bModelDiscreteSpecies = 0;
        bModelContinuous = bModelContinuousInS = 1;
        fContiFf0 = 1.3125f;
        fConfidenceLevel = 0.95f;
        fDiscreteS = 4.5f;
        fDiscreteM = 66.25f;
        fDiscreteD = 6.125f;
        fFf0Min = 1.0f;
        fFf0Max = 2.5f;
        fFf0Count = 7.0f;
        fContiMin = 0.5f;
        fContiMax = 15.0f;
        fContiResolution = 100.0f;
        // Must follow the defaults: some cases overwrite one, such as fConfidenceLevel, and would
        // lose their value if run earlier.
        c.set();
        EXPECT_EQ(LineAt(70), c.a) << c.name;
        EXPECT_EQ(LineAt(90), c.b) << c.name;
        EXPECT_EQ(LineAt(110), "<none>") << c.name;
    }
}

// The shape line (90) and the vbar line (250) of the continuous models say
// the quantity the model uses: c(s) with a fixed frictional ratio marks its
// vbar floating when it floats, and says a vbar at which the particle would
// float; the c(M) model with the vbar(M) law shows the law; c(v) shows its
// own D.
TEST_F(FitInfoTextTest, ContinuousModelsShowTheQuantitiesTheyUse) {
    const struct {
        const char* name;
        std::function<void()> set;
        const char* shape;
        const char* vbar;
    } cases[] = {
        {"c(s), fixed f/f0, vbar floated", [] { bModelFixFf0FloatVbar = bContiFloatVbar = 1; },
         "frict ratio = 1.312500, vbar = 0.7300        ", "vbar = 0.7300 (floating)"},
        {"c(s), fixed f/f0, vbar held", [] { bModelFixFf0FloatVbar = 1; },
         "frict ratio = 1.312500, vbar = 0.7300        ", "vbar = 0.7300 (fix)"},
        {"c(s), fixed f/f0, vbar floated just below 1 / density",
         [] {
             // The particle sinks while vbar times density stays below 1. At density 1.0 a vbar of
             // 0.999 gives 0.999 and no warning, while 1.58 in the next case gives 1.58 and the
             // mirror solution note. The two cases enclose the threshold.
             bModelFixFf0FloatVbar = bContiFloatVbar = 1;
             SolutionParams.fVbar = 0.999f;
         },
         "frict ratio = 1.312500, vbar = 0.9990        ", "vbar = 0.9990 (floating)"},
        {"c(s), fixed f/f0, vbar floated to its mirror solution",
         [] {
             bModelFixFf0FloatVbar = bContiFloatVbar = 1;
             SolutionParams.fVbar = 1.58f;
         },
         "frict ratio = 1.312500, vbar = 1.5800 - at density 1.0000 the particle would float: a "
         "mirror solution, check the vbar",
         "vbar = 1.5800 (floating)"},
        {"c(M) with the vbar(M) law",
         [] {
             bModelContinuousInS = 0;
             bModelVbarM = 1;
             dVbarOfMOffset = 0.7;
             dVbarOfMIncrement = 0.005;
             // The scale is both the power of ten and the root: 3 is printed as (M/10^3)^(1/3).
             // The law takes the place of the single vbar value at y 250.
             iVbarOfMScale = 3;
         },
         "frict ratio = 1.312500        ", "vbar(M) = 0.7 + 0.005 (M/10^3)^(1/3)"},
        {"c(v)",
         [] {
             bModelContinuousInS = 0;
             bModelContiV = bModelCMInvariantD = 1;
             // The model has no frictional ratio to show, so its D from fCvD takes that place at y
             // 90, even though fContiFf0 still holds 1.3125.
             fCvD = 3.5f;
         },
         "D = 3.500000        ", "vbar = 0.7300 (fix)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bModelFixFf0FloatVbar = bContiFloatVbar = bModelVbarM = bModelContiV = 0;
        bModelCMInvariantD = 0;
        bModelDiscreteSpecies = 0;
        bModelContinuous = bModelContinuousInS = 1;
        fContiFf0 = 1.3125f;
        SolutionParams.fVbar = 0.73f;
        SolutionParams.fBufferDensity = 1.0f;
        // Runs after the defaults because cases replace some of them, such as bModelContinuousInS
        // and the vbar.
        c.set();
        EXPECT_EQ(LineAt(90), c.shape);
        EXPECT_EQ(LineAt(250), c.vbar);
    }
}

}  // namespace

// The nonideal multiple-species model: its lines A, B and C name D, s and
// loading of species 1 and of each further species while it is loaded, line
// 210 the non-ideality constants, and line 250, with a synthetic boundary,
// the boundary and the overlay fractions in place of the vbar.
TEST_F(FitInfoTextTest, TheNonidealMultipleSpeciesModelShowsItsSpeciesAndConstants) {
    // A loading of zero takes species 2 or 3 out of the lines; the remaining one keeps its own
    // number, so species 1 and 3 read "D1" and "D3".
    struct Case {
        const char* name;
        float loading2, loading3;
        bool repulsive, synthetic;
        const char* a;
        const char* b;
        const char* c;
        const char* nonideality;
        const char* line250;
    };
    // The constants are stored as log10 and printed both ways: 10^-2 = 1.000e-02 and 10^-1.5 =
    // 3.162e-02. In the attractive case the printed constants turn negative, while the log10 stays
    // that of the magnitude.
    const char* const kRepulsive =
        "non-ideality with repulsive ks = 1.000e-02 (log10 = -2.000), repulsive kD = 3.162e-02 "
        "(log10 = -1.500)/(mg/ml), with (mass signal)/(mg/ml) = 3.300";
    const Case cases[] = {
        {"one species", 0, 0, true, false, "D1 = 5.500", "s1 = 3.200", "c1 = 0.800", kRepulsive,
         "vbar = 0.7300 (fix)"},
        {"three species", 0.3f, 0.1f, true, false, "D1 = 5.500 | D2 = 4.000 | D3 = 2.500",
         "s1 = 3.200 | s2 = 6.000 | s3 = 9.000", "c1 = 0.800 | c2 = 0.300 | c3 = 0.100", kRepulsive,
         "vbar = 0.7300 (fix)"},
        {"species 1 and 3, attractive", 0, 0.1f, false, false, "D1 = 5.500 | D3 = 2.500",
         "s1 = 3.200 | s3 = 9.000", "c1 = 0.800 | c3 = 0.100",
         "non-ideality with attractive ks = -1.000e-02 (log10 = -2.000), attractive kD = "
         "-3.162e-02 (log10 = -1.500)/(mg/ml), with 3.300 mass signal/(mg/ml)",
         "vbar = 0.7300 (fix)"},
        {"synthetic boundary of two species", 0.3f, 0, true, true, "D1 = 5.500 | D2 = 4.000",
         "s1 = 3.200 | s2 = 6.000", "c1 = 0.800 | c2 = 0.300", kRepulsive,
         "synthetic boundary at 6.100 cm, overlay conc1 fraction = 0.500 | conc2 fraction = "
         "0.250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bModelDiscreteSpecies = 0;
        bModelNonidealMultiple = 1;
        bFitStartTime = 0;
        bSyntheticBoundary = c.synthetic ? 1 : 0;
        SolutionParams.fVbar = 0.73f;
        // Species 1 is gathered from two places: D and s from slots 1 and 5, its loading from the
        // species record and not from a slot.
        ModelParams.pValue[1] = 5.5f;
        ModelParams.pValue[5] = 3.2f;
        DiscreteSpecies.pSpeciesConc[1] = 0.8f;
        // Slot 25 is the boundary position and 26 the overlay fraction of species 1. Species 2
        // then takes four slots in the order loading, s, D, fraction (27 to 30), and species 3 the
        // next four from 31. The value in slot 34 appears in no expected line, since the one
        // synthetic case leaves species 3 unloaded.
        const float slots[][2] = {{25, 6.1f}, {26, 0.5f},  {27, c.loading2}, {28, 6.0f},
                                  {29, 4.0f}, {30, 0.25f}, {31, c.loading3}, {32, 9.0f},
                                  {33, 2.5f}, {34, 0.125f}};
        for (const auto& [slot, value] : slots) {
            // The slot number shares a float array with its value, hence the cast; whole numbers
            // this small are exact in a float.
            ModelParams.pValue[int(slot)] = value;
        }
        AssocParams.fLogKs = -2.0f;
        AssocParams.fLogKd = -1.5f;
        AssocParams.bRepulsive = c.repulsive ? 1 : 0;
        dSignalPerConc = 3.3;
        EXPECT_EQ(LineAt(70), c.a);
        EXPECT_EQ(LineAt(90), c.b);
        EXPECT_EQ(LineAt(110), c.c);
        EXPECT_EQ(LineAt(210), c.nonideality);
        EXPECT_EQ(LineAt(250), c.line250);
    }
}
