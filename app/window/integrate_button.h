// The integration button above the right end of the distribution plot:
// "integrate", and "select range" while a range is being chosen. It lives
// with the distribution plot. Pressing it integrates the ranges listed in the
// range file, or asks for a range drawn with the right mouse button; pressing
// it again while the range is armed cancels the selection.
#pragma once

#include <memory>

#include "plot/screen_button.h"

extern std::unique_ptr<CScreenButton> pIntegrateButton;
// The next right-button rectangle in the distribution plot gives the
// integration range (set by the button, cleared by the release, Esc or a
// second press).
extern bool bIntegrationRangeRequested;

// Creates the button when missing (its size follows the client size of the
// last paint), and deletes it; neither draws.
void CreateIntegrateButton();
void DeleteIntegrateButton();
// Switches it to its other state.
void ToggleIntegrateButton();
// Puts it back to "integrate" and shows it; nothing without the button.
void ResetIntegrateButton();
// Shows the button in the window as it stands now.
void ShowIntegrateButton();
