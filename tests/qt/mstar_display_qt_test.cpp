// The M* display of a two-species equilibrium data set painted by the Qt
// back end: four plots in place of the data, the marker lines over the
// signal plot and the buttons. The pictures are saved as mstar_display.png
// and, with c(M) smoothing and its statistics, mstar_cofm.png (see
// saveScreenshot).
#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/window/mstar_window.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_state.h"
#include "fitting/model_params_transfer.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/qt/screen_fit.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_scan.h"

namespace {

using namespace velmor_qt_test;

class MstarDisplayQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        LeaveMstarDisplay();
        bCofMSmoothing = 0;
        bMstarEntered = 0;
        FreeFileList();
        MstarHooks = MstarHookTable{};
        Meniscus = FitParam{};
        Bottom = FitParam{};
        FitLeftLim = FitRightLim = 0.0f;
        bEquilibriumData = 0;
        AppWindowFixture::TearDown();
    }

    // Two scans of a two-species equilibrium loaded and shown as M*.
    // `scans` scans of the two-species sample at loadings from 1 down.
    void ShowTwoSpeciesSet(int scans = 2) {
        const std::string folder = folder_.path().toStdString() + "/";
        std::vector<std::string> paths;
        for (int i = 1; i <= scans; ++i) {
            paths.push_back(WriteTwoSpeciesScan(folder + "eq" + std::to_string(i) + ".ra1",
                                                1000.0 * i, 1.0 / i));
        }
        Meniscus.fValue = 6.90f;
        Bottom.fValue = 7.20f;
        FitLeftLim = 6.92f;
        FitRightLim = 7.18f;
        bEquilibriumData = 1;
        LoadAllData(app_.MainWindow(), SelectionFromPaths(paths));
        ASSERT_EQ(nScans, scans);
        app_.MainWindow()->DispatchCommand(896);
    }
};

TEST_F(MstarDisplayQtTest, TwoSpeciesSetShowsTheFourPlots) {
    showWindow();
    window().frame().resize(1200, 860);
    ShowTwoSpeciesSet();
    ASSERT_TRUE(bMstarView);
    ASSERT_TRUE(repaint());

    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "mstar_display.png"));
    const QImage image = client().grab().toImage();
    const int w = image.width(), h = image.height();
    // The four plots: their curves in their colours, each in its quarter.
    const QRect upperLeft(0, 0, w / 2, h / 2), lowerLeft(0, h / 2, w / 2, h / 2);
    const QRect upperRight(w / 2, 0, w / 2, h / 2), lowerRight(w / 2, h / 2, w / 2, h / 2);
    EXPECT_GT(countPixels(image, qRgb(100, 0, 0), lowerLeft), 50) << "M*(r)";
    EXPECT_GT(countPixels(image, qRgb(0, 200, 0), upperRight), 50) << "smoothed ln c";
    EXPECT_GT(countPixels(image, qRgb(0, 100, 0), lowerRight), 50) << "Mwapp";
    EXPECT_GT(countPixels(image, qRgb(255, 0, 0), upperLeft), 50) << "meniscus line and curve";
    // The weight average of a mixture lies between its two masses.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GT(pMstarMwavg[i], 30.0f);
        EXPECT_LT(pMstarMwavg[i], 120.0f);
    }
}

// c(M) smoothing switched on by its button on one scan that reaches from
// the meniscus to the bottom: the range offered is taken and the baseline
// floated; the display comes back with the fit and the statistics.
TEST_F(MstarDisplayQtTest, CofMSmoothingShowsTheFitAndItsStatistics) {
    // The c(M) model and its settings are put back afterwards.
    const modeltest::ModelGlobalsGuard guard;
    showWindow();
    window().frame().resize(1200, 860);
    const std::string folder = folder_.path().toStdString() + "/";
    const std::vector<std::string> paths{WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0)};
    Meniscus.fValue = 6.905f;
    Bottom.fValue = 7.195f;
    FitLeftLim = 6.92f;
    FitRightLim = 7.18f;
    bEquilibriumData = 1;
    LoadAllData(app_.MainWindow(), SelectionFromPaths(paths));
    ASSERT_EQ(nScans, 1);
    CollectModelParams();
    app_.MainWindow()->DispatchCommand(896);
    ASSERT_TRUE(bMstarView);
    const auto press = [](QMessageBox::StandardButton which) {
        return [which](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                box->button(which)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
                dialog->accept();
            }
        };
    };
    ModalScript script({press(QMessageBox::Ok), press(QMessageBox::Ok), press(QMessageBox::Yes)});
    HandleMstarButtonClick(6);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_TRUE(bCofMSmoothing);
    ASSERT_TRUE(bMstarView);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "mstar_cofm.png"));
    // The weight average lies between the two masses (30 and 120 kDa).
    EXPECT_GT(pMstarMwavg[1], 30.0f);
    EXPECT_LT(pMstarMwavg[1], 120.0f);
}

// The M* display of six scans in the window as it opens on the screen the
// test runs on, their baseline texts above the plots; its picture is saved
// with the screen's size in its name.
TEST_F(MstarDisplayQtTest, ScreenSizeMstarDisplay) {
    window().show();
    ShowTwoSpeciesSet(6);
    ASSERT_TRUE(bMstarView);
    ASSERT_TRUE(repaint());
    expectOnScreen(window().frame(), "main window");
    EXPECT_TRUE(saveAtScreenSize(window().frame().grab().toImage(), "mstar_display.png"));
}

}  // namespace
