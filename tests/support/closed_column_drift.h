// The exact concentration of a species drifting at a constant velocity v
// (cm/s) with diffusion D (cm^2/s) from a uniform loading c0 = 1 in a column
// closed at its start (no flux through it), x (cm) from that end, t (s): with
// w = 2 sqrt(D t),
//   c = 1 - erfc((x - vt)/w) / 2
//         + (1 + v (x + vt)/D) exp(vx/D) erfc((x + vt)/w) / 2
//         - sqrt(v^2 t / (pi D)) exp(-(x - vt)^2 / 4Dt),
// exact until the front nears the column's far end.
#pragma once

#include <cmath>

namespace drift_column {

inline double Concentration(double x, double t, double v, double D) {
    const double w = 2 * std::sqrt(D * t);
    return 1 - std::erfc((x - v * t) / w) / 2 +
           (1 + v * (x + v * t) / D) * std::exp(v * x / D) * std::erfc((x + v * t) / w) / 2 -
           std::sqrt(v * v * t / (M_PI * D)) * std::exp(-(x - v * t) * (x - v * t) / (4 * D * t));
}

}  // namespace drift_column
