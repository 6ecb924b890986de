// Linear interpolation of tabulated values from one ascending abscissa grid
// onto another. All arrays are 1-based: n new points X[1..n], Y[1..n] and m
// old points x[1..m], y[1..m].
//
// The first five routines share the end rules:
// - Nothing is written unless n >= 5, m >= 5, X[n] >= x[1], x[m] >= X[1] and
//   X[5] <= x[m-4] (the grids overlap over at least five points).
// - New points before x[1] are extrapolated along the first old segment when
//   X[1] lies at most one old spacing before x[1]; otherwise they all get the
//   mean of y[1..10] (m >= 11) or y[1]. New points after x[m] likewise, with
//   the last segment, the mean of y[m-9..m] (m >= 11) or y[m].
// - New points inside [x[1], x[m]] are interpolated linearly; a point on an
//   old abscissa gets that point's ordinate exactly.
// Arithmetic is done in double; the result is stored in the new array's type.
#pragma once

// True when the grids meet the conditions above, so that the first five
// routines write every new point.
bool GridsOverlap(int n, const float* X, int m, const float* x);

void InterpolateOntoGrid(int n, const float* X, float* Y, int m, const float* x, const float* y);
void InterpolateOntoGridFromDouble(int n, const float* X, float* Y, int m, const double* x,
                                   const double* y);
// Adds the interpolated values to Y instead of storing them.
void AddInterpolatedOntoGrid(int n, const float* X, float* Y, int m, const double* x,
                             const double* y);
void InterpolateOntoGridToDouble(int n, const double* X, double* Y, int m, const float* x,
                                 const float* y);
void InterpolateOntoGridDouble(int n, const double* X, double* Y, int m, const double* x,
                               const double* y);

// Interpolates only the new points inside [x[1], x[m]]; the others keep their
// values. Needs no minimum count and has no end rules.
void InterpolateOntoGridInside(int n, const double* X, double* Y, int m, const double* x,
                               const double* y);
