// The kinds of data each command of the command table works on, declared in
// one place: the window's dispatch refuses a command issued with data it is
// not for in one box captioned with the command, before the command asks or
// writes anything. A command that needs no data declares kNothingLoaded
// among its kinds.
#pragma once

#include <optional>

struct CommandEntry;

// The declared kinds of the command (DataKind bits), or none when the
// command has no declaration.
std::optional<unsigned> DeclaredDataKinds(int id);

// Why the command cannot act with the data loaded (its declared kinds), or
// else in the program's present state (its needs); null when it can act.
const char* WhyCommandCannotAct(const CommandEntry& entry);
