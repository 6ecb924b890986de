// The area under a curve given at points x[1..n] (ascending) with values
// y[1..n], linear between the points, and its inverse: where the area from a
// start reaches a target.
#pragma once

// The trapezoidal area from a to b: limits in the wrong order give the
// negated area; 0 when a >= x_n, b <= x_1 or a = b; limits beyond the points
// are taken at the first or last point; inner ends take y by linear
// interpolation. 0 for n < 2.
float IntegrateTrapezoid(const float* x, const float* y, float a, float b, int n);

// The abscissa where the area from a reaches target, walking the points from
// the first one at or beyond b: inside the interval where it is reached the
// curve is linear, and the area is solved for exactly (the linear step when
// both ends are equal). x_n when the target lies beyond the last point; the
// point where the walk starts when the target is not positive.
float InverseCumulativeIntegral(float target, const float* x, const float* y, float a, float b,
                                int n);
