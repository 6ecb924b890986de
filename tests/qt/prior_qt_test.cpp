// The prior of the c(s) distributions under the Qt back end: the prior
// dialog (776) with three peaks in its table (prior_dialog.png), and the
// window after "Prior Knowledge of Discrete Species" (633) on a c(s) of two
// species, its prior drawn over the distribution (peak_prior_run.png). See
// saveScreenshot for where the pictures go.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <string>

#include "app/prior_settings_keep.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_steps.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/work_blocks.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"
#include "tests/qt/distribution_window_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace velmor_qt_test;

class PriorQtTest : public DistributionWindowFixture {
  protected:
    void SetUp() override {
        DistributionWindowFixture::SetUp();
        bRegMaxEnt = 1;
        bRegTikhonov = bRegShowBoth = 0;
        bClaverie = 1;
        bMovingHat = 0;
    }

  private:
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives
    // every change a test makes to the globals.
    PriorSettingsKeep prior_;
};

TEST_F(PriorQtTest, TheDialogShowsThreePeaks) {
    // Row 0 is an unused filler, since the peak tables are filled from index 1. Peak 2 becomes
    // 5.5, 0.0, 2.5, while peak 4 and those after it get location 0, width -1 and amplitude 0.
    const double peaks[4][3] = {{}, {3.0, 0.2, 1.0}, {5.5, 0.0, 2.5}, {8.25, 0.5, 0.75}};
    for (int k = 1; k <= nPriorPeaks; ++k) {
        pPriorPeakLocation[k] = k <= 3 ? peaks[k][0] : 0;
        pPriorPeakWidth[k] = k <= 3 ? peaks[k][1] : -1;
        pPriorPeakAmplitude[k] = k <= 3 ? peaks[k][2] : 0;
    }
    bPriorEnabled = 1;
    szPriorFileName.clear();
    szChosenPriorFile.clear();
    // Filled inside the script while the dialog is open and compared once the command has
    // returned, so no check needs the dialog's controls afterwards.
    std::string title, location2, amplitude3;
    bool checked[4] = {};
    ModalScript script({[&](QWidget* dialog) {
        title = dialog->windowTitle().toStdString();
        location2 = Control<QLineEdit>(dialog, 789)->text().toStdString();
        amplitude3 = Control<QLineEdit>(dialog, 810)->text().toStdString();
        for (int k = 0; k < 4; ++k) {
            // Boxes 778 to 781 belong to peaks 1 to 4, so checked[k] is for peak k + 1.
            checked[k] = Control<QCheckBox>(dialog, 778 + k)->isChecked();
        }
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "prior_dialog.png"));
        // Closes the dialog so that the modal command can return.
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    main().DispatchCommand(529);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title, "Generate Prior Probability From Peaks");
    // The text has three decimals and a trailing space, so 5.5 reads "5.500 ".
    EXPECT_EQ(location2, "5.500 ");
    EXPECT_EQ(amplitude3, "0.750 ");
    // Peak 2 is checked although its width is 0; peak 4, with width -1, is not.
    EXPECT_TRUE(checked[0] && checked[1] && checked[2]);
    EXPECT_FALSE(checked[3]);
}

TEST_F(PriorQtTest, APeakPriorRunShowsThePriorOverTheDistribution) {
    szSdistPath = programFolder_ + "/sdist.dat";
    szLastDialogFolder = programFolder_;
    nLammThreads = 2;
    velocity_data::Shape shape;
    shape.scans = 20;
    shape.interval = 600;
    shape.points = 300;
    shape.spacing = 0.004;
    velocity_data::Make(shape);
    velocity_data::SelectCs(100);
    // Scans count from 1 to nScans inclusive, and each has its views attached before the plots are
    // built.
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    {
        // With no actions, a modal window that opens is rejected and counted instead of holding up
        // the run. The block ends this script before the next one is made.
        ModalScript modals({});
        RunContiSed(&main());
        EXPECT_EQ(modals.unexpected(), 0);
    }
    ASSERT_TRUE(pContiDistPlot);
    {
        // Where no text viewer can be started the program says so.
        ModalScript modals({});
        // Works on the distribution the run above left. The script's unexpected count is not
        // checked here, since a message about the viewer may or may not open.
        main().DispatchCommand(633);
    }
    EXPECT_EQ(bPeakPriorOneRun, 1);
    // Asked again because the command ran after the first check, which says nothing of the plot as
    // it is now.
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "peak_prior_run.png"));
}

}  // namespace
