// The command table of the main window: one row per command id that holds
// all the window knows of the command, so that a reader sees it whole in one
// place: its text (the menu item's, or the name of a command without an
// item), its handler, whether the handler first takes the help test, what it
// needs before it can act (CommandNeed bits), the kinds of data it is for
// with its own words for those it refuses, and, for a model's command, the
// kinds of data the model runs on. The menu resource takes its items' texts
// from the rows; the dispatch, the refusals and the models' checks read them.
// The dispatch says why in one line, captioned with the command, when the
// data loaded are not of its kinds or a need is not met. A command whose
// handler is not built yet has no handler: its menu items stay grayed and
// dispatching it does nothing but the help test.
#pragma once

#include <span>
#include <string>

class TXLAWindow;

// The command's own words for some of the kinds it refuses, and the caption
// they are shown under where the command names one of its own (else the
// command's caption).
struct KindRefusal {
    unsigned kinds = 0;  // DataKind bits
    const char* why = nullptr;
    const char* caption = nullptr;
};

// The kinds of data a command is for (DataKind bits; a command that needs
// no data takes kNothingLoaded among them). A refused kind is refused in
// the first of the command's own words whose kinds hold it, else in the
// general words of the kind.
struct CommandKinds {
    unsigned kinds = 0;
    KindRefusal said{};
    KindRefusal alsoSaid{};
};

// The kinds of data the model a command selects runs on (DataKind bits),
// and the model's name where the boxes name it otherwise than the command.
// No kinds: the command selects no model.
struct ModelKinds {
    unsigned kinds = 0;
    const char* name = nullptr;
};

struct CommandRow {
    int id = 0;
    // The menu item's text as the menu shows it (mnemonic mark and
    // accelerator included), or the name of a command without an item.
    const char* text = nullptr;
    void (TXLAWindow::*handler)() = nullptr;  // null while not built
    bool helpTest = true;  // in help mode the command shows the help prompt instead of acting
    unsigned needs = 0;    // CommandNeed bits
    CommandKinds takes{};
    ModelKinds model{};
};

std::span<const CommandRow> CommandTable();
// The row of the id, or null when the table has none.
const CommandRow* FindCommand(int id);
// Whether the id has a row with a handler.
bool IsCommandBuilt(int id);
// Whether the main menu, as the program starts, has an item of the id.
bool InMainMenu(int id);
// The text of the id's row; empty for an id without a row (or a row
// without a text).
const char* CommandText(int id);
// The command's name as its menu item shows it (without the mnemonic mark
// and the accelerator), or the name of a command without a menu item;
// empty for an id without a row.
std::string CommandCaption(int id);
