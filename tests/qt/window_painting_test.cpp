// Painting the main window: the handler paints into the backing image, a
// declined paint keeps the picture, and drawing straight into the window
// works from any thread and with inversion.
#include <QImage>
#include <QTest>
#include <thread>

#include "platform/qt/bitmap_image.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;
using platform::Brush;
using platform::Canvas;
using platform::Rect;

// Runs paint handlers and direct canvas drawing against a real window, then judges the result by
// pixels grabbed from its client widget. Handler tests put a lambda in a Recorder and let runUntil
// process events until the paint count or a message satisfies a condition. The last two tests
// bypass the handler and draw through clientCanvas, which needs the window shown first.
constexpr platform::Rgb kPaintBlack = 0;

class WindowPaintingTest : public QtFixture {
  protected:
    QRgb shownPixel(int x, int y) { return window().client().grab().toImage().pixel(x, y); }
    // Returning true accepts the paint; the declined case returns false instead. The square spans
    // 10 to 50, so (30,30) probes its inside and (60,60) or (70,70) the background.
    bool paintedBlackSquare(Canvas& canvas) {
        canvas.setBrush(Brush{.color = kPaintBlack});
        canvas.rectangle(Rect{10, 10, 50, 50});
        return true;
    }
};

TEST_F(WindowPaintingTest, HandlerPaintsIntoTheShownPicture) {
    Recorder recorder;
    recorder.paint = [&](Canvas& canvas) { return paintedBlackSquare(canvas); };
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.paints > 0; }));
    EXPECT_EQ(shownPixel(30, 30), qRgb(0, 0, 0));
    EXPECT_EQ(shownPixel(60, 60), qRgb(255, 255, 255)) << "an erasing paint starts on white";
}

TEST_F(WindowPaintingTest, DeclinedPaintKeepsThePicture) {
    Recorder recorder;
    recorder.paint = [&](Canvas& canvas) { return paintedBlackSquare(canvas); };
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.paints > 0; }));

    recorder.paint = [](Canvas& canvas) {
        canvas.fillRect(Rect{0, 0, 100, 100}, platform::rgb(255, 0, 0));
        return false;
    };
    // Without this reset the condition below would already hold from the first paint, and the
    // declined one might not have run before the pixels are read.
    recorder.paints = 0;
    window().invalidate(true);
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.paints > 0; }));
    EXPECT_EQ(shownPixel(30, 30), qRgb(0, 0, 0));
    // (70,70) lies outside the black square but inside the red fill, so white here shows that the
    // red was dropped.
    EXPECT_EQ(shownPixel(70, 70), qRgb(255, 255, 255));
}

TEST_F(WindowPaintingTest, PaintThatShowsABoxIsNotPaintedAgainInside) {
    Recorder recorder;
    int depth = 0;
    int deepest = 0;
    recorder.paint = [&](Canvas& canvas) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (recorder.paints == 1) {
            // Invalidating before the box opens leaves a repaint pending while the box handles
            // events; a nested paint would raise depth to 2.
            window().invalidate(true);
            platform::messageBox("painting", "box");
        }
        --depth;
        return paintedBlackSquare(canvas);
    };
    ModalScript script({[](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }});
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.paints >= 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(script.finished());
}

TEST_F(WindowPaintingTest, ResizeSendsTheNewClientSizeAndRepaints) {
    showWindow();
    Recorder recorder;
    // The timer fires only once events are processed, so the resize happens inside runUntil.
    QTimer::singleShot(0, [&] { window().frame().resize(640, 480); });
    auto sized = [&] {
        for (const platform::Message& m : recorder.messages) {
            if (m.kind == platform::Msg::Size && m.size == window().clientSize() &&
                m.size.cx == 640) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(runUntil(recorder, sized));
    const platform::Size size = window().clientSize();
    EXPECT_EQ(size.cx, 640);
    EXPECT_EQ(size.cx, window().client().width());
    EXPECT_EQ(size.cy, window().client().height());
}

TEST_F(WindowPaintingTest, ClientCanvasDrawsFromAWorkerThread) {
    showWindow();
    std::thread worker([&] {
        std::unique_ptr<Canvas> canvas = window().clientCanvas();
        canvas->fillRect(Rect{5, 5, 25, 25}, platform::rgb(0, 0, 255));
    });
    // Joining blocks this thread, so the worker's drawing must not wait for the event loop here.
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPixel(10, 10), qRgb(0, 0, 255));
}

TEST_F(WindowPaintingTest, InvertedDrawingTwiceRestoresTheWindow) {
    showWindow();
    std::unique_ptr<Canvas> canvas = window().clientCanvas();
    canvas->fillRect(Rect{0, 0, 100, 100}, platform::rgb(30, 60, 90));
    const QImage before = window().client().grab().toImage();
    canvas->setRasterOp(platform::RasterOp::Invert);
    canvas->moveTo({50, 0});
    canvas->lineTo({50, 100});
    canvas->rectangle(Rect{10, 10, 80, 80});
    // Only the line crosses (50,5), as the rectangle starts at y 10: 255 minus 30, 60 and 90 gives
    // 225, 195 and 165. At (50,50) line and rectangle both invert, which cancels out.
    EXPECT_EQ(shownPixel(50, 5), qRgb(225, 195, 165));
    EXPECT_EQ(shownPixel(50, 50), qRgb(30, 60, 90)) << "line and inside of the rectangle";
    canvas->moveTo({50, 0});
    canvas->lineTo({50, 100});
    canvas->rectangle(Rect{10, 10, 80, 80});
    EXPECT_EQ(window().client().grab().toImage(), before);
}

}  // namespace
