// The Marquardt-Levenberg and annealing fits of the continuous models on the
// two species of the simplex fit's test (3.0 and 7.0 S at f/f0 1.25,
// meniscus 6.0 cm): each reaches at least the minimum the simplex finds, and
// the choice between the optimizers follows the fit settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

class ContiFitOptimizers : public ::testing::Test {
  protected:
    ContiFitOptimizers() {
        SimulationHooks = SimulationHooksRecord{};
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 1;
        nLammThreads = 2;
        nNEQThreads = 2;
        bWizardMessages = 0;
        bContiInnerRun = bContiForwardSimulation = bFinalFitRun = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
        szTmpParamsPath.clear();
    }
    ~ContiFitOptimizers() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
        CurrentPlots.pDataPlot.reset();
        bContiInnerRun = bFinalFitRun = 0;
        FitControl.bFitRunning = 0;
    }

    // The data, c(s) selected, f/f0 1.5 and meniscus 6.015 floated, the
    // optimizer chosen.
    static void Prepare(double noise, bool ml, bool annealing) {
        velocity_data::Shape shape;
        shape.noise = noise;
        velocity_data::Make(shape);
        velocity_data::SelectCs(100);
        CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
        fContiFf0 = 1.5f;
        bContiFf0Floated = 1;
        Meniscus = {1, 6.015f};
        Bottom.bFloated = 0;
        FitControlRecord& f = FitControl;
        f.fMeniscusMin = 5.95f;
        f.fMeniscusMax = 6.04f;
        f.fGridMeniscus = f.fGridBottom = 0;
        f.bAlgML = ml;
        f.bAlgAnnealing = annealing;
        f.bAlgSimplex = !ml && !annealing;
        f.fAnnealTmax = f.fAnnealT = 2.0f;
        f.nAnnealTemperatures = 3;
        f.nAnnealItersPerT = 100;
        f.bAnnealFinalML = 1;
        f.bAnnealFinalSimplex = 0;
        f.fRestartTolerance = 0.01f;
        SeedGaussianDeviate(7);
    }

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
    std::vector<std::string> CounterLines() {
        std::vector<std::string> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                if (text && text->p.x == 10 && text->p.y == 30) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }
    int LinesWith(const char* fragment) {
        int n = 0;
        for (const std::string& line : CounterLines()) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, int, int, std::uint8_t,
                    std::uint8_t, std::string, std::string, float, int>
        keep{bRegMaxEnt,   bRegShowBoth,    bUseMultipleThreads, bWizardMessages,
             nLammThreads, nNEQThreads,     bRealtimeStop,       bFitStoppedByUser,
             szSdistPath,  szTmpParamsPath, fContiFf0,           bContiFf0Floated};
};

// With noise 0.005: Marquardt-Levenberg, and annealing (3 temperatures of
// 100 iterations from T 2) with its final Marquardt-Levenberg fit, end at
// least as low as the simplex fit (rmsd at most 1e-3 relative above it) and
// within 0.5 % of its f/f0. Each writes its own progress line: "ML step"
// for Marquardt-Levenberg, "SA step" and then "ML step" for annealing.
TEST_F(ContiFitOptimizers, EachOptimizerReachesTheSimplexMinimum) {
    Prepare(0.005, false, false);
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
        Prepare(0.005, c.ml, c.annealing);
        session.window().clearDirectDrawing();
        FitContiModel(nullptr);
        const int evaluations = FitControl.nFitSims;
        EXPECT_EQ(bFinalFitRun, 1);
        EXPECT_FLOAT_EQ(FitControl.fAnnealT, FitControl.fAnnealTmax);
        const float rmsd = ObjectiveAtTheFit();
        std::printf("[ %s ] f/f0 %.4f meniscus %.5f rmsd %.7f evaluations of the last pass %d\n",
                    c.name, double(fContiFf0), double(Meniscus.fValue), double(rmsd), evaluations);
        EXPECT_LE(rmsd, simplexRmsd * (1 + 1e-3));
        EXPECT_NEAR(fContiFf0, simplexFf0, 0.005 * simplexFf0);
        EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
        EXPECT_GT(LinesWith("ML step #"), 0);
        EXPECT_EQ(LinesWith("SA step #") > 0, c.annealing);
    }
}

// Without noise Marquardt-Levenberg finds f/f0 1.25 within 0.5 % and the
// meniscus within 0.001 cm. (The kernels of the distribution are solved on a
// coarser grid than the data were made on: the minimum itself lies near f/f0
// 1.2548, for the simplex fit as well.)
TEST_F(ContiFitOptimizers, MarquardtLevenbergWithoutNoise) {
    Prepare(0, true, false);
    ASSERT_TRUE(FitContiModel(nullptr));
    std::printf("[ no noise ] f/f0 %.4f meniscus %.5f evaluations %d\n", double(fContiFf0),
                double(Meniscus.fValue), FitControl.nFitSims);
    EXPECT_NEAR(fContiFf0, 1.25, 0.005 * 1.25);
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.001);
}

// Annealing at T 0 with its final Marquardt-Levenberg flag is that fit
// alone: no annealing line, Marquardt-Levenberg lines only.
TEST_F(ContiFitOptimizers, AnnealingAtZeroTemperatureGoesStraightToMarquardtLevenberg) {
    Prepare(0.005, false, true);
    FitControl.fAnnealT = 0;
    FitControl.bAnnealFinalML = 1;
    session.window().clearDirectDrawing();
    ASSERT_TRUE(FitContiModel(nullptr));
    EXPECT_EQ(LinesWith("SA step #"), 0);
    EXPECT_GT(LinesWith("ML step #"), 0);
}

}  // namespace
