// The plot of a power-law calibration in the auxiliary display: the measured
// pairs as log10 s over log10 M and the calibrated line through them, with
// Ks and the exponent in the title.
#pragma once

#include "numerics/power_law_calibration.h"

// Builds the plot from the pairs s[1..n], M[1..n] (all positive, n >= 1)
// and their calibration, placed over the main window's plot area with fixed
// ranges, and draws it into its picture.
void BuildPowerLawCalibrationPlot(const float* s, const float* m, int n,
                                  const PowerLawCalibration& law);
