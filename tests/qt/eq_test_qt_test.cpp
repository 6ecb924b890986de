// The EQ TEST of an equilibrium run at three speeds painted by the Qt back
// end while the real-time update watches the folder: the rmsd time courses
// in the data plot's place, the last difference below, the inset of the
// relative signal and the two status lines. The picture is saved as
// eq_test.png (see saveScreenshot).
#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "data/common_grid.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/eq_test_plots.h"
#include "state/model_params.h"
#include "state/realtime_update.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

using namespace velmor_qt_test;

class EqTestQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        bRealtimeUpdate = 0;
        RealtimeWatch = RealtimeWatchState{};
        CloseEqTest(main());
        EqTestSeries = EqTestSeriesTable{};
        bEqTestMode = 0;
        Meniscus = FitParam{};
        Bottom = FitParam{};
        FitLeftLim = FitRightLim = 0.0f;
        bEquilibriumData = 0;
        AppWindowFixture::TearDown();
    }

    // 50 kDa at 10, 15 and 20 krpm, five scans each an hour apart, each
    // series settling onto its last scan, the faster ones from further away
    // so that the three time courses lie apart.
    std::vector<std::string> WriteRun() {
        const std::string folder = folder_.path().toStdString() + "/";
        std::vector<std::string> paths;
        int number = 0;
        for (const double rpm : {10000.0, 15000.0, 20000.0}) {
            const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
            const double k = 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
            for (int j = 1; j <= 5; ++j) {
                std::vector<float> radius{0}, signal{0}, third{0};
                for (int i = 0; i <= 290; ++i) {
                    const double r = 6.905 + 0.001 * i;
                    const double r2 = r * r - 6.9 * 6.9;
                    radius.push_back(static_cast<float>(r));
                    signal.push_back(static_cast<float>(0.3 * std::exp(k * 50000.0 * r2) +
                                                        0.03 * (rpm / 10000.0) * std::exp(-j) *
                                                            std::sin(30 * r2)));
                    third.push_back(0.0f);
                }
                ScanHeader header = AbsorbanceScanHeader(3600.0 * ++number, 0);
                header.fRpm = static_cast<float>(rpm);
                char name[32];
                std::snprintf(name, sizeof name, "%05d.ra1", number);
                const std::string path = folder + name;
                WriteScanFile(path.c_str(), 291, radius.data(), signal.data(), third.data(),
                              "equilibrium scan", 1, &header);
                paths.push_back(path);
            }
        }
        return paths;
    }
};

TEST_F(EqTestQtTest, TimeCoursesDifferenceAndInsetWhileWatching) {
    showWindow();
    window().frame().resize(1200, 860);
    Meniscus.fValue = 6.90f;
    Bottom.fValue = 7.20f;
    FitLeftLim = 6.92f;
    FitRightLim = 7.18f;
    bEquilibriumData = 1;
    // Speeds that rise without a speedsteps.txt beside the scans: the load
    // says it could not read one. Every box is answered by the script, and
    // one it does not expect is closed, so that no box waits for a click.
    std::vector<std::string> boxes;
    ModalScript script({[&boxes](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box != nullptr && box->button(QMessageBox::Ok) != nullptr) {
            boxes.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        } else {
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        }
    }});
    LoadAllData(&main(), SelectionFromPaths(WriteRun()));
    ASSERT_EQ(nScans, 15);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("speedsteps.txt"), std::string::npos) << boxes[0];
    // As the real-time update runs it, keeping going without questions.
    bEqTestMode = 1;
    bRealtimeUpdate = 1;
    RealtimeWatch.bKeepGoing = 1;
    RealtimeWatch.status1 = "IN REALTIME UPDATE MODE. PRESS ANY KEY TO INTERRUPT.";
    RealtimeWatch.status2 = "Last changed at 12h:00:00, last checked at 12h:01:00.";
    RunEqTest(main());
    EXPECT_EQ(script.unexpected(), 0) << "keeping going asks nothing";
    ASSERT_TRUE(bEqTestPlotsActive);
    ASSERT_EQ(EqTestSeries.nSeries(), 3);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "eq_test.png"));
    const QImage image = shownClient();
    const int w = image.width(), h = image.height();
    // The top-speed series is the current one: its difference in the lower
    // half and its relative signal in the inset at the upper right, both in
    // the colour of the difference plot's first curve.
    const platform::Rgb last = CurrentPlots.pResidualPlot->GetCurveColor(0);
    const QRgb color = qRgb(platform::redOf(last), platform::greenOf(last), platform::blueOf(last));
    EXPECT_GT(countPixels(image, color, QRect(0, h / 2, w, h / 2)), 50) << "difference";
    EXPECT_GT(countPixels(image, color, QRect(w * 6 / 10, 0, w * 4 / 10, h / 3)), 20) << "inset";
    EXPECT_EQ(CurrentPlots.pDataPlot->nCurves, 3);
    // The last two scans of the top speed differ by 0.06 (e^-4 - e^-5) times
    // a sine over some seventeen periods: an rmsd of that over sqrt(2).
    const float expected = 0.06f * (std::exp(-4.0f) - std::exp(-5.0f)) / std::sqrt(2.0f);
    EXPECT_NEAR(EqTestSeries.series[2].fLastRmsd, expected, 0.03f * expected);
}

}  // namespace
