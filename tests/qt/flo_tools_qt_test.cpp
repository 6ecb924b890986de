// The FloTools dialog (915) under the Qt back end, opened over fluorescence
// data shown linearized: the dialog's fields carry the settings in their
// formats, and a picture of the dialog over the window's data plot
// (flo_tools_dialog.png). See saveScreenshot for where the picture goes.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <string>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "fitting/nonlinear_detection.h"
#include "plot/main_plots.h"
#include "state/fluorescence_options.h"
#include "state/nonlinear_detection.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/rising_scans.h"

namespace {

using namespace velmor_qt_test;

// A single test opens the dialog of command 915 over fluorescence data and checks what its fields
// show. SetUp keeps the fluorescence flag before setting it, and TearDown puts it back after
// switching nonlinear detection off and freeing the scans, while the window still exists. The test
// fills the global settings first, then lets a ModalScript read the dialog's controls into local
// variables, because the dialog is gone by the time the checks run. The guard is a member, so its
// destructor runs only after TearDown has finished.
class FloToolsQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
        fluorescence_ = bFluorescenceData;
        bFluorescenceData = 1;
    }
    void TearDown() override {
        NonlinearDetectionState.bNonlinearDetection = 0;
        FreeDataSet();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
        bFluorescenceData = fluorescence_;
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }

    modeltest::ModelGlobalsGuard guard_;
    std::uint8_t fluorescence_ = 0;
};

TEST_F(FloToolsQtTest, TheDialogOverLinearizedData) {
    rising_scans::Make();
    // Scans count from 1, and their views are attached before the plots are built from them.
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    FluorescenceSignalOptions.bExcitationShadow = 1;
    FluorescenceSignalOptions.fShadowConeRadius = 0.05f;
    FluorescenceSignalOptions.bSignalDrift = FluorescenceSignalOptions.bLinearDrift = 1;
    // A fraction per hour: the dialog shows it times 100, so 0.05 is expected as "5.0000" in
    // control 614, whereas the cone radius of 0.05 stays "0.0500" in control 616.
    FluorescenceSignalOptions.fLinearDriftPerHour = 0.05f;
    NonlinearDetectionState.bNonlinearDetection = 1;
    NonlinearDetectionState.fNLDPower = 0.8f;
    NonlinearDetectionState.fNLDBaseline = 0.05f;
    NonlinearDetectionState.bShowTransformed = 1;
    ASSERT_TRUE(SetNonlinearDetection(0.8, 0.05, true));
    ASSERT_TRUE(repaint());
    // Taken before the dialog opens, so that the picture holds the linearized data alone and the
    // dialog can be drawn onto it later.
    const QImage behind = shownClient();

    std::string title, drift, power, cone;
    // These start as false and the strings as empty, so the checks below fail if the script never
    // reaches the dialog.
    bool shadow = false, detection = false, shown = false;
    QImage dialogPicture;
    ModalScript script({[&](QWidget* dialog) {
        title = dialog->windowTitle().toStdString();
        drift = Control<QLineEdit>(dialog, 614)->text().toStdString();
        power = Control<QLineEdit>(dialog, 618)->text().toStdString();
        cone = Control<QLineEdit>(dialog, 616)->text().toStdString();
        shadow = Control<QCheckBox>(dialog, 623)->isChecked();
        detection = Control<QCheckBox>(dialog, 626)->isChecked();
        shown = Control<QCheckBox>(dialog, 640)->isChecked();
        dialogPicture = dialog->grab().toImage();
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    // The script has to exist before this call, since it answers the dialog that the command
    // opens.
    main().DispatchCommand(915);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title, "Tools For Fitting Fluorescence AUC data");
    EXPECT_EQ(drift, "5.0000");
    EXPECT_EQ(power, "0.8000");
    EXPECT_EQ(cone, "0.0500");
    EXPECT_TRUE(shadow && detection && shown);

    ASSERT_FALSE(dialogPicture.isNull());
    QImage picture = behind.convertToFormat(QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the picture is saved. The dialog is centred: 500
        // pixels wide on a picture of 1100, it starts at x = 300. A dialog larger than the picture
        // starts at 0, which keeps its upper left corner visible.
        QPainter painter(&picture);
        painter.drawImage(QPoint(std::max(0, (picture.width() - dialogPicture.width()) / 2),
                                 std::max(0, (picture.height() - dialogPicture.height()) / 2)),
                          dialogPicture);
    }
    EXPECT_TRUE(saveScreenshot(picture, "flo_tools_dialog.png"));
}

}  // namespace
