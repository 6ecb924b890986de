// Savitzky-Golay smoothing and derivative coefficients.
//
// The least-squares polynomial is fitted in the centred and scaled offset
// u = (k - centre) / halfWidth rather than in k itself, and the moment matrix is
// solved in double. With powers of the raw offset the moments of a one-sided
// window of order 5 or 6 span some twenty decades, and a float solution lost
// every digit of the end weights. The coefficient of k^ld is then taken from
// the polynomial in u by the binomial expansion of (k - centre)^q.
#include <algorithm>
#include <cmath>

#include "numerics/arrays.h"
#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

namespace {

double Binomial(int n, int k) {
    double value = 1;
    for (int i = 1; i <= k; ++i) {
        value = value * (n - k + i) / i;
    }
    return value;
}

}  // namespace

void savgol(float* c, int np, int nl, int nr, int ld, int m) {
    // A negative derivative order would address outside the unit vector.
    if (np < nl + nr + 1 || nl < 0 || nr < 0 || ld < 0 || ld > m || nl + nr < m) {
        nrerror("bad args in savgol");
    }
    const double centre = 0.5 * (nr - nl);
    const double halfWidth = std::max(1.0, 0.5 * (nl + nr));
    const auto offset = [&](int k) { return (k - centre) / halfWidth; };

    // Moment matrix B[p][q] = sum over the window of u^(p+q), with 0^0 = 1;
    // row and column p + 1 hold power p.
    const int order = m + 1;
    linear_algebra::ScratchMatrix<double> moments(order);
    for (int p = 1; p <= order; ++p) {
        for (int q = 1; q <= order; ++q) {
            moments.get()[p][q] = 0;
        }
    }
    for (int k = -nl; k <= nr; ++k) {
        const double u = offset(k);
        double power = 1;  // u^(p+q)
        for (int sum = 0; sum <= 2 * m; ++sum) {
            for (int p = std::max(0, sum - m); p <= std::min(sum, m); ++p) {
                moments.get()[p + 1][sum - p + 1] += power;
            }
            power *= u;
        }
    }

    // The coefficient of k^ld of sum_q gamma_q u^q is v'gamma with
    // v_q = C(q, ld) (-centre)^(q - ld) / halfWidth^q; the weights are
    // U B^-1 v, so beta = B^-1 v is evaluated at every offset.
    linear_algebra::ScratchVector<double> beta(order);
    for (int q = ld; q <= m; ++q) {
        beta[q + 1] = Binomial(q, ld) * std::pow(-centre, q - ld) / std::pow(halfWidth, q);
    }
    linear_algebra::ScratchVector<int> indx(order);
    double d;
    dludcmp(moments.get(), order, indx.get(), &d);
    dlubksb(moments.get(), order, indx.get(), beta.get());

    for (int i = 1; i <= np; ++i) {
        c[i] = 0;
    }
    for (int k = -nl; k <= nr; ++k) {
        const double u = offset(k);
        double weight = 0;
        for (int q = m; q >= 0; --q) {
            weight = weight * u + beta[q + 1];
        }
        c[((np - k) % np) + 1] = float(weight);
    }
}
