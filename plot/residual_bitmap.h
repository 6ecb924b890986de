// The residual bitmap: every scan one row of pixels (the earliest scan on
// top), every point of the common grid inside the fitting limits one column,
// coloured by the sign and size of the interpolated residual so that
// systematic misfits show as bands.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

// Residual at which the bitmap saturates; 0: the residual plot's y range.
extern float BitmapFullScale;
extern std::uint8_t bBitmapBlackWhite;
extern std::uint8_t bBitmapContinuousShading;
// Saturated pixels carry the excess as a highlight.
extern std::uint8_t bBitmapHighlightExtremes;
// Tint the radius range piBitmapMarkFirst[s]..piBitmapMarkLast[s] (1-based
// point indexes per scan, 0 = none) of every scan s on screen.
extern std::uint8_t bBitmapMarkRanges;
extern std::vector<int> piBitmapMarkFirst;
extern std::vector<int> piBitmapMarkLast;

// Level of residual r at full scale S: floor(128 r / S) limited to
// -128..127; 0 when S is not positive.
int ResidualLevel(float r, float fullScale);

// Tint subtracted from a pixel inside a marked range.
struct BitmapTint {
    int r = 0, g = 0, b = 0;
};

// Colour of a pixel of level L for residual r at full scale S in the
// current mode; the clipboard copy shows the positive highlight in blue.
platform::Rgb ResidualPixelColor(int level, float r, float fullScale, BitmapTint tint,
                                 bool clipboard);

// The full scale the bitmap uses now.
float ResidualBitmapFullScale();

// The bitmap of the current residuals (width: grid points inside the
// fitting limits, height: scans); empty without scans or grid. The screen
// picture carries the tints of the marked ranges, the clipboard one none.
platform::Bitmap ResidualsBitmap(bool clipboard);

// Recomputes the residuals and draws the bitmap into the band just above
// the residual plot of a window canvas of the given client size (pixels).
void DrawResidualsBitmap(platform::Canvas& dc, platform::Size client);
// Puts the bitmap on the clipboard. Nothing: there is no bitmap (no scans
// or grid), so nothing was offered; else whether the clipboard took it.
enum class BitmapCopy { Nothing, Taken, Refused };
BitmapCopy CopyResidualsBitmap();
