// The relative change of a step from the old profile to the new one at a
// node, as the step controls of the fixed-grid solvers measure it. Values
// at or below the floor are too small to measure against.
#pragma once

#include <algorithm>
#include <cmath>

// The last node n of the range: measured only where both profiles stand on
// or above the floor.
inline double LastNodeRelativeChange(const double* old, const double* now, int n, double floor) {
    if (now[n] > floor && old[n] >= floor) {
        return std::fabs(now[n] - old[n]) / old[n];
    }
    return 0;
}

// An inner node i (i < n): against the old value above the floor, else a
// rise above the floor against the next, or else the previous, old value
// above it; a node where nothing stands above the floor changes by 0.
inline double InnerNodeRelativeChange(const double* old, const double* now, int i, double floor) {
    const double d = now[i] - old[i];
    if (old[i] > floor) {
        return std::fabs(d / old[i]);
    }
    if (d > floor) {
        if (old[i + 1] > floor) {
            return std::fabs(d / old[i + 1]);
        }
        if (i >= 2 && old[i - 1] > floor) {
            return std::fabs(d / old[i - 1]);
        }
    }
    return 0;
}
