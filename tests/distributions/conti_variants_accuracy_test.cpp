// Accuracy of the runs of continuous-model variants on data made by the
// per-species solver (50,000 rpm, meniscus 6.0 and bottom 7.2 cm, water at
// 20 C), each species' D computed here from its s and frictional ratio:
// c(s,f/f0) finds the size and the shape of two species, with or without
// noise, and with a discrete component beside them; c(s) with one discrete
// component finds the component's loading and the peak beside it, and its
// fit finds the component's s and D.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_fit.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/conti_param_vector.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/distributions/velocity_run_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using velocity_data::Species;

// D (cm^2/s) of a species of s (S) and frictional ratio ff0: at equal s the
// mass grows as (s ff0)^(3/2), and D falls as 1/M.
double DiffusionOf(double s, double ff0) {
    return velocity_data::DiffusionOf(s) * std::pow(velocity_data::kFf0 / ff0, 1.5);
}

// M (g/mol) of a species of s (S) and D (cm^2/s) by the Svedberg relation.
double MassOf(double s, double d) {
    constexpr double kR = 8.314462618e7, kT = 293.15;
    return s * 1e-13 * kR * kT / (d * (1 - velocity_data::kVbar * velocity_data::kDensity));
}

// The small component beside the distributions: 0.5 S, 3e-6 cm^2/s.
constexpr Species kSmall{0.5, 3e-6, 0.2};

class ContiVariantsAccuracy : public VelocityRunFixture {
  protected:
    ~ContiVariantsAccuracy() override {
        bModelCsFf0 = bModelCsFf0Discrete = bModelContiSPlusDiscrete = 0;
        bModelBimodalPlusDiscrete = 0;
    }

    // c(s,f/f0) over 1-10 S with this many s values (19: steps of 0.5 S) and
    // f/f0 1.0-2.0 in steps of 0.1, at P 0.68, with a discrete component of
    // the given s and M or without (M 0).
    static void SelectSizeAndShape(double discreteS = 0, double discreteM = 0, int sValues = 19) {
        velocity_data::SelectCs(sValues, 10);
        bModelContinuousInS = 0;
        const bool discrete = discreteM > 0;
        bModelCsFf0 = discrete ? 0 : 1;
        bModelCsFf0Discrete = discrete ? 1 : 0;
        FitControl.bParamsAsM = 1;
        float* slot = ModelParams.pValue;
        slot[1] = 1;
        slot[5] = 10;
        slot[2] = 0.68f;
        slot[10] = 1.0f;
        slot[6] = 2.0f;
        slot[8] = 11;
        if (discrete) {
            slot[16] = float(discreteM);
            slot[17] = float(discreteS);
            ModelParams.pFloated[16] = ModelParams.pFloated[17] = 0;
        }
        ApplyModelParams();
        fRegWeight2D = 1.0f;
        bDataChanged = 1;
    }

    // Loading, loading-weighted s and f/f0 of the 2-D points with s in
    // [low, high], the discrete point left out.
    struct Peak2D {
        double loading = 0, s = 0, ff0 = 0;
    };
    static Peak2D PeakOf2D(double low, double high) {
        Peak2D p;
        for (int k = bModelCsFf0Discrete ? 2 : 1; k <= n2DComponents; ++k) {
            if (p2DS[k] >= low && p2DS[k] <= high) {
                p.loading += p2DValues[k];
                p.s += p2DValues[k] * p2DS[k];
                p.ff0 += p2DValues[k] * p2DFf0[k];
            }
        }
        p.s /= p.loading;
        p.ff0 /= p.loading;
        return p;
    }

    // The reduced data: 20 scans 600 s apart, 300 radii 0.004 cm apart.
    static velocity_data::Shape ReducedShape() {
        velocity_data::Shape shape;
        shape.scans = 20;
        shape.interval = 600;
        shape.points = 300;
        shape.spacing = 0.004;
        return shape;
    }

    // The reduced data's time and radial span in 10 scans 1200 s apart: the
    // full grid's normal equations and kernels sample half the points, and
    // each species' f/f0 is found as closely.
    static velocity_data::Shape SparseShape() {
        velocity_data::Shape shape = ReducedShape();
        shape.scans = 10;
        shape.interval = 1200;
        return shape;
    }

    // 3.0 S at f/f0 1.3 and 7.0 S at f/f0 1.8, loadings 0.4 and 0.6, on data
    // of this shape with this noise, run by c(s,f/f0) with this many s
    // values: each peak's s, f/f0 and loading within the relative
    // tolerances, and with noise a residual of the noise's size.
    void ExpectSizeAndShape(double noise, double sTol, double ff0Tol, double loadingTol,
                            velocity_data::Shape shape = ReducedShape(), int sValues = 19) {
        shape.noise = noise;
        velocity_data::Make(shape,
                            {{3.0, DiffusionOf(3.0, 1.3), 0.4}, {7.0, DiffusionOf(7.0, 1.8), 0.6}});
        SelectSizeAndShape(0, 0, sValues);
        RunContiSed(nullptr);
        ASSERT_EQ(n2DComponents, sValues * 11);
        const struct {
            double s, ff0, loading;
            Peak2D found;
        } peaks[] = {{3.0, 1.3, 0.4, PeakOf2D(1.5, 5)}, {7.0, 1.8, 0.6, PeakOf2D(5, 10)}};
        for (const auto& p : peaks) {
            SCOPED_TRACE(p.s);
            std::printf(
                "c(s,f/f0) %d x 11 on %d x %d, noise %.3f: peak %.1f S: s %.4f, f/f0 "
                "%.4f, loading %.4f\n",
                sValues, shape.scans, shape.points, noise, p.s, p.found.s, p.found.ff0,
                p.found.loading);
            EXPECT_NEAR(p.found.s, p.s, sTol * p.s);
            EXPECT_NEAR(p.found.ff0, p.ff0, ff0Tol * p.ff0);
            EXPECT_NEAR(p.found.loading, p.loading, loadingTol * p.loading);
        }
        if (noise > 0) {
            const double rmsd = Rmsd();
            std::printf("c(s,f/f0) %d x 11, noise %.3f: rmsd %.5f\n", sValues, noise, rmsd);
            EXPECT_GE(rmsd, 0.95 * noise);
            EXPECT_LE(rmsd, 1.05 * noise);
        }
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
            << session.transcriptText();
    }
};

// Without noise: s within 0.5 %, f/f0 and loading within 1 %.
TEST_F(ContiVariantsAccuracy, SizeAndShapeFindsEachSpeciesWithoutNoise) {
    ExpectSizeAndShape(0, 0.005, 0.01, 0.01);
}

// With noise 0.005: s within 1 %, f/f0 within 5 %, loading within 2 %.
TEST_F(ContiVariantsAccuracy, SizeAndShapeFindsEachSpeciesInNoise) {
    ExpectSizeAndShape(0.005, 0.01, 0.05, 0.02);
}

// The full grid of an analysis: 100 s values over 1-10 S by 11 f/f0 values,
// on the reduced data's span in 10 scans. Without noise s within 0.5 %, f/f0 and loading within
// 1 %; with noise 0.005 s within 1 %, f/f0 within 5 % and loading within 2 %.
TEST_F(ContiVariantsAccuracy, SizeAndShapeOnTheFullGridFindsEachSpecies) {
    const struct {
        double noise, sTol, ff0Tol, loadingTol;
    } cases[] = {{0, 0.005, 0.01, 0.01}, {0.005, 0.01, 0.05, 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noise);
        ExpectSizeAndShape(c.noise, c.sTol, c.ff0Tol, c.loadingTol, SparseShape(), 100);
    }
}

// c(s,f/f0) with one discrete component: the component of 0.5 S and
// 3e-6 cm^2/s at loading 0.2 beside the two species is found within 3 %, on
// the reduced data with 19 and on its span in 10 scans with the full 100 s
// values.
TEST_F(ContiVariantsAccuracy, SizeAndShapeWithADiscreteComponentFindsItsLoading) {
    const struct {
        const char* name;
        velocity_data::Shape shape;
        int sValues;
    } cases[] = {{"reduced", ReducedShape(), 19}, {"full", SparseShape(), 100}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.shape.noise = 0.005;
        velocity_data::Make(
            c.shape,
            {{3.0, DiffusionOf(3.0, 1.3), 0.4}, {7.0, DiffusionOf(7.0, 1.8), 0.6}, kSmall});
        SelectSizeAndShape(kSmall.s, MassOf(kSmall.s, kSmall.d), c.sValues);
        RunContiSed(nullptr);
        std::printf("c(s,f/f0) + discrete, %s grid: loading of the component %.4f, of 7 S %.4f\n",
                    c.name, p2DValues[1], PeakOf2D(5, 10).loading);
        EXPECT_NEAR(p2DValues[1], kSmall.loading, 0.03 * kSmall.loading);
        EXPECT_NEAR(PeakOf2D(5, 10).loading, 0.6, 0.02 * 0.6);
    }
}

// c(s) with one discrete component (its D in slot 10) and c(s) with a
// bimodal f/f0 and one discrete component (f/f0 2 over 8-12 S, the
// component's M in slot 16 under either parameterization): 4.0 S at f/f0
// 1.25 beside the 0.5 S component, noise 0.005: the component's loading
// within 2 %, the peak within 1 % of 4.0 S and the residual of the noise's
// size.
TEST_F(ContiVariantsAccuracy, CofSWithADiscreteComponentFindsItsLoading) {
    velocity_data::Shape shape;
    velocity_data::Make(shape, {{4.0, velocity_data::DiffusionOf(4.0), 0.8}, kSmall});
    const struct {
        const char* name;
        std::uint8_t* flag;
        bool byMass;
        std::map<int, float> slots;
    } cases[] = {
        {"531", &bModelContiSPlusDiscrete, false, {{10, float(kSmall.d * 1e7)}, {6, 0.5f}}},
        {"870",
         &bModelBimodalPlusDiscrete,
         false,
         {{10, 2}, {6, 8}, {8, 12}, {16, float(MassOf(kSmall.s, kSmall.d))}, {17, 0.5f}}},
        {"870, M and s",
         &bModelBimodalPlusDiscrete,
         true,
         {{10, 2}, {6, 8}, {8, 12}, {16, float(MassOf(kSmall.s, kSmall.d))}, {17, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        velocity_data::SelectCs(100);
        bModelContinuousInS = 0;
        *c.flag = 1;
        FitControl.bParamsAsM = c.byMass;
        fDiscreteM = 350;
        fDiscreteD = 1;
        ModelParams.pValue[1] = 0.5f;
        ModelParams.pValue[5] = 10;
        for (const auto& [slot, value] : c.slots) {
            ModelParams.pValue[slot] = value;
            ModelParams.pFloated[slot] = 0;
        }
        ApplyModelParams();
        RunContiSed(nullptr);
        float area = 0, mean = 0, total = 0;
        IntegrateDistribution(2, 6, &area, &mean, &total);
        const double rmsd = Rmsd();
        std::printf("%s: component %.4f, peak %.4f S (area %.4f), rmsd %.5f\n", c.name,
                    ContiArrays[1][1], mean, area, rmsd);
        EXPECT_NEAR(ContiArrays[1][1], kSmall.loading, 0.02 * kSmall.loading);
        EXPECT_NEAR(mean, 4.0, 0.01 * 4.0);
        EXPECT_NEAR(area, 0.8, 0.03 * 0.8);
        EXPECT_GE(rmsd, 0.97 * shape.noise);
        EXPECT_LE(rmsd, 1.03 * shape.noise);
        *c.flag = 0;
    }
}

// The fit of c(s) with one discrete component given by its D floats the
// component's s and D (1e-7 cm^2/s) from 0.6 S and 25: on 4.0 S at f/f0 1.25
// beside the 0.5 S component of 3e-6 cm^2/s, noise 0.005 (20 scans of 300
// radii, 40 grid points over 1-10 S), the simplex fit finds both within 3 %
// and the residual of the noise's size.
TEST_F(ContiVariantsAccuracy, CofSWithADiscreteComponentFitsItsSAndD) {
    velocity_data::Shape shape;
    shape.scans = 20;
    shape.interval = 600;
    shape.points = 300;
    shape.spacing = 0.004;
    velocity_data::Make(shape, {{4.0, velocity_data::DiffusionOf(4.0), 0.8}, kSmall});
    velocity_data::SelectCs(40, 10);
    CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
    bModelContinuousInS = 0;
    bModelContiSPlusDiscrete = 1;
    FitControl.bParamsAsM = 0;
    float* slot = ModelParams.pValue;
    slot[1] = 1;
    slot[10] = 25;
    slot[6] = 0.6f;
    ModelParams.pFloated[10] = ModelParams.pFloated[6] = 1;
    ModelParams.pFloated[11] = 0;
    ApplyModelParams();
    Meniscus.bFloated = Bottom.bFloated = 0;
    FitControl.bAlgSimplex = 1;
    FitControl.bAlgML = FitControl.bAlgAnnealing = 0;
    FitControl.fRestartTolerance = 0.01f;
    FitControl.fGridMeniscus = FitControl.fGridBottom = 0;
    SeedGaussianDeviate(7);
    ASSERT_EQ(PackContiParams(0, nullptr), 2);
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();
    const double rmsd = Rmsd();
    std::printf("c(s) + discrete: s %.4f S, D %.4f, rmsd %.5f, evaluations %d\n",
                double(fDiscreteS), double(fDiscreteD), rmsd, FitControl.nFitSims);
    EXPECT_NEAR(fDiscreteS, kSmall.s, 0.03 * kSmall.s);
    EXPECT_NEAR(fDiscreteD, kSmall.d * 1e7, 0.03 * kSmall.d * 1e7);
    EXPECT_FLOAT_EQ(ModelParams.pValue[6], fDiscreteS);
    EXPECT_FLOAT_EQ(ModelParams.pValue[10], fDiscreteD);
    EXPECT_GE(rmsd, 0.97 * shape.noise);
    EXPECT_LE(rmsd, 1.03 * shape.noise);
    CurrentPlots.pDataPlot.reset();
}

}  // namespace
