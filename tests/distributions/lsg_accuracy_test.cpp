// Accuracy of the models of non-diffusing boundaries on data whose sharp
// boundaries are computed here exactly (boundary at meniscus e^(s w^2 t),
// plateau diluted to c0 e^(-2 s w^2 t)), 40 scans 300 s apart of 600 radii,
// noise 0.005: ls-g*(s) finds two of them; ls-g*(s) with one discrete
// component and the hybrid c(s)/ls-g*(s) find a 20 S boundary beside a
// diffusing 0.5 S component (3e-6 cm^2/s, made by the per-species solver)
// and that component's loading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using velocity_data::Species;

// The diffusing component: 0.5 S, 3e-6 cm^2/s, loading 0.2, and its M by
// the Svedberg relation.
constexpr Species kSmall{0.5, 3e-6, 0.2};
double SmallMass() {
    constexpr double kR = 8.314462618e7, kT = 293.15;
    return kSmall.s * 1e-13 * kR * kT /
           (kSmall.d * (1 - velocity_data::kVbar * velocity_data::kDensity));
}

void Add(std::vector<std::vector<double>>& sum, const std::vector<std::vector<double>>& more) {
    for (std::size_t i = 1; i < sum.size(); ++i) {
        for (std::size_t j = 1; j < sum[i].size(); ++j) {
            sum[i][j] += more[i][j];
        }
    }
}

class LsgAccuracy : public ::testing::Test {
  protected:
    LsgAccuracy() {
        SimulationHooks = SimulationHooksRecord{};
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 1;
        nLammThreads = nNEQThreads = 2;
        bWizardMessages = 0;
        FitControl.bFitRunning = 0;
        bContiInnerRun = bContiForwardSimulation = 0;
        bGridLimitWarningAccepted = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
    }
    ~LsgAccuracy() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        bModelLsGStar = bModelLsgStarPlusDiscrete = bModelHybrid = bHybridDiscreteComponent = 0;
        bModelContinuousInS = 0;
        CurrentPlots.bFitCurvesValid = 0;
    }

    // rms of data less fit inside the fit limits of every scan.
    static double Rmsd() {
        double sum = 0;
        long count = 0;
        for (int s = 1; s <= nScans; ++s) {
            for (int j = piFitFirst[s]; j <= piFitLast[s]; ++j) {
                const double r = ppData[s][j] - ppFit[s][j];
                sum += r * r;
                ++count;
            }
        }
        return std::sqrt(sum / count);
    }

    // The continuous model over s from `low` to `high` S with this many grid
    // points, P 0.68, the model flag set by the caller afterwards.
    static void SelectGrid(float low, float high, int points) {
        velocity_data::SelectCs(points, high);
        bModelContinuousInS = 0;
        ModelParams.pValue[1] = low;
        ModelParams.pValue[2] = 0.68f;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, int, int, std::uint8_t,
                    std::string, float, float, float, double, std::uint8_t>
        keep{bRegMaxEnt,
             bRegShowBoth,
             bUseMultipleThreads,
             bWizardMessages,
             nLammThreads,
             nNEQThreads,
             bRealtimeStop,
             szSdistPath,
             fDiscreteM,
             fDiscreteD,
             fDiscreteS,
             dHybridLsgThreshold,
             bGridLimitWarningAccepted};
};

// Two sharp boundaries, 3 and 7 S with loadings 0.4 and 0.6, on grid
// points of 0.1-10 S: ls-g*(s) puts each peak within 0.5 % of its s and
// each area within 2 % of its loading, with a residual near the noise's
// size.
TEST_F(LsgAccuracy, LsgStarFindsTwoSharpBoundaries) {
    velocity_data::Shape shape;
    velocity_data::MakeFromSignal(shape, [] {
        auto sum = velocity_data::SharpBoundary(3.0, 0.4);
        Add(sum, velocity_data::SharpBoundary(7.0, 0.6));
        return sum;
    });
    SelectGrid(0.1f, 10, 100);
    bModelLsGStar = 1;
    ApplyModelParams();
    bDataChanged = 1;
    RunContiSed(nullptr);
    ASSERT_EQ(nKernelComponents, 100);
    const struct {
        float low, high;
        double s, loading;
    } peaks[] = {{1.5f, 5, 3.0, 0.4}, {5, 10, 7.0, 0.6}};
    for (const auto& p : peaks) {
        float area = 0, mean = 0, total = 0;
        IntegrateDistribution(p.low, p.high, &area, &mean, &total);
        std::printf("ls-g*(s): boundary %.1f S: peak %.4f S, area %.4f\n", p.s, mean, area);
        EXPECT_NEAR(mean, p.s, 0.005 * p.s);
        EXPECT_NEAR(area, p.loading, 0.02 * p.loading);
    }
    // The sharp boundaries, regularized, leave the residual a little above
    // the noise.
    const double rmsd = Rmsd();
    std::printf("ls-g*(s): rmsd %.5f\n", rmsd);
    EXPECT_GE(rmsd, 0.97 * shape.noise);
    EXPECT_LE(rmsd, 1.2 * shape.noise);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

// A 20 S sharp boundary (loading 0.6) beside the diffusing 0.5 S component,
// the grid 10-30 S by 0.2 S: ls-g*(s) with one discrete component, and the
// hybrid whose points up to 12 S diffuse, each with the component as its
// point 1 (its M and s in slots 10 and 6, which these models read as M
// under either parameterization): the component's loading within 2 %, the
// g*(s) peak within 1 % of 20 S and the residual near the noise.
TEST_F(LsgAccuracy, ADiscreteComponentBesideASharpBoundary) {
    velocity_data::Shape shape;
    velocity_data::MakeFromSignal(shape, [] {
        auto sum = velocity_data::SimulatedSpecies({kSmall});
        Add(sum, velocity_data::SharpBoundary(20.0, 0.6));
        return sum;
    });
    const struct {
        const char* name;
        std::uint8_t* flag;
        bool byMass;
    } cases[] = {
        {"ls-g*(s) with one discrete component", &bModelLsgStarPlusDiscrete, false},
        {"ls-g*(s) with one discrete component, M and s", &bModelLsgStarPlusDiscrete, true},
        {"hybrid c(s)/ls-g*(s)", &bModelHybrid, false},
        {"hybrid c(s)/ls-g*(s), M and s", &bModelHybrid, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitControl.bParamsAsM = c.byMass;
        SelectGrid(10, 30, 101);
        *c.flag = 1;
        bHybridDiscreteComponent = c.flag == &bModelHybrid;
        dHybridLsgThreshold = 12;
        fDiscreteM = 350;
        ModelParams.pValue[10] = float(SmallMass());
        ModelParams.pValue[6] = float(kSmall.s);
        ModelParams.pFloated[10] = ModelParams.pFloated[6] = 0;
        ApplyModelParams();
        bDataChanged = 1;
        RunContiSed(nullptr);
        ASSERT_EQ(nKernelComponents, 101);
        float area = 0, mean = 0, total = 0;
        IntegrateDistribution(15, 25, &area, &mean, &total);
        const double rmsd = Rmsd();
        std::printf("%s: component %.4f, peak %.4f S (area %.4f), rmsd %.5f\n", c.name,
                    ContiArrays[1][1], mean, area, rmsd);
        EXPECT_NEAR(ContiArrays[1][1], kSmall.loading, 0.02 * kSmall.loading);
        EXPECT_NEAR(mean, 20.0, 0.01 * 20.0);
        EXPECT_GE(rmsd, 0.97 * shape.noise);
        EXPECT_LE(rmsd, 1.2 * shape.noise);
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
            << session.transcriptText();
        *c.flag = 0;
        bHybridDiscreteComponent = 0;
    }
}

}  // namespace
