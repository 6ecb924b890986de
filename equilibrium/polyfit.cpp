// The extrapolation polynomial (see equilibrium/polyfit.h).
#include "equilibrium/polyfit.h"

#include <cmath>
#include <vector>

#include "numerics/error_box.h"
#include "numerics/linear_algebra.h"

void PolyFit(int order, const double* x, const double* y, int n, const float* xOut, float* yOut,
             int nOut) {
    if (order < 0) {
        for (int k = 1; k <= nOut; ++k) {
            yOut[k] = 0.0f;
        }
        return;
    }
    const int m = order + 1;
    const double origin = x[1];
    // Power sums P[k] = sum (x - x1)^(k-1), k = 1..2 order + 1, and the
    // right-hand side Q[k] = sum y (x - x1)^(k-1), k = 1..m.
    std::vector<double> powerSums(2 * order + 2, 0.0);
    std::vector<double> rhs(m + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double dx = x[i] - origin;
        double power = 1.0;
        for (int k = 1; k <= 2 * order + 1; ++k) {
            powerSums[k] += power;
            if (k <= m) {
                rhs[k] += y[i] * power;
            }
            power *= dx;
        }
    }
    std::vector<std::vector<double>> rows(m + 1, std::vector<double>(m + 1, 0.0));
    std::vector<double*> matrix(m + 1, nullptr);
    for (int j = 1; j <= m; ++j) {
        matrix[j] = rows[j].data();
        for (int k = 1; k <= m; ++k) {
            rows[j][k] = powerSums[j + k - 1];
        }
    }
    std::vector<double> diagonal(m + 1, 0.0);
    // Any pivot that is not positive, not only an exact zero, leaves the
    // coefficients undefined: the factor would hold NaN or infinities.
    if (!dcholdc(matrix.data(), m, diagonal.data())) {
        ErrorBox("error in polyfit", 0);
        return;
    }
    std::vector<double> coefficients(m + 1, 0.0);
    dcholsl(matrix.data(), m, diagonal.data(), rhs.data(), coefficients.data());
    for (int k = 1; k <= nOut; ++k) {
        const double dx = static_cast<double>(xOut[k]) - origin;
        yOut[k] = 0.0f;
        for (int l = 1; l <= m; ++l) {
            const double power = l == 1 ? 1.0 : std::pow(dx, l - 1);
            yOut[k] = static_cast<float>(yOut[k] + coefficients[l] * power);
        }
    }
}
