// Ctrl+N (Subtract All Systematic Noise From Raw Data) in the program's
// window under the Qt back end: three scans carry a fitted time-invariant
// bump on their plateau, and after the key the plateau is flat again in the
// data plot. The pictures are saved as noise_before.png and
// noise_subtracted.png (see saveScreenshot).
#include <QImage>
#include <QTest>
#include <cmath>

#include "app/window/marker_lines.h"
#include "data/common_grid.h"
#include "plot/scan_colors.h"
#include "state/model_params.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

constexpr float kBumpRadius = 6.85f;
constexpr float kPlateauRadius = 7.05f;

float Bump(float r) {
    const float x = (r - kBumpRadius) / 0.03f;
    return 0.3f * std::exp(-x * x);
}

class NoiseSubtractionQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        wizard_ = bWizardMessages;
        bWizardMessages = 0;
    }
    void TearDown() override {
        bWizardMessages = wizard_;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        AppWindowFixture::TearDown();
    }

    // The highest pixel of the last scan's colour (drawn over the others) in
    // the data plot's band, within four pixels of the radius's column; the
    // band's bottom when there is none.
    int TopOfScanAt(const QImage& image, float radius) const {
        const int w = image.width(), h = image.height();
        const int x = ScreenXOfPlotValue(*CurrentPlots.pDataPlot, radius, static_cast<float>(w));
        const platform::Rgb last = ScanColor(nScans);
        const QRgb color =
            qRgb(platform::redOf(last), platform::greenOf(last), platform::blueOf(last));
        const int top = h * 50 / 1000, bottom = top + h * 425 / 1000;
        for (int y = top; y < bottom; ++y) {
            for (int dx = -4; dx <= 4; ++dx) {
                if (image.pixel(std::clamp(x + dx, 0, w - 1), y) == color) {
                    return y;
                }
            }
        }
        return bottom;
    }

  private:
    std::uint8_t wizard_ = 1;
};

}  // namespace

TEST_F(NoiseSubtractionQtTest, CtrlNTakesTheFittedBumpOutOfTheShownScans) {
    showWindowAtPictureSize();
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_EQ(nScans, 3);
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            ppData[i][k] += Bump(ppRadius[i][k]);
        }
    }
    BuildCommonRadialGrid();
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = Bump(pGridRadius[k]);
    }
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    RedrawDataPlot(true);
    ASSERT_TRUE(repaint());
    const QImage before = shownClient();
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "noise_before.png"));
    // The bump stands well above the plateau.
    EXPECT_LT(TopOfScanAt(before, kBumpRadius), TopOfScanAt(before, kPlateauRadius) - 20);

    const int bumpPoint = 86;  // 6.85 cm
    ASSERT_NEAR(ppRadius[1][bumpPoint], kBumpRadius, 1e-4);
    QTimer::singleShot(0, [&] { QTest::keyClick(&client(), Qt::Key_N, Qt::ControlModifier); });
    ASSERT_TRUE(runUntil(*counted_, [&] { return ppData[1][bumpPoint] < 1.0f; }));
    EXPECT_NEAR(ppData[1][bumpPoint], 0.95f, 0.01f);
    ASSERT_TRUE(repaint());
    const QImage after = shownClient();
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "noise_subtracted.png"));
    EXPECT_NEAR(TopOfScanAt(after, kBumpRadius), TopOfScanAt(after, kPlateauRadius), 3);
}
