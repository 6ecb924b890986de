// The van Holde-Weischet analysis on scans of one species solved by the
// Lamm equation (4.4 S, 6e-7 cm^2/s): every fraction extrapolates to the
// species' s; the resolution is lowered where fractions stay empty (and
// said), an analysis that finds no boundary ends without a result (said,
// with the resolution entered given back); the
// levels, the scan-time correction, flotation, the s(app) plot and the data
// the analysis refuses.
#include "distributions/van_holde_weischet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/fraction_arrays.h"
#include "distributions/grid_arrays.h"
#include "platform/headless/headless.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/run_outcome.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class VanHoldeWeischet : public ::testing::Test {
  protected:
    VanHoldeWeischet() {
        bVhwFlotation = 0;
        bShowLsgExtrapolationPlot = 0;
        bExtrapolationPlotShown = 0;
        bSimulateTimeResolution = 0;
    }
    ~VanHoldeWeischet() override {
        FreeGsExtrapolationArrays();
        FreeFractionArrays();
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
    }

    bool Run(float resolution) {
        fContiResolution = resolution;
        bModelVanHoldeWeischet = 1;
        const bool done = RunVanHoldeWeischet(nullptr);
        bModelVanHoldeWeischet = 0;
        return done;
    }

    std::vector<float> Intercepts() const {
        return std::vector<float>(ContiArrays[0] + 1, ContiArrays[0] + nKernelComponents + 1);
    }

    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(VanHoldeWeischet, EveryFractionExtrapolatesToTheSpeciesS) {
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    boundary_scans::Make(shape);
    ASSERT_TRUE(Run(20));
    ASSERT_EQ(nKernelComponents, 20);
    std::vector<float> s = Intercepts();
    for (float v : s) {
        EXPECT_NEAR(v, 4.4, 0.04 * 4.4);
    }
    std::nth_element(s.begin(), s.begin() + 10, s.end());
    EXPECT_NEAR(s[10], 4.4, 0.01 * 4.4);
    EXPECT_FLOAT_EQ(ContiArrays[1][20], 20.0f / 21.0f);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);
    EXPECT_TRUE(Boxes().empty());
    // The step boundaries of the lines follow the data to a few percent of
    // the loading.
    EXPECT_LT(FitControl.fRmsd, 0.05f);

    shape.noise = 0.005;
    boundary_scans::Make(shape);
    ASSERT_TRUE(Run(10));
    for (float v : Intercepts()) {
        EXPECT_NEAR(v, 4.4, 0.02 * 4.4);
    }
    // Resolution 10: the last fraction stands at 10/11; resolution 9 at 0.9.
    EXPECT_FLOAT_EQ(ContiArrays[1][10], 10.0f / 11.0f);
    ASSERT_TRUE(Run(9));
    EXPECT_FLOAT_EQ(ContiArrays[1][9], 0.9f);
}

TEST_F(VanHoldeWeischet, TheScanTimeCorrectionLowersTheOuterFractions) {
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    boundary_scans::Make(shape);
    ASSERT_TRUE(Run(10));
    const std::vector<float> plain = Intercepts();
    bSimulateTimeResolution = 1;
    fScanVelocity = 2.0f;  // cm/min
    ASSERT_TRUE(Run(10));
    const std::vector<float> corrected = Intercepts();
    for (int j = 0; j < 10; ++j) {
        EXPECT_LT(corrected[j], plain[j]) << j;
    }
    EXPECT_GT(plain[9] - corrected[9], plain[0] - corrected[0]);
}

TEST_F(VanHoldeWeischet, AFloatingBoundaryGivesNegativeS) {
    boundary_scans::Shape shape;
    shape.s = -4.4;
    shape.times = boundary_scans::TwentyScans();
    // Clear of the material piling up at the meniscus.
    shape.left = 6.15;
    boundary_scans::Make(shape);
    bVhwFlotation = 1;
    ASSERT_TRUE(Run(10));
    for (float v : Intercepts()) {
        EXPECT_NEAR(v, -4.4, 0.04 * 4.4);
    }
}

// Scans whose boundary rises linearly to 0.923 of the plateau, stays there
// for 0.04 cm and then jumps to it: the top fractions at 20 and 19 stay
// empty, at 18 they fill. A step boundary (top 0) leaves every fraction but
// the first empty.
void MakeRampScans(double top) {
    FreeDataSet();
    const int n = 6, points = 1201;
    AllocateScanArrays(n);
    nScans = n;
    for (int i = 1; i <= n; ++i) {
        pScanHeaders[i].fRpm = 50000;
        pScanHeaders[i].dTime = 1000.0 * i;
        pnPoints[i] = points;
        for (auto* rows :
             {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
            (*rows)[i] = vector(1, points);
        }
        const double centre = 6.3 + 0.08 * i;
        for (int j = 1; j <= points; ++j) {
            const double r = 6.0 + 0.001 * (j - 1);
            ppRadius[i][j] = float(r);
            const double x = (r - (centre - 0.1)) / 0.2;
            ppData[i][j] = float(x < 0 ? 0.0 : x <= 1 ? top * x : x <= 1.2 ? top : 1.0);
            ppFit[i][j] = ppComponentSignal[i][j] = ppResiduals[i][j] = 0;
            ppThirdColumn[i][j] = 1;
        }
        piScanOrder[i] = i;
    }
    Meniscus.fValue = 5.95f;
    Bottom.fValue = 7.25f;
    FitLeftLim = 6.0f;
    FitRightLim = 7.2f;
    BuildCommonRadialGrid();
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}

TEST_F(VanHoldeWeischet, EmptyFractionsLowerTheResolutionOrEndWithoutResult) {
    MakeRampScans(0.923);
    ASSERT_TRUE(Run(20));
    EXPECT_EQ(nKernelComponents, 18);
    EXPECT_FLOAT_EQ(fContiResolution, 18.0f);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "to avoid empty fractions, resolution was reduced to 18");
    EXPECT_EQ(Boxes()[0].caption, "Van Holde Weischet Analysis");
    for (float v : Intercepts()) {
        EXPECT_TRUE(std::isfinite(v));
    }

    // No boundary at all: no distribution, said with the first scan and
    // fraction that stay empty; the resolution entered is given back.
    MakeRampScans(0.0);
    ppFileNames[1] = "00001.ra1";
    bRunEndedWithoutResult = 0;
    EXPECT_FALSE(Run(20));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text,
              "scan 00001.ra1 leaves boundary fraction 2 empty at every resolution down to 4 - "
              "leave out early scans or lower the resolution");
    EXPECT_EQ(Boxes()[1].caption, "Van Holde Weischet Analysis");
    EXPECT_FLOAT_EQ(fContiResolution, 20.0f);
    EXPECT_EQ(bRunEndedWithoutResult, 1);
    EXPECT_FALSE(pContiDistPlot);
    bRunEndedWithoutResult = 0;
}

TEST_F(VanHoldeWeischet, TheSAppPlotShowsEveryScanAndFractionLine) {
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    boundary_scans::Make(shape);
    bShowLsgExtrapolationPlot = 1;
    ASSERT_TRUE(Run(10));
    EXPECT_TRUE(bExtrapolationPlotShown);
    ASSERT_TRUE(pExtrapolationPlot);
    EXPECT_EQ(pExtrapolationPlot->nCurves, 20 + 10);
    const SAppPlotValues& v = SAppPlotTable();
    EXPECT_FLOAT_EQ(v.x[1], float(1 / std::sqrt(3000.0)));
    for (int j = 1; j <= 10; ++j) {
        EXPECT_FLOAT_EQ(v.line(21, j), ContiArrays[0][j]);
    }
}

TEST_F(VanHoldeWeischet, DataThatCannotBeExtrapolatedAreRefused) {
    struct Case {
        const char* name;
        std::vector<double> times;
        float resolution;
        const char* message;
    } cases[] = {
        {"one scan", {3000}, 20, "the van Holde-Weischet analysis needs at least two scans"},
        {"equal times",
         {3000, 3000, 3000},
         20,
         "the van Holde-Weischet analysis needs scans at different times"},
        {"zero time",
         {0, 3000, 3300},
         20,
         "the van Holde-Weischet analysis needs positive scan times"},
        {"resolution 3", {3000, 3300, 3600}, 3, "the resolution must be at least 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        boundary_scans::Shape shape;
        shape.times = c.times;
        shape.spacing = 0.01;
        boundary_scans::Make(shape);
        EXPECT_FALSE(Run(c.resolution));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.message);
        EXPECT_FALSE(pContiDistPlot);
    }
}

}  // namespace
