/*
 * Evaluates products of hat functions in closed form, each formula written around the radius of
 * node i. Indices without a common element are rejected first, so the branches only have
 * neighbouring nodes to tell apart. The first and last hats cover one element instead of two,
 * which gives their diagonal terms formulas of their own.
 */
#include "lamm/uniform_fe_integrals.h"

#include <cstdlib>

namespace {

bool UniformApart(int i, int j, int n) {
    return i < 1 || j < 1 || i > n || j > n || std::abs(i - j) > 1;
}

}  // namespace

double UniformGridMass(const double* r, int n, double h, int i, int j) {
    if (UniformApart(i, j, n)) {
        return 0;
    }
    const double ri = r[i];
    if (j == i - 1) {
        return (h / 6) * (ri - h / 2);
    }
    if (j == i + 1) {
        return (h / 6) * (ri + h / 2);
    }
    if (i == 1) {
        return (h / 3) * (ri + h / 4);
    }
    if (i == n) {
        return (h / 3) * (ri - h / 4);
    }
    return (2.0 / 3.0) * h * ri;
}

double UniformGridDiffusion3(const double* r, int n, double h, int i, int j, int k) {
    if (UniformApart(i, j, n) || UniformApart(i, k, n) || UniformApart(j, k, n)) {
        return 0;
    }
    const double ri = r[i];
    // The hats phi_k sum to 1: at an inner node with ri = 6 and h = 0.1 the terms 29.67, 60 and
    // 30.33 add to 2 ri / h = 120.
    if (j == i && k == i) {
        if (i == 1) {
            return (3 * ri + h) / (6 * h);
        }
        if (i == n) {
            return (3 * ri - h) / (6 * h);
        }
        return ri / h;
    }
    if (j == i) {
        return k == i - 1 ? (3 * ri - 2 * h) / (6 * h) : (3 * ri + 2 * h) / (6 * h);
    }
    if (j == i - 1) {
        return k == i - 1 ? -(3 * ri - 2 * h) / (6 * h) : -(3 * ri - h) / (6 * h);
    }
    return k == i + 1 ? -(3 * ri + 2 * h) / (6 * h) : -(3 * ri + h) / (6 * h);
}

double UniformGridSedimentation3(const double* r, int n, double h, int i, int j, int k) {
    if (UniformApart(i, j, n) || UniformApart(i, k, n) || UniformApart(j, k, n)) {
        return 0;
    }
    const double ri = r[i];
    const double r2 = ri * ri;
    if (j == i && k == i) {
        if (i == 1) {
            return -(10 * r2 + 5 * h * ri + h * h) / 30;
        }
        if (i == n) {
            return (10 * r2 - 5 * h * ri + h * h) / 30;
        }
        // The slopes 1/h and -1/h of the two elements cancel the r^2 terms, leaving only the
        // growth of the weight across them.
        return -h * ri / 3;
    }
    if (j == i - 1 && k == i - 1) {
        return (10 * r2 - 15 * h * ri + 6 * h * h) / 30;
    }
    if (j == i + 1 && k == i + 1) {
        return -(10 * r2 + 15 * h * ri + 6 * h * h) / 30;
    }
    // j and k enter alike, so one formula serves both orders; the pair i - 1, i + 1 was rejected
    // above.
    if (j == i - 1 || k == i - 1) {
        return (10 * r2 - 10 * h * ri + 3 * h * h) / 60;
    }
    return -(10 * r2 + 10 * h * ri + 3 * h * h) / 60;
}
