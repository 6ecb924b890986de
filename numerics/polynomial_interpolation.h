// Polynomial interpolation and extrapolation by Neville's scheme.
#pragma once

// The value at x of the polynomial of degree n - 1 through the points
// (xa[i], ya[i]), i = 1..n, into y, and in dy the last correction added,
// an estimate of its error (0 for a single point).
// Two equal abscissae leave no such polynomial: the error box says "Error in
// routine polint" and the result is false, y and dy unchanged; so is a call
// without points. True otherwise.
bool polint(const float* xa, const float* ya, int n, float x, float* y, float* dy);
// The same in double precision.
bool dpolint(const double* xa, const double* ya, int n, double x, double* y, double* dy);
