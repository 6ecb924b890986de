// Steps that several mouse handlers of the main window take alike: the start
// that lets a handler act only on the data display and outside a computation,
// the per-mille position the on-screen buttons are tested at, the drop of a
// pending meniscus-range offer, and the cursor line of a pending decision
// following a new scale of the data plot.
#pragma once

class TXLAWindow;

// Whether a mouse handler goes on. While an auxiliary display is shown it
// does not (a press then requests the repaint that brings the data display
// back, a release does nothing else); during a Run or Fit the message only
// asks the computation to stop.
bool PlotMouseHandlerProceeds(TXLAWindow& window, bool repaintAuxiliary);

// Window pixels as per mille of the client area, floored, as the on-screen
// buttons take them (0 while the client area has no size).
struct ButtonPosition {
    float x = 0.0f;
    float y = 0.0f;
};
ButtonPosition ButtonPositionOf(int x, int y);

// Cancels the line decision while it is the offer to move the meniscus range
// along (a right release or a double click drops that offer, not the
// bottom's).
void DropMeniscusRangeOffer(TXLAWindow& window);

// Puts the cursor line of a pending decision at its value in the data plot's
// current scale (after a zoom); nothing without a pending decision or plot.
void FollowPendingLine(const TXLAWindow& window);
