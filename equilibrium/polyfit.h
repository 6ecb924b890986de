// Least-squares polynomial through a set of points, evaluated on a list of
// output abscissae: the extrapolations of the M* display (signal to the
// meniscus, M*(r) to the cell bottom).
#pragma once

// Fits a polynomial of the given order to the points (x[i], y[i]), i = 1..n
// (1-based double arrays), in powers of (x - x[1]) so that the normal
// equations stay well conditioned for radii around 7 cm, and writes its
// values at xOut[1..nOut] into yOut[1..nOut]. A negative order writes zeros.
// When the normal equations are not positive definite (fewer distinct
// abscissae than coefficients, for example) it shows "error in polyfit" in
// the error box and leaves yOut as it was. Callers make sure n > order >= 1.
void PolyFit(int order, const double* x, const double* y, int n, const float* xOut, float* yOut,
             int nOut);
