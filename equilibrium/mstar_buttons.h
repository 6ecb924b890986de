// The on-screen buttons of the M* display and the picking of its two
// extrapolation intervals with the right mouse button.
//
// MstarButtons[1..nMstarButtons] (entry 0 unused, an entry empty when the
// button does not exist under the current settings), n = nScans:
//   1 meniscus extrapolation, 2 smoothing of ln c, 3 smoothing of Mwapp,
//   4 bottom extrapolation, 5 radial-invariant noise, 6 c(M) smoothing,
//   7 hinge point, 8 Mwapp form;
//   8 + i Mwavg of scan i, 8 + n + i the straight line's mass, 8 + 2n + i the
//   baseline, 8 + 3n + i the signal at the meniscus (A0 or Ja); 4n + 9 the
//   Mwapp abscissa.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plot/screen_button.h"

inline constexpr int nMstarFixedButtons = 8;
extern std::vector<std::unique_ptr<CScreenButton>> MstarButtons;
extern int nMstarButtons;
// The next right-button rectangle sets the meniscus or the bottom interval.
extern std::uint8_t bMeniscusRangePending;
extern std::uint8_t bBottomRangePending;

// Makes, places, labels and records every button for the current scans and
// settings (freeing an existing set first).
// Where the baseline button of scan i (1-based) of n stands, right-aligned,
// its top (logical coordinates), in the band above the plots: two rows (three
// rows of 16 units for more than ten scans); the buttons of further scans
// stand in further columns of those rows, leftwards over the signal plot and
// then right of the hinge-point button, so that none reaches into a plot's
// frame or onto the RI, c(M) and hinge-point buttons.
platform::Point BaselineLabelPoint(int i, int n);
// The height of the baseline buttons of n scans (logical units).
float BaselineLabelHeight(int n);

void CreateMstarButtons();
// Destroys every button and cancels a pending pick.
void FreeMstarButtons();
// Writes the per-scan results into the texts of their buttons (both states)
// and records them again.
void UpdateMstarButtonTexts();

// The index of the first button hit at the per-mille position of the client
// area (x not yet stretched), 0 when none.
int MstarButtonAt(float x, float y);
// The action of the button with that index (0: none), then the common
// ending: the results recomputed, the window redrawn and the c(M)
// statistics written.
void HandleMstarButtonClick(int index);
// Applies a right-button drag from window x xa to xb (pixels) to the pending
// interval: kind 1 the meniscus, kind 4 the bottom interval.
void HandleMstarRangeSelection(int kind, int xa, int xb);
// Whether a pick is pending, and its cancellation (Esc): the pressed button
// released, the arrow cursor back.
bool MstarRangePickPending();
void CancelMstarRangePick();
