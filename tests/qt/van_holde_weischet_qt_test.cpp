// The main window under the Qt back end after a van Holde-Weischet Run that
// ends without a distribution: scans of one species (4.4 S, twenty scans
// from 3000 s) analysed at resolution 10, then the left fit limit moved to
// 6.5 cm, right of the first scan's boundary, and Run again. The message
// names the scan and the fraction; the window goes on showing the analysis
// of the first Run, its distribution and fits, without fit text
// (vhw_empty_fraction.png), and the resolution is the one entered.
#include <QImage>
#include <QMessageBox>
#include <string>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/run_state.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

class VanHoldeWeischetQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        ClearDistribution(false);
        CurrentPlots.bFitCurvesValid = 0;
        DeleteDataPlots();
        AppWindowFixture::TearDown();
    }
    // The first paint after a Run shows its fit text, later repaints leave
    // it out: whether the first paint differs from the next.
    bool FitTextShown() {
        if (!repaint()) {
            return false;
        }
        const QImage first = shownClient();
        EXPECT_TRUE(repaint());
        return first != shownClient();
    }

    modeltest::ModelGlobalsGuard guard;
};

TEST_F(VanHoldeWeischetQtTest, AFractionEmptyAtEveryResolutionIsSaidAndTheAnalysisBeforeKept) {
    showWindowAtPictureSize();
    bWizardMessages = 0;
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    shape.spacing = 0.005;
    shape.noise = 0.005;
    boundary_scans::Make(shape);
    for (int i = 1; i <= nScans; ++i) {
        ppFileNames[i] = "0000" + std::to_string(i) + ".ra1";
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    bModelVanHoldeWeischet = 1;
    bVhwFlotation = 0;
    bShowLsgExtrapolationPlot = 0;
    fContiResolution = 10;
    {
        ModalScript none({});
        main().DispatchCommand(213);
        EXPECT_EQ(none.unexpected(), 0);
    }
    ASSERT_TRUE(pContiDistPlot);
    EXPECT_TRUE(FitTextShown()) << "the fit text of the first Run";

    FitLeftLim = 6.5f;
    ApplyLeftFitLimit();
    std::string said, caption;
    ModalScript box({[&](QWidget* w) {
        auto* message = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(message, nullptr);
        said = message->text().toStdString();
        caption = message->windowTitle().toStdString();
        EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "vhw_empty_fraction_box.png"));
        message->accept();
    }});
    main().DispatchCommand(213);
    EXPECT_TRUE(box.finished());
    EXPECT_EQ(box.unexpected(), 0);
    EXPECT_EQ(said,
              "scan 00001.ra1 leaves boundary fraction 2 empty at every resolution down to 4 - "
              "leave out early scans or lower the resolution");
    EXPECT_EQ(caption, "Van Holde Weischet Analysis");
    EXPECT_FLOAT_EQ(fContiResolution, 10.0f);
    EXPECT_TRUE(pContiDistPlot) << "the distribution of the Run before stays shown";
    EXPECT_EQ(bFitInfoPending, 0);
    EXPECT_FALSE(FitTextShown()) << "no fit text of the Run before";
    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "vhw_empty_fraction.png"));
}

}  // namespace
