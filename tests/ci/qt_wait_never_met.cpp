// Two Qt tests for the check that a wait whose event never comes gives up on
// its own (tests/qt/qt_test_support.h): the first waits for a dialog that
// never opens, idle as a waiting test is, and fails at its wait's limit; the
// second runs after it in the same program. Not a test of the program.
#include <gtest/gtest.h>

#include <QApplication>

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

TEST_F(NeverMet, ATestAfterItRuns) {
    SUCCEED();
}

}  // namespace
