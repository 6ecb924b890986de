// Calls of the common reset of the model flags into displays that a
// model-selection command ends; each owner installs its hook at start-up and
// the reset skips a hook left empty.
#pragma once

#include <functional>

struct ModelResetHookTable {
    // Equilibrium tools: ends the M* display when it is shown (both display
    // flags are clear afterwards).
    std::function<void()> endEquilibriumDisplay;
};

extern ModelResetHookTable ModelResetHooks;
