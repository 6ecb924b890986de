// The zoom stack of the data plot: level 0 is the full range and holds no
// values, levels 1..9 hold the ranges pushed by the range commands; a push
// beyond level 9 overwrites level 9. Emptied at start-up and whenever the
// data plots are built for a newly loaded set.
#pragma once

inline constexpr int kZoomLevels = 10;
inline constexpr int kTopZoomLevel = kZoomLevels - 1;

extern int nZoomLevel;
extern float fZoomXMin[kZoomLevels];
extern float fZoomXMax[kZoomLevels];
extern float fZoomYMin[kZoomLevels];
extern float fZoomYMax[kZoomLevels];

// All levels 0.0, nZoomLevel = 0.
void EmptyZoomStack();
// Raises nZoomLevel (at most 9) and stores the range there.
void PushZoomLevel(float xMin, float xMax, float yMin, float yMax);
// Pushes the range and shows the data plot at it, or rescaled when a span is
// not positive; then the residuals (rescaled) and their histogram.
void ShowDataRange(float xMin, float xMax, float yMin, float yMax);
