/*
 * Finds a zero of a function of one variable by Brent's method, in single or double precision.
 * Both entry points evaluate the two ends, compare the signs and pass ends and values to one
 * shared iteration, so no end is evaluated twice. The single-precision entry first tries to widen
 * an interval without a sign change. Failures are recorded as a code in batch mode and shown in a
 * box otherwise, apart from the first bracketing failure of a worm-like chain model.
 */
#include "distributions/root_finders.h"

#include <algorithm>
#include <cmath>

#include "app/model_flags.h"
#include "fitting/serial_fit.h"
#include "numerics/error_box.h"

std::uint8_t bWormChainSearch = 0;

namespace {

constexpr int kMaxEvaluations = 200;
constexpr int kMaxDoublings = 10;

// Codes recorded in iFitErrorCode in batch mode.
constexpr int kRegularizationNotBracketed = 3;
constexpr int kTooManyEvaluations = 4;
constexpr int kDoubleNotBracketed = 5;

// A zero has no sign here, so an end that lies exactly on the root counts as a bracket.
template <typename Real>
bool SameSign(Real fa, Real fb) {
    return (fa > 0 && fb > 0) || (fa < 0 && fb < 0);
}

void ReportFailure(const char* text, int batchCode) {
    if (bBatchMode) {
        iFitErrorCode = batchCode;
    } else {
        ErrorBox(text, 0);
    }
}

// A worm-like chain model's first bracketing failure (outside its mass
// search) only arms bWormChainSearch; later ones are reported.
void ReportSingleNotBracketed() {
    if (bBatchMode) {
        iFitErrorCode = kRegularizationNotBracketed;
    } else if (!bModelWormlike) {
        ErrorBox(
            "problem in regularization, cannot reach chi-square increase; try using fewer scans",
            0);
    } else if (bWormChainSearch) {
        ErrorBox("problem in finding M(s) for low Mw in worm-like chain model", 0);
    } else {
        bWormChainSearch = 1;
    }
}

// Brent's iteration from the end points a, b with values fa, fb: inverse
// quadratic interpolation or secant steps where they fall well inside the
// bracket, bisection otherwise. Returns false after kMaxEvaluations.
template <typename Real, typename Func>
bool BrentIterate(Func func, Real a, Real b, Real fa, Real fb, Real tol, Real& root) {
    const Real eps = Real(3e-8);
    // With c on b the first pass moves c to a. If fb is 0 that is skipped, xm is 0 and b is
    // returned.
    Real c = b;
    Real fc = fb;
    Real d = 0;
    Real e = 0;
    for (int evaluation = 1; evaluation <= kMaxEvaluations; ++evaluation) {
        // The root must lie between b and c. When the new b has the sign of c, the previous b, now
        // in a, is the opposite side and replaces c.
        if (SameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = b - a;
            e = d;
        }
        // Keeps the smaller residual in b, the estimate that is returned.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const Real tol1 = 2 * eps * std::fabs(b) + tol / 2;
        const Real xm = (c - b) / 2;
        if (std::fabs(xm) <= tol1 || fb == 0) {
            root = b;
            return true;
        }
        // Interpolation is tried only if the step before last (e) was not tiny and the last step
        // reduced the residual.
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const Real s = fb / fa;
            Real p;
            Real q;
            // Only two distinct points, so a secant step: b = 1, fb = -1, c = 3, fc = 3 give p =
            // -2/3, q = 4/3 and a step of 0.5 to 1.5.
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                const Real qa = fa / fc;
                const Real r = fb / fc;
                p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) {
                q = -q;
            }
            p = std::fabs(p);
            // The step must stay within about three quarters of the way to c and below half the
            // step before last; otherwise the bracket is halved.
            const Real limit = std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q));
            if (2 * p < limit) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        // Moves by at least tol1, towards c, so that b cannot stall next to the root.
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = func(b);
    }
    return false;
}

}  // namespace

float zbrent(float (*func)(float), float x1, float x2, float tol) {
    const float fa = func(x1);
    float fb = func(x2);
    if (SameSign(fa, fb)) {
        // Only x2 moves, so fa stays valid. Ten doublings take x2 = 3 to 3072.
        for (int doubling = 0; doubling < kMaxDoublings && SameSign(fa, fb); ++doubling) {
            x2 *= 2;
            fb = func(x2);
        }
        if (SameSign(fa, fb)) {
            ReportSingleNotBracketed();
        }
    }
    float root = 0;
    if (!BrentIterate(func, x1, x2, fa, fb, tol, root)) {
        ReportFailure("Maximum number of iterations exceeded in zbrent", kTooManyEvaluations);
        return 0;
    }
    return root;
}

// The ends are used as given, without widening, so the caller has to supply a sign change.
double zbrentDouble(double (*func)(double), double x1, double x2, double tol) {
    const double fa = func(x1);
    const double fb = func(x2);
    if (SameSign(fa, fb)) {
        ReportFailure("too many iterations finding root", kDoubleNotBracketed);
    }
    double root = 0;
    if (!BrentIterate(func, x1, x2, fa, fb, tol, root)) {
        ReportFailure("Maximum number of iterations exceeded in zbrent", kTooManyEvaluations);
        return 0;
    }
    return root;
}
