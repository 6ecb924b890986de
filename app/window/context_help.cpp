// The Help menu: the help prompt and its page, About, the wizard-message
// switch and the list of keyboard shortcuts.
#include "app/dialogs/checked_dialog.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

// The program's own help page, shipped in the "help" folder beside it.
std::string HelpPagePath() {
    // The two parts are joined without a separator, so szShippedFolder has to end in one.
    return szShippedFolder + "help/index.html";
}

// The texts take rows 0 to 3 and the OK button row 4, all in column 0, so a further line of text
// means moving the button down as well. Each control is marked unbound, and CmAbout passes an
// empty record to go with it.
platform::DialogTemplate AboutDialog() {
    const auto line = [](std::string text, int row) {
        platform::ControlTemplate control;
        control.kind = platform::Ctl::Static;
        control.text = std::move(text);
        control.bound = false;
        control.row = row;
        control.col = 0;
        return control;
    };
    platform::ControlTemplate ok;
    ok.id = platform::IdOk;
    ok.kind = platform::Ctl::Ok;
    ok.text = "OK";
    ok.bound = false;
    ok.row = 4;
    ok.col = 0;
    platform::DialogTemplate dialog;
    dialog.id = 302;
    dialog.title = "About";
    dialog.controls = {
        line("velmor - Sedimentation Analysis", 0),
        line("version 0.1", 1),
        line("analysis of analytical ultracentrifugation and", 2),
        line("dynamic light-scattering data", 3),
        ok,
    };
    return dialog;
}

// The pieces are joined as they stand, so each entry after the first brings its own leading line
// break, and a double one sets off a new group. This is display text only: editing an entry
// changes what the box says, not which key does what.
constexpr const char* kKeyboardShortcuts[] = {
    "current keyboard shortcuts (with control key unless otherwise mentioned):\n\n",
    "\nL - Data->Load New Files",
    "\nA - Data->Add More Files",
    "\nS - Data->Save Fit Data",
    "\nU - Data->Update Saved Fit Parameters",
    "\n\nC - Copy->Copy Screenshot",
    "\n\nD - Display->Data Range",
    "\nN - Display->Subtract All Systematic Noise From Raw Data",
    "\nO - Display->Show Last Fit Info Again",
    "\nM - Display->Show Peak Mw in c(s)",
    "\n\nP - Parameters",
    "\n\nR - Run",
    "\n\nF - Fit",
    "\n\nalt-I - Options->Inhomogeneous Solvent",
    "\nE - Options->Equilibrium Tools->Sort Eq Data to Disk",
    "\nG - Plot->PYLIX",
    "\nalt-G - Options->Fitting Options->Lamm Equation Parameters",
    "\nI - Options->Size-Distribution Options->Integrate Distribution",
    "\nW - Options->Size-Distribution Options->Use Prior Probabilities",
    "\nX - Options->Size-Distribution Options->Prior Knowledge of Discrete Species",
    "\n\n(alt-M - toggle mouse sliding)",
};

}  // namespace

// Asks before it looks for the page, so a missing page is reported only after a Yes; any other
// answer ends here without a further box.
void TXLAWindow::ShowHelpPrompt() {
    const std::string page = HelpPagePath();
    const std::string address = "file://" + page;
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    if (platform::messageBox("On-line help is available at " + address + "\nConnect?", "HELP",
                             style) != platform::IdYes) {
        return;
    }
    if (!platform::fileExists(page)) {
        platform::messageBox("could not find " + page, "ERROR");
        return;
    }
    // The message gives the plain path, so that the user can still open the page by hand.
    if (!platform::openUrl(address)) {
        platform::messageBox("could not open the help page in a browser; it is at\n" + page,
                             "HELP");
    }
}

void TXLAWindow::CmShowHelp() {
    ShowHelpPrompt();
}

void TXLAWindow::CmAbout() {
    PlayOkSound();
    platform::Transfer record;
    RunCheckedDialog(AboutDialog(), record);
}

void TXLAWindow::CmWizardMessages() {
    // The switch and its check mark change before the question is asked. Answering No therefore
    // keeps the new state for the running program and only leaves the stored preference as it was.
    bWizardMessages = !bWizardMessages;
    platform::mainWindow().checkItem(610, bWizardMessages);
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    if (platform::messageBox("Save Setting?", "HELP MESSAGES", style) == platform::IdYes) {
        SetProgramPreference(8, bWizardMessages);
    }
}

void TXLAWindow::CmKeyboardShortcuts() {
    std::string text;
    for (const char* part : kKeyboardShortcuts) {
        text += part;
    }
    platform::messageBox(text, "KEYBOARD SHORTCUTS");
}
