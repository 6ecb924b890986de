#include "lamm/solvent_fe_integrals.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

bool SolventOutside(int i, int j, int L) {
    return i < 1 || j < 1 || i > L || j > L || std::abs(i - j) > 1;
}

// The coefficients c_0..c_4 of (a + d u)^2 (V0 + dV u)(Q0 + dQ u): the
// product of two quadratics, written out because the assembly evaluates it
// for every element at every rebuild of the operator.
std::array<double, 5> ElementPolynomial(double a, double d, double V0, double dV, double Q0,
                                        double dQ) {
    const double p0 = a * a, p1 = 2 * a * d, p2 = d * d;
    const double q0 = V0 * Q0, q1 = V0 * dQ + dV * Q0, q2 = dV * dQ;
    return {p0 * q0, p0 * q1 + p1 * q0, p0 * q2 + p1 * q1 + p2 * q0, p1 * q2 + p2 * q1, p2 * q2};
}

// ∫ r V dr / h^2 over the element k.
double SolventElementDiffusion(const double* x, const double* V, int k) {
    const double a = x[k];
    const double b = x[k + 1];
    return (V[k] * (2 * a + b) + V[k + 1] * (a + 2 * b)) / (6 * (b - a));
}

}  // namespace

SolventElementIntegrals SolventElement(const double* x, const double* V, const double* Q, int k) {
    const double a = x[k];
    const double b = x[k + 1];
    // On the element r = a + (b - a) u; the slope of a hat, 1/(b - a),
    // cancels the length of the element.
    const std::array<double, 5> c =
        ElementPolynomial(a, b - a, V[k], V[k + 1] - V[k], Q[k], Q[k + 1] - Q[k]);
    // ∫ u^m du over 0..1 is 1/(m + 1); the reciprocals as constants spare
    // ten divisions per element.
    constexpr double third = 1.0 / 3, fifth = 1.0 / 5, sixth = 1.0 / 6;
    const double whole = c[0] + 0.5 * c[1] + third * c[2] + 0.25 * c[3] + fifth * c[4];
    const double rising = 0.5 * c[0] + third * c[1] + 0.25 * c[2] + fifth * c[3] + sixth * c[4];
    SolventElementIntegrals e;
    e.sedFalling = whole - rising;
    e.sedRising = rising;
    e.diffusion = SolventElementDiffusion(x, V, k);
    return e;
}

double SolventDiffElement(const double* x, const double* V, int i, int j, int L) {
    if (SolventOutside(i, j, L)) {
        return 0;
    }
    double sum = 0;
    // Elements [k, k+1] on which both hats live.
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        const double slopes = (i == k ? -1.0 : 1.0) * (j == k ? -1.0 : 1.0);
        sum += slopes * SolventElementDiffusion(x, V, k);
    }
    return sum;
}

double SolventSedElement(const double* x, const double* V, const double* Q, int i, int j, int L) {
    if (SolventOutside(i, j, L)) {
        return 0;
    }
    double sum = 0;
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        const SolventElementIntegrals e = SolventElement(x, V, Q, k);
        sum += (i == k ? -1.0 : 1.0) * (j == k ? e.sedFalling : e.sedRising);
    }
    return sum;
}

double SolventDiffBoundary(const double* x, const double* V, int L) {
    return x[L] * V[L] / (x[L] - x[L - 1]);
}

double SolventSedBoundary(const double* x, const double* V, const double* Q, int L) {
    return V[L] * Q[L] * x[L] * x[L];
}
