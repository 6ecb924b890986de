// The Marquardt-Levenberg and annealing fits of the continuous models on the
// two species of the simplex fit's test (3.0 and 7.0 S at f/f0 1.25,
// meniscus 6.0 cm): each reaches at least the minimum the simplex finds, and
// the choice between the optimizers follows the fit settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_fit.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/distributions/conti_fit_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

class ContiFitOptimizers : public ContiFitFixture {
  protected:
    // The unregularized rmsd at the fitted f/f0 and meniscus, as the fits
    // evaluate it.
    static float ObjectiveAtTheFit() {
        EXPECT_TRUE(SetupContiGrid());
        bFinalFitRun = 0;
        FitControl.bFitRunning = 1;
        float p[3] = {0, fContiFf0, Meniscus.fValue};
        const float rmsd = ContiSimplexSim(p, nullptr);
        FitControl.bFitRunning = 0;
        return rmsd;
    }

    // The counter lines drawn at (10, 30).
    std::vector<std::string> CounterLines() { return TextsAt(10, 30); }
    int LinesWith(const char* fragment) {
        int n = 0;
        for (const std::string& line : CounterLines()) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

// With noise 0.005: Marquardt-Levenberg, and annealing (from T 2) with its
// final Marquardt-Levenberg fit, end at least as low as the simplex fit (rmsd
// at most 1e-3 relative above it), within 0.5 % of its f/f0 and within
// 0.002 cm of the meniscus the data were made with. Each writes its own
// progress line: "ML step" for Marquardt-Levenberg, "SA step" and then "ML
// step" for annealing. The data are a smaller set than the simplex fit's
// accuracy test uses (10 scans 600 s apart, 300 radii 0.004 cm apart, c(s)
// over 0-10 S on 20 grid points; half the scans of the same span cost a
// fifth less and leave every fit's f/f0 as close to the simplex's) and the annealing takes 2
// temperatures of 20 iterations, since every optimizer here evaluates the objective many times; the
// minimum all three must reach is the same function's, wherever the coarse grid puts its f/f0.
TEST_F(ContiFitOptimizers, EachOptimizerReachesTheSimplexMinimum) {
    velocity_data::Shape shape;
    shape.scans = 10;
    shape.interval = 600;
    shape.points = 300;
    shape.spacing = 0.004;
    constexpr int kGridPoints = 20;
    constexpr float kSMax = 10;
    Prepare(shape, kGridPoints, false, false, kSMax);
    ASSERT_TRUE(FitContiModel(nullptr));
    const float simplexFf0 = fContiFf0;
    const float simplexRmsd = ObjectiveAtTheFit();
    std::printf("[ simplex ] f/f0 %.4f meniscus %.5f rmsd %.7f evaluations %d\n",
                double(simplexFf0), double(Meniscus.fValue), double(simplexRmsd),
                FitControl.nFitSims);
    const struct {
        const char* name;
        bool ml, annealing;
        int annealingLines;
    } cases[] = {{"Marquardt-Levenberg", true, false, 0}, {"annealing", false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(shape, kGridPoints, c.ml, c.annealing, kSMax);
        FitControl.nAnnealTemperatures = 2;
        FitControl.nAnnealItersPerT = 20;
        session.window().clearDirectDrawing();
        FitContiModel(nullptr);
        const int evaluations = FitControl.nFitSims;
        EXPECT_EQ(bFinalFitRun, 1);
        EXPECT_FLOAT_EQ(FitControl.fAnnealT, FitControl.fAnnealTmax);
        const float rmsd = ObjectiveAtTheFit();
        std::printf(
            "[ %s ] f/f0 %.4f meniscus %.5f rmsd %.7f evaluations: annealing %d, last pass %d\n",
            c.name, double(fContiFf0), double(Meniscus.fValue), double(rmsd),
            LinesWith("SA step #"), evaluations);
        EXPECT_LE(rmsd, simplexRmsd * (1 + 1e-3));
        EXPECT_NEAR(fContiFf0, simplexFf0, 0.005 * simplexFf0);
        EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
        EXPECT_GT(LinesWith("ML step #"), 0);
        EXPECT_EQ(LinesWith("SA step #") > 0, c.annealing);
    }
}

// Without noise Marquardt-Levenberg finds f/f0 1.25 within 0.5 % and the
// meniscus within 0.001 cm, on 20 scans 600 s apart of 300 radii 0.004 cm
// apart and c(s) over 0-10 S on 100 grid points. (The kernels of the
// distribution are solved on a coarser grid than the data were made on: the
// minimum itself lies near f/f0 1.253.)
TEST_F(ContiFitOptimizers, MarquardtLevenbergWithoutNoise) {
    velocity_data::Shape shape;
    shape.scans = 20;
    shape.interval = 600;
    shape.points = 300;
    shape.spacing = 0.004;
    shape.noise = 0;
    Prepare(shape, 100, true, false, 10);
    ASSERT_TRUE(FitContiModel(nullptr));
    std::printf("[ no noise ] f/f0 %.4f meniscus %.5f evaluations %d\n", double(fContiFf0),
                double(Meniscus.fValue), FitControl.nFitSims);
    EXPECT_NEAR(fContiFf0, 1.25, 0.005 * 1.25);
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.001);
}

// Annealing at T 0 with its final Marquardt-Levenberg flag is that fit
// alone: no annealing line, Marquardt-Levenberg lines only (on the small
// data set: which lines a fit writes does not depend on the data's size).
TEST_F(ContiFitOptimizers, AnnealingAtZeroTemperatureGoesStraightToMarquardtLevenberg) {
    PrepareSmall(false);
    FitControl.bAlgSimplex = 0;
    FitControl.bAlgAnnealing = 1;
    FitControl.fAnnealT = 0;
    FitControl.bAnnealFinalML = 1;
    session.window().clearDirectDrawing();
    ASSERT_TRUE(FitContiModel(nullptr));
    EXPECT_EQ(LinesWith("SA step #"), 0);
    EXPECT_GT(LinesWith("ML step #"), 0);
}

// The Marquardt-Levenberg fit shows its derivative passes on a progress line
// at (10, 10), removed at its end, and its counters as "sim #, ML step #,
// step #"; the plain c(s) model's best parameters are saved to the
// temporary parameter file.
TEST_F(ContiFitOptimizers, MarquardtLevenbergShowsItsProgressAndSavesTheParameters) {
    PrepareSmall(true);
    const std::string path = session.tempFolder() + "/~tmppars.ra1";
    std::remove(path.c_str());
    szTmpParamsPath = path;
    FitControl.bSaveTmpParams = 0;
    session.window().clearDirectDrawing();
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();

    // The op indexes of the progress drawn beyond its start and of the area
    // put back over the line.
    int lastProgress = -1, lastHide = -1, index = 0;
    platform::Rgb pen{};
    platform::Point at{};
    for (const auto& picture : session.window().directDrawing()) {
        for (const auto& op : picture->ops()) {
            ++index;
            if (const auto* p = std::get_if<platform::op::SetPen>(&op)) {
                pen = p->pen.color;
            } else if (const auto* move = std::get_if<platform::op::MoveTo>(&op)) {
                at = move->p;
            } else if (const auto* line = std::get_if<platform::op::LineTo>(&op)) {
                if (at == platform::Point{10, 10} && line->p.y == 10 && line->p.x > 10 &&
                    pen == platform::rgb(255, 0, 0)) {
                    lastProgress = index;
                }
            } else if (const auto* put = std::get_if<platform::op::DrawBitmap>(&op)) {
                if (put->dest == platform::Rect{9, 7, 112, 14}) {
                    lastHide = index;
                }
            }
        }
    }
    EXPECT_GT(lastProgress, 0) << "the derivative passes advance the line";
    EXPECT_GT(lastHide, lastProgress) << "the line is gone after the fit";
    const std::vector<std::string> counters = CounterLines();
    ASSERT_FALSE(counters.empty());
    int sims = 0, steps = 0, evaluations = 0;
    ASSERT_EQ(std::sscanf(counters.back().c_str(), "sim #%d, ML step #%d, step #%d", &sims, &steps,
                          &evaluations),
              3)
        << counters.back();
    EXPECT_GT(sims, 3);
    EXPECT_GT(steps, 0);
    // Each derivative pass counts its evaluations from 0, two steps each;
    // the closing run is the last.
    EXPECT_EQ(evaluations % 2, 0);
    EXPECT_TRUE(counters.back().ends_with("         "));

    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << "the final save";
    float first = -1;
    file >> first;
    EXPECT_EQ(first, 1.0f);
}

platform::Message OptimizerKey(platform::Msg kind) {
    platform::Message message;
    message.kind = kind;
    message.code = platform::KeyEscape;
    return message;
}

// A key pressed during any one of the first 16 evaluations of the simplex,
// Marquardt-Levenberg or annealing without a final fit stops it: the evaluations after it compute
// nothing (the keyboard is not polled again until the closing run, so the fit counts the cut
// evaluation and the closing run only), the fit closes at parameters at least as good as the start,
// regularized and shown, and the stop is recorded for the real-time update and the serial fits. The
// key arrives in the evaluation chosen, however many polls the machine's load lets the workers'
// waits make.
TEST_F(ContiFitOptimizers, AKeyInAnyEvaluationStopsEachOptimizer) {
    constexpr int kLastStopPoint = 16;
    const struct {
        const char* name;
        bool ml, annealing;
    } cases[] = {{"simplex", false, false},
                 {"Marquardt-Levenberg", true, false},
                 {"annealing", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareSmall(c.ml);
        ASSERT_TRUE(SetupContiGrid());
        FitControl.bFitRunning = 1;
        float p[3] = {0, 1.5f, 6.015f};
        ContiSimplexSim(p, nullptr);
        const double start = Rmsd();
        FitControl.bFitRunning = 0;

        for (int stopAt = 1; stopAt <= kLastStopPoint; ++stopAt) {
            SCOPED_TRACE("key in evaluation " + std::to_string(stopAt));
            PrepareSmall(c.ml);
            FitControl.bAlgAnnealing = c.annealing;
            FitControl.bAlgSimplex = !c.ml && !c.annealing;
            FitControl.bAnnealFinalML = 0;
            bRealtimeStop = bFitStoppedByUser = 0;
            const auto during = [stopAt] {
                return bContiInnerRun != 0 && FitControl.nFitSims == stopAt - 1;
            };
            session.postWhen(during, OptimizerKey(platform::Msg::KeyDown));
            session.postWhen(during, OptimizerKey(platform::Msg::KeyUp));
            FitContiModel(nullptr);
            EXPECT_EQ(FitControl.nFitSims, stopAt + 1) << "the cut evaluation and the closing run";
            EXPECT_EQ(session.queuedMessages(), 0u) << "the key was taken";
            EXPECT_EQ(bRealtimeStop, 1);
            EXPECT_EQ(bFitStoppedByUser, 1);
            EXPECT_EQ(FitControl.bStopFit, 0);
            EXPECT_EQ(FitControl.bFitRunning, 0);
            EXPECT_EQ(bFinalFitRun, 1);
            EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
            EXPECT_LT(Rmsd(), 1.05 * start)
                << "the closing run at a point as good as the start, f/f0 " << fContiFf0;
        }
    }
}

// Under nonlinear detection the objective is the rmsd against the data as
// measured, as the transform of the fit leaves it; otherwise the rmsd of the
// distribution's own fit.
TEST_F(ContiFitOptimizers, NonlinearDetectionMinimizesTheUntransformedRmsd) {
    // The hook below counts into a local of this test: the table goes back
    // with the test, before the local is gone.
    const modeltest::Keep<NonlinearDetectionStateRecord, NonlinearDetectionCopiesRecord,
                          SimulationHooksRecord>
        kept{NonlinearDetectionState, NonlinearDetectionCopies, SimulationHooks};
    PrepareSmall(false);
    ASSERT_TRUE(SetupContiGrid());
    FitControl.bFitRunning = 1;
    int transforms = 0;
    SimulationHooks.transformFitForNonlinearDetection = [&transforms] {
        ++transforms;
        NonlinearDetectionCopies.fRmsdUntransformed = 0.0421f;
    };
    float p[3] = {0, 1.25f, 6.0f};
    const float plain = ContiSimplexSim(p, nullptr);
    EXPECT_GT(plain, 0.003f);
    EXPECT_LT(plain, 0.01f) << "the noise of 0.005, not the detection's value";
    NonlinearDetectionState.bNonlinearDetection = 1;
    const int before = transforms;
    EXPECT_FLOAT_EQ(ContiSimplexSim(p, nullptr), 0.0421f);
    EXPECT_GT(transforms, before);
    FitControl.bFitRunning = 0;
}

}  // namespace
