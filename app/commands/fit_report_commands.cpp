/*
 * Produces the fit report as a file or as clipboard text. Both routes call ApplyModelParams before
 * composing any text, and that order has to stay. The file route derives its name from the loaded
 * scans and asks before replacing, while the clipboard route branches on bModelContinuous.
 */
#include "app/commands/fit_report_commands.h"

#include "app/window/clipboard_columns.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/time_stamp_files.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_report.h"
#include "fitting/model_params_transfer.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_flags.h"

namespace {

constexpr const char* kFitReportCaption = "ERROR";

// The y of the fit information's progress line ("s%d, step #%d").
constexpr int kFitInfoProgressY = 30;

// The report's file: the path with the first data file's extension.
std::string ReportFileName(const std::string& path) {
    // Index 1 is read below, so the list needs two entries even for a single scan.
    if (nScans < 1 || ppFileNames.size() < 2) {
        return path;
    }
    // With 00001.ra1 as first data file, fit.dat becomes fit.ra1; no dot is added here, so
    // ExtensionOfName has to supply it.
    return FolderOfPath(path) + BaseOfName(NameOfPath(path)) + ExtensionOfName(ppFileNames[1]);
}

bool MayReplace(const std::string& name) {
    if (!platform::fileExists(name)) {
        return true;
    }
    PlayInfoSound();
    if (platform::messageBox(FormatText("file %s already exists!\nOverwrite?", name.c_str()),
                             kFitReportCaption,
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
        return true;
    }
    platform::messageBox("parameters not saved", kFitReportCaption);
    return false;
}

}  // namespace

void WriteFitReport(TXLAWindow&, const std::string& path) {
    const std::string name = ReportFileName(path);
    // Tests the derived name, which can differ from the path passed in.
    if (!MayReplace(name)) {
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    ApplyModelParams();
    WriteFileWhole(name, FitReportText(FitReportForm::File));
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
}

bool CopyFitParamsToClipboard(TXLAWindow&) {
    ApplyModelParams();
    if (!bModelContinuous) {
        return platform::clipboardText(FitReportText(FitReportForm::Clipboard));
    }
    // The report lists discrete species; a continuous model's parameters are
    // the lines of its fit information, without the optimizer's progress.
    std::string text;
    for (const FitInfoLine& line : ComposeFitInfoLines()) {
        // The progress line is recognised by its y alone, so the constant must follow any change
        // of that layout.
        if (line.y != kFitInfoProgressY) {
            text += line.text + "\n";
        }
    }
    return platform::clipboardText(text);
}

void TXLAWindow::CmCopyFitParameters() {
    // Only a failed copy is reported here; success stays silent.
    if (!CopyFitParamsToClipboard(*this)) {
        ReportClipboardCopy(false);
    }
}
