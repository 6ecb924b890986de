// Keeps every global outside state/ that a command changes (the file list,
// the tables of app/hooks/, the switches of the c(M) smoothing; listed in
// tests/app/command_globals.h) as a test found it and gives it back at the
// test's end.
#pragma once

#include <string_view>

#include "tests/app/command_globals.h"
#include "tests/app/state_globals_kept.h"

namespace commandkept {

// Calls visit(name, global) for every global of the list and every switch.
template <typename Visit>
void ForEachCommandGlobal(Visit&& visit) {
#define VELMOR_VISIT_COMMAND_GLOBAL(name) visit(std::string_view(#name), name);
    VELMOR_COMMAND_GLOBALS(VELMOR_VISIT_COMMAND_GLOBAL)
    VELMOR_SMOOTHING_SWITCHES(VELMOR_VISIT_COMMAND_GLOBAL)
#undef VELMOR_VISIT_COMMAND_GLOBAL
}

}  // namespace commandkept

class CommandGlobalsKept : statekept::GlobalsGivenBack {
  public:
    CommandGlobalsKept() {
        commandkept::ForEachCommandGlobal([this](std::string_view, auto& global) { keep(global); });
    }
};
