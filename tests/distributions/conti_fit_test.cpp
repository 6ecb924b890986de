// The continuous-model fit on two species made by the per-species solver
// (3.0 and 7.0 S, both at f/f0 1.25, loadings 0.4 and 0.6, meniscus 6.0 cm,
// 20 scans of 300 radii, c(s) over 0-10 S with 50 points, P 0.95): the
// simplex fit from f/f0 1.5 and meniscus 6.015 finds the values the data
// were made with; its objective, display, stop by a key, and the fits that
// do not start.
#include "distributions/conti_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/maxent_regularization.h"
#include "distributions/work_blocks.h"
#include "fitting/conti_param_vector.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_info_text.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/distributions/conti_fit_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

constexpr double kNoise = 0.005;

class ContiFit : public ContiFitFixture {
  protected:
    using ContiFitFixture::Prepare;
    // The data with the given noise, the simplex fit: 20 scans 600 s apart of
    // 300 radii 0.004 cm apart (the time and radial span of 40 scans of 600
    // radii at a quarter of the points), c(s) over 0-10 S on 50 grid points.
    static void Prepare(double noise) {
        velocity_data::Shape shape;
        shape.scans = 20;
        shape.interval = 600;
        shape.points = 300;
        shape.spacing = 0.004;
        shape.noise = noise;
        Prepare(shape, 50, false, false, 10);
    }

    static float WeightedS(float low, float high) {
        float area = 0, s = 0, total = 0;
        IntegrateDistribution(low, high, &area, &s, &total);
        return s;
    }
};

// The simplex fit from f/f0 1.5 and meniscus 6.015 finds f/f0 1.25 within 1 %
// and the meniscus 6.0 within 0.001 cm, with the residual of the noise's size
// and both species' s within 1 %. The final distribution is regularized and
// shown, and bFinalFitRun stays set after the fit. (On data without noise
// the simplex shrinks on for nearly three times as many evaluations, as the
// rmsd it compares relatively tends to 0, and ends at the same values.)
TEST_F(ContiFit, SimplexRecoversFrictionalRatioAndMeniscus) {
    Prepare(kNoise);
    CurrentPlots.bFitCurvesValid = 0;
    ASSERT_TRUE(FitContiModel(nullptr));
    EXPECT_NEAR(fContiFf0, 1.25, 0.01 * 1.25);
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.001);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], fContiFf0);
    EXPECT_FLOAT_EQ(ModelParams.pValue[13], Meniscus.fValue);
    EXPECT_EQ(bFinalFitRun, 1);
    EXPECT_EQ(FitControl.bFitRunning, 0);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(ContiKernel, nullptr) << "the closing run frees its blocks";
    std::printf("f/f0 %.4f meniscus %.5f rmsd %.6f evaluations %d\n", double(fContiFf0),
                double(Meniscus.fValue), Rmsd(), FitControl.nFitSims);
    EXPECT_GE(Rmsd(), 0.97 * kNoise);
    EXPECT_LE(Rmsd(), 1.03 * kNoise);
    EXPECT_NEAR(WeightedS(1.5f, 5), 3.0, 0.01 * 3.0);
    EXPECT_NEAR(WeightedS(5, 11), 7.0, 0.01 * 7.0);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

// One evaluation inside a fit: "step #" grows by 2, one simulation counted,
// the counter line at (10, 30) and the rmsd at (10, 50) the only texts
// there. The run is not regularized: its rmsd, and the residual of the fit it
// leaves, are below those of the regularized final run at the same
// parameters.
TEST_F(ContiFit, EvaluationIsUnregularizedUntilTheFinalRun) {
    Prepare(kNoise);
    ASSERT_TRUE(SetupContiGrid());
    FitControl.bFitRunning = 1;
    FitControl.nFitSteps = FitControl.nFitSims = FitControl.nFitRounds = 0;
    float p[3] = {0, 1.25f, 6.0f};
    const float inner = ContiSimplexSim(p, nullptr);
    EXPECT_EQ(FitControl.nFitSteps, 2);
    EXPECT_EQ(FitControl.nFitSims, 1);
    EXPECT_EQ(bFirstEvaluationDone, 1);
    EXPECT_FLOAT_EQ(FitControl.fRmsd, inner);
    EXPECT_EQ(TextsAt(10, 30), std::vector<std::string>{"s0, step #2        "});
    char rmsdLine[64];
    std::snprintf(rmsdLine, sizeof rmsdLine, "testrmsd=%e             ", double(inner));
    EXPECT_EQ(TextsAt(10, 50), std::vector<std::string>{rmsdLine});
    const double innerResidual = Rmsd();

    ContiSimplexSim(p, nullptr);
    EXPECT_EQ(FitControl.nFitSteps, 4);
    bFinalFitRun = 1;
    const float regularized = ContiSimplexSim(p, nullptr);
    EXPECT_GT(regularized, inner * 1.0001f);
    EXPECT_LT(regularized, inner * 1.05f);
    EXPECT_GT(Rmsd(), innerResidual);
}

// The best-parameter display redraws the distribution only for an rmsd
// below both the best so far and the one shown: the distribution's values
// are then rewritten from the evaluation just computed, otherwise they stay
// as they were.
TEST_F(ContiFit, TheDistributionIsRedrawnOnlyWhenTheRmsdImproved) {
    Prepare(kNoise);
    ASSERT_TRUE(SetupContiGrid());
    FitControl.bFitRunning = 1;
    float p[3] = {0, 1.25f, 6.0f};
    const float rmsd = ContiSimplexSim(p, nullptr);
    const struct {
        const char* name;
        float best, shown;
        bool redrawn;
    } cases[] = {
        {"below the best and the shown", 2 * rmsd, 2 * rmsd, true},
        {"above the best", rmsd / 2, 2 * rmsd, false},
        {"equal to the best", rmsd, 2 * rmsd, false},
        {"below the best, above the shown", 2 * rmsd, rmsd / 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitControl.fRmsd = rmsd;
        FitControl.fRmsdBest = c.best;
        fContiShownRmsd = c.shown;
        for (int j = 1; j <= nKernelComponents; ++j) {
            ContiArrays[1][j] = -1;
        }
        DisplayBestContiParams(nullptr);
        int kept = 0;
        for (int j = 1; j <= nKernelComponents; ++j) {
            kept += ContiArrays[1][j] == -1 ? 1 : 0;
        }
        EXPECT_EQ(kept, c.redrawn ? 0 : nKernelComponents);
        EXPECT_FLOAT_EQ(fContiShownRmsd, c.redrawn ? rmsd : c.shown);
    }
}

// bFinalFitRun is clear through every evaluation of a fit, even when a
// fit before left it set, and set for the closing run, for each optimizer.
TEST_F(ContiFit, TheFinalRunFlagIsSetOnlyForTheClosingRun) {
    std::vector<int> seen;
    SimulationHooks.transformFitForNonlinearDetection = [&seen] { seen.push_back(bFinalFitRun); };
    const struct {
        const char* name;
        bool ml, annealing;
    } cases[] = {{"simplex", false, false},
                 {"Marquardt-Levenberg", true, false},
                 {"annealing", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareSmall(c.ml, c.annealing);
        FitControl.bAlgSimplex = !c.ml && !c.annealing;
        FitControl.bAlgML = c.ml;
        FitControl.bAlgAnnealing = c.annealing;
        FitControl.fAnnealTmax = FitControl.fAnnealT = 2.0f;
        FitControl.nAnnealTemperatures = 2;
        FitControl.nAnnealItersPerT = 10;
        FitControl.bAnnealFinalML = FitControl.bAnnealFinalSimplex = 0;
        bFinalFitRun = 1;
        seen.clear();
        FitContiModel(nullptr);
        const auto firstSet = std::find(seen.begin(), seen.end(), 1);
        ASSERT_NE(firstSet, seen.end());
        EXPECT_GE(firstSet - seen.begin(), 3) << "the evaluations before the closing run";
        EXPECT_EQ(std::count(seen.begin(), firstSet, 0), firstSet - seen.begin());
        EXPECT_EQ(std::count(firstSet, seen.end(), 0), 0) << "nothing after the closing run";
        EXPECT_EQ(bFinalFitRun, 1);
    }
}

// Nothing floated: the fit makes the regularized distribution at the current
// parameters once and shows it; no parameter moves.
TEST_F(ContiFit, NothingFloatedOnlyComputesTheDistribution) {
    Prepare(kNoise);
    bContiFf0Floated = 0;
    Meniscus.bFloated = 0;
    fContiFf0 = 1.25f;
    Meniscus.fValue = 6.0f;
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();
    EXPECT_EQ(FitControl.nFitSims, 1);
    EXPECT_FLOAT_EQ(fContiFf0, 1.25f);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_NEAR(WeightedS(1.5f, 5), 3.0, 0.015 * 3.0);
    EXPECT_NEAR(WeightedS(5, 11), 7.0, 0.015 * 7.0);
    EXPECT_GE(Rmsd(), 0.97 * kNoise);
    EXPECT_LE(Rmsd(), 1.1 * kNoise);
}

// A fit that cannot start returns false and evaluates nothing: no scans,
// and a grid that cannot be set up (a maximum below the minimum).
TEST_F(ContiFit, RefusedPrerequisiteOrGridFitsNothing) {
    const struct {
        const char* name;
        void (*spoil)();
        const char* box;
    } cases[] = {
        {"no scans", [] { FreeDataSet(); }, "load data first"},
        {"grid refused", [] { fContiResolution = 1; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(kNoise);
        c.spoil();
        session.clearTranscript();
        FitControl.nFitSims = -1;
        const float ff0 = fContiFf0;
        EXPECT_FALSE(FitContiModel(nullptr));
        EXPECT_EQ(FitControl.nFitSims, -1);
        EXPECT_FLOAT_EQ(fContiFf0, ff0);
        EXPECT_EQ(FitControl.bFitRunning, 0);
        if (c.box) {
            EXPECT_TRUE(session.shownBox(c.box)) << session.transcriptText();
        }
    }
}

// The fit text's progress line, at y 30.
std::string ProgressLine() {
    for (const FitInfoLine& line : ComposeFitInfoLines()) {
        if (line.y == 30) {
            return line.text;
        }
    }
    return {};
}

// The small set (6 scans of 150 radii, c(s) on 8 points) with f/f0 alone
// floated: with a tolerance no two runs can meet the restarts end at their
// limit, the fit closes at the best f/f0 found and the progress line of the
// fit text says so; the next fit from the same start, whose runs agree, ends
// at the same f/f0 and says nothing of a limit.
TEST_F(ContiFit, RestartsThatNeverAgreeEndAtTheirLimitAndTheTextSaysSo) {
    PrepareSmall(false);
    Meniscus = {0, 6.0f};
    FitControl.fRestartTolerance = -1;
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();
    EXPECT_EQ(FitControl.bRestartLimitReached, 1);
    EXPECT_EQ(FitControl.nFitRounds, kMaxSimplexRuns);
    EXPECT_EQ(ProgressLine().rfind("s20, step #", 0), 0u) << ProgressLine();
    EXPECT_NE(ProgressLine().find(" - stopped at the limit of 20 simplex runs: the last two runs "
                                  "did not agree"),
              std::string::npos)
        << ProgressLine();
    const float atTheLimit = fContiFf0;

    FitControl.fRestartTolerance = 0.01f;
    fContiFf0 = 1.5f;
    ASSERT_TRUE(FitContiModel(nullptr));
    EXPECT_NEAR(fContiFf0, atTheLimit, 0.01 * atTheLimit);
    EXPECT_EQ(FitControl.bRestartLimitReached, 0);
    EXPECT_LT(FitControl.nFitRounds, kMaxSimplexRuns);
    EXPECT_EQ(ProgressLine().find("limit"), std::string::npos) << ProgressLine();
}

platform::Message Key(platform::Msg kind) {
    platform::Message message;
    message.kind = kind;
    message.code = platform::KeyEscape;
    return message;
}

// Escape queued as the third simplex run starts, in a fit whose runs would
// never agree: the restarts end there, not at their limit, and the stop is
// recorded for the real-time update and the serial fits.
TEST_F(ContiFit, EscapeEndsTheRestartsBeforeTheirLimit) {
    Prepare({.scans = 6, .interval = 600, .points = 150, .spacing = 0.008}, 10, false, false);
    Meniscus = {0, 6.0f};
    FitControl.fRestartTolerance = -1;
    const auto thirdRun = [] { return FitControl.nFitRounds >= 3; };
    session.postWhen(thirdRun, Key(platform::Msg::KeyDown));
    session.postWhen(thirdRun, Key(platform::Msg::KeyUp));
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();
    EXPECT_EQ(FitControl.nFitRounds, 3);
    EXPECT_EQ(FitControl.bRestartLimitReached, 0);
    EXPECT_EQ(bFitStoppedByUser, 1);
    EXPECT_EQ(FitControl.bStopFit, 0);
    EXPECT_EQ(ProgressLine().find("limit"), std::string::npos) << ProgressLine();
}

// A key pressed during an evaluation stops the fit: every later evaluation
// returns at once, computing and showing nothing, so that the closing run is
// the only one after it; the fit closes at the best vertex evaluated before
// the key (at least as good as the start), and the stop is recorded for the
// real-time update and the serial fits.
TEST_F(ContiFit, AKeyStopsTheFitAtTheBestVertexSoFar) {
    Prepare(kNoise);
    ASSERT_TRUE(SetupContiGrid());
    FitControl.bFitRunning = 1;
    const int before = session.pollCount();
    float p[3] = {0, 1.5f, 6.015f};
    const float start = ContiSimplexSim(p, nullptr);
    const int perEvaluation = session.pollCount() - before;
    ASSERT_GT(perEvaluation, 2);
    Prepare(kNoise);
    session.window().clearDirectDrawing();
    // Half-way into the fifth evaluation: after the start simplex's three.
    // Counted from the evaluations done, since the polls of the waits for the
    // worker threads depend on how fast the machine is.
    const auto halfWayIntoTheFifth = [polls = 0, perEvaluation]() mutable {
        return FitControl.nFitSims >= 4 && ++polls > perEvaluation / 2;
    };
    session.postWhen(halfWayIntoTheFifth, Key(platform::Msg::KeyDown));
    session.postWhen(halfWayIntoTheFifth, Key(platform::Msg::KeyUp));
    ASSERT_TRUE(FitContiModel(nullptr));
    // One rmsd line per evaluation computed: those before the key, the one
    // the key stopped (no distribution, a huge rmsd) and the closing run.
    std::vector<double> rmsds;
    for (const std::string& text : TextsAt(10, 50)) {
        if (text.starts_with("testrmsd=")) {
            rmsds.push_back(std::stod(text.substr(9)));
        }
    }
    const int evaluations = FitControl.nFitSims;
    ASSERT_EQ(int(rmsds.size()), evaluations);
    ASSERT_GE(evaluations, 5);
    EXPECT_LT(evaluations, 30) << "a whole fit takes more";
    for (int i = 0; i + 2 < evaluations; ++i) {
        EXPECT_LT(rmsds[i], 0.1) << i;
    }
    EXPECT_GT(rmsds[evaluations - 2], 1) << "the stopped evaluation";
    EXPECT_LT(rmsds[evaluations - 1], 0.1) << "the closing run";
    EXPECT_EQ(bRealtimeStop, 1);
    EXPECT_EQ(bFitStoppedByUser, 1);
    EXPECT_EQ(FitControl.bStopFit, 0);
    EXPECT_EQ(bFinalFitRun, 1);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_LE(FitControl.fRmsdBest, start);
    EXPECT_NE(fContiFf0, 1.5f);
}

}  // namespace
