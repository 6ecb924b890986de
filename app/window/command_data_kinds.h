// The kinds of data each command of the command table works on, declared in
// one place: the window's dispatch refuses a command issued with data it is
// not for in one box captioned with the command, before the command asks or
// writes anything. A command that needs no data declares kNothingLoaded
// among its kinds.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandEntry;

// The declared kinds of the command (DataKind bits), or none when the
// command has no declaration.
std::optional<unsigned> DeclaredDataKinds(int id);

// Why a command cannot act, and the caption of the box that says it.
struct CommandRefusal {
    const char* why = nullptr;  // null when the command can act
    std::string caption;        // the command's, or the one its refusal names
};

// Why the command cannot act with the data loaded (its declared kinds, in
// its own words where it has them), or else in the program's present state
// (its needs).
CommandRefusal WhyCommandCannotAct(const CommandEntry& entry);

// Every text in which the declaration refuses a kind of data, sorted, each
// once: no command says one of them with data its declaration takes.
std::vector<std::string> DataKindRefusalWords();
