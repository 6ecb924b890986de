// The program's main window under the Qt back end, made as the program makes
// it: the application object in a temporary program folder (with the sibling
// program beside it, so that start-up shows no box), its window set up and
// every paint counted. Scans the tests write carry no time stamps to check,
// and no ScanRms.dat is written; both settings come back afterwards, as does
// the rest of the program's state (StartupStateKept).
#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "fitting/model_params_transfer.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/startup_state_kept.h"
#include "tests/qt/qt_test_support.h"

namespace velmor_qt_test {

// Passes everything on to the main window and counts its paints: all of
// them, those it drew and those it declined.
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

class AppWindowFixture : public QtFixture {
  protected:
    void SetUp() override {
        QtFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
        programFolder_ = folder_.path().toStdString();
        std::ofstream(programFolder_ + "/corvane") << "sibling";
        SetProgramFolder(programFolder_);
        writeScanRms_ = bWriteScanRms;
        bWriteScanRms = 0;
        app_.InitMainWindow();
        app_.MainWindow()->SetupWindow();
        checkTimeStamps_ = bCheckTimeStamps;
        bCheckTimeStamps = 0;
        counted_ = std::make_unique<CountedWindow>(*app_.MainWindow());
    }
    void TearDown() override {
        // A histogram or temperature plot a test showed in place of the data
        // goes with the test, as the data it was drawn from do.
        FreeAuxiliaryDisplay();
        FreeDataSet();
        LoadHooks = DataSetHooks{};
        bWriteScanRms = writeScanRms_;
        bCheckTimeStamps = checkTimeStamps_;
        counted_.reset();
        QtFixture::TearDown();
    }

    TXLAWindow& main() { return *app_.MainWindow(); }

    // Shows the main window at 1100 x 800, the size its pictures are taken at.
    void showWindowAtPictureSize() {
        showWindow();
        window().frame().resize(1100, 800);
    }
    QImage shownClient() { return client().grab().toImage(); }

    // The cell from meniscus to bottom, placed as the window's marker lines
    // place it: into the parameter vector too, from which Parameters and the
    // model commands take the model's values.
    static void SetCell(float meniscus, float bottom) {
        Meniscus.fValue = meniscus;
        Bottom.fValue = bottom;
        CollectModelParams();
    }

    // Repaints the window and runs the loop until the paint was drawn.
    bool repaint() {
        const int before = counted_->drawn;
        window().invalidate(true);
        return runUntil(*counted_, [&] { return counted_->drawn > before; });
    }

    static int countPixels(const QImage& image, QRgb color, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += image.pixel(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }

    // The program's state as the test found it, given back after the window
    // and its scans are gone.
    StartupStateKept kept_;
    QTemporaryDir folder_;
    std::string programFolder_;
    TXLAApp app_;
    std::unique_ptr<CountedWindow> counted_;

  private:
    std::uint8_t writeScanRms_ = 1;
    std::uint8_t checkTimeStamps_ = 0;
};

}  // namespace velmor_qt_test
