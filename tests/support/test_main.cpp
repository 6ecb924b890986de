// The main of every GoogleTest program of the tree but the Qt tests (which
// start a QApplication first, tests/qt/qt_test_main.cpp): GoogleTest's own,
// with the watchdog that names a test that hangs and the guard that keeps
// every global of the program around each test.
#include <gtest/gtest.h>

#include "support/globals_kept.h"
#include "support/test_watchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!InstallTestWatchdog()) {
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalsKeptAroundEachTest);
    return RUN_ALL_TESTS();
}
