// Program start-up: the Qt application and back end, then the application's
// own start-up and message loop.
#include <QApplication>
#include <clocale>

#include "app/wiring/txla_app.h"
#include "platform/backend.h"
#include "platform/qt/qt_backend.h"

namespace {
constexpr int kCmExit = 230;
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Sedimentation Analysis");
    // Qt adopts the user's locale; the program's files and prompts read and
    // write numbers with a decimal point whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::qt::QtBackend backend;
    platform::installBackend(&backend);
    // Closing the window is the Exit command.
    backend.setCloseCommand(kCmExit);
    const int exitCode = RunApplication();
    platform::installBackend(nullptr);
    return exitCode;
}
