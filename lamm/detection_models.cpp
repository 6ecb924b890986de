// Detection models and the approximate boundary. The absorbance window and
// the Gaussian work on a scratch copy, so that every new value comes from the
// old profile.
#include "lamm/detection_models.h"

#include <cmath>
#include <vector>

#include "data/scan_file.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"

// Averages transmissions 10^-A rather than absorbances: values 0 and 2 transmit 1 and 0.01, whose
// mean 0.505 gives 0.297 and not 1. The radii must ascend, because each walk stops at the first
// point outside the window.
void AverageAbsorbanceOverWindow(int n, float a, float* r, float* A) {
    if (n < 1) {
        return;
    }
    std::vector<float> averaged(n + 1);
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        int count = 0;
        // This walk starts at i itself, so the point counts once and a window narrower than the
        // spacing returns its own value. Near the ends the window simply holds fewer points.
        for (int j = i; j >= 1 && r[j] >= r[i] - a / 2; --j) {
            sum += std::pow(10.0, -A[j]);
            ++count;
        }
        for (int j = i + 1; j <= n && r[j] <= r[i] + a / 2; ++j) {
            sum += std::pow(10.0, -A[j]);
            ++count;
        }
        const double mean = count > 0 ? sum / count : 0;
        // Very high absorbances can underflow to zero transmission, which has no logarithm.
        averaged[i] = mean > 0 ? static_cast<float>(-std::log10(mean)) : 0.0f;
    }
    std::copy(averaged.begin() + 1, averaged.end(), A + 1);
}

// The weight is exp(-(dx/w)^2), so it falls to 1/e at a distance w, which makes w the standard
// deviation times sqrt(2). Weights without signal still enter the divisor, so a flat profile drops
// to roughly half its height at an end that lies on the meniscus or bottom.
void ConvolveRadialGaussian(int n, float* r, float* y) {
    if (n < 2) {
        return;
    }
    const double w = FluorescenceSignalOptions.fConvolutionWidth;
    const double reach = FluorescenceSignalOptions.fConvolutionRange * w;
    if (!(w > 0)) {
        return;
    }
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    const double spacing = (double(r[n]) - r[1]) / (n - 1);
    // The radius of index j, extended beyond both ends with the mean spacing.
    const auto radius = [&](int j) {
        if (j > n) {
            return r[n] + (j - n) * spacing;
        }
        if (j < 1) {
            return r[1] - (1 - j) * spacing;
        }
        return double(r[j]);
    };
    std::vector<float> smoothed(n + 1);
    for (int i = 1; i <= n; ++i) {
        // The point itself enters with weight 1 and is not tested against meniscus and bottom.
        double sum = y[i];
        double weights = 1;
        const auto add = [&](int j) {
            const double x = radius(j);
            const double e = std::exp(-(x - r[i]) * (x - r[i]) / (w * w));
            weights += e;
            // The index test comes first because j may lie outside the array, where y must not be
            // read.
            if (j >= 1 && j <= n && x >= m && x <= b) {
                sum += y[j] * e;
            }
            return x;
        };
        // A zero spacing cannot walk outward: the ends stop after one point.
        for (int j = i + 1;; ++j) {
            // The point is added before its distance is tested, so the first one at or past the
            // cut-off still counts, and at least one neighbour on either side does too.
            if (add(j) >= r[i] + reach || (j >= n && !(spacing > 0))) {
                break;
            }
        }
        for (int j = i - 1;; --j) {
            if (add(j) <= r[i] - reach || (j <= 1 && !(spacing > 0))) {
                break;
            }
        }
        smoothed[i] = static_cast<float>(sum / weights);
    }
    std::copy(smoothed.begin() + 1, smoothed.end(), y + 1);
}

void ShadeNearBottom(float* y, const float* r, int n, double bottom, double coneRadius) {
    const double R = coneRadius;
    if (!(R > 0)) {
        return;
    }
    constexpr float kPi = 3.1415927f;
    for (int i = 1; i <= n; ++i) {
        const double d = bottom - r[i];
        if (d > R) {
            continue;
        }
        double factor = 0;
        // Together with the skip above this keeps d / R within the domain of acos; points a full
        // radius or more beyond the bottom keep factor 0.
        if (d > -R) {
            const double theta = std::acos(d / R);
            factor = 1 - (2 * R * R * theta - R * std::sin(theta) * d) / (2 * kPi * R * R);
        }
        y[i] = static_cast<float>(y[i] * factor);
    }
}

void ApplyExcitationShadow(int n, float* r, float* y) {
    ShadeNearBottom(y, r, n, Bottom.fValue, FluorescenceSignalOptions.fShadowConeRadius);
}

// The fit is evaluated for |x| in double precision, and negative arguments follow from erfc(-x) =
// 2 - erfc(x).
float erfcc(float x) {
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.5 * z);
    const double ans =
        t * std::exp(-z * z - 1.26551223 +
                     t * (1.00002368 +
                          t * (0.37409196 +
                               t * (0.09678418 +
                                    t * (-0.18628806 +
                                         t * (0.27886807 +
                                              t * (-1.13520398 +
                                                   t * (1.48851587 +
                                                        t * (-0.82215223 + t * 0.17087277)))))))));
    return static_cast<float>(x >= 0 ? ans : 2.0 - ans);
}

// The midpoint lies where 2 ln(r/m) = tau, that is at r = m e^(w2s t). With m = 6 and w2s t =
// 0.05, tau is 0.1, the midpoint is at 6.308 and the value there is 0.5 e^-0.1 = 0.452 of c0.
void FaxenBoundaryProfile(float c0, double t, float* r, float* out, int n, float w2s, float D,
                          float m) {
    const double tau = 2.0 * w2s * t;
    const double dilution = std::exp(-tau);
    const double q = 2.0 * D / (double(w2s) * m * m);
    // w2s cancels in q tau, leaving a spread of 4 sqrt(D t) / m, but it must not be zero because q
    // divides by it.
    const double spread = 2.0 * std::sqrt(q * tau);
    for (int i = 1; i <= n; ++i) {
        const double L = 2.0 * std::log(r[i] / m);
        double step;
        if (spread > 0) {
            step = 0.5 * erfcc(static_cast<float>((tau - L) / spread));
        } else {
            // No spread (t = 0 or D = 0): the sharp boundary at L = tau, half
            // height on it.
            step = L < tau ? 0.0 : (L > tau ? 1.0 : 0.5);
        }
        out[i] = static_cast<float>(c0 * dilution * step);
    }
    // The result is already averaged here, so passing it on to AverageAbsorbanceWhenSimulated
    // would smooth it twice.
    if (AbsorbanceAveragingSimulated()) {
        AverageAbsorbanceOverWindow(n, fConvolutionRange, r, out);
    }
}

bool AbsorbanceAveragingSimulated() {
    return bAbsorbanceData && !bIntensityData && bSimulateRadialResolution;
}

void AverageAbsorbanceWhenSimulated(int n, const float* r, float* A) {
    if (AbsorbanceAveragingSimulated()) {
        // The cast is harmless to the caller's radii, since the averaging only reads r and writes
        // A.
        AverageAbsorbanceOverWindow(n, fConvolutionRange, const_cast<float*>(r), A);
    }
}
