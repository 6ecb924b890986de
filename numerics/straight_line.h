// The least-squares straight line through points (x_i, y_i).
#pragma once

struct StraightLine {
    float intercept = 0.0f;
    float slope = 0.0f;
    // The sum of the squared deviations of the y values from the line.
    float residualSum = 0.0f;
};

// The line y = intercept + slope x through x[1..n], y[1..n] (1-based), with
// sums in double precision about the means. Under two distinct x values (n
// below 2 or all x equal) the slope is 0 and the intercept the mean of y (0
// when n < 1), so that a single time point or equal times never divide by 0.
// The residual sum is taken about the line returned, in double precision.
StraightLine FitStraightLine(const float* x, const float* y, int n);
