// The distribution plot: the squeezed and restored layout of the data plots,
// its placement, the axis texts of each model family, the curves as drawn
// (recorded headlessly) and the cell map of the c(s,ff0) models.
#include "plot/distribution_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot/main_plots.h"
#include "plot_test_support.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

// Addresses of the global flags that choose the model, plus bRegShowBoth, so that the fixture can
// clear them in one loop. A flag that a test sets but this list lacks would stay set for the tests
// after it.
std::vector<std::uint8_t*> ModelFlags() {
    return {&bModelContinuousInS,    &bModelLsGStar,   &bModelHybrid,
            &bModelPowerLaw,         &bModelDlsRh,     &bModelDlsD,
            &bModelContiV,           &bModelCsFf0,     &bModelCsFf0Discrete,
            &bModelVanHoldeWeischet, &bModelFMScaling, &bRegShowBoth};
}

// Gives each test all flags at 0 and small arrays counted from 1: element 0 is filler, elements 1
// to 4 are the data.
class DistributionPlotTest : public ::testing::Test {
  protected:
    DistributionPlotTest() {
        for (std::uint8_t* flag : ModelFlags()) {
            *flag = 0;
        }
        // The grid becomes 2, 4, 6, 8 and aux 1000 to 4000 at indices 1 to 4, so the two cannot be
        // mistaken for each other as the x data of a plot.
        for (int i = 0; i <= 4; ++i) {
            grid[i] = 2.0f * float(i);
            aux[i] = 1000.0f * float(i);
        }
    }
    ~DistributionPlotTest() override {
        // Clearing comes first because the plot's vectors point into this fixture's arrays, which
        // end with the object; it also puts the squeezed layout in CurrentPlots back.
        ClearDistributionPlot();
        for (std::uint8_t* flag : ModelFlags()) {
            *flag = 0;
        }
        // This switch is not in ModelFlags and needs its own reset.
        b2DPlotMvsS = 0;
    }
    // Hands out pointers to the fixture's arrays, not copies. The fields for the two-dimensional
    // models keep their defaults; the cell map test fills them itself.
    DistributionPlotArrays Arrays() {
        DistributionPlotArrays a;
        a.grid = grid;
        a.aux = aux;
        a.values = values;
        a.values2 = values2;
        a.n = 4;
        return a;
    }
    float grid[5]{};
    float aux[5]{};
    float values[5]{0, 0.5f, 2, 1, 0};
    float values2[5]{0, 1, 1, 1, 1};
};

// Compares whole texts, so "c(s)" is not found inside "c(s)/ls-g*(s)".
bool HasText(const platform::Metafile& m, const std::string& text) {
    const auto texts = OpsOf<platform::op::TextOut>(m);
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
}

TEST_F(DistributionPlotTest, BuildingSqueezesTheDataPlotsAndClearingRestoresThem) {
    bModelContinuousInS = 1;
    BuildDistributionPlot(Arrays());
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 350);
    EXPECT_EQ(CurrentPlots.iResidualPlotTop, 405);
    EXPECT_EQ(CurrentPlots.iPlotBottom, 575);
    // Placed at 630..950 and 75..975 stretched by 1.4.
    EXPECT_EQ(pContiDistPlot->nTop, 630);
    EXPECT_EQ(pContiDistPlot->nBottom, 950);
    // As a float, 1.4 is slightly below 1.4, so 75 and 975 times it come to just under 105 and
    // 1365, whose whole parts are 104 and 1364.
    EXPECT_EQ(pContiDistPlot->nLeft, 104);
    EXPECT_EQ(pContiDistPlot->nRight, 1364);
    ClearDistributionPlot();
    EXPECT_EQ(pContiDistPlot, nullptr);
    EXPECT_EQ(RedrawDistributionPlot(), nullptr);
    EXPECT_EQ(CurrentPlots.iPlotTop, 50);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 475);
    EXPECT_EQ(CurrentPlots.iResidualPlotTop, 550);
    EXPECT_EQ(CurrentPlots.iPlotBottom, 950);
}

TEST_F(DistributionPlotTest, AxisTextsByModel) {
    struct Case {
        std::uint8_t* flag;
        const char* x;
        const char* y;
        bool overGrid;
        bool logTicks;
    } cases[] = {
        {&bModelContinuousInS, "sed coefficient [S]", "c(s)", true, false},
        {&bModelLsGStar, "sed coefficient [S]", "ls-g*(s)", true, false},
        {&bModelHybrid, "sed coefficient [S]", "c(s)/ls-g*(s)", true, false},
        {&bModelVanHoldeWeischet, "sed coefficient [S]", "fraction", true, false},
        {&bModelContiV, "migration velocity [um/sec]", "c(s)", true, false},
        {&bModelPowerLaw, "molar mass [Da]", "c(M)", false, false},
        {&bModelFMScaling, "molar mass [Da]", "f(M)", false, false},
        {&bModelDlsRh, "log hydrodynamic radius (m)", "Scattering Intensity", true, true},
        {&bModelDlsD, "log diffusion coefficient (cm^2/sec)", "Scattering Intensity", false, true},
    };
    // One flag is set at a time and cleared at the end of each pass. The plot is rebuilt over the
    // previous one without clearing it in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        *c.flag = 1;
        BuildDistributionPlot(Arrays());
        // A failure here leaves the test with the flag still set; the fixture's destructor clears
        // it.
        ASSERT_NE(pContiDistPlot, nullptr);
        EXPECT_EQ(pContiDistPlot->szXLabel, c.x);
        EXPECT_EQ(pContiDistPlot->szYLabel, c.y);
        EXPECT_EQ(pContiDistPlot->bXLogTicks, c.logTicks ? 1 : 0);
        // Compares addresses, not values: the x vector must view the chosen array itself, starting
        // after the unused element 0.
        EXPECT_EQ(pDistX->Data(), c.overGrid ? grid + 1 : aux + 1);
        *c.flag = 0;
    }
}

TEST_F(DistributionPlotTest, DrawnWithTextsAndTheCurveThroughItsPoints) {
    bModelContinuousInS = 1;
    BuildDistributionPlot(Arrays());
    const PlotMetafile picture = RedrawDistributionPlot();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(HasText(*picture, "sed coefficient [S]"));
    EXPECT_TRUE(HasText(*picture, "c(s)"));
    // The y axis starts at 0; every point of the curve lies on the drawn path.
    EXPECT_EQ(pContiDistPlot->fYMin, 0.0f);
    const std::vector<PathStep> path = PathOf(*picture);
    for (int i = 1; i <= 4; ++i) {
        // The expected pixels come from the plot's own mapping and must match a step of the path
        // exactly, so the check holds wherever the plot is placed.
        const platform::Point p{pContiDistPlot->PixelX(grid[i]), pContiDistPlot->PixelY(values[i])};
        EXPECT_TRUE(
            std::any_of(path.begin(), path.end(), [&](const PathStep& s) { return s.p == p; }))
            << "point " << i;
    }
    EXPECT_EQ(pContiDistPlot->GetCurveColor(0), platform::rgb(0, 0, 0));
    EXPECT_EQ(pContiDistPlot->nCurves, 1);

    // Both regularizations: the second curve in blue.
    bRegShowBoth = 1;
    // The model flag is still set, so only the number of curves changes.
    BuildDistributionPlot(Arrays());
    EXPECT_EQ(pContiDistPlot->nCurves, 2);
    EXPECT_EQ(pContiDistPlot->GetCurveColor(1), platform::rgb(0, 0, 255));
    EXPECT_EQ(pContiDistPlot->GetCurveColor(0), platform::rgb(0, 0, 0));
}

TEST_F(DistributionPlotTest, TwoDimensionalCellMap) {
    bModelCsFf0Discrete = 1;
    fFf0Min = 1.0f;
    fFf0Max = 2.0f;
    fFf0Count = 3;
    // 4 s values x 3 f/f0 values; point 1 is the discrete species.
    float s[13], ff0[13], mass[13], d[13], rh[13], conc[13];
    for (int k = 1; k <= 12; ++k) {
        // The s value runs fastest: k = 1 to 4 gives s = 2, 4, 6, 8 at f/f0 = 1.0, and k = 6 gives
        // s = 4 at f/f0 = 1.5.
        s[k] = grid[(k - 1) % 4 + 1];
        ff0[k] = 1.0f + 0.5f * float((k - 1) / 4);
        mass[k] = 1000.0f * float(k);
        d[k] = 1e-7f;
        rh[k] = 2.0f;
        conc[k] = float(k);
    }
    DistributionPlotArrays a = Arrays();
    a.s2D = s, a.ff02D = ff0, a.mass2D = mass, a.d2D = d, a.rh2D = rh, a.conc2D = conc;
    a.points2D = 12;
    a.sValues = 4;
    BuildDistributionPlot(a);
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(bDistribution2DShown, 1);
    EXPECT_EQ(p2DPlotX->Count(), 11u);  // the discrete point is left out
    // Skips the filler element 0 and the discrete species at index 1.
    EXPECT_EQ(p2DPlotX->Data(), s + 2);
    EXPECT_EQ(pContiDistPlot->GetCurveStyle(0), 11);
    EXPECT_EQ(pContiDistPlot->bShowColorBar, 1);
    // The colour scale spans fFf0Min to fFf0Max, not the concentrations 1 to 12.
    EXPECT_EQ(pContiDistPlot->fColorScaleMin, 1.0f);
    EXPECT_EQ(pContiDistPlot->fColorScaleMax, 2.0f);
    // Cells tile the plot: 320 / 2 x 0.5 + 1 high, 900 / 3 x 1.2 x 0.5 + 1 wide.
    EXPECT_EQ(pContiDistPlot->nSymbolSize, 81);
    // 320 is 950 - 630 and 900 is 975 - 75 before stretching. The divisors are the value counts
    // less one, as 3 f/f0 values span 2 steps and 4 s values span 3; so 160 x 0.5 + 1 = 81 and 360
    // x 0.5 + 1 = 181.
    EXPECT_EQ(pContiDistPlot->nSymbolSize2, 181);
    EXPECT_EQ(pContiDistPlot->nCurves, 2);  // and the marginal c(s) in black
    EXPECT_EQ(pContiDistPlot->szYLabel, "c(s,*) or ff0");
    EXPECT_EQ(pContiDistPlot->szColorMinLabel, "ff0=1.00");

    // M against s.
    b2DPlotMvsS = 1;
    // The same arrays now give mass as y, again without the discrete point, and the marginal curve
    // is gone.
    BuildDistributionPlot(a);
    EXPECT_EQ(pContiDistPlot->GetCurveStyle(0), 9);
    EXPECT_EQ(p2DPlotY->Data(), mass + 2);
    EXPECT_EQ(pContiDistPlot->szYLabel, "molar mass [Da]");
    EXPECT_EQ(pContiDistPlot->nCurves, 1);
}

}  // namespace
