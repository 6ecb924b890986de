// The command table of the main window: one entry per command id with the
// handler, whether the handler first takes the help test, and what the
// command needs before it can act (CommandNeed bits); the kinds of data each
// command is for are declared beside it (command_data_kinds.h). The dispatch
// says why in one line, captioned with the command, when the data loaded are
// not of its kinds or a need is not met. A command whose
// handler is not built yet has no handler: its menu items stay grayed and
// dispatching it does nothing but the help test.
#pragma once

#include <span>
#include <string>

class TXLAWindow;

struct CommandEntry {
    int id;
    bool helpTest;  // in help mode the command shows the help prompt instead of acting
    void (TXLAWindow::*handler)();
    unsigned needs = 0;  // CommandNeed bits
};

std::span<const CommandEntry> CommandTable();
// The entry of the id, or null when the table has none.
const CommandEntry* FindCommand(int id);
// Whether the id has an entry with a handler.
bool IsCommandBuilt(int id);
// Whether the main menu, as the program starts, has an item of the id.
bool InMainMenu(int id);
// The command's name as its menu item shows it (without the mnemonic mark
// and the accelerator), or the name of a command without a menu item;
// empty for a command that has neither.
std::string CommandCaption(int id);
