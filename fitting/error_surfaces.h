// Error surfaces of the discrete models: the refitted rmsd over a grid of
// two held parameters (s of the first and second species of the
// self-association models, or s and M of the first species) or of one (lg K
// of the self-association models), written as a matrix file; or, at a
// chosen rmsd level, only the contour of the surface, written as a curve
// file.
#pragma once

#include <string>

#include "fitting/fixed_params_fit.h"

class TXLAWindow;

// A scanned range: minimum, maximum and increment. A range whose maximum is
// below its minimum is walked from the minimum up; a zero-width range, or an
// increment of 0, is one value.
struct SurfaceRange {
    float min = 0;
    float max = 0;
    float increment = 0;
};

// The values the range holds: floor((max - min) / increment + 0.00001) + 1.
int SurfaceRangeCount(const SurfaceRange& range);

// The s1,s2 surface. A level of 0 asks for the full grid, walked from the
// starting point column by column, snaking up and down the columns (points
// before the start stay zero in the file): rows x, y, rmsd. A level above 0
// follows the contour rmsd = level from the starting point and writes the
// points where the walk crossed the level, the first repeated at the end;
// none when it never crossed. The held parameters stay held at their last
// values; false when the file could not be written (said in a box).
bool ErrorSurfaceS1S2(TXLAWindow* window, const std::string& path, const SurfaceRange& s1,
                      const SurfaceRange& s2, float level, float startS1, float startS2,
                      const FixedParamsRefit& refit = FitAtFixedParams);
// The same over s and M (or D) of the first species; its contour walk
// evaluates the starting point twice and ends when it would turn back a
// second time.
bool ErrorSurfaceSM(TXLAWindow* window, const std::string& path, const SurfaceRange& s,
                    const SurfaceRange& m, float level, float startS, float startM,
                    const FixedParamsRefit& refit = FitAtFixedParams);
// lg K from its minimum to its maximum: rows lg K, rmsd.
bool ErrorSurfaceK(TXLAWindow* window, const std::string& path, const SurfaceRange& logK,
                   const FixedParamsRefit& refit = FitAtFixedParams);

// Writes "%d: (%.2f , %.2f) %f" (index, x, y, rmsd) into the main window at
// column 350, on lines 1, 2, ... 15 (y = 20 line + 10) and then again from 1.
void ShowErrorSurfacePoint(TXLAWindow* window, float x, float y, float rmsd, int index);
// The line the last point was written on, which the next one follows.
extern int iErrorSurfaceTextLine;
