// The marker lines as the mouse sees them: the value each line shows, whether
// the window draws it (only a drawn line can be picked or highlighted), and
// its window x in the data plot.
#pragma once

#include "app/window/plot_mouse_state.h"
#include "platform/types.h"

class TXLAWindow;

// The value (cm) the line of this kind shows.
float MarkerLineValue(int kind);
// The window draws the line now: it is set (non-zero), and drawn in the
// current display (the M* display shows meniscus, bottom and fitting limits;
// light-scattering data only the fitting limits; the reference meniscus only
// with the buffer-mismatch model's meniscus mismatch).
bool MarkerLineShown(int kind);
// Writes the window x of every line into LinePicks for the current scale.
void UpdateLineWindowX(float plotScale);
// The line lies less than nLineHitTolerance pixels from window x.
bool LineHit(int kind, int x);
// Sets the picked kind (the first hit in pick order among the drawn lines);
// -1 when none was hit.
int PickLineAt(int x);
// The picked kind, -1 for none.
int PickedLine();
// The window x of a data-plot value at the current scale.
int WindowXOfValue(float value);

// The drag step (the cursor line follows the pointer) or, with no line held,
// the hover step (the line under the pointer highlighted dashed with the
// resize cursor; leaving the lines restores them and the arrow, once) of a
// pointer move.
void DragOrHoverStep(TXLAWindow& window, platform::Point pt);

// The values the marker lines show, to undo a change or to erase the lines
// that moved.
struct MarkerValues {
    float meniscus, bottom, left, right, menLow, menHigh, botLow, botHigh;
    double meniscusDifference;

    static MarkerValues Take();
    void Restore() const;
};
// Paints white every solid or dashed line whose value differs from before
// (the replay that follows draws the lines at their values).
void EraseMovedMarkers(TXLAWindow& window, const MarkerValues& before);

// Ends any line decision without applying it: no pick, no pending decision
// or offer, the cursor off (leaving the M* display does this).
void EndLineDecision();
