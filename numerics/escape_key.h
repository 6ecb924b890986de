// The Escape key as a command that runs other computations sees it: a
// series of fits or a time course ends on Escape even when the computation
// that took the key from the queue only stopped itself.
#pragma once

#include <cstdint>

// Set by the polls of numerics/key_polling.h when one takes the key-down of
// Escape. Cleared by whoever acts on it.
extern std::uint8_t bEscapePressed;

// Takes every pending keyboard message of the main window; true when one of
// them, or one taken by a poll since bEscapePressed was last cleared, was the
// key-down of Escape. Clears bEscapePressed.
bool EscapePressedSinceLastLook();
