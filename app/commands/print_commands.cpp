// Print (234) and Printer Setup (233): the window as last painted, on one
// page of the printer the print dialog chooses, with the fit information when
// the user wants it; and the printer's page set-up once a print made it
// (before, Printer Setup says so). A page that could not be printed is said
// with the file it was to go into and the reason.
#include <cstdlib>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {

// "could not print the page", with the file it was to go into and why.
std::string PrintFailureText(const platform::PrintOutcome& outcome) {
    std::string text = "could not print the page";
    if (!outcome.file.empty()) {
        text += " into " + outcome.file;
    }
    return outcome.reason.empty() ? text : text + ":\n" + outcome.reason;
}

// The PDF file the print dialog offers: "velmor-printout.pdf" in the folder
// of the loaded data, else in the home folder.
std::string OfferedPrintFile() {
    std::string folder = szDataFolder;
    if (nScans < 1 || folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = home && home[0] == '/' ? home : ".";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + "velmor-printout.pdf";
}

}  // namespace

void TXLAWindow::CmPrint() {
    const bool withFitInfo =
        platform::messageBox("print with last best-fit information?", "Printing",
                             {platform::Buttons::YesNo}) == platform::IdYes;
    const platform::PrintOutcome outcome = platform::printPage(
        "Velmor Printout",
        [&](platform::Canvas& dc, platform::Size page) {
            PrintWindowPage(*this, dc, page, withFitInfo);
        },
        OfferedPrintFile());
    bPrinterMade = true;
    if (outcome.result == platform::PrintResult::Failed) {
        PlayErrorSound();
        platform::messageBox(PrintFailureText(outcome), "ERROR",
                             {platform::Buttons::Ok, platform::Icon::Stop});
        EndSound();
    }
}

void TXLAWindow::CmPrinterSetup() {
    if (!bPrinterMade) {
        SayCannotAct("Printer Setup", "no printer has been chosen yet: Print chooses one first");
        return;
    }
    platform::printerSetup();
}
