#include "lamm/lamm_tridiag.h"

#include "numerics/error_box.h"

namespace {

// The first row whose solution value is computed.
int FirstSolvedRow(int first) {
    return first > 3 ? first - 1 : 1;
}

// The solution below the first solved row is 0; the first row of a full
// range starts the forward substitution.
void StartSolution(const double* r, double* x, const double* bet, int start) {
    if (start == 1) {
        x[1] = r[1] / bet[1];
        return;
    }
    for (int j = 1; j < start; ++j) {
        x[j] = 0;
    }
}

}  // namespace

TridiagonalResult TridiagonalFactorSolve(const double* a, const double* b, const double* c,
                                         const double* r, double* x, double* gam, double* bet,
                                         int n, int first) {
    if (b[1] == 0) {
        return kTridiagonalFirstPivotZero;
    }
    const int start = FirstSolvedRow(first);
    bet[1] = b[1];
    // Pivots of the depleted rows, which the rows above depend on.
    for (int j = 2; j < start; ++j) {
        gam[j] = c[j - 1] / bet[j - 1];
        bet[j] = b[j] - a[j] * gam[j];
    }
    StartSolution(r, x, bet, start);
    for (int j = start == 1 ? 2 : start; j <= n; ++j) {
        gam[j] = c[j - 1] / bet[j - 1];
        bet[j] = b[j] - a[j] * gam[j];
        if (bet[j] == 0) {
            return kTridiagonalLaterPivotZero;
        }
        x[j] = (r[j] - a[j] * x[j - 1]) / bet[j];
    }
    for (int j = n - 1; j >= start; --j) {
        x[j] -= gam[j + 1] * x[j + 1];
    }
    return kTridiagonalSolved;
}

void TridiagonalResolve(const double* a, const double* r, double* x, const double* gam,
                        const double* bet, int n, int first) {
    const int start = FirstSolvedRow(first);
    StartSolution(r, x, bet, start);
    for (int j = start == 1 ? 2 : start; j <= n; ++j) {
        x[j] = (r[j] - a[j] * x[j - 1]) / bet[j];
    }
    for (int j = n - 1; j >= start; --j) {
        x[j] -= gam[j + 1] * x[j + 1];
    }
}

void ShowTridiagonalFailure(TridiagonalResult result) {
    if (result == kTridiagonalSolved) {
        return;
    }
    ErrorBox(result == kTridiagonalFirstPivotZero ? "Error 1 in tridag" : "Error 2 in tridag", 0);
}
