// The main window under the Qt back end after a van Holde-Weischet run with
// the s(app) plot: the apparent s of every boundary fraction against
// 1/sqrt(t), each scan in its colour, and the fractions' lines drawn on to
// 1/sqrt(t) = 0 over the data plots' place, with G(s) below
// (sapp_plot.png). Esc gives the window back to the data and the
// distribution.
#include <QImage>
#include <QTest>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/van_holde_weischet.h"
#include "plot/distribution_plot.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

class SAppPlotQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        FreeGsExtrapolationArrays();
        bExtrapolationPlotShown = 0;
        ClearDistribution(false);
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(SAppPlotQtTest, TheSAppPlotCoversTheWindowUntilEsc) {
    ModalScript modals({});
    showWindowAtPictureSize();
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    shape.spacing = 0.005;
    shape.noise = 0.005;
    boundary_scans::Make(shape);
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    bModelVanHoldeWeischet = 1;
    bVhwFlotation = 0;
    bShowLsgExtrapolationPlot = 1;
    fContiResolution = 10;
    ASSERT_TRUE(RunVanHoldeWeischet(&main()));
    EXPECT_EQ(modals.unexpected(), 0);
    ASSERT_TRUE(pExtrapolationPlot);
    ASSERT_TRUE(repaint());
    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "sapp_plot.png"));

    // Points of the first and the last scan in their colours; the lines
    // reach the left end of the plot, where 1/sqrt(t) is 0.
    const QImage image = shownClient();
    const CWINPlot& plot = *pExtrapolationPlot;
    const double sx = image.width() / 1400.0, sy = image.height() / 1000.0;
    const QRect area(int(plot.nLeft * sx), int(plot.nTop * sy),
                     int((plot.nRight - plot.nLeft) * sx), int((plot.nBottom - plot.nTop) * sy));
    for (int k : {1, nScans}) {
        const platform::Rgb c = ScanColor(k);
        EXPECT_GT(
            countPixels(image, qRgb(platform::redOf(c), platform::greenOf(c), platform::blueOf(c)),
                        area),
            20)
            << "scan " << k;
    }
    const platform::Rgb line = plot.GetCurveColor(nScans);
    const int x0 = int(plot.PixelX(0.0f) * sx);
    const QRect leftEdge(x0, area.top(), 6, area.height());
    EXPECT_GT(
        countPixels(image,
                    qRgb(platform::redOf(line), platform::greenOf(line), platform::blueOf(line)),
                    leftEdge),
        5);

    // G(s) stays in view below the plot.
    ASSERT_TRUE(pContiDistPlot);
    const CWINPlot& dist = *pContiDistPlot;
    const QRect distArea(int(dist.nLeft * sx), int(dist.nTop * sy),
                         int((dist.nRight - dist.nLeft) * sx),
                         int((dist.nBottom - dist.nTop) * sy));
    EXPECT_GT(countPixels(image, qRgb(0, 0, 0), distArea), 50);

    main().EvChar(27);
    EXPECT_FALSE(pExtrapolationPlot);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(pContiDistPlot);
}

}  // namespace
