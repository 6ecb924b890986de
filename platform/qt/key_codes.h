// Translation of Qt key and mouse state into the program's virtual key codes
// and message flags (platform/window.h).
#pragma once

#include <QKeyEvent>

namespace platform::qt {

// The virtual key of a key event; 0 for keys the program has no code for.
int virtualKeyOf(const QKeyEvent& event);

// Message flags for the modifiers and mouse buttons held.
unsigned messageFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace platform::qt
