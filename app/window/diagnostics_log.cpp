// The diagnostics log of the main window and the two diagnostics switches.
#include <cstdio>

#include "app/window/txla_window.h"
#include "numerics/error_box.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

std::string LogFilePath() {
    return platform::tempFolder() + "/Velmordebug_t0.txt";
}

}  // namespace

void TXLAWindow::WriteDebugLog(const char* text) {
    if (!bDiagnosticsOutput) {
        return;
    }
    // The path is worked out once, at the first text written, and kept for later calls.
    if (!szLogFileName) {
        szLogFileName = LogFilePath();
    }
    if (!szLogBuffer) {
        // The first text of a run starts the log with a header line.
        szLogBuffer = "\nstarting new velmor debugging session for thread #0";
        // The call goes back into this method to write the header. The buffer is set beforehand,
        // so the inner call skips this branch and the recursion ends after one level.
        WriteDebugLog(szLogBuffer->c_str());
    }
    // Tested only after the header step, so a null text can still start the log.
    if (!text) {
        return;
    }
    // Until an open has succeeded the mode replaces an earlier file; afterwards texts are
    // appended.
    std::FILE* file = std::fopen(szLogFileName->c_str(), bLogOpened ? "at" : "wt");
    if (!file) {
        ErrorBox(("\n\aAttention: could not open " + *szLogFileName + " to write debugging info")
                     .c_str(),
                 0);
        return;
    }
    bLogOpened = true;
    std::fputs(text, file);
    std::fflush(file);
    std::fclose(file);
}

void TXLAWindow::CmDiagnosticsOutput() {
    const std::string path = LogFilePath();
    // Opening the file tests that it can be written before anything is switched; on failure all
    // three flags and the check mark stay as they were.
    std::FILE* file = std::fopen(path.c_str(), "wt");
    if (!file) {
        ErrorBox(
            ("\n\aAttention: could not open " + path + " to write debugging info: Create Directory")
                .c_str(),
            0);
        return;
    }
    std::fclose(file);
    bDiagnosticsOutput = !bDiagnosticsOutput;
    // Both flags copy the new value instead of being flipped themselves, so the three agree
    // afterwards whatever they held before.
    bLammDiagnostics = bDiagnosticsOutput;
    bThreadDiagnostics = bDiagnosticsOutput;
    platform::mainWindow().checkItem(867, bDiagnosticsOutput);
}

void TXLAWindow::CmToggleExportMatrices() {
    bExportMatrices = !bExportMatrices;
    platform::messageBox(bExportMatrices ? "Export Matrices is ON" : "Export Matrices is OFF",
                         "ERROR");
}
