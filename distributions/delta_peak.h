// A delta-like component between grid points represented by two adjacent
// grid values: the piecewise-linear bump through (X0, 0), (X1, A + d),
// (X2, A - d), (X3, 0) over four consecutive grid values, with d chosen so
// that the bump's centroid lies exactly at the component's position T.
#pragma once

struct DeltaPeakShapeRecord {
    double X0 = 0, X1 = 0, X2 = 0, X3 = 0;  // four consecutive grid values
    double A = 0;                           // base height
    double T = 0;                           // target centroid
};
// The shape the root function below reads (a plain function for the root
// finder, so the shape is a global of the window's thread).
extern DeltaPeakShapeRecord DeltaPeakShape;

// (first moment / area) - T of the bump with offset d, both integrals in
// closed form per segment; T when the area is 0.
double DeltaPeakCentroidOffset(double d);

// The two values (at X1 and X2) of the bump of base height a over x0..x3
// whose centroid is t: (2a, 0) when t = x1, else (a + d, a - d) with d found
// in [-a, a] by Brent's search to 1e-4.
struct DeltaPeakValues {
    double first = 0, second = 0;
};
DeltaPeakValues SplitDeltaPeak(double x0, double x1, double x2, double x3, double a, double t);

// The two values of a component of weight w at s between the grid values
// x1 <= s < x2 of x0..x3: the bump whose trapezoid (x0,0)-(x1,A)-(x2,A)-
// (x3,0) holds w, A = 2 w / ((x2 - x0) + (x3 - x1)) in single precision,
// split so that the centroid lies at s; (0, 0) for a weight of 0.
DeltaPeakValues TwoPointPeak(float x0, float x1, float x2, float x3, double s, double w);
