// Marker lines under the Qt back end: a real drag of the meniscus past the
// left fitting limit with the mouse, confirmed with the on-screen button, and
// the keys while a menu is open, which belong to the menus and not to the
// window. Pictures of the pending line, the offer and the repainted window
// are saved for a person to look at, and the message Alt+M shows when it
// switches mouse sliding on (mouse_sliding_on.png). The point read-out
// stands clear of the y axis (point_readout.png).
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "numerics/mouse_sliding.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

// Passes everything on to the main window and keeps the keyboard messages.
class KeyWatch : public platform::WindowHandler {
  public:
    explicit KeyWatch(platform::WindowHandler& inner) : inner_(inner) {}
    void onMessage(const platform::Message& message) override {
        if (platform::isKeyboardMessage(message.kind)) {
            keys.push_back(message);
        }
        inner_.onMessage(message);
    }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        return inner_.onPaint(canvas, erase, update);
    }
    std::vector<platform::Message> keys;

  private:
    platform::WindowHandler& inner_;
};

class MarkerDragQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        window().frame().resize(1100, 800);
        showWindow();
        LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
        ASSERT_EQ(nScans, 3);
        PlaceMarkerLinesApart();
        ASSERT_TRUE(repaint());
    }
    void TearDown() override {
        DeleteAllWindowButtons();
        ResetPlotMouseState();
        MarkerLines = MarkerLinesRecord{};
        iLastCursorX = 0;
        bMouseSlidingOff = bMouseBouncing = 1;
        AppWindowFixture::TearDown();
    }
    int X(float value) {
        return ScreenXOfPlotValue(*CurrentPlots.pDataPlot, value, main().fPlotScale);
    }
    float ValueAt(int x) { return WindowToPlotX(*CurrentPlots.pDataPlot, x, main().fPlotScale); }
    // Runs the loop until the queued input has been handled.
    void settle() {
        int rounds = 0;
        runUntil(*counted_, [&] { return ++rounds > 5; });
    }
    QPoint ButtonCentre(const CScreenButton& b) {
        const QSize size = client().size();
        return {static_cast<int>((b.iLeft + b.iRight) / 2.0 * size.width() / 1400.0),
                static_cast<int>((b.iTop + b.iBottom) / 2.0 * size.height() / 1000.0)};
    }
};

// The point read-out as the program writes it, at (10, 50) and (10, 70) in
// window pixels beside the scans: its lines appear right of the data plot's
// left frame line, and left of it (the y axis, its numbers and text) the
// window is as it was.
TEST_F(MarkerDragQtTest, ThePointReadOutStandsClearOfTheYAxis) {
    const QImage before = shownClient();
    {
        const std::unique_ptr<platform::Canvas> dc = window().clientCanvas();
        dc->textOut({10, 50}, "r = 6.5012    ");
        dc->textOut({10, 70}, "a = 0.4870    ");
    }
    // Not the message loop, which would repaint the window as it starts.
    QCoreApplication::processEvents();
    const QImage after = shownClient();
    EXPECT_TRUE(saveScreenshot(after, "point_readout.png"));
    const double sx = before.width() / 1400.0;
    const int frameLine = static_cast<int>(std::ceil(CurrentPlots.pDataPlot->nLeft * sx));
    const QRect axisSide(0, 0, frameLine + 1, 110);
    EXPECT_EQ(after.copy(axisSide), before.copy(axisSide)) << "the read-out covers the y axis";
    const QRect plotSide(frameLine + 1, 40, 200, 60);
    EXPECT_NE(after.copy(plotSide), before.copy(plotSide)) << "the read-out is shown";
}

TEST_F(MarkerDragQtTest, DraggingTheMeniscusPastTheLeftLimitAndConfirming) {
    const int y = client().height() * 300 / 1000;
    const int from = X(Meniscus.fValue);
    const int to = X(6.14f);
    QTest::mousePress(&client(), Qt::LeftButton, {}, QPoint(from, y));
    settle();
    ASSERT_TRUE(bLineDragActive);
    for (int x = from + 5; x < to; x += 5) {
        QTest::mouseMove(&client(), QPoint(x, y));
        settle();
    }
    QTest::mouseMove(&client(), QPoint(to, y));
    QTest::mouseRelease(&client(), Qt::LeftButton, {}, QPoint(to, y));
    settle();
    ASSERT_TRUE(bLineDecisionPending);
    ASSERT_TRUE(pConfirmButton);
    EXPECT_TRUE(saveScreenshot(shownClient(), "marker_drag_pending.png"));
    // Nothing applied before the confirmation.
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.05f);

    const float released = ValueAt(to);
    QTest::mouseClick(&client(), Qt::LeftButton, {}, ButtonCentre(*pConfirmButton));
    settle();
    EXPECT_FLOAT_EQ(Meniscus.fValue, released);
    EXPECT_NEAR(FitLeftLim, Meniscus.fValue + 0.01f, 1e-5);
    for (int s = 1; s <= nScans; ++s) {
        EXPECT_GE(ppRadius[s][piFitFirst[s]], FitLeftLim - 1e-5f) << s;
        EXPECT_LT(ppRadius[s][piFitFirst[s] - 1], FitLeftLim) << s;
    }
    ASSERT_TRUE(pConfirmButton);
    EXPECT_EQ(pConfirmButton->szText, "move fit limits, too?");
    EXPECT_TRUE(saveScreenshot(shownClient(), "marker_drag_offer.png"));

    QTest::mouseClick(&client(), Qt::LeftButton, {}, ButtonCentre(*pDecisionCancelButton));
    settle();
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(pConfirmButton);
    ASSERT_TRUE(repaint());
    const QImage image = shownClient();
    EXPECT_TRUE(saveScreenshot(image, "marker_drag_done.png"));
    // The meniscus line stands red at its new place (its range's upper bound,
    // 0.002 cm right of it, dashes over it) and is gone from the old one.
    const int h = image.height();
    const QRect band(0, h * 50 / 1000, 1, h * 425 / 1000);
    EXPECT_GT(countPixels(image, qRgb(255, 0, 0), band.translated(X(Meniscus.fValue), 0)),
              band.height() / 3);
    EXPECT_EQ(countPixels(image, qRgb(255, 0, 0), band.translated(from, 0)), 0);
}

TEST_F(MarkerDragQtTest, WithAMenuOpenTheKeysMoveThroughTheMenusAndNotTheLine) {
    // A dragged bottom waits for its decision.
    const int y = client().height() * 300 / 1000;
    QTest::mousePress(&client(), Qt::LeftButton, {}, QPoint(X(Bottom.fValue), y));
    QTest::mouseMove(&client(), QPoint(X(Bottom.fValue) - 30, y));
    QTest::mouseRelease(&client(), Qt::LeftButton, {}, QPoint(X(Bottom.fValue) - 30, y));
    settle();
    ASSERT_TRUE(bLineDecisionPending);

    KeyWatch watch(*counted_);
    QMenuBar* bar = window().frame().menuBar();
    QAction* display = bar->actions()[2];
    QAction* model = bar->actions()[3];
    bar->setActiveAction(display);
    runUntil(watch, [&] { return display->menu()->isVisible(); });
    ASSERT_TRUE(display->menu()->isVisible());
    QTest::keyClick(display->menu(), Qt::Key_Right);
    ASSERT_TRUE(runUntil(watch, [&] { return model->menu()->isVisible(); }));
    EXPECT_FALSE(display->menu()->isVisible());
    QTest::keyClick(model->menu(), Qt::Key_Left);
    ASSERT_TRUE(runUntil(watch, [&] { return display->menu()->isVisible(); }));
    QTest::keyClick(display->menu(), Qt::Key_Escape);
    runUntil(watch, [&] { return !display->menu()->isVisible(); });
    EXPECT_FALSE(display->menu()->isVisible());
    settle();
    EXPECT_TRUE(watch.keys.empty());
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
}

TEST_F(MarkerDragQtTest, AltMSwitchesMouseSlidingWithItsMessage) {
    ASSERT_EQ(bMouseSlidingOff, 1);
    QString text;
    ModalScript script({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "mouse_sliding_on.png"));
        text = box->text();
        EXPECT_EQ(box->windowTitle(), "MOUSE SLIDING");
        box->button(QMessageBox::Ok)->click();
    }});
    QTest::keyClick(&client(), Qt::Key_M, Qt::AltModifier);
    runUntil(*counted_, [&] { return script.finished(); });
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(text, "switching on mouse sliding");
    EXPECT_EQ(bMouseSlidingOff, 0);
    EXPECT_EQ(bMouseBouncing, 1);
}

}  // namespace
