// The hinge point of the M* display: the loading signal c0 of a sector-shaped
// cell at equilibrium (the radially weighted mean of the profile), the radius
// where the local signal reaches it, and the apparent molar mass there, which
// approximates the weight-average molar mass of the loading.
#pragma once

#include "platform/canvas.h"

// c0 of scan i as signal above its baseline: 2 * integral of c r dr over the
// cell / (rb^2 - rm^2), the data from the meniscus to the right fitting limit
// and a polynomial of the meniscus-extrapolation order through the bottom
// interval from there to the bottom. 0 after an extrapolation error (shown)
// or without a cell.
float EstimateLoadingSignal(int i);

// Mwapp (kDa) of the first window of points k..k+m (reaching at least dr
// beyond r[k], at least two points) whose mean signal above the baseline
// exceeds c0, averaged over the window's points where the shown Mwapp form
// exists; *rHinge becomes the window's mean radius. 0, *rHinge untouched,
// when no window qualifies or none of its points has an Mwapp.
float FindHingePoint(int i, float c0, float dr, float* rHinge);

// The five marks of a hinge point in (203, 0, 245) on a canvas in client
// pixels: the radius on the signal and ln c plots, the loading (or the
// radius) on the Mwapp plot, c0 over the signal plot and Mhinge across the
// Mwapp plot. They are not part of any plot: the next repaint removes them.
void DrawHingeMarks(platform::Canvas& dc, platform::Size client, int i, float c0, float mHinge,
                    float rHinge);

// The dialogue of the "hinge point info" button for every scan in turn: the
// estimated loading with its manual override, the radial interval of the
// averaging, the marks and the result box.
void ShowHingePointInfo();
