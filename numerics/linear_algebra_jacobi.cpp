// Eigenvalues and eigenvectors of symmetric matrices by cyclic Jacobi
// rotations.
#include <cmath>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

namespace {

constexpr int kMaxSweeps = 50;

// Rotates the pair of elements (a[i][j], a[k][l]) by the angle given by its
// sine s and tau = s / (1 + cos).
void rotate(float** a, int i, int j, int k, int l, float s, float tau) {
    const float g = a[i][j];
    const float h = a[k][l];
    a[i][j] = g - s * (h + g * tau);
    a[k][l] = h + s * (g - h * tau);
}

}  // namespace

bool jacobi(float** a, int n, float* d, float** v, int* nrot) {
    linear_algebra::ScratchVector<float> diagonal(n);
    // Sum of the diagonal updates of the current sweep, applied at its end
    // to keep round-off small.
    linear_algebra::ScratchVector<float> update(n);
    for (int p = 1; p <= n; ++p) {
        for (int q = 1; q <= n; ++q) {
            v[p][q] = p == q ? 1.0f : 0.0f;
        }
        diagonal[p] = d[p] = a[p][p];
    }
    *nrot = 0;
    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        float offDiagonal = 0;
        for (int p = 1; p < n; ++p) {
            for (int q = p + 1; q <= n; ++q) {
                offDiagonal += std::fabs(a[p][q]);
            }
        }
        if (offDiagonal == 0) {
            // Values that are not finite (from such input) are no result.
            for (int p = 1; p <= n; ++p) {
                if (!std::isfinite(d[p])) {
                    return false;
                }
            }
            return true;
        }
        // The first sweeps rotate only elements above a threshold.
        const float threshold = sweep < 4 ? 0.2f * offDiagonal / float(n * n) : 0.0f;
        for (int p = 1; p < n; ++p) {
            for (int q = p + 1; q <= n; ++q) {
                const float g = 100.0f * std::fabs(a[p][q]);
                // After four sweeps an element negligible against both
                // diagonal elements is set to zero without a rotation.
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
                    std::fabs(d[q]) + g == std::fabs(d[q])) {
                    a[p][q] = 0;
                    continue;
                }
                if (std::fabs(a[p][q]) <= threshold) {
                    continue;
                }
                float h = d[q] - d[p];
                float t;
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = a[p][q] / h;
                } else {
                    const float theta = 0.5f * h / a[p][q];
                    t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
                    if (theta < 0) {
                        t = -t;
                    }
                }
                const float c = 1.0f / std::sqrt(1 + t * t);
                const float s = t * c;
                const float tau = s / (1 + c);
                h = t * a[p][q];
                update[p] -= h;
                update[q] += h;
                d[p] -= h;
                d[q] += h;
                a[p][q] = 0;
                for (int j = 1; j < p; ++j) {
                    rotate(a, j, p, j, q, s, tau);
                }
                for (int j = p + 1; j < q; ++j) {
                    rotate(a, p, j, j, q, s, tau);
                }
                for (int j = q + 1; j <= n; ++j) {
                    rotate(a, p, j, q, j, s, tau);
                }
                for (int j = 1; j <= n; ++j) {
                    rotate(v, j, p, j, q, s, tau);
                }
                ++*nrot;
            }
        }
        for (int p = 1; p <= n; ++p) {
            diagonal[p] += update[p];
            d[p] = diagonal[p];
            update[p] = 0;
        }
    }
    return false;
}
