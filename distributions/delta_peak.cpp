// The centroid condition of the two-point representation of a delta peak.
#include "distributions/delta_peak.h"

#include "numerics/root_finders.h"

DeltaPeakShapeRecord DeltaPeakShape;

namespace {

constexpr double kCentroidTolerance = 1e-4;

struct SegmentIntegrals {
    double area = 0, moment = 0;
};

// Area and first moment of the straight line from (p, u) to (q, v).
SegmentIntegrals segment(double p, double q, double u, double v) {
    if (q == p) {
        return {};
    }
    const double k = (v - u) / (q - p);
    const double d = u - p * k;
    return {(q - p) * (u + v) / 2, k * (q * q * q - p * p * p) / 3 + d * (q * q - p * p) / 2};
}

}  // namespace

double DeltaPeakCentroidOffset(double d) {
    const DeltaPeakShapeRecord& s = DeltaPeakShape;
    const SegmentIntegrals parts[] = {segment(s.X0, s.X1, 0, s.A + d),
                                      segment(s.X1, s.X2, s.A + d, s.A - d),
                                      segment(s.X2, s.X3, s.A - d, 0)};
    double area = 0, moment = 0;
    for (const SegmentIntegrals& p : parts) {
        area += p.area;
        moment += p.moment;
    }
    return area == 0 ? s.T : moment / area - s.T;
}

DeltaPeakValues SplitDeltaPeak(double x0, double x1, double x2, double x3, double a, double t) {
    if (t == x1) {
        return {2 * a, 0};
    }
    DeltaPeakShape = {x0, x1, x2, x3, a, t};
    const double d = zbrentDouble(DeltaPeakCentroidOffset, -a, a, kCentroidTolerance);
    return {a + d, a - d};
}

DeltaPeakValues TwoPointPeak(float x0, float x1, float x2, float x3, double s, double w) {
    const float a = float(2 * w / ((double(x2) - x0) + (double(x3) - x1)));
    // A component without weight has no centroid to place.
    if (a == 0) {
        return {0, 0};
    }
    return SplitDeltaPeak(x0, x1, x2, x3, a, s);
}
