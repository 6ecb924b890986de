// Calls of the common reset of the model flags into subsystems that a
// model-selection command ends or switches back; each owner installs its hook
// at start-up and the reset skips a hook left empty.
#pragma once

#include <functional>

struct ModelResetHookTable {
    // Equilibrium tools: ends the M* display when it is shown (both display
    // flags are clear afterwards).
    std::function<void()> endEquilibriumDisplay;
    // The time base: the scans' times back from "times from w^2t" to the
    // recorded ones (data/time_base.h).
    std::function<void()> switchOffTimesFromW2t;
    // Equilibrium tools: ends the approach-to-equilibrium test mode.
    std::function<void()> closeEqTest;
};

extern ModelResetHookTable ModelResetHooks;
