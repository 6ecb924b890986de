// Savitzky-Golay smoothing and derivative coefficients.
#include <cmath>

#include "numerics/arrays.h"
#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

void savgol(float* c, int np, int nl, int nr, int ld, int m) {
    // A negative derivative order would address outside the unit vector.
    if (np < nl + nr + 1 || nl < 0 || nr < 0 || ld < 0 || ld > m || nl + nr < m) {
        nrerror("bad args in savgol");
    }
    // Moment matrix A[p][q] = sum over the window of k^(p+q), with 0^0 = 1;
    // row and column p + 1 hold power p.
    const int order = m + 1;
    linear_algebra::ScratchMatrix<float> moments(order);
    for (int p = 0; p <= m; ++p) {
        for (int q = 0; q <= m; ++q) {
            double sum = 0;
            for (int k = -nl; k <= nr; ++k) {
                sum += p + q == 0 ? 1.0 : std::pow(double(k), p + q);
            }
            moments.get()[p + 1][q + 1] = float(sum);
        }
    }
    linear_algebra::ScratchVector<int> indx(order);
    float d;
    ludcmp(moments.get(), order, indx.get(), &d);
    // beta = A^-1 e_ld: the row of the least-squares projection that yields
    // the coefficient of k^ld.
    linear_algebra::ScratchVector<float> beta(order);
    beta[ld + 1] = 1;
    lubksb(moments.get(), order, indx.get(), beta.get());

    for (int i = 1; i <= np; ++i) {
        c[i] = 0;
    }
    for (int k = -nl; k <= nr; ++k) {
        double weight = beta[1];
        double power = 1;
        for (int q = 1; q <= m; ++q) {
            power *= k;
            weight += beta[q + 1] * power;
        }
        c[((np - k) % np) + 1] = float(weight);
    }
}
