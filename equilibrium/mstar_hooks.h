// Calls of the M* display into the main window and the model commands, which
// the application installs at start-up; a hook left empty is skipped.
#pragma once

#include <functional>

struct MstarHookTable {
    // Main window: asks for the window to be painted again.
    std::function<void()> requestRedraw;
    // Model commands: the selected model is the c(M) distribution (not one of
    // its c(s) variants). Until it is installed no c(M) model can be selected.
    std::function<bool()> cofMModelSelected;
    // Model commands: fits c(M) to the loaded scans as the display's smooth
    // model and enters the display again with c(M) smoothing on. Installed
    // when the display is entered from the window.
    std::function<void()> runCofMSmoothing;
};

extern MstarHookTable MstarHooks;
