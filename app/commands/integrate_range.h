// Integrating one range of the distribution drawn with the right mouse button:
// the report by data kind and model, the clipboard row, the shading of the
// range's boundary region in the scans and the error of sw estimated from the
// residuals of that region by the transport method.
#pragma once

#include <string>
#include <vector>

#include "app/window/range_shading.h"

// The moments of one range (abscissa units of the distribution): limits
// s1 < s2 and, for the two-dimensional models, the second-axis limits y1, y2;
// area c, mean sw, the whole distribution's total, standard deviation sd and
// z-average z.
struct RangeMoments {
    float s1 = 0.0f;
    float s2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
    float c = 0.0f;
    float sw = 0.0f;
    float total = 0.0f;
    float sd = 0.0f;
    float z = 0.0f;
};
// The report text for the selected model and data kind (light scattering,
// the two c(s,ff0) models, the models over molar mass, the models over s).
std::string RangeReportText(const RangeMoments& m);

// The transport-method error of sw (S) from the per-scan error terms of the
// boundary regions (indexed by scan number) for a range of area c: the mean
// of (E_g - E_prev) / (c (W_g - W_prev)) over neighbouring scans in time
// order whose terms are both positive, times 1e13, as a magnitude. Pairs of
// equal W carry no time difference and are skipped uncounted. *pairs
// receives the count.
double TransportErrorOfSw(const std::vector<float>& error, float c, int* pairs);
// "\nbased on residuals ... %.1e S" when the error-propagation preference
// is on, no speed profile is in use and more than 3 pairs counted; else "".
std::string TransportErrorLine(const std::vector<float>& error, float c);

// While the residual bitmap is shown: draws it into the window with the
// boundary regions tinted (an excluded scan, -1, untinted), then forgets them.
void ShowRegionsInBitmap(const BoundaryRegions& regions);
