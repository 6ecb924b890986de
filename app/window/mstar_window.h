// The main window's side of the M* display: entering and leaving it with
// the copy items of the menu, painting it, and the hooks through which the
// display and the model commands reach the window.
#pragma once

#include "platform/canvas.h"

class TXLAWindow;

// Enters the display and puts the copy items 918-920 into the menu; its
// c(M) button then runs the c(M) smoothing in this window.
void EnterMstarDisplay(TXLAWindow& window);
// Leaves the display when it is shown and takes the copy items out again.
void LeaveMstarDisplay();

// Paints the display: the four plots, the meniscus, bottom and fitting-limit
// lines over the signal plot, its buttons and the c(M) statistics.
void PaintMstarDisplay(platform::Canvas& dc, platform::Size client);

// Installs the display's hooks into the window (redraw), the load commands
// and the model reset (both of which end it).
void InstallEquilibriumHooks();
