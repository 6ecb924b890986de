// The boundary region of an s range in the scans: every fitted point inside
// the fitting limits coloured by where its apparent sedimentation coefficient
// s* = ln(r / meniscus) / (w^2 t) lies against the range (red inside, fading
// to grey outside with a width set by diffusion), and per scan the first and
// last point of the region that belongs to the range and, with the
// error-propagation preference, an error term of its residuals.
#pragma once

#include <vector>

#include "platform/types.h"

// Per-scan results indexed by scan number 1..nScans (element 0 unused): first
// and last point of the boundary region (-1 in both: the scan is excluded) and
// the error term (0 when not computed).
struct BoundaryRegions {
    std::vector<int> first;
    std::vector<int> last;
    std::vector<float> error;
};

// One scan's shading. radius and residuals are 1-based over `points` points;
// w2t is w^2 t of the scan (or its recorded integral W with a rotor-speed
// profile), q the width term of the fades, sLow <= sHigh in svedberg. With
// regions set, first and last follow the boundary region; with
// errorPropagation the error term is computed over it, using w2 and the
// squared meniscus m2. A scan whose w2t, q or meniscus is not positive and
// finite stays grey and is marked -1.
struct ScanShadeInput {
    const float* radius = nullptr;
    const float* residuals = nullptr;
    int points = 0;
    int fitFirst = 0;
    int fitLast = 0;
    double meniscus = 0.0;
    double w2t = 0.0;
    double q = 0.0;
    double w2 = 0.0;
    double sLow = 0.0;
    double sHigh = 0.0;
    bool regions = false;
    bool errorPropagation = false;
};
struct ScanShade {
    std::vector<platform::Rgb> colors;  // one per point of the scan (0-based)
    int first = 0;
    int last = 0;
    float error = 0.0f;
};
ScanShade ShadeScan(const ScanShadeInput& in);

// The colours of the shading.
inline constexpr platform::Rgb kShadeRed = platform::rgb(255, 0, 0);
inline constexpr platform::Rgb kShadeGrey = platform::rgb(150, 150, 150);
// Width term of the fades for a diffusion coefficient d (cm^2/s): without a
// speed profile 4e7 d 1e19 / (w2^2 t m2), with one 4e7 d 1e19 t / (W^2 m2).
double ShadeWidthTerm(double d, double w2, double t, double w, double m2, bool speedProfile);
