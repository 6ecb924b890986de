// The second-derivative regularization: the best non-negative fit, the target
// ratio, a bracket of the ratio's crossing in ln alpha walked in unit steps,
// and Brent's search inside it.
#include "distributions/tikhonov_regularization.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "data/data_set.h"

#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "distributions/nnls.h"
#include "distributions/regularization_stop.h"
#include "distributions/regularization_term.h"
#include "distributions/work_blocks.h"
#include "numerics/root_finders.h"
#include "numerics/statistics.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

float fRegAlphaAbs = 0;
float fRatioGap = 0;

namespace {

constexpr double kStartLnAlpha = -16.11809565095832;  // ln(1e-7)
constexpr int kMaxEqualSteps = 10;
// The bracketing walk ends after this many steps: enough to walk from the
// start past dLnAlphaMax, and a bound on a walk that turns back and forth
// around a maximum of the gap below zero (a target out of reach).
constexpr int kMaxBracketSteps = 250;
constexpr float kFailedValue = 1e10f;

int regularizedCount() {
    return ModelIsTwoDimensional() ? n2DComponents : nRegComponents;
}

void zeroSolution(int n) {
    for (int i = 1; i <= n; ++i) {
        pContiSolution[i] = 0;
    }
}

}  // namespace

RatioGapBracket WalkToRatioGapBracket(float (*gap)(float), float start) {
    RatioGapBracket b;
    b.x1 = start;
    b.f1 = gap(b.x1);
    b.x2 = b.x1 + 1;
    b.f2 = gap(b.x2);
    b.last = b.x2;
    if (bAbortComputation) {
        return b;
    }
    float step = 1;
    int equal = 0;
    for (int steps = 0; b.f1 * b.f2 > 0; ++steps) {
        if (steps == kMaxBracketSteps || b.x2 > dLnAlphaMax) {
            return b;
        }
        if (RegularizationStopRequested()) {
            return b;
        }
        b.x1 = b.x2;
        b.f1 = b.f2;
        b.x2 = b.x1 + step;
        b.f2 = gap(b.x2);
        b.last = b.x2;
        if (bAbortComputation) {
            return b;
        }
        equal = b.f1 == b.f2 ? equal + 1 : 0;
        if (equal == kMaxEqualSteps) {
            return b;
        }
        if ((b.f1 > 0 && b.f2 > b.f1) || (b.f1 < 0 && b.f2 < b.f1)) {
            std::swap(b.x1, b.x2);
            std::swap(b.f1, b.f2);
            step = -step;
        }
    }
    b.found = true;
    return b;
}

float TikhonovRatioGap(float x) {
    // A stop ends Brent's search at once: a zero gap is a root to it.
    if (RegularizationStopRequested()) {
        return 0;
    }
    const int n = regularizedCount();
    const double alpha = std::exp(std::fmin(double(x), dLnAlphaMax)) * dAlphaScale;
    fRegAlphaAbs = float(alpha);
    AddRegularizationTerm(alpha);
    if (!NNLS()) {
        zeroSolution(n);
        return kFailedValue;
    }
    const float chiSquare = float(ChiSquareFromNormalEquations());
    const float ratio = float(chiSquare / dChiSquareMin);
    fRatioGap = ratio - fTargetChiSquareRatio;
    if (!bMonteCarloRunning) {
        char text[160];
        if (fConfidenceLevel < 1) {
            std::snprintf(text, sizeof text,
                          "Scaling regularization alpha=%f, P = %f (please wait...)", alpha,
                          1 - FTailProbability(ratio, fRegDoF1, fRegDoF2));
        } else {
            std::snprintf(text, sizeof text,
                          "Scaling regularization alpha=%f, ratio = %f (please wait...)", alpha,
                          double(ratio));
        }
        platform::mainWindow().clientCanvas()->textOut({10, 70}, text);
    }
    return fRatioGap;
}

void TikhonovRegularization() {
    const int n = regularizedCount();
    ClearRegularizationShortfall();
    AddRegularizationTerm(0);
    if (!NNLS()) {
        zeroSolution(n);
        return;
    }
    const bool ratiosDefined = TakeChiSquareMin();
    const double dof = RegularizationDegreesOfFreedom(n);
    if (dof == 0 || !ratiosDefined) {
        return;
    }
    SetRegularizationTarget(dof);
    float trace = 0;
    for (int i = 1; i <= n; ++i) {
        trace += float(ppNormalMatrix[i][i]);
    }
    dAlphaScale = trace / double(6 * n - 12);
    if (dAlphaScale == 0) {
        return;
    }
    const float tolerance = float((dTargetChiSquareRatio - 1) * 0.001);

    const RatioGapBracket bracket = WalkToRatioGapBracket(TikhonovRatioGap, float(kStartLnAlpha));
    if (bAbortComputation) {
        return;
    }
    if (!bracket.found) {
        // The solution last evaluated stays, with its own chi-square.
        fRegLogAlpha = float(std::fmin(double(bracket.last), dLnAlphaMax));
        dContiChiSquare = ChiSquareFromNormalEquations();
        RecordRegularizationShortfall();
        return;
    }
    // A search that ran out of evaluations keeps its last estimate, recorded
    // as a level not reached: its alpha is no root, and 0 would show the
    // level as met with an alpha of 1.
    const RootSearch search = zbrentSearch(TikhonovRatioGap, bracket.x1, bracket.x2, tolerance);
    if (bAbortComputation) {
        return;
    }
    TikhonovRatioGap(search.root);
    if (bAbortComputation) {
        return;
    }
    fRegLogAlpha = float(std::fmin(double(search.root), dLnAlphaMax));
    dContiChiSquare = ChiSquareFromNormalEquations();
    if (!search.converged) {
        RecordRegularizationShortfall();
    }
}
