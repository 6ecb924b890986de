// The intensity distributions of light-scattering data, I(Rh) and I(D), on
// g(1) of spheres made from Stokes-Einstein: the peaks stand at the spheres'
// radii; g(2)-1 values are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/solution_params.h"
#include "tests/distributions/dls_run_fixture.h"
#include "tests/support/dls_sphere_data.h"
#include "tests/support/model_globals_guard.h"

namespace {

class DlsDistribution : public DlsRunFixture {
  protected:
    // I(Rh) over 1..100 nm (or I(D) over 0.1..10 x 1e-7 cm^2/s) on 60 points.
    static void Select(bool byD) {
        const SolutionParamsRecord solvent = SolutionParams;
        bModelDiscreteSpecies = 0;
        bModelContinuous = 1;
        bModelContinuousInS = 0;
        bModelDlsRh = byD ? 0 : 1;
        bModelDlsD = byD ? 1 : 0;
        CollectModelParams();
        ModelParams.pValue[1] = byD ? 0.1f : 1.0f;
        ModelParams.pValue[5] = byD ? 10.0f : 100.0f;
        ModelParams.pValue[9] = 60;
        ModelParams.pValue[2] = 0.55f;
        // The solvent as the loader set it, as the model command puts it.
        ModelParams.pValue[12] = solvent.fRelViscosity * 0.01002f;
        ModelParams.pValue[7] = solvent.fBufferDensity;
        ModelParams.pValue[3] = solvent.fVbar;
        ModelParams.pValue[4] = solvent.fHydration;
        for (int k = 1; k <= 12; ++k) {
            ModelParams.pFloated[k] = 0;
        }
        ApplyModelParams();
    }

    // Intensity-weighted Stokes radius (nm) of the distribution between lo
    // and hi nm; the grid holds log10 of the radius in m.
    static double WeightedRadius(double lo, double hi) {
        double sum = 0, weighted = 0;
        for (int i = 1; i <= nKernelComponents; ++i) {
            const double r = std::pow(10.0, double(ContiArrays[0][i])) * 1e9;
            if (r >= lo && r <= hi) {
                sum += ContiArrays[1][i];
                weighted += ContiArrays[1][i] * r;
            }
        }
        return sum > 0 ? weighted / sum : 0;
    }
};

TEST_F(DlsDistribution, OneAndTwoSpheresStandAtTheirRadii) {
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 1e-3);
    Select(false);
    RunContiSed(nullptr);
    ASSERT_EQ(nKernelComponents, 60);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);
    EXPECT_NEAR(WeightedRadius(1, 20), 5.0, 0.02 * 5.0);
    FreeDataSet();

    dls_data::Load(session.programFolder(), {{5, 0.5}, {50, 0.5}}, 1e-3);
    Select(false);
    RunContiSed(nullptr);
    EXPECT_NEAR(WeightedRadius(1, 16), 5.0, 0.05 * 5.0);
    EXPECT_NEAR(WeightedRadius(16, 100), 50.0, 0.05 * 50.0);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST_F(DlsDistribution, TheDiffusionDistributionFindsTheSphere) {
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 1e-3);
    Select(true);
    RunContiSed(nullptr);
    ASSERT_EQ(nKernelComponents, 60);
    EXPECT_NEAR(WeightedRadius(1, 20), 5.0, 0.02 * 5.0);
}

TEST_F(DlsDistribution, IntensityCorrelationsAreRefused) {
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 0.0);
    pDlsHeaders[1].bFieldAcf = 0;
    Select(false);
    RunContiSed(nullptr);
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("no field ACF in DLS distribution model"), std::string::npos);
    EXPECT_FALSE(CurrentPlots.bFitCurvesValid);
    EXPECT_EQ(KernelArrayCount(), 0);
}

}  // namespace
