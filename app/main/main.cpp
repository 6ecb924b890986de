// Program start-up: the Qt application, the Qt back end and the main window's
// message loop.
#include <QApplication>

#include "app/main/startup_window.h"
#include "platform/backend.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(velmor::kProgramName);
    platform::qt::QtBackend backend;
    platform::installBackend(&backend);
    backend.setCloseCommand(velmor::kCmExit);
    int exitCode = 0;
    {
        velmor::StartupWindow window;
        exitCode = platform::runMessageLoop(window);
    }
    platform::installBackend(nullptr);
    return exitCode;
}
