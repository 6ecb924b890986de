// Accuracy of the models of non-diffusing boundaries on data whose sharp
// boundaries are computed here exactly (boundary at meniscus e^(s w^2 t),
// plateau diluted to c0 e^(-2 s w^2 t)), 40 scans 300 s apart of 600 radii,
// noise 0.005: ls-g*(s) finds two of them; ls-g*(s) with one discrete
// component and the hybrid c(s)/ls-g*(s) find a 20 S boundary beside a
// diffusing 0.5 S component (3e-6 cm^2/s, made by the per-species solver)
// and that component's loading. Zone loading: ls-g*(s) of the zone finds two
// non-diffusing bands computed here exactly, and c(s) of the zone two
// diffusing bands that the fixed-grid scheme solved on 4000 points.
// Electrophoresis in a 0.4 cm column: ls-g*(v) finds two fronts drifting
// without diffusion, c(v) two species of the exact closed-column solution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/scan_format.h"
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
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/distributions/velocity_run_fixture.h"
#include "tests/support/closed_column_drift.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using velocity_data::Species;

// The diffusing component: 0.5 S, 3e-6 cm^2/s, loading 0.2, and its M by
// the Svedberg relation.
constexpr Species kLsgSmall{0.5, 3e-6, 0.2};
double SmallMass() {
    constexpr double kR = 8.314462618e7, kT = 293.15;
    return kLsgSmall.s * 1e-13 * kR * kT /
           (kLsgSmall.d * (1 - velocity_data::kVbar * velocity_data::kDensity));
}

void Add(std::vector<std::vector<double>>& sum, const std::vector<std::vector<double>>& more) {
    for (std::size_t i = 1; i < sum.size(); ++i) {
        for (std::size_t j = 1; j < sum[i].size(); ++j) {
            sum[i][j] += more[i][j];
        }
    }
}

// A peak of the distribution: its integration range, the true value and
// the true loading.
struct Peak {
    float low, high;
    double value, loading;
};

// The two species or boundaries of 3 and 7 S, loadings 0.4 and 0.6.
const std::vector<Peak> kTwoSpeciesPeaks = {{1.5f, 5, 3.0, 0.4}, {5, 10, 7.0, 0.6}};

class LsgAccuracy : public VelocityRunFixture {
  protected:
    LsgAccuracy() { bGridLimitWarningAccepted = 0; }
    ~LsgAccuracy() override {
        bModelLsGStar = bModelLsgStarPlusDiscrete = bModelHybrid = bHybridDiscreteComponent = 0;
        bModelContinuousInS = bModelZone = bModelZoneLsgStar = bModelZoneContiS = 0;
        bModelElectroLsgV = bModelContiV = bModelCMInvariantD = bModelElectrophoresis = 0;
        bAltScanFormat = 0;
    }

    // Runs the selected model on 100 grid points and checks each peak's
    // weighted mean within `meanTol` of its value and, where `areaTol` is
    // above 0, its area within `areaTol` of its loading (both relative), and
    // that no message was shown; the rmsd of the run.
    double RunAndCheckPeaks(const char* label, const std::vector<Peak>& peaks, double meanTol,
                            double areaTol) {
        ApplyModelParams();
        bDataChanged = 1;
        RunContiSed(nullptr);
        EXPECT_EQ(nKernelComponents, 100);
        for (const Peak& p : peaks) {
            float area = 0, mean = 0, total = 0;
            IntegrateDistribution(p.low, p.high, &area, &mean, &total);
            std::printf("%s: %.1f: peak %.4f, area %.4f\n", label, p.value, mean, area);
            EXPECT_NEAR(mean, p.value, meanTol * p.value);
            if (areaTol > 0) {
                EXPECT_NEAR(area, p.loading, areaTol * p.loading);
            }
        }
        const double rmsd = Rmsd();
        std::printf("%s: rmsd %.5f\n", label, rmsd);
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
            << session.transcriptText();
        return rmsd;
    }

    // The continuous model over s from `low` to `high` S with this many grid
    // points, P 0.68, the model flag set by the caller afterwards.
    static void SelectGrid(float low, float high, int points) {
        velocity_data::SelectCs(points, high);
        bModelContinuousInS = 0;
        ModelParams.pValue[1] = low;
        ModelParams.pValue[2] = 0.68f;
    }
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
    // The sharp boundaries, regularized, leave the residual a little above
    // the noise.
    const double rmsd = RunAndCheckPeaks("ls-g*(s)", kTwoSpeciesPeaks, 0.005, 0.02);
    EXPECT_GE(rmsd, 0.97 * shape.noise);
    EXPECT_LE(rmsd, 1.2 * shape.noise);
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
        auto sum = velocity_data::SimulatedSpecies({kLsgSmall});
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
        ModelParams.pValue[6] = float(kLsgSmall.s);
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
        EXPECT_NEAR(ContiArrays[1][1], kLsgSmall.loading, 0.02 * kLsgSmall.loading);
        EXPECT_NEAR(mean, 20.0, 0.01 * 20.0);
        EXPECT_GE(rmsd, 0.97 * shape.noise);
        EXPECT_LE(rmsd, 1.2 * shape.noise);
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
            << session.transcriptText();
        *c.flag = 0;
        bHybridDiscreteComponent = 0;
    }
}

// The band of a zone-loaded species that does not diffuse, on every scan's
// radii: the lamella [m, m + w] carried to [m, m + w] e^(s w^2 t), its
// loading diluted to loading e^(-2 s w^2 t).
std::vector<std::vector<double>> SharpBand(double s, double loading, double width) {
    std::vector<std::vector<double>> signal(nScans + 1, std::vector<double>(pnPoints[1] + 1));
    const double omega = velocity_data::kRpm * 2 * M_PI / 60;
    const double m = Meniscus.fValue;
    for (int i = 1; i <= nScans; ++i) {
        const double x = s * 1e-13 * omega * omega * pScanHeaders[i].dTime;
        for (int j = 1; j <= pnPoints[i]; ++j) {
            const double r = ppRadius[i][j];
            const bool inBand = r >= m * std::exp(x) && r < (m + width) * std::exp(x);
            signal[i][j] = inBand ? loading * std::exp(-2 * x) : 0;
        }
    }
    return signal;
}

constexpr double kLamella = 0.02;

// Two non-diffusing bands of 3 and 7 S (loadings 0.4 and 0.6) from a
// 0.02 cm lamella, scans to 2 h: ls-g*(s) of the zone, its lamella fixed at
// the loaded width, puts each peak within 1 % of its s.
TEST_F(LsgAccuracy, ZoneLsgStarFindsTwoSharpBands) {
    velocity_data::Shape shape;
    shape.interval = 180;
    velocity_data::MakeFromSignal(shape, [] {
        auto sum = SharpBand(3.0, 0.4, kLamella);
        Add(sum, SharpBand(7.0, 0.6, kLamella));
        return sum;
    });
    SelectGrid(0.1f, 10, 100);
    bModelLsGStar = bModelZone = bModelZoneLsgStar = 1;
    LamellaWidth = ExtraPair{0, float(kLamella)};
    ModelParams.pValue[23] = float(kLamella);
    RunAndCheckPeaks("zone ls-g*(s)", kTwoSpeciesPeaks, 0.01, 0);
}

// Two zone-loaded species, 3 and 7 S at f/f0 1.25 (loadings 0.4 and 0.6 in
// a 0.02 cm lamella), solved by the fixed-grid scheme on 4000 points, scans
// to 2 h, noise 0.005: c(s) of the zone at f/f0 1.25 (its kernels on the
// moving hat) puts each peak within 1 % of its s and each area within 3 % of
// its loading.
TEST_F(LsgAccuracy, ZoneCofSFindsTwoDiffusingBands) {
    velocity_data::Shape shape;
    shape.interval = 180;
    velocity_data::MakeFromSignal(shape, [] {
        bModelZone = 1;
        LamellaWidth = ExtraPair{0, float(kLamella)};
        bMovingHat = 0;
        bClaverie = 1;
        bAutoFEAlgorithm = 0;
        bAutoDynamicGridSize = 0;
        LammSolverState.nGridPoints = LammSolverState.nGridSize = 4000;
        return velocity_data::Simulated({{3.0, 0.4}, {7.0, 0.6}});
    });
    LammSolverState.nGridPoints = LammSolverState.nGridSize = 500;
    SelectGrid(0.1f, 10, 100);
    bModelZone = bModelZoneContiS = 1;
    bModelContinuousInS = 1;
    LamellaWidth = ExtraPair{0, float(kLamella)};
    ModelParams.pValue[23] = float(kLamella);
    EXPECT_LE(RunAndCheckPeaks("zone c(s)", kTwoSpeciesPeaks, 0.01, 0.03), 1.2 * shape.noise);
}

// The electrophoresis data of the drift tests: 40 scans 30 s apart to
// 1200 s of 225 radii from 5.95 cm in a 0.4 cm column behind the meniscus
// at 6.0 cm, fitted from 6.01 cm to 0.05 cm before its far end. (The
// sector's limits the scans are laid out with reach beyond the column's
// radii, which the limit's box says; the test's limits follow it.)
void MakeColumnData(platform::headless::Session& session,
                    const std::function<std::vector<std::vector<double>>()>& signal) {
    velocity_data::Shape shape;
    shape.interval = 30;
    shape.points = 225;
    velocity_data::MakeFromSignal(shape, [&] {
        Bottom.fValue = 6.4f;
        return signal();
    });
    Bottom.fValue = 6.4f;
    FitLeftLim = 6.01f;
    FitRightLim = 6.35f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    bAltScanFormat = 1;
    session.clearTranscript();
}

// The species of the drift tests: v in um/s and loading.
constexpr struct { double v, loading; } kDrifts[] = {{1.0, 0.4}, {2.5, 0.6}};
// Each drift's peak, integrated from 0.6 to 1.4 times its v.
const std::vector<Peak> kDriftPeaks = [] {
    std::vector<Peak> peaks;
    for (const auto& d : kDrifts) {
        peaks.push_back({float(d.v * 0.6), float(d.v * 1.4), d.v, d.loading});
    }
    return peaks;
}();

// Fronts drifting without diffusion at 1 and 2.5 um/s (loadings 0.4 and
// 0.6), their signal computed here (the loading beyond meniscus + v t),
// noise 0.005: ls-g*(v) on grid points of 0.2-5 um/s puts each peak within
// 1 % of its v.
TEST_F(LsgAccuracy, LsgOfVFindsTwoDriftingFronts) {
    MakeColumnData(session, [] {
        std::vector<std::vector<double>> sum(nScans + 1, std::vector<double>(pnPoints[1] + 1));
        for (const auto& d : kDrifts) {
            for (int i = 1; i <= nScans; ++i) {
                const double front = Meniscus.fValue + d.v * 1e-4 * pScanHeaders[i].dTime;
                for (int j = 1; j <= pnPoints[i]; ++j) {
                    sum[i][j] += ppRadius[i][j] >= front ? d.loading : 0;
                }
            }
        }
        return sum;
    });
    SelectGrid(0.2f, 5, 100);
    bModelLsGStar = bModelElectroLsgV = 1;
    RunAndCheckPeaks("ls-g*(v)", kDriftPeaks, 0.01, 0);
}

// The column's data of the two drifting species with diffusion coefficient
// D (cm^2/s): the exact closed-column solution.
void MakeDriftingSpeciesData(platform::headless::Session& session, double D) {
    MakeColumnData(session, [D] {
        std::vector<std::vector<double>> sum(nScans + 1, std::vector<double>(pnPoints[1] + 1));
        for (const auto& d : kDrifts) {
            for (int i = 1; i <= nScans; ++i) {
                for (int j = 1; j <= pnPoints[i]; ++j) {
                    const double x = ppRadius[i][j] - Meniscus.fValue;
                    sum[i][j] += x < 0 ? 0
                                       : d.loading * drift_column::Concentration(
                                                         x, pScanHeaders[i].dTime, d.v * 1e-4, D);
                }
            }
        }
        return sum;
    });
}

// Species drifting at 1 and 2.5 um/s with D 5e-7 cm^2/s (loadings 0.4 and
// 0.6) in the closed column, their signal the exact solution, noise 0.005:
// c(v) with that D on grid points of 0.2-5 um/s, its kernels solved on the
// column's 200-point grid, puts each peak within 1 % of its v and each area
// within 3 % of its loading.
TEST_F(LsgAccuracy, CofVFindsTwoDriftingSpecies) {
    constexpr double kD = 5e-7;
    MakeDriftingSpeciesData(session, kD);
    SelectGrid(0.2f, 5, 100);
    bModelContiV = bModelCMInvariantD = bModelElectrophoresis = 1;
    LammSolverState.nGridPoints = 200;
    ModelParams.pValue[3] = float(kD * 1e7);
    EXPECT_LE(RunAndCheckPeaks("c(v)", kDriftPeaks, 0.01, 0.03), 1.2 * 0.005);
}

// The c(v) kernels of the two species above solved one point after the
// other on the window thread, then shared among 3 and 8 workers each with a
// solver of its own: every point starts from the same state, so the
// distribution and the fits are the same to the bit.
TEST_F(LsgAccuracy, CofVIsTheSameOnWorkersAsPointAfterPoint) {
    constexpr double kD = 5e-7;
    MakeDriftingSpeciesData(session, kD);
    nNEQThreads = 1;
    struct Outcome {
        std::vector<float> distribution;
        std::vector<float> fits;
    };
    const auto run = [](int workers) {
        nLammThreads = workers;
        SelectGrid(0.2f, 5, 40);
        bModelContiV = bModelCMInvariantD = bModelElectrophoresis = 1;
        LammSolverState.nGridPoints = 200;
        ModelParams.pValue[3] = float(kD * 1e7);
        ApplyModelParams();
        bDataChanged = 1;
        RunContiSed(nullptr);
        Outcome outcome;
        for (int i = 1; i <= nKernelComponents; ++i) {
            outcome.distribution.push_back(ContiArrays[1][i]);
        }
        for (int s = 1; s <= nScans; ++s) {
            outcome.fits.insert(outcome.fits.end(), ppFit[s] + 1, ppFit[s] + pnPoints[s] + 1);
        }
        ClearDistribution(false);
        return outcome;
    };
    const Outcome inTurn = run(1);
    ASSERT_EQ(inTurn.distribution.size(), 40u);
    double signal = 0;
    for (const float c : inTurn.distribution) {
        signal += c;
    }
    ASSERT_GT(signal, 0);
    for (const int workers : {3, 8}) {
        SCOPED_TRACE(workers);
        const Outcome shared = run(workers);
        EXPECT_EQ(shared.distribution, inTurn.distribution);
        EXPECT_EQ(shared.fits, inTurn.fits);
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

}  // namespace
