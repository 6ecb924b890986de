// The accumulation of one row of the normal equations from the centred
// problem, shared by the threaded build and the single-thread variants.
#pragma once

#include "distributions/neq_centring.h"
#include "distributions/work_blocks.h"

// Sum of a[k] b[k] over k = 0..count-1 in double (each product of two floats
// is exact in double); four partial sums keep the additions independent.
inline double NEQDot(const float* a, const float* b, int count) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        s0 += double(a[k]) * b[k];
        s1 += double(a[k + 1]) * b[k + 1];
        s2 += double(a[k + 2]) * b[k + 2];
        s3 += double(a[k + 3]) * b[k + 3];
    }
    for (; k < count; ++k) {
        s0 += double(a[k]) * b[k];
    }
    return (s0 + s1) + (s2 + s3);
}

// Row i of the normal matrix (columns 1..i, the rest of the row zeroed up to
// column `columns`) and of the right-hand side, for unknowns that are the
// problem's components i + shift and l + shift. stop() is asked before every
// scan; when it answers true the row keeps what it has. With a sum of squares
// given, the data's sum of squares of the scans reached is added to it.
template <class Stop>
void AccumulateNEQRow(const CentredProblem& problem, int i, int shift, int columns,
                      double* sumOfSquares, Stop stop) {
    double* row = ppNormalMatrix[i];
    for (int l = 1; l <= columns; ++l) {
        row[l] = 0;
    }
    pNormalRhs[i] = 0;
    const int count = problem.points();
    for (int s = 1; s <= problem.scans(); ++s) {
        if (stop()) {
            return;
        }
        const float* a = problem.kernel(i + shift, s);
        const float* y = problem.data(s);
        for (int l = 1; l <= i; ++l) {
            row[l] += NEQDot(a, problem.kernel(l + shift, s), count);
        }
        pNormalRhs[i] += NEQDot(a, y, count);
        if (sumOfSquares != nullptr) {
            *sumOfSquares += NEQDot(y, y, count);
        }
    }
}
