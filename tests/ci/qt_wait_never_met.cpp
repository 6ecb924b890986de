// Qt tests for the check that a wait whose event never comes gives up on its
// own (tests/qt/qt_test_support.h): the first waits for a dialog that never
// opens, idle as a waiting test is, and fails at its wait's limit; the
// second waits for a command that computes and never ends, whose looks at
// the queue are all the wait gets, and fails at the command wait's limit,
// which is below the watchdog's; the last runs after them in the same
// program. Not a test of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "numerics/key_polling.h"
#include "qt/qt_test_support.h"

namespace {

// Far below the watchdog's limit for the test, which the check sets low.
constexpr int kShortWaitMs = 2000;

class NeverMet : public velmor_qt_test::QtFixture {};

TEST_F(NeverMet, AWaitForADialogThatNeverOpensFailsAlone) {
    EXPECT_TRUE(velmor_qt_test::processEventsUntil(
        [] { return QApplication::activeModalWidget() != nullptr; }, kShortWaitMs))
        << "no dialog opened";
    velmor_qt_test::Recorder recorder;
    EXPECT_TRUE(runUntil(
        recorder, [&] { return !recorder.commands().empty(); }, kShortWaitMs))
        << "no command came";
}

// A command that computes until a key stops it, looking at the queue as the
// engines do between their steps.
class EndlessCommand : public platform::WindowHandler {
  public:
    bool stopped = false;
    void onMessage(const platform::Message& message) override {
        if (message.kind != platform::Msg::Command) {
            return;
        }
        while (!KeyPressed()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        stopped = true;
    }
    bool onPaint(platform::Canvas&, bool, platform::Rect) override { return true; }
};

TEST_F(NeverMet, AWaitForACommandThatNeverEndsFailsAlone) {
    EndlessCommand command;
    platform::Message run;
    run.kind = platform::Msg::Command;
    run.code = 213;
    window().postMessage(run);
    EXPECT_TRUE(runUntil(
        command, [] { return false; }, velmor_qt_test::commandWaitLimitMs()))
        << "the command never ended";
    EXPECT_TRUE(command.stopped) << "the command was not stopped";
}

TEST_F(NeverMet, ATestAfterItRuns) {
    SUCCEED();
}

}  // namespace
