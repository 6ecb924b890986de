#include "lamm/solvent_fe_integrals.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

bool Outside(int i, int j, int L) {
    return i < 1 || j < 1 || i > L || j > L || std::abs(i - j) > 1;
}

// A polynomial in u of degree at most 5, multiplied by linear factors
// (a + b u) and integrated over 0..1.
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

double SolventDiffElement(const double* x, const double* V, int i, int j, int L) {
    if (Outside(i, j, L)) {
        return 0;
    }
    double sum = 0;
    // Elements [k, k+1] on which both hats live.
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        const double a = x[k];
        const double b = x[k + 1];
        const double slopes = (i == k ? -1.0 : 1.0) * (j == k ? -1.0 : 1.0);
        sum += slopes * (V[k] * (2 * a + b) + V[k + 1] * (a + 2 * b)) / (6 * (b - a));
    }
    return sum;
}

double SolventSedElement(const double* x, const double* V, const double* Q, int i, int j, int L) {
    if (Outside(i, j, L)) {
        return 0;
    }
    double sum = 0;
    for (int k = std::max(i, j) - 1; k <= std::min(i, j); ++k) {
        if (k < 1 || k >= L) {
            continue;
        }
        // On the element r = a + (b - a) u; the slope of phi_i, 1/(b - a),
        // cancels the length of the element.
        const double a = x[k];
        const double delta = x[k + 1] - a;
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

double SolventDiffBoundary(const double* x, const double* V, int L) {
    return x[L] * V[L] / (x[L] - x[L - 1]);
}

double SolventSedBoundary(const double* x, const double* V, const double* Q, int L) {
    return V[L] * Q[L] * x[L] * x[L];
}
