// The program's main window painting loaded scans under the Qt back end: the
// application's start-up installs the plot hooks, a load of three synthetic
// scans builds the plots, and the window shows the scans, axes and marker
// lines; the cursor line drawn twice restores the picture, and a paint that
// declines during a fit keeps it, and so does a failed load (failed_load.png).
// The picture is saved as main_window_data.png
// (see saveScreenshot).
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/window/marker_lines.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/distribution_display.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "plot/winplot.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

QRgb ToQRgb(platform::Rgb color) {
    return qRgb(platform::redOf(color), platform::greenOf(color), platform::blueOf(color));
}

class MainWindowPaintQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        MarkerLines = MarkerLinesRecord{};
        iLastCursorX = 0;
        AppWindowFixture::TearDown();
    }
};

TEST_F(MainWindowPaintQtTest, LoadedScansAreShownWithAxesAndMarkers) {
    showWindowAtPictureSize();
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

// Runs of columns with dark pixels in the rectangle, left to right: separate
// texts side by side are separate runs.
std::vector<std::pair<int, int>> InkColumnRuns(const QImage& image, QRect area) {
    std::vector<std::pair<int, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && !ink; ++y) {
            ink = qGray(image.pixel(x, y)) < 160;
        }
        if (ink && (runs.empty() || runs.back().second != x - 1)) {
            runs.emplace_back(x, x);
        } else if (ink) {
            runs.back().second = x;
        }
    }
    return runs;
}

// The residual plot of a fit has long tick numbers ("-0.004"); its rotated
// axis text stays clear of them at a large and at a small window size, and
// the small window still has text of a readable height. The two pictures are
// saved as plot_text_1210x870.png and plot_text_640x420.png.
TEST_F(MainWindowPaintQtTest, AxisTextsStayClearOfTheTickNumbers) {
    showWindow();
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            ppFit[s][k] = ppData[s][k] - 0.0043f * std::sin(0.3f * k + s);
        }
    }
    UpdateResiduals(true);
    for (const QSize size : {QSize(1210, 870), QSize(640, 420)}) {
        client().setFixedSize(size);
        QCoreApplication::processEvents();
        ASSERT_TRUE(repaint());
        const QImage image = shownClient();
        ASSERT_EQ(image.size(), size);
        EXPECT_TRUE(saveScreenshot(
            image, QString("plot_text_%1x%2.png").arg(size.width()).arg(size.height())));

        // Left of the residual plot's ticks: the axis text, then the numbers.
        const CWINPlot& plot = *CurrentPlots.pResidualPlot;
        const double sx = size.width() / 1400.0, sy = size.height() / 1000.0;
        const QRect margin(QPoint(0, static_cast<int>(plot.nTop * sy) + 2),
                           QPoint(static_cast<int>((plot.nLeft - nTickLength) * sx) - 2,
                                  static_cast<int>(plot.nBottom * sy) - 2));
        const auto runs = InkColumnRuns(image, margin);
        ASSERT_GE(runs.size(), 2u) << size.width();
        // The leftmost run is the rotated axis text alone, one line high
        // (font of 18 units, at least 8 pixels to the em), not merged with
        // the numbers, and at least one blank column divides it from them.
        const int textWidth = runs[0].second - runs[0].first + 1;
        EXPECT_GE(textWidth, 7) << "readable axis text at " << size.width();
        EXPECT_LE(textWidth, std::max(18 * sy, 10.0) * 1.3) << size.width();
        EXPECT_GE(runs[1].first - runs[0].second, 2) << size.width();
    }
}

// The loaders' progress line, as start-up installs it: a 100-pixel track at
// (10, 10), red up to the fraction read, and the picture beneath restored at
// the end. The window with the line at 60 % is saved as load_progress.png.
// A load that meets a file it cannot read says so and leaves the window as
// it was: the scans, plots and caption of the set still loaded. The window
// after the failed load is saved as failed_load.png.
TEST_F(MainWindowPaintQtTest, AFailedLoadLeavesTheWindowAsItWas) {
    showWindowAtPictureSize();
    const std::string folder = folder_.path().toStdString() + "/";
    LoadSigmoidScans(&main(), folder, 3);
    ASSERT_TRUE(repaint());
    const QImage before = shownClient();
    const QString title = window().frame().windowTitle();
    std::ofstream(folder + "readme.ra1") << "";

    QString said;
    ModalScript box({[&said](QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            said = message->text();
            message->accept();
        }
    }});
    const LoadResult result =
        LoadAllData(&main(), FileSelection{folder, {"scan1.ra1", "readme.ra1"}, {}});
    EXPECT_EQ(result, LoadResult::Failed);
    EXPECT_EQ(box.unexpected(), 0);
    EXPECT_TRUE(said.endsWith("readme.ra1\nis empty")) << said.toStdString();
    ASSERT_TRUE(repaint());
    EXPECT_EQ(nScans, 3);
    EXPECT_EQ(window().frame().windowTitle(), title);
    EXPECT_EQ(shownClient(), before);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "failed_load.png"));
}

// A new load shows only the data it loaded: the distribution of the scans
// before goes with them, and the data plots take the window's full height
// again. The window before the load is saved as before_new_load.png, after
// it as after_new_load.png.
TEST_F(MainWindowPaintQtTest, ANewLoadLeavesNoDistributionOfTheDataBefore) {
    showWindowAtPictureSize();
    const std::string folder = folder_.path().toStdString() + "/";
    LoadSigmoidScans(&main(), folder, 3);
    // c(s) chosen, with a distribution of the scans shown below them.
    const modeltest::ModelGlobalsGuard models;
    bModelContinuous = bModelContinuousInS = 1;
    AllocGridArrays(5);
    for (int i = 1; i <= 5; ++i) {
        ContiArrays[0][i] = static_cast<float>(i);
        ContiArrays[1][i] = i == 3 ? 1.0f : 0.1f;
    }
    ShowDistributionPlot();
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "before_new_load.png"));

    const std::string next = folder + "next/";
    std::filesystem::create_directories(next);
    LoadSigmoidScans(&main(), next, 2);
    ASSERT_TRUE(repaint());
    EXPECT_EQ(nScans, 2);
    EXPECT_FALSE(pContiDistPlot);
    EXPECT_EQ(CurrentPlots.iPlotBottom, 950);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "after_new_load.png"));
}

TEST_F(MainWindowPaintQtTest, LoadProgressLineIsDrawnAndRemoved) {
    showWindow();
    LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
    ASSERT_TRUE(repaint());
    const QImage before = shownClient();

    ASSERT_TRUE(LoadHooks.startProgress && LoadHooks.advanceProgress && LoadHooks.endProgress);
    LoadHooks.startProgress(&main());
    LoadHooks.advanceProgress(0.6f);
    QCoreApplication::processEvents();
    const QImage during = shownClient();
    EXPECT_TRUE(saveScreenshot(during, "load_progress.png"));
    for (const int y : {9, 10, 11, 12}) {
        EXPECT_EQ(during.pixel(10, y), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(during.pixel(69, y), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(during.pixel(71, y), qRgb(200, 200, 200)) << y;
        EXPECT_EQ(during.pixel(109, y), qRgb(200, 200, 200)) << y;
    }

    LoadHooks.endProgress();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownClient(), before);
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
