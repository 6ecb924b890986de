// The integral and the moments of a distribution taken as piecewise linear
// between its grid points, over a window of its abscissa: the numerical core
// of the distribution's integration.
#pragma once

struct LinearPiecesIntegral {
    double area = 0;     // integral of c(x) over the window
    double first = 0;    // integral of x c(x) over the window
    double second = 0;   // integral of x^2 c(x) over the window
    double inverse = 0;  // integral of c(x) / x over the window (only where asked)
    double total = 0;    // integral of c(x) over the whole grid
};

// Grid x[first..n] and values c[first..n] (1-based, x ascending), window
// [a, b]. Intervals of zero width are skipped; an interval cut by the window
// is taken on its straight line. With withInverse the integral of c(x) / x
// is summed too (only meaningful for a window of positive abscissas).
LinearPiecesIntegral IntegrateLinearPieces(const float* x, const float* c, int first, int n,
                                           double a, double b, bool withInverse = false);
