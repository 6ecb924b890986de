// The main window under the Qt back end with a c(s) distribution below the
// data: three loaded scans with their fits and residuals squeezed into the
// upper part, and the distribution plot of two peaks over 0-15 S with its
// axis texts in the lower part (main_window_distribution.png); and the window
// after a c(s) run on two simulated species (main_window_cs_run.png); the
// distribution zoomed to its first peak by the mouse, with the molar mass read
// off at the peak (distribution_zoomed.png); an integration range being drawn
// (distribution_range_highlight.png), its report (integrate_report.png) over
// the scans shaded by the range (integrate_shaded_scans.png); the peak labels
// (distribution_peak_labels.png) and the information of a pressed label
// (peak_info.png, peak_info_window.png). See saveScreenshot for where the
// pictures go.
#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/window/integrate_button.h"
#include "app/window/peak_labels.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/fitted_scans_window.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace velmor_qt_test;

// Passes every message on and runs an action right after a message of one
// kind has been handled.
class GrabAfter : public platform::WindowHandler {
  public:
    GrabAfter(platform::WindowHandler& inner, platform::Msg kind, std::function<void()> action)
        : inner_(inner), kind_(kind), action_(std::move(action)) {}
    void onMessage(const platform::Message& message) override {
        inner_.onMessage(message);
        if (message.kind == kind_) {
            action_();
        }
    }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        return inner_.onPaint(canvas, erase, update);
    }

  private:
    platform::WindowHandler& inner_;
    platform::Msg kind_;
    std::function<void()> action_;
};

class DistributionPlotQtTest : public FittedScansWindowFixture {
  protected:
    void TearDown() override {
        bPriorEnabled = 0;
        FittedScansWindowFixture::TearDown();
    }
    // Runs the loop until the queued mouse messages have been handled.
    void Settle() {
        int rounds = 0;
        runUntil(*counted_, [&] { return ++rounds > 5; });
    }
    // The point of the client at s (S) on the distribution plot and at
    // perMille of the window's height.
    QPoint At(float s, float perMille) {
        const QSize size = client().size();
        const double sx = size.width() / 1400.0, sy = size.height() / 1000.0;
        return QPoint(int(pContiDistPlot->PixelX(s) * sx), int(perMille * sy));
    }
    // The fitted scans and a c(s) with peaks at 3 and 7 S of heights
    // 0.4 / (0.25 sqrt(pi)) and 0.6 / (0.35 sqrt(pi)), not yet shown.
    void LoadScansAndTwoPeaks() {
        ASSERT_NO_FATAL_FAILURE(LoadFittedScans());
        SetTwoPeaks(0.4 / (0.25 * std::sqrt(M_PI)), 0.6 / (0.35 * std::sqrt(M_PI)));
    }
};

TEST_F(DistributionPlotQtTest, DataFitResidualsAndDistributionAreShown) {
    LoadScansAndTwoPeaks();
    // A prior of the maximum-entropy regularization in use, peaked at 7 S.
    const int n = nKernelComponents;
    for (int i = 1; i <= n; ++i) {
        pMaxEntPriorX[i] = ContiArrays[0][i];
        pMaxEntPrior[i] = 0.01 + std::exp(-std::pow((pMaxEntPriorX[i] - 7) / 2, 2));
    }
    bPriorEnabled = 1;
    ShowDistributionPlot();
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());

    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "main_window_distribution.png"));
    const QImage image = shownClient();
    const int w = image.width(), h = image.height();
    // The scans now lie above 350 of 1000, the distribution below 630.
    const QRect dataBand(0, h * 50 / 1000, w, h * 300 / 1000);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(countPixels(image,
                              qRgb(platform::redOf(ScanColor(i)), platform::greenOf(ScanColor(i)),
                                   platform::blueOf(ScanColor(i))),
                              dataBand),
                  50)
            << "scan " << i;
    }
    // The distribution curve: black ink through the plot area at both peaks.
    const CWINPlot& plot = *pContiDistPlot;
    const double sx = w / 1400.0, sy = h / 1000.0;
    for (const float peak : {3.0f, 7.0f}) {
        const int x = int(plot.PixelX(peak) * sx);
        const QRect column(x - 10, int(plot.nTop * sy), 21, int((plot.nBottom - plot.nTop) * sy));
        EXPECT_GT(countPixels(image, qRgb(0, 0, 0), column), 100) << peak;
    }
    // The prior in light red over the plot, scaled to its top.
    const QRect plotArea(int(plot.nLeft * sx), int(plot.nTop * sy),
                         int((plot.nRight - plot.nLeft) * sx),
                         int((plot.nBottom - plot.nTop) * sy));
    EXPECT_GT(countPixels(image, qRgb(255, 100, 100), plotArea), 30);
}

TEST_F(DistributionPlotQtTest, AfterACsRunTheWindowShowsItsDistribution) {
    modeltest::ModelGlobalsGuard guard;
    szSdistPath = programFolder_ + "/sdist.dat";
    bWizardMessages = bRegMaxEnt = bRegShowBoth = 0;
    nLammThreads = 2;
    ModalScript modals({});
    showWindowAtPictureSize();
    velocity_data::Shape shape;
    shape.scans = 10;
    shape.interval = 1200;
    shape.points = 300;
    shape.spacing = 0.004;
    velocity_data::Make(shape);
    velocity_data::SelectCs(60);
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();

    RunContiSed(&main());
    EXPECT_EQ(modals.unexpected(), 0);
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());
    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "main_window_cs_run.png"));

    // The plot shows the run's two species where they are.
    float area, mean, total;
    IntegrateDistribution(1.5f, 5, &area, &mean, &total);
    EXPECT_NEAR(mean, 3.0, 0.15);
    IntegrateDistribution(5, 11, &area, &mean, &total);
    EXPECT_NEAR(mean, 7.0, 0.3);
    const QImage image = shownClient();
    const CWINPlot& plot = *pContiDistPlot;
    const double sx = image.width() / 1400.0, sy = image.height() / 1000.0;
    for (const float peak : {3.0f, 7.0f}) {
        const int x = int(plot.PixelX(peak) * sx);
        // The peak's flanks lie within a few grid spacings (0.25 S) of it.
        const QRect column(x - 15, int(plot.nTop * sy), 31, int((plot.nBottom - plot.nTop) * sy));
        EXPECT_GT(countPixels(image, qRgb(0, 0, 0), column), 100) << peak;
    }
}

TEST_F(DistributionPlotQtTest, TheMouseZoomsToAPeakAndReadsItsMass) {
    LoadScansAndTwoPeaks();
    ShowDistributionPlot();
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());
    const CWINPlot& plot = *pContiDistPlot;
    const double sy = client().height() / 1000.0;
    // A rectangle from 2 to 4.2 S with the right button.
    QTest::mousePress(&client(), Qt::RightButton, {}, At(2.0f, 700));
    Settle();
    EXPECT_TRUE(bRubberBandInDistPlot);
    for (float s = 2.2f; s < 4.2f; s += 0.2f) {
        QTest::mouseMove(&client(), At(s, 700 + 100 * (s - 2)));
    }
    QTest::mouseMove(&client(), At(4.2f, 900));
    QTest::mouseRelease(&client(), Qt::RightButton, {}, At(4.2f, 900));
    Settle();
    ASSERT_TRUE(repaint());
    // The plot shows the first peak alone, its top at the plot's top.
    EXPECT_NEAR(plot.fXMin, 2.0f, 0.05f);
    EXPECT_NEAR(plot.fXMax, 4.2f, 0.05f);
    EXPECT_EQ(plot.fYMin, 0.0f);
    const float top = float(0.4 / (0.25 * std::sqrt(M_PI)));
    EXPECT_NEAR(plot.fYMax, top, 0.02f * top);

    // Ctrl and a right double click right of the peak, over the plot's white,
    // write the mass of that s there; the picture is taken as soon as the
    // click is handled, before any paint.
    const QPoint click = At(3.6f, 700);
    QImage image;
    GrabAfter grab(*counted_, platform::Msg::RButtonDblClk, [&] { image = shownClient(); });
    QTest::mouseDClick(&client(), Qt::RightButton, Qt::ControlModifier, click);
    ASSERT_TRUE(runUntil(grab, [&] { return !image.isNull(); }));
    EXPECT_TRUE(saveScreenshot(image, "distribution_zoomed.png"));
    // The dark ink of the text right below the click, where nothing else is.
    int dark = 0;
    for (int y = click.y(); y < click.y() + 20; ++y) {
        for (int x = click.x(); x < click.x() + 150; ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 100);
    // The curve reaches the plot's top at the peak.
    const QRect column(At(3.0f, 0).x() - 10, int(plot.nTop * sy), 21, int(40 * sy));
    EXPECT_GT(countPixels(image, qRgb(0, 0, 0), column), 10);
}

// Red pixels (the highlighted range, the shading) inside a rectangle.
int RedPixels(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60 ? 1 : 0;
        }
    }
    return n;
}

// The integration button armed ("select range") on a laptop's and on a large
// window: the label's ink lies inside the button with room on every side, so
// that no letter is cut. Saved as select_range_1024x700.png and
// select_range_1400x1000.png.
TEST_F(DistributionPlotQtTest, TheSelectRangeLabelFitsItsButton) {
    bWizardMessages = 0;
    LoadScansAndTwoPeaks();
    for (const QSize size : {QSize(1024, 700), QSize(1400, 1000)}) {
        client().setFixedSize(size);
        QCoreApplication::processEvents();
        ASSERT_TRUE(repaint());
        ASSERT_EQ(nClientWidth, size.width());
        ASSERT_EQ(nClientHeight, size.height());
        ClearDistributionPlot();
        ShowDistributionPlot();
        ASSERT_TRUE(pIntegrateButton);
        main().DispatchCommand(456);
        ASSERT_TRUE(pIntegrateButton->bOn);
        ASSERT_TRUE(repaint());
        const QImage image = shownClient();
        EXPECT_TRUE(saveScreenshot(
            image, QString("select_range_%1x%2.png").arg(size.width()).arg(size.height())));
        const CScreenButton& b = *pIntegrateButton;
        const double sx = size.width() / 1400.0, sy = size.height() / 1000.0;
        const QRect button(
            QPoint(int(std::lround(b.iLeft * sx)), int(std::lround(b.iTop * sy))),
            QPoint(int(std::lround(b.iRight * sx)), int(std::lround(b.iBottom * sy))));
        // The label's dark blue, told from the red face and the grey bevel.
        QRect ink;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qBlue(p) > qRed(p) + 40) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << size.width();
        EXPECT_GT(ink.width(), 8 * ink.height() / 3) << "the whole label at " << size.width();
        EXPECT_GT(ink.left(), button.left() + 1) << size.width();
        EXPECT_LT(ink.right(), button.right() - 1) << size.width();
        EXPECT_GT(ink.top(), button.top() + 1) << size.width();
        EXPECT_LT(ink.bottom(), button.bottom() - 1) << size.width();
        main().DispatchCommand(456);
        EXPECT_FALSE(pIntegrateButton->bOn);
    }
}

TEST_F(DistributionPlotQtTest, AnIntegrationRangeIsHighlightedReportedAndShaded) {
    bWizardMessages = 0;
    LoadScansAndTwoPeaks();
    ShowDistributionPlot();
    ASSERT_TRUE(repaint());
    ASSERT_TRUE(pIntegrateButton);
    const CWINPlot& plot = *pContiDistPlot;
    const QSize size = client().size();
    const double sx = size.width() / 1400.0, sy = size.height() / 1000.0;
    main().DispatchCommand(456);
    EXPECT_TRUE(pIntegrateButton->bOn);
    QTest::mousePress(&client(), Qt::RightButton, {}, At(1.5f, 800));
    Settle();
    for (float s = 1.7f; s <= 5.0f; s += 0.3f) {
        QTest::mouseMove(&client(), At(s, 720));
    }
    QTest::mouseMove(&client(), At(5.0f, 720));
    Settle();
    const QImage highlighted = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(highlighted, "distribution_range_highlight.png"));
    const QRect plotArea(int(plot.nLeft * sx), int(plot.nTop * sy),
                         int((plot.nRight - plot.nLeft) * sx),
                         int((plot.nBottom - plot.nTop) * sy));
    EXPECT_GT(RedPixels(shownClient(), plotArea), 50);

    QString report;
    QImage shaded;
    ModalScript modals({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        report = box->text();
        EXPECT_EQ(box->windowTitle(), "INTEGRATE DISTRIBUTION");
        EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "integrate_report.png"));
        shaded = shownClient();
        EXPECT_TRUE(
            saveScreenshot(window().frame().grab().toImage(), "integrate_shaded_scans.png"));
        box->button(QMessageBox::Ok)->click();
    }});
    QTest::mouseRelease(&client(), Qt::RightButton, {}, At(5.0f, 720));
    ASSERT_TRUE(runUntil(*counted_, [&] { return modals.finished() && !shaded.isNull(); }));
    EXPECT_TRUE(report.startsWith("Integral from 1.4")) << report.toStdString();
    // The fit curves of the scans carry the red of the range in the data plot.
    const QRect dataBand(0, int(50 * sy), size.width(), int(300 * sy));
    EXPECT_GT(RedPixels(shaded, dataBand), 20);
    EXPECT_FALSE(pIntegrateButton->bOn);
}

TEST_F(DistributionPlotQtTest, PeakLabelsAndThePeakInformationOfOne) {
    LoadScansAndTwoPeaks();
    ShowDistributionPlot();
    ASSERT_TRUE(repaint());
    main().DispatchCommand(608);
    ASSERT_EQ(nPeakLabels, 2);
    ASSERT_TRUE(ppPeakLabelButtons[1] && ppPeakLabelButtons[2]);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "distribution_peak_labels.png"));
    const CScreenButton& label = *ppPeakLabelButtons[1];
    const QSize size = client().size();
    const QPoint centre(int((label.iLeft + label.iRight) / 2.0 * size.width() / 1400.0),
                        int((label.iTop + label.iBottom) / 2.0 * size.height() / 1000.0));
    QString info;
    ModalScript modals({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        info = box->text();
        EXPECT_EQ(box->windowTitle(), "PEAK INFO");
        EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "peak_info.png"));
        EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "peak_info_window.png"));
        box->button(QMessageBox::Ok)->click();
    }});
    QTest::mouseClick(&client(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(runUntil(*counted_, [&] { return modals.finished(); }));
    EXPECT_TRUE(info.startsWith("sw = 7.0")) << info.toStdString();
    EXPECT_TRUE(info.contains("% of total)"));
}

}  // namespace
