// The refusals by the kinds of data each command's row in the command table
// takes: the window's dispatch refuses a command issued with data it is not
// for in one box captioned with the command, before the command asks or
// writes anything. A command that needs no data takes kNothingLoaded among
// its kinds.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandRow;

// The kinds of data the command takes (DataKind bits), or none for an id
// without a row.
std::optional<unsigned> DeclaredDataKinds(int id);

// Why a command cannot act, and the caption of the box that says it.
struct CommandRefusal {
    const char* why = nullptr;  // null when the command can act
    std::string caption;        // the command's, or the one its refusal names
};

// Why the command cannot act with the data loaded (the kinds it takes, in
// its own words where it has them), or else in the program's present state
// (its needs).
CommandRefusal WhyCommandCannotAct(const CommandRow& row);

// Every text in which the rows refuse a kind of data, sorted, each once: no
// command says one of them with data its row takes.
std::vector<std::string> DataKindRefusalWords();
