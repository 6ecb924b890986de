// The main window under the Qt back end while a Monte-Carlo series is held:
// the distribution plot shows the mean of the series with the upper
// percentile in red and the lower in blue (monte_carlo_band.png). Ending the
// series takes the band away and shows the measured data's distribution.
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/distribution_display.h"
#include "distributions/monte_carlo.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace velmor_qt_test;

// Makes synthetic scans, runs a Monte-Carlo series on their distribution and counts coloured
// pixels in the distribution plot before and after the series ends. The scans must exist and have
// their views before the plots are built, and the model is selected before the series runs. The
// work goes through program-wide state, which TearDown releases before the base fixture takes the
// window down.
class MonteCarloBandQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        // Repeats the call a passing test has already made, because a failed ASSERT leaves the
        // test before reaching it.
        EndMonteCarlo(&main());
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(MonteCarloBandQtTest, TheBandFramesTheMeanInRedAndBlue) {
    QString seen;
    // A message box is not expected; should one appear, its text is kept for the failure message
    // and the box is closed. The queued call runs after this handler has returned.
    ModalScript modals({[&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen = box->text();
        }
        QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    }});
    showWindowAtPictureSize();
    velocity_data::Shape shape;
    shape.scans = 8;
    shape.interval = 600;
    shape.points = 150;
    shape.spacing = 0.008;
    shape.noise = 0.01;
    velocity_data::Make(shape);
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    velocity_data::SelectCs(30, 12);
    bRegMaxEnt = bRegShowBoth = 0;
    bUseMultipleThreads = 1;
    SeedGaussianDeviate(4);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Set before the series, so that its output goes to the temporary folder.
    szSdistPath = folder.filePath("sdist.dat").toStdString();
    ASSERT_TRUE(MonteCarloForDistributions(&main(), 40, 0.68f,
                                           folder.filePath("mc.dat").toStdString(), false));
    EXPECT_TRUE(seen.isEmpty()) << seen.toStdString();
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());
    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "monte_carlo_band.png"));

    const QImage image = shownClient();
    const CWINPlot& dist = *pContiDistPlot;
    // Plot bounds are in units of a 1400 by 1000 window: with a client 700 pixels wide, a left
    // edge of 800 lies at pixel 400.
    const double sx = image.width() / 1400.0, sy = image.height() / 1000.0;
    const QRect area(int(dist.nLeft * sx), int(dist.nTop * sy),
                     int((dist.nRight - dist.nLeft) * sx), int((dist.nBottom - dist.nTop) * sy));
    EXPECT_GT(countPixels(image, qRgb(255, 0, 0), area), 30);
    EXPECT_GT(countPixels(image, qRgb(0, 0, 255), area), 30);

    EndMonteCarlo(&main());
    ASSERT_TRUE(repaint());
    const QImage after = shownClient();
    // The rectangle is a copy, so this count does not depend on the plot object after the series
    // has ended.
    EXPECT_EQ(countPixels(after, qRgb(255, 0, 0), area), 0);
    EXPECT_TRUE(QFile::exists(folder.filePath("lim840.dat")));
}

}  // namespace
