// The main window under the Qt back end with a c(s) distribution below the
// data: three loaded scans with their fits and residuals squeezed into the
// upper part, and the distribution plot of two peaks over 0-15 S with its
// axis texts in the lower part. The picture is saved as
// main_window_distribution.png (see saveScreenshot).
#include <QImage>
#include <cmath>

#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/model_flags.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

class DistributionPlotQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        ClearDistribution(false);
        nKernelComponents = 0;
        bModelContinuous = bModelContinuousInS = 0;
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }
};

TEST_F(DistributionPlotQtTest, DataFitResidualsAndDistributionAreShown) {
    showWindow();
    window().frame().resize(1100, 800);
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_EQ(nScans, 3);
    // Fits a little off the data, as a run leaves them.
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            ppFit[s][k] = ppData[s][k] - 0.004f * std::sin(0.3f * float(k) + float(s));
        }
    }
    CurrentPlots.bFitCurvesValid = 1;
    UpdateResiduals(true);

    // A c(s) run over 0-15 S, 100 points, leaves peaks at 3 and 7 S.
    bModelContinuous = bModelContinuousInS = 1;
    const int n = 100;
    nKernelComponents = n;
    AllocGridArrays(n);
    for (int i = 1; i <= n; ++i) {
        const double s = 15.0 * (i - 1) / (n - 1);
        ContiArrays[0][i] = float(s);
        ContiArrays[1][i] =
            float(0.4 / (0.25 * std::sqrt(M_PI)) * std::exp(-std::pow((s - 3) / 0.25, 2)) +
                  0.6 / (0.35 * std::sqrt(M_PI)) * std::exp(-std::pow((s - 7) / 0.35, 2)));
    }
    ShowDistributionPlot();
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());

    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "main_window_distribution.png"));
    const QImage image = shownClient();
    const int w = image.width(), h = image.height();
    // The scans now lie above 350 of 1000, the distribution below 630.
    const QRect dataBand(0, h * 50 / 1000, w, h * 300 / 1000);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(countPixels(image,
                              qRgb(platform::redOf(ScanColor(i)), platform::greenOf(ScanColor(i)),
                                   platform::blueOf(ScanColor(i))),
                              dataBand),
                  50)
            << "scan " << i;
    }
    // The distribution curve: black ink through the plot area at both peaks.
    const CWINPlot& plot = *pContiDistPlot;
    const double sx = w / 1400.0, sy = h / 1000.0;
    for (const float peak : {3.0f, 7.0f}) {
        const int x = int(plot.PixelX(peak) * sx);
        const QRect column(x - 2, int(plot.nTop * sy), 5, int((plot.nBottom - plot.nTop) * sy));
        EXPECT_GT(countPixels(image, qRgb(0, 0, 0), column), 20) << peak;
    }
}

}  // namespace
