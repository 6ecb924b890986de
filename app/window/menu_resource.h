// The main menu "MENU_1" and the accelerator table 303 of the main window, as
// the program ships them: initial check marks and graying included.
#pragma once

#include <vector>

#include "platform/window.h"

const std::vector<platform::MenuItem>& MainMenu();
// The accelerators win over the menu mnemonics (Alt+F is a command, not the
// "&Fit" item).
std::vector<platform::Accel> MainAccelerators();
