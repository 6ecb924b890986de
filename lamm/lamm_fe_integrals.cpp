// Element integrals of the piecewise-linear hat functions phi_i of the radial
// grid with the sector weights r and r^2, in closed form: the exact integrals
// of the piecewise polynomials involved, so that the matrices can be rebuilt
// at every step.
//
// Most take a last index L: the grid then ends at node L (L is capped at
// nGrid), node L has its left element only, and indices outside 1..L give 0.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "lamm/lamm_ideal.h"
#include "lamm/uniform_fe_integrals.h"

namespace {

bool Outside(int i, int j, int L) {
    return i < 1 || j < 1 || i > L || j > L || std::abs(i - j) > 1;
}

// A polynomial in x of degree at most 5, multiplied by linear factors
// (a + b x) and integrated over 0..1.
class LocalPolynomial {
  public:
    LocalPolynomial() { c_[0] = 1; }
    void Multiply(double a, double b) {
        for (int m = kTerms - 1; m >= 1; --m) {
            c_[m] = a * c_[m] + b * c_[m - 1];
        }
        c_[0] *= a;
    }
    double IntegralOverUnit() const {
        double sum = 0;
        for (int m = 0; m < kTerms; ++m) {
            sum += c_[m] / (m + 1);
        }
        return sum;
    }

  private:
    static constexpr int kTerms = 6;
    std::array<double, kTerms> c_{};
};

}  // namespace

double CLammIdeal::NodeWeight(int i, int L) const {
    L = std::min(L, nGrid);
    if (i < 1 || i > L) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1) {
        return (r[2] - r[1]) * (r[2] + 2 * r[1]) / 6;
    }
    if (i == L) {
        return (r[L] - r[L - 1]) * (2 * r[L] + r[L - 1]) / 6;
    }
    return (r[i + 1] - r[i - 1]) * (r[i - 1] + r[i] + r[i + 1]) / 6;
}

double CLammIdeal::MassIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1 && j == 1) {
        return (r[2] - r[1]) * (3 * r[1] + r[2]) / 12;
    }
    if ((i == 1 && j == 2) || (i == 2 && j == 1)) {
        return (r[2] * r[2] - r[1] * r[1]) / 12;
    }
    if (i == 2 && j == 2) {
        return (r[3] - r[1]) * (r[1] + 2 * r[2] + r[3]) / 12;
    }
    if (i == L - 1 && j == L - 1) {
        return (r[L] - r[L - 2]) * (r[L - 2] + 2 * r[L - 1] + r[L]) / 12;
    }
    if ((i == L - 1 && j == L) || (i == L && j == L - 1)) {
        return (r[L] * r[L] - r[L - 1] * r[L - 1]) / 12;
    }
    if (i == L && j == L) {
        return (r[L] - r[L - 1]) * (3 * r[L] + r[L - 1]) / 12;
    }
    if (j == i - 1) {
        return (r[i] * r[i] - r[i - 1] * r[i - 1]) / 12;
    }
    if (j == i) {
        return (r[i + 1] - r[i - 1]) * (r[i - 1] + 2 * r[i] + r[i + 1]) / 12;
    }
    return (r[i + 1] * r[i + 1] - r[i] * r[i]) / 12;
}

double CLammIdeal::DiffusionIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1 && j == 1) {
        return (r[1] + r[2]) / (2 * (r[2] - r[1]));
    }
    if (i == 1 && j == 2) {
        return -(r[1] + r[2]) / (2 * (r[2] - r[1]));
    }
    if (i == L && j == L - 1) {
        return -(r[L] + r[L - 1]) / (2 * (r[L] - r[L - 1]));
    }
    if (i == L && j == L) {
        return (r[L] + r[L - 1]) / (2 * (r[L] - r[L - 1]));
    }
    if (j == i - 1) {
        return -(r[i] + r[i - 1]) / (2 * (r[i] - r[i - 1]));
    }
    if (j == i) {
        return r[i] * (r[i + 1] - r[i - 1]) / ((r[i] - r[i - 1]) * (r[i + 1] - r[i]));
    }
    return -(r[i] + r[i + 1]) / (2 * (r[i + 1] - r[i]));
}

double CLammIdeal::SedimentationIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    // The integral of r^2 times a hat half over one element, rising towards
    // b (Rising) or falling from a (Falling), divided by the element length.
    const auto rising = [](double a, double b) { return (3 * b * b + 2 * a * b + a * a) / 12; };
    const auto falling = [](double a, double b) { return (3 * a * a + 2 * a * b + b * b) / 12; };
    if (i == 1 && j == 1) {
        return -falling(r[1], r[2]);
    }
    if (i == 1 && j == 2) {
        return -rising(r[1], r[2]);
    }
    if (i == 2 && j == 1) {
        return falling(r[1], r[2]);
    }
    if (i == L - 1 && j == L) {
        return -rising(r[L - 1], r[L]);
    }
    if (i == L && j == L - 1) {
        return falling(r[L - 1], r[L]);
    }
    if (i == L && j == L) {
        return rising(r[L - 1], r[L]);
    }
    if (j == i - 1) {
        return falling(r[i - 1], r[i]);
    }
    if (j == i) {
        return -(r[i + 1] - r[i - 1]) * (r[i - 1] + 2 * r[i] + r[i + 1]) / 12;
    }
    return -rising(r[i], r[i + 1]);
}

double CLammIdeal::SolventDiffusionIntegral(int i, int j, const double* radii, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* V = pViscosityFactor;
    double sum = 0;
    // Elements [k, k+1] on which both hats live.
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        const double a = radii[k];
        const double b = radii[k + 1];
        const double slopes = (i == k ? -1.0 : 1.0) * (j == k ? -1.0 : 1.0);
        sum += slopes * (V[k] * (2 * a + b) + V[k + 1] * (a + 2 * b)) / (6 * (b - a));
    }
    return sum;
}

double CLammIdeal::SolventSedimentationIntegral(int i, int j, const double* radii, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* V = pViscosityFactor;
    const double* Q = pBuoyancyFactor;
    double sum = 0;
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        // On the element r = a + (b - a) x; the slope of phi_i, 1/(b - a),
        // cancels the length of the element.
        const double a = radii[k];
        const double delta = radii[k + 1] - a;
        LocalPolynomial p;
        p.Multiply(a, delta);
        p.Multiply(a, delta);
        p.Multiply(V[k], V[k + 1] - V[k]);
        p.Multiply(Q[k], Q[k + 1] - Q[k]);
        if (j == k) {
            p.Multiply(1, -1);
        } else {
            p.Multiply(0, 1);
        }
        sum += (i == k ? -1.0 : 1.0) * p.IntegralOverUnit();
    }
    return sum;
}

double CLammIdeal::SolventOutflowDiffusion(const double* radii, int L) const {
    L = std::min(L, nGrid);
    return radii[L] * pViscosityFactor[L] / (radii[L] - radii[L - 1]);
}

double CLammIdeal::SolventOutflowSedimentation(const double* radii, int L) const {
    L = std::min(L, nGrid);
    return pViscosityFactor[L] * pBuoyancyFactor[L] * radii[L] * radii[L];
}

double CLammIdeal::UniformSpacing() const {
    return (fBottom - fMeniscus) / (nGrid - 1);
}

double CLammIdeal::UniformMassIntegral(int i, int j) const {
    return UniformGridMass(pRadius, nGrid, UniformSpacing(), i, j);
}

double CLammIdeal::UniformDiffusionIntegral3(int i, int j, int k) const {
    return UniformGridDiffusion3(pRadius, nGrid, UniformSpacing(), i, j, k);
}

double CLammIdeal::UniformSedimentationIntegral3(int i, int j, int k) const {
    return UniformGridSedimentation3(pRadius, nGrid, UniformSpacing(), i, j, k);
}
