// The program's main window painting loaded scans under the Qt back end: the
// application's start-up installs the plot hooks, a load of three synthetic
// scans builds the plots, and the window shows the scans, axes and marker
// lines; the cursor line drawn twice restores the picture, and a paint that
// declines during a fit keeps it. The picture is saved as main_window_data.png
// (see saveScreenshot).
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "app/marker_lines.h"
#include "app/program_paths.h"
#include "app/txla_app.h"
#include "app/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;

// Passes everything on to the main window and counts its paints.
class CountedWindow : public platform::WindowHandler {
  public:
    explicit CountedWindow(TXLAWindow& window) : window_(window) {}
    void onMessage(const platform::Message& message) override { window_.onMessage(message); }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        ++paints;
        const bool painted = window_.onPaint(canvas, erase, update);
        painted ? ++drawn : ++declined;
        return painted;
    }
    int paints = 0, drawn = 0, declined = 0;

  private:
    TXLAWindow& window_;
};

QRgb ToQRgb(platform::Rgb color) {
    return qRgb(platform::redOf(color), platform::greenOf(color), platform::blueOf(color));
}

class MainWindowPaintQtTest : public QtFixture {
  protected:
    void SetUp() override {
        QtFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
        const std::string programFolder = folder_.path().toStdString();
        // The sibling program is there, so that start-up shows no box.
        std::ofstream(programFolder + "/corvane") << "sibling";
        SetProgramFolder(programFolder);
        writeScanRms_ = bWriteScanRms;
        bWriteScanRms = 0;
        app_.InitMainWindow();
        app_.MainWindow()->SetupWindow();
        // The synthetic scans carry no time stamps to check.
        checkTimeStamps_ = bCheckTimeStamps;
        bCheckTimeStamps = 0;
        counted_ = std::make_unique<CountedWindow>(*app_.MainWindow());
    }
    void TearDown() override {
        FreeDataSet();
        LoadHooks = DataSetHooks{};
        MarkerLines = MarkerLinesRecord{};
        iLastCursorX = 0;
        bWriteScanRms = writeScanRms_;
        bCheckTimeStamps = checkTimeStamps_;
        counted_.reset();
        QtFixture::TearDown();
    }

    TXLAWindow& main() { return *app_.MainWindow(); }
    QImage shownClient() { return client().grab().toImage(); }

    // Repaints the window and runs the loop until the paint was drawn.
    bool repaint() {
        const int before = counted_->drawn;
        window().invalidate(true);
        return runUntil(*counted_, [&] { return counted_->drawn > before; });
    }

    int countPixels(const QImage& image, QRgb color, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += image.pixel(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }

    QTemporaryDir folder_;
    TXLAApp app_;
    std::unique_ptr<CountedWindow> counted_;
    std::uint8_t writeScanRms_ = 1;
    std::uint8_t checkTimeStamps_ = 0;
};

TEST_F(MainWindowPaintQtTest, LoadedScansAreShownWithAxesAndMarkers) {
    showWindow();
    window().frame().resize(1100, 800);
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_EQ(nScans, 3);
    ASSERT_TRUE(CurrentPlots.pDataPlot) << "start-up installed the plot hooks of the loaders";
    ASSERT_TRUE(repaint());

    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "main_window_data.png"));

    const QImage image = shownClient();
    const int w = image.width(), h = image.height();
    EXPECT_EQ(main().fPlotScale, static_cast<float>(w));
    EXPECT_EQ(main().fPlotScaleY, static_cast<float>(h));
    // Every scan has its points in the data plot's band.
    const QRect dataBand(0, h * 50 / 1000, w, h * 425 / 1000);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(countPixels(image, ToQRgb(ScanColor(i)), dataBand), 50) << "scan " << i;
    }
    // Axes, ticks and numbers are drawn in black.
    EXPECT_GT(countPixels(image, qRgb(0, 0, 0), QRect(0, 0, w, h)), 500);
    // The meniscus line is a red column of the band.
    ASSERT_NE(Meniscus.fValue, 0.0f);
    const int x = ScreenXOfPlotValue(*CurrentPlots.pDataPlot, Meniscus.fValue, w);
    EXPECT_GT(countPixels(image, qRgb(255, 0, 0), QRect(x, h * 50 / 1000, 1, h * 425 / 1000)),
              h * 425 / 1000 - 3);
}

TEST_F(MainWindowPaintQtTest, CursorLineDrawnTwiceRestoresThePicture) {
    showWindow();
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_TRUE(repaint());
    const QImage before = shownClient();
    const int x = ScreenXOfPlotValue(*CurrentPlots.pDataPlot, 6.5f, main().fPlotScale);
    main().DrawCursorMarker(x, true);
    QCoreApplication::processEvents();
    const QImage withLine = shownClient();
    EXPECT_NE(withLine, before);
    const int y = before.height() / 4;
    EXPECT_EQ(withLine.pixel(x, y), ~before.pixel(x, y) | 0xff000000u);
    main().DrawCursorMarker(x, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownClient(), withLine) << "moving to the same x keeps one line";
    main().DrawCursorMarker(0, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownClient(), before);
}

TEST_F(MainWindowPaintQtTest, PaintDuringAFitKeepsThePicture) {
    showWindow();
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_TRUE(repaint());
    const QImage before = shownClient();

    main().bFitInProgress = 1;
    CurrentPlots.pDataPlot->SetXRange(6.6f, 6.9f);
    RedrawDataPlot(false);
    const int declined = counted_->declined;
    window().invalidate(true);
    ASSERT_TRUE(runUntil(*counted_, [&] { return counted_->declined > declined; }));
    EXPECT_EQ(shownClient(), before);

    main().bFitInProgress = 0;
    ASSERT_TRUE(repaint());
    EXPECT_NE(shownClient(), before);
}

}  // namespace
