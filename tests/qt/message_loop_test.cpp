// The message loop and the queue: one message at a time, nothing dispatched
// while a command runs, polling during a long command, key-ups on focus
// loss, Tab for the program, mouse, timers, drops, quitting, and boxes asked
// for by workers while the window thread waits for them.
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <thread>

#include "platform/threads.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;
using platform::Message;
using platform::Msg;

// Feeds input in by posting, by Qt events or from a second thread, and checks what comes out
// through takeMessage or through a Recorder that a running loop dispatches to. Tests of the queue
// itself empty it with drain(), which has to run on the window thread because a worker's take
// finds nothing. Tests of dispatching run the loop with runUntil until a condition on the recorder
// holds. The polling tests act inside the recorder's react hook, so their loops run while the
// command is still being handled, and a flag captured by reference marks that span. Messages a
// test did not cause, such as window sizes, are filtered or drained away before exact comparisons.
constexpr int kLongCommand = 500;

// Keeps only the kind and code of a message, so whole sequences compare with ==; position, flags,
// size and file names are left out and need checks of their own.
struct Seen {
    Msg kind;
    int code;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen(const std::vector<Message>& messages) {
    std::vector<Seen> result;
    for (const Message& m : messages) {
        result.push_back({m.kind, m.code});
    }
    return result;
}

class MessageLoopTest : public QtFixture {
  protected:
    // The zero wait makes the first empty take end the loop, so this returns what is there now and
    // leaves the queue empty. Messages that arrive later go to the next call.
    std::vector<Message> drain() {
        std::vector<Message> taken;
        while (auto m = platform::takeMessage(platform::Take::Any, 0)) {
            taken.push_back(*m);
        }
        return taken;
    }
};

TEST_F(MessageLoopTest, PostedMessagesAreDispatchedInOrder) {
    Recorder recorder;
    window().postMessage(message(Msg::Command, 1));
    window().postMessage(message(Msg::Char, 'x'));
    window().postMessage(message(Msg::Command, 2));
    // The character lies between the two commands, so once the second command has arrived, a queue
    // that keeps order has delivered all three.
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.commands().size() == 2; }));
    std::vector<Seen> got;
    for (const Seen& s : seen(recorder.messages)) {
        // Sizes can come from the window itself and were not posted here; with them in, the exact
        // comparison would depend on the window's start-up.
        if (s.kind != Msg::Size) {
            got.push_back(s);
        }
    }
    EXPECT_EQ(got, (std::vector<Seen>{{Msg::Command, 1}, {Msg::Char, 'x'}, {Msg::Command, 2}}));
}

// A long command polls the queue; what the user types arrives there and not
// at the handler, and a menu command chosen meanwhile waits its turn.
TEST_F(MessageLoopTest, LongCommandTakesTypedKeysWhileOtherMessagesWait) {
    window().setMenu({menuItem("&File", 0, {menuItem("&Open", 101)})}, {});
    showWindow();
    Recorder recorder;
    std::vector<Message> polled;
    bool commandRunning = false;
    std::vector<Seen> dispatchedDuringCommand;
    recorder.react = [&](const Message& m) {
        // Checked before the flag is set below, so the long command itself is not counted; only a
        // message dispatched from inside its polling loop lands in the list.
        if (commandRunning) {
            dispatchedDuringCommand.push_back({m.kind, m.code});
        }
        if (m.kind != Msg::Command || m.code != kLongCommand) {
            return;
        }
        commandRunning = true;
        // Once the command polls: the menu item chosen, then Escape typed.
        QTimer::singleShot(0, [&] {
            // Triggering the item queues command 101 ahead of the Escape keys, so the keyboard
            // take has to pass over it to reach them.
            window().menu().actions(101).front()->trigger();
            QTest::keyPress(&client(), Qt::Key_Escape);
            QTest::keyRelease(&client(), Qt::Key_Escape);
        });
        // The key-up is the last message Escape produces and ends the loop; should it fail to
        // come, the time limit ends the loop and the comparison below fails instead of the test
        // hanging.
        for (WaitLimit limit(kWaitLimitMs); !limit.expired();) {
            auto taken = platform::takeMessage(platform::Take::Keyboard, 10);
            if (taken) {
                polled.push_back(*taken);
                if (taken->kind == Msg::KeyUp) {
                    break;
                }
            }
        }
        commandRunning = false;
    };
    window().postMessage(message(Msg::Command, kLongCommand));
    // Two commands mean that 101 was dispatched too, which can only happen after the handler of
    // the long command has returned to the loop.
    ASSERT_TRUE(runUntil(recorder, [&] {
        const std::vector<int> ids = recorder.commands();
        return ids.size() == 2;
    }));
    EXPECT_EQ(seen(polled), (std::vector<Seen>{{Msg::KeyDown, platform::KeyEscape},
                                               {Msg::Char, 27},
                                               {Msg::KeyUp, platform::KeyEscape}}));
    EXPECT_TRUE(dispatchedDuringCommand.empty());
    EXPECT_EQ(recorder.commands(), (std::vector<int>{kLongCommand, 101}));
}

// The handler marks the window as needing paint and then only polls, so a paint counted here must
// have come from inside takeMessage.
TEST_F(MessageLoopTest, PollingLetsTheWindowRepaint) {
    Recorder recorder;
    bool commandRunning = false;
    int paintsDuringCommand = 0;
    recorder.paint = [&](platform::Canvas&) {
        // The flag adds 0 or 1, so paints before and after the command do not count.
        paintsDuringCommand += commandRunning;
        return true;
    };
    recorder.react = [&](const Message& m) {
        if (m.kind != Msg::Command || m.code != kLongCommand) {
            return;
        }
        commandRunning = true;
        window().invalidate(true);
        // Stops after the take that painted; the count is then 1 if that take painted once, and 0
        // if the limit ran out without a paint.
        for (WaitLimit limit(kWaitLimitMs); paintsDuringCommand == 0 && !limit.expired();) {
            platform::takeMessage(platform::Take::Any, 10);
        }
        commandRunning = false;
    };
    window().postMessage(message(Msg::Command, kLongCommand));
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(paintsDuringCommand, 1);
}

// The timer message is older than the character, yet the keyboard take returns the character and
// leaves the timer for the drain.
TEST_F(MessageLoopTest, KeyboardTakeLeavesOtherMessagesQueued) {
    window().postMessage(message(Msg::Timer, 1));
    window().postMessage(message(Msg::Char, 'q'));
    auto key = platform::takeMessage(platform::Take::Keyboard, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, Msg::Char);
    EXPECT_EQ(seen(drain()), (std::vector<Seen>{{Msg::Timer, 1}}));
}

// A poll lets Qt process its events only now and then, so that a key Qt
// already holds can wait past the next polls; a look for keyboard messages
// takes it at once, however shortly before events were processed.
TEST_F(MessageLoopTest, KeyboardTakeTakesTheKeyQtHoldsAtOnce) {
    showWindow();
    drain();
    // The event goes into Qt's own event queue, not the program's, and Qt deletes it after
    // delivery, hence the new without a delete. The drain just before makes the following take
    // come shortly after another poll.
    QCoreApplication::postEvent(&window().frame(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    auto key = platform::takeMessage(platform::Take::Keyboard, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ((Seen{key->kind, key->code}), (Seen{Msg::KeyDown, 'A'}));
}

TEST_F(MessageLoopTest, WaitingTakeReturnsNothingWhenTheTimeRunsOut) {
    EXPECT_FALSE(platform::takeMessage(platform::Take::Any, 30));
}

// The take has no time limit, so the worker's post must wake it; the 30 ms pause lets the window
// thread begin waiting first.
TEST_F(MessageLoopTest, WaitingTakeReturnsAMessagePostedByAWorker) {
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        window().postMessage(message(Msg::Command, 7));
    });
    auto taken = platform::takeMessage(platform::Take::Any, -1);
    // Joined before the assertion, because a failed ASSERT returns at once and destroying a thread
    // that is still joinable ends the program.
    worker.join();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->code, 7);
}

TEST_F(MessageLoopTest, WorkerThreadsSeeAnEmptyQueue) {
    window().postMessage(message(Msg::Char, 'a'));
    // Starts with a value, so finding it empty afterwards proves that the worker's take returned
    // nothing; the drain then shows that the message is still there for the window thread.
    std::optional<Message> fromWorker = message(Msg::Command);
    std::thread worker([&] { fromWorker = platform::takeMessage(platform::Take::Any, 0); });
    worker.join();
    EXPECT_FALSE(fromWorker);
    EXPECT_EQ(drain().size(), 1u);
}

// Neither key is released by the test, so both key-ups must come from the focus event. They are
// searched for rather than compared as a list, which leaves their order open.
TEST_F(MessageLoopTest, FocusLossReleasesKeysHeldDown) {
    showWindow();
    QTest::keyPress(&client(), Qt::Key_A);
    QTest::keyPress(&client(), Qt::Key_Shift);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&client(), &focusOut);
    std::vector<Seen> ups;
    for (const Message& m : drain()) {
        if (m.kind == Msg::KeyUp) {
            ups.push_back({m.kind, m.code});
        }
    }
    EXPECT_EQ(ups.size(), 2u);
    EXPECT_NE(std::find(ups.begin(), ups.end(), Seen{Msg::KeyUp, 'A'}), ups.end());
    EXPECT_NE(std::find(ups.begin(), ups.end(), Seen{Msg::KeyUp, platform::KeyShift}), ups.end());
}

// Qt normally uses Tab to move the focus between widgets; here it must arrive as down, character
// and up while the client keeps the focus.
TEST_F(MessageLoopTest, TabReachesTheProgramAndKeepsTheFocus) {
    showWindow();
    drain();
    QTest::keyClick(&client(), Qt::Key_Tab);
    EXPECT_EQ(seen(drain()), (std::vector<Seen>{{Msg::KeyDown, platform::KeyTab},
                                                {Msg::Char, '\t'},
                                                {Msg::KeyUp, platform::KeyTab}}));
    EXPECT_TRUE(client().hasFocus());
}

TEST_F(MessageLoopTest, MouseButtonsBecomeMessagesWithClientCoordinates) {
    showWindow();
    QTest::mouseClick(&client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 34));
    QTest::mouseDClick(&client(), Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    std::vector<Message> clicks;
    for (const Message& m : drain()) {
        // Moves and sizes would shift the fixed indexes used below.
        if (m.kind != Msg::MouseMove && m.kind != Msg::Size) {
            clicks.push_back(m);
        }
    }
    ASSERT_GE(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].kind, Msg::LButtonDown);
    EXPECT_EQ(clicks[0].pt, (platform::Point{12, 34}));
    EXPECT_TRUE(clicks[0].flags & platform::ModShift);
    EXPECT_TRUE(clicks[0].flags & platform::ModLButton);
    EXPECT_EQ(clicks[1].kind, Msg::LButtonUp);
    bool doubleClick = false;
    // QTest sends ordinary presses and releases along with a double click, so the double click is
    // looked for anywhere in the list and not at a fixed index.
    for (const Message& m : clicks) {
        doubleClick |= m.kind == Msg::RButtonDblClk && m.pt == platform::Point{5, 6};
    }
    EXPECT_TRUE(doubleClick);
}

TEST_F(MessageLoopTest, TimerTicksAreDispatchedUntilKilled) {
    Recorder recorder;
    window().setTimer(3, 5);
    auto ticks = [&] {
        return std::count_if(recorder.messages.begin(), recorder.messages.end(),
                             [](const Message& m) { return m.kind == Msg::Timer && m.code == 3; });
    };
    // Two ticks show that the timer repeats rather than firing once.
    ASSERT_TRUE(runUntil(recorder, [&] { return ticks() >= 2; }));
    window().killTimer(3);
    // A tick queued before the timer was killed would otherwise be returned by the next take and
    // look like a live timer.
    drain();
    EXPECT_FALSE(platform::takeMessage(platform::Take::Any, 30));
}

TEST_F(MessageLoopTest, DroppedFilesArriveWithAbsolutePaths) {
    window().acceptDrops(true);
    QTemporaryDir folder;
    const QString path = folder.path() + "/scan.ra1";
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(path).open(QIODevice::WriteOnly);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(7, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(7, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Drag enter goes first, as in a real drag, and must be accepted. Both events only point to
    // the mime data, which therefore has to outlive them.
    QCoreApplication::sendEvent(&client(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QCoreApplication::sendEvent(&client(), &drop);
    std::vector<Message> drops;
    for (const Message& m : drain()) {
        if (m.kind == Msg::DropFiles) {
            drops.push_back(m);
        }
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].files, std::vector<std::string>{path.toStdString()});
    EXPECT_EQ(drops[0].pt, (platform::Point{7, 8}));
}

// The quit is posted before any loop runs, so the first loop must return its code 3. That loop
// also uses the quit up, or command 9 would not be dispatched by the next one.
TEST_F(MessageLoopTest, QuitBeforeTheLoopEndsItAtOnce) {
    Recorder recorder;
    platform::postQuit(3);
    EXPECT_EQ(platform::runMessageLoop(recorder), 3);
    // The next loop runs normally again.
    window().postMessage(message(Msg::Command, 9));
    EXPECT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
}

// The worker cannot finish until its box is answered, and the box needs the window thread, which
// sits in waitForExit. The wait must therefore serve box requests, or both threads would block for
// good.
TEST_F(MessageLoopTest, WorkerBoxIsShownWhileTheWindowThreadWaitsForIt) {
    platform::Answer answer = platform::IdCancel;
    platform::Thread worker([&] {
        platform::BoxStyle style;
        style.buttons = platform::Buttons::YesNo;
        answer = platform::messageBox("Stop the fit?", "FIT", style);
    });
    // Set up before the worker starts, so it is ready when the box appears. Return picks the
    // default button, and the answer starts as IdCancel so that IdYes can only come from the box.
    ModalScript script({[](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }});
    worker.start();
    worker.waitForExit();
    EXPECT_EQ(answer, platform::IdYes);
    EXPECT_TRUE(script.finished());
}

TEST_F(MessageLoopTest, WorkerBoxIsShownFromTheMessageLoop) {
    Recorder recorder;
    platform::Answer answer = platform::IdCancel;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        answer = platform::messageBox("Fit finished", "FIT");
        // Set after the answer is stored, so when the loop sees the flag the answer is already
        // there.
        done = true;
    });
    ModalScript script({[](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }});
    ASSERT_TRUE(runUntil(recorder, [&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer, platform::IdOk);
}

}  // namespace
