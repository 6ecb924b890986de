// The globals outside state/ that the program's commands change, by the
// header that declares them: what CommandGlobalsKept
// (tests/app/command_globals_kept.h) keeps and gives back at the end of each
// test. A test reads the headers named here whole and names any global they
// declare that is missing, and reads the list of switches the c(M) smoothing
// puts back, naming any switch that neither this list nor the list of state/
// keeps.
#pragma once

#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/hooks/save_command_hooks.h"
#include "data/file_list.h"
#include "equilibrium/mstar_state.h"

// X(name) for each global of a header read whole.
#define VELMOR_COMMAND_GLOBALS(X) \
    /* data/file_list.h */        \
    X(nListFiles)                 \
    X(ppListFiles)                \
    X(szLastDialogFolder)         \
    /* app/hooks/ */              \
    X(LoadCommandHooks)           \
    X(ModelResetHooks)            \
    X(RunEngines)                 \
    X(SaveCommandHooks)

// X(name) for each switch of the c(M) smoothing declared outside state/
// (equilibrium/mstar_state.h, whose per-scan arrays and plots the display
// builds and releases itself).
#define VELMOR_SMOOTHING_SWITCHES(X) \
    X(bCofMSmoothing)                \
    X(bMstarEntered)

// The headers whose every global the list above holds, relative to the
// source folder; a folder stands for every header in it.
inline constexpr const char* kCommandGlobalHeaders[] = {"data/file_list.h", "app/hooks"};
