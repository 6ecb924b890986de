// The command table of the main window: one entry per command id with the
// handler and whether the handler first takes the help test. A command whose
// handler is not built yet has no handler: its menu items stay grayed and
// dispatching it does nothing but the help test.
#pragma once

#include <span>

class TXLAWindow;

struct CommandEntry {
    int id;
    bool helpTest;  // in help mode the command shows the help prompt instead of acting
    void (TXLAWindow::*handler)();
};

std::span<const CommandEntry> CommandTable();
// The entry of the id, or null when the table has none.
const CommandEntry* FindCommand(int id);
// Whether the id has an entry with a handler.
bool IsCommandBuilt(int id);
