// The Qt tests need a QApplication; without a display they use the offscreen
// platform, as under CTest, on a screen of 1400 x 1000 or of the size that
// VELMOR_TEST_SCREEN gives ("1024x700"). The program's settings and scratch
// files go to a temporary folder of the run, never to the user's own folders.
// The watchdog names a test that hangs, and every global of the program is
// kept around each test, as in the other test programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/globals_kept.h"
#include "support/test_watchdog.h"

namespace {

// Makes the offscreen platform's one screen the size asked for; its windows
// have no frame.
bool SetOffscreenScreen(const QTemporaryDir& folder) {
    int width = 1400, height = 1000;
    const QString asked = qEnvironmentVariable("VELMOR_TEST_SCREEN");
    const QRegularExpressionMatch size = QRegularExpression("^(\\d+)x(\\d+)$").match(asked);
    if (size.hasMatch()) {
        width = size.captured(1).toInt();
        height = size.captured(2).toInt();
    }
    const QString path = folder.filePath("screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QString("{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"screen\", "
                       "\"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir runFolder;
    if (!runFolder.isValid()) {
        return 1;
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && !SetOffscreenScreen(runFolder)) {
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", runFolder.filePath("config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", runFolder.filePath("cache").toLocal8Bit());
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (!InstallTestWatchdog()) {
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalsKeptAroundEachTest);
    return RUN_ALL_TESTS();
}
