/*
 * Prepares the bracket for BrentIterate, which does the root search itself, and reports what goes
 * wrong. zbrentSearch does the single-precision work and zbrent reduces its result to a plain
 * number. A report sets iFitErrorCode in batch mode and otherwise may open a box; it does not end
 * the search.
 */
#include "numerics/root_finders.h"

#include "numerics/brent_iteration.h"
#include "numerics/error_box.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"

std::uint8_t bWormChainSearch = 0;

namespace {

constexpr int kMaxEvaluations = 200;
constexpr int kMaxDoublings = 10;

// Codes recorded in iFitErrorCode in batch mode.
constexpr int kRegularizationNotBracketed = 3;
constexpr int kTooManyEvaluations = 4;
constexpr int kDoubleNotBracketed = 5;

template <typename Real>
bool SameSign(Real fa, Real fb) {
    // A zero at either end is not the same sign, so a root lying on an end counts as bracketed.
    return (fa > 0 && fb > 0) || (fa < 0 && fb < 0);
}

void ReportFailure(const char* text, int batchCode) {
    if (bBatchMode) {
        iFitErrorCode = batchCode;
    } else {
        ErrorBox(text, 0);
    }
}

// A worm-like chain model's first bracketing failure (outside its mass
// search) only arms bWormChainSearch; later ones are reported.
void ReportSingleNotBracketed() {
    if (bBatchMode) {
        iFitErrorCode = kRegularizationNotBracketed;
    } else if (!bModelWormlike) {
        ErrorBox(
            "problem in regularization, cannot reach chi-square increase; try using fewer scans",
            0);
    } else if (bWormChainSearch) {
        ErrorBox("problem in finding M(s) for low Mw in worm-like chain model", 0);
    } else {
        bWormChainSearch = 1;
    }
}

}  // namespace

float zbrent(float (*func)(float), float x1, float x2, float tol) {
    const RootSearch search = zbrentSearch(func, x1, x2, tol);
    // A genuine root at 0 looks the same as a failure; zbrentSearch tells them apart.
    return search.converged ? search.root : 0;
}

RootSearch zbrentSearch(float (*func)(float), float x1, float x2, float tol) {
    const float fa = func(x1);
    float fb = func(x2);
    if (SameSign(fa, fb)) {
        // Only x2 moves, so fa stays valid: x2 = 3 becomes 6, 12 and at last 3072.
        for (int doubling = 0; doubling < kMaxDoublings && SameSign(fa, fb); ++doubling) {
            x2 *= 2;
            fb = func(x2);
        }
        if (SameSign(fa, fb)) {
            ReportSingleNotBracketed();
        }
    }
    RootSearch search;
    search.converged = BrentIterate(func, x1, x2, fa, fb, tol, kMaxEvaluations, search.root);
    if (!search.converged) {
        // In batch mode this code replaces the one an unbracketed root has just recorded.
        ReportFailure("Maximum number of iterations exceeded in zbrent", kTooManyEvaluations);
    }
    return search;
}

double zbrentDouble(double (*func)(double), double x1, double x2, double tol) {
    const double fa = func(x1);
    const double fb = func(x2);
    if (SameSign(fa, fb)) {
        ReportFailure("too many iterations finding root", kDoubleNotBracketed);
    }
    double root = 0;
    // Runs even after the report above, so a single call can report twice.
    if (!BrentIterate(func, x1, x2, fa, fb, tol, kMaxEvaluations, root)) {
        ReportFailure("Maximum number of iterations exceeded in zbrent", kTooManyEvaluations);
        return 0;
    }
    return root;
}
