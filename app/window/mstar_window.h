// The main window's side of the M* display: entering and leaving it with
// the copy items of the menu, painting it, and the hooks through which the
// display and the model commands reach the window.
#pragma once

#include "platform/canvas.h"

class TXLAWindow;

// Enters the display and puts the copy items 918-920 into the menu.
void EnterMstarDisplay(TXLAWindow& window);
// Leaves the display when it is shown and takes the copy items out again.
void LeaveMstarDisplay();

// Paints the display: the four plots, the meniscus, bottom and fitting-limit
// lines over the signal plot, and the result texts of every scan.
void PaintMstarDisplay(platform::Canvas& dc, platform::Size client);

// Where the baseline text of scan i (1-based) stands, right-aligned, its top
// (logical coordinates): the band above the signal plot holds two rows; the
// labels of further scans stand in further columns of those rows, leftwards
// over the signal plot and then rightwards over the ln c plot, so that none
// reaches into a plot's frame.
platform::Point BaselineLabelPoint(int i);

// Installs the display's hooks into the window (redraw), the load commands
// (which do nothing while it is shown) and the model reset (which ends it).
void InstallEquilibriumHooks();
