// Brent's root search on a bracket [a, b] with function values fa, fb of
// opposite sign: inverse quadratic interpolation or secant steps where they
// fall well inside the bracket, bisection otherwise. Converged when half the
// bracket is within 2 * 3e-8 * |x| + tol / 2. Shared by the root finders of
// the statistics and of the distributions, which differ only in how they
// bracket and report.
#pragma once

#include <algorithm>
#include <cmath>

// Returns false when maxEvaluations function evaluations did not converge;
// root is then the last estimate, the point evaluated last.
template <typename Real, typename Func>
bool BrentIterate(Func&& func, Real a, Real b, Real fa, Real fb, Real tol, int maxEvaluations,
                  Real& root) {
    const Real eps = Real(3e-8);
    const auto sameSign = [](Real x, Real y) { return (x > 0 && y > 0) || (x < 0 && y < 0); };
    Real c = b;
    Real fc = fb;
    Real d = 0;
    Real e = 0;
    for (int evaluation = 1; evaluation <= maxEvaluations; ++evaluation) {
        if (sameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = b - a;
            e = d;
        }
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
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const Real s = fb / fa;
            Real p;
            Real q;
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
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = func(b);
    }
    root = b;
    return false;
}
