// The right-button rectangle over the distribution plot while it gives an
// integration range: it spans the plot's full height over a one-dimensional
// distribution, the selected part of the curve is highlighted as the pointer
// moves, and its release integrates the range before any zoom.
#pragma once

class TXLAWindow;
struct RubberBandRecord;

// The window y of a rectangle corner: while an integration range is requested
// over a one-dimensional distribution, the plot band's edge in logical units
// (its bottom for the anchor, its top for the moving corner) in pixels;
// otherwise the pointer's own y.
int DistributionRectangleY(int pointerY, int bandEdge, float plotScaleY);

// The live highlight of one pointer move (before the rectangle's previous
// corner is updated): the previously selected part plain again, the swept
// extent as a plain line, the selection from the anchor to the pointer in red.
void HighlightDistributionSelection(TXLAWindow& window, const RubberBandRecord& rb);

// The release of a rectangle started in the distribution plot, its extent in
// window pixels: integrates the s range when one was requested, then zooms
// the plot to it when the release zooms.
void ReleaseDistributionRectangle(TXLAWindow& window, int xmin, int xmax, int ymin, int ymax);
