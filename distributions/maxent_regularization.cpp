// The maximum-entropy regularization: best non-negative fit, degrees of
// freedom and target ratio, and the search for alpha with its failure
// reports.
#include "distributions/maxent_regularization.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_solver.h"
#include "distributions/neq_centring.h"
#include "distributions/nnls.h"
#include "distributions/prior_weights.h"
#include "distributions/regularization_stop.h"
#include "distributions/regularization_term.h"
#include "distributions/work_blocks.h"
#include "numerics/error_box.h"
#include "numerics/statistics.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

double dChiSquareMin = 0;
double dContiChiSquare = 0;
double dAlphaScale = 0;
float fRegDoF1 = 0;
float fRegDoF2 = 0;
double dTargetChiSquareRatio = 0;
float fTargetChiSquareRatio = 0;
float fRegLogAlpha = 0;

namespace {

constexpr int kMaxSearchIterations = 1000;
constexpr int kStallRetries = 102;
constexpr double kMaxStep = 0.25;

// The saved best solution of the current regularization.
std::vector<double> bestSolution;
// The search gave up short of its target (a box or a batch code said so).
bool searchStoppedShort = false;

int maxEntRegularizedCount() {
    return nRegComponents;
}

// Unknown 1 is a discrete species that carries no entropy term.
bool firstUnknownIsDiscrete() {
    return bModelLsgStarPlusDiscrete || (bModelHybrid && bHybridDiscreteComponent) ||
           bModelContiSMsTable || bModelContiSPlusDiscrete || bDiscreteComponentByMass ||
           bModelContiSDiscreteFromEst;
}

// The confidence level that the ratio target + f corresponds to.
double confidenceReached(double f) {
    return 1 - FTailProbability(f + dTargetChiSquareRatio, fRegDoF1, fRegDoF2);
}

void showProgress(const char* text) {
    if (!bMonteCarloRunning) {
        platform::mainWindow().clientCanvas()->textOut({10, 70}, text);
    }
}

void showSearchProgress(double f) {
    char text[200];
    const double P = fConfidenceLevel;
    if (P < 1) {
        std::snprintf(text, sizeof text,
                      "Regularization:  entropy = %f, alpha=%e, P = %f (please wait...)",
                      dMaxEntEntropy, dMaxEntAlpha, confidenceReached(f));
    } else {
        std::snprintf(text, sizeof text,
                      "Regularization:  entropy = %f, alpha=%e, P = %f, F = %f (please wait...)",
                      dMaxEntEntropy, dMaxEntAlpha, confidenceReached(f), P + f);
    }
    showProgress(text);
}

// A failure of the search: the box (or the batch code) and the best solution.
void giveUp(const char* format, double f, bool attentionBox) {
    searchStoppedShort = true;
    if (bBatchMode) {
        iFitErrorCode = 6;
    } else {
        char text[200];
        std::snprintf(text, sizeof text, format, confidenceReached(f));
        if (attentionBox) {
            platform::messageBox(text, "ATTENTION");
        } else {
            ErrorBox(text, 0);
        }
    }
    MaxEntRestoreBestSolution();
}

// A key stopped the search (bAbortComputation stays set for the run, which
// says "user interrupt"): the best solution so far goes back, and no box.
double stopped(double uBest) {
    MaxEntRestoreBestSolution();
    return uBest;
}

}  // namespace

double RegularizationDataPoints() {
    const int sets = bModelDlsRhTime ? LoadedScansOfWindow(iSubsetFirst, iSubsetLast) : nScans;
    return double(iGridFitLast - iGridFitFirst + 1) * sets;
}

double RegularizationDegreesOfFreedom(int n) {
    const double P = fConfidenceLevel;
    const double points = RegularizationDataPoints();
    const double dof = bDlsData ? points : points - n;
    // Fewer data points than unknowns leave no degrees of freedom for the F
    // statistics: treated as a fit without regularization.
    if (ConfidenceLevelMeansNoRegularization(P) || n < 4 || !(dof >= 1)) {
        if (!bContiInnerRun && !bBatchMode && !bMonteCarloRunning && bWizardMessages) {
            platform::messageBox("no regularization:  either P < 0.5, P = 1, or to low resolution",
                                 "REGULARIZATION");
        }
        return 0;
    }
    if (bContiInnerRun && !bFinalFitRun && !bMonteCarloRunning) {
        return 0;
    }
    return dof;
}

void SetRegularizationTarget(double dof) {
    const double P = fConfidenceLevel;
    fRegDoF1 = fRegDoF2 = float(dof);
    if (P > 1) {
        if (!bBatchMode) {
            platform::messageBox("P > 1 => interpreting P value as chi-square ratio",
                                 "REGULARIZATION");
        }
        dTargetChiSquareRatio = P;
    } else {
        // The F ratio of the two chi-squares over equal degrees of freedom is
        // their ratio.
        dTargetChiSquareRatio = CriticalFRatio(P, dof, dof);
    }
    fTargetChiSquareRatio = float(dTargetChiSquareRatio);
}

void ClearRegularizationShortfall() {
    if (bMonteCarloRunning) {
        return;
    }
    // The unregularized evaluations of a fit count as one regularization for
    // the box of a solve at its limit of passes.
    const bool evaluation = bContiInnerRun && !bFinalFitRun;
    const std::uint8_t said = evaluation ? RegularizationShortfall.passLimitSaid : 0;
    RegularizationShortfall = {};
    RegularizationShortfall.passLimitSaid = said;
}

namespace {

// Whether chi-square ratios over dChiSquareMin are numbers.
bool chiSquareRatiosDefined() {
    return dChiSquareMin > 0;
}

}  // namespace

bool TakeChiSquareMin() {
    dChiSquareMin = dContiChiSquare = ChiSquareFromNormalEquations();
    return chiSquareRatiosDefined();
}

void RecordRegularizationShortfall() {
    if (bMonteCarloRunning || !chiSquareRatiosDefined()) {
        return;
    }
    const double ratio = dContiChiSquare / dChiSquareMin;
    RegularizationShortfall.stoppedShort = 1;
    RegularizationShortfall.asked = fConfidenceLevel;
    RegularizationShortfall.reached =
        fConfidenceLevel > 1 ? ratio : 1 - FTailProbability(ratio, fRegDoF1, fRegDoF2);
}

void MaxEntSaveBestSolution() {
    bestSolution.assign(pContiSolution, pContiSolution + maxEntRegularizedCount() + 1);
}

void MaxEntRestoreBestSolution() {
    for (int i = 1; i <= maxEntRegularizedCount(); ++i) {
        pContiSolution[i] = bestSolution[i];
    }
}

double MaxEntChiSquareRatioOffset(double u) {
    dMaxEntAlpha = std::exp(std::fmin(u, 100.0)) * dAlphaScale;
    MaxEntRestoreBestSolution();
    MaxEntSolve();
    return ChiSquareFromNormalEquations() / dChiSquareMin - dTargetChiSquareRatio;
}

double MaxEntFindAlpha(double (*func)(double), double u0, double step0, double tol, double ptol) {
    const double P = fConfidenceLevel;
    int iteration = 1;
    double u = u0;
    double step = step0;
    // Every solve of the search converges to the search's own tolerance, the
    // first among them: left to the tolerance of whatever search ran before,
    // the first Run after the start would differ from every later Run.
    MaxEntContext.tolerance = std::fmin(0.01 * tol, 1e-6);
    searchStoppedShort = false;
    double f = func(u);
    if (bAbortComputation) {
        return u;
    }
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Regularization:  entropy = %f, alpha=%f, P = %f (please wait...)",
                      dMaxEntEntropy, dMaxEntAlpha, confidenceReached(f));
        showProgress(text);
    }
    if (std::fabs(f) <= tol) {
        return u;
    }
    bool above = f > tol;
    double fBest = f;
    double uBest = u;
    MaxEntSaveBestSolution();
    step = above ? -std::fabs(step) : std::fabs(step);
    bool bracketed = false;
    // Whether the best point was solved again from its own solution and gave
    // its value back.
    bool bestConfirmed = false;
    auto accept = [&] {
        fBest = f;
        uBest = u;
        bestConfirmed = false;
        MaxEntSaveBestSolution();
    };
    while (std::fabs(f) >= tol) {
        ++iteration;
        if (std::fabs(f) <= tol) {
            return u;
        }
        above = f > tol;
        const double fPrevious = f;
        u += step;
        f = func(u);
        if (bAbortComputation) {
            return stopped(uBest);
        }
        if (std::fabs(f) < tol) {
            return u;
        }
        // The ratio does not move: widen the step (up to its maximum) until it
        // does, or give up.
        for (int retry = 1; f == fPrevious; ++retry) {
            if (std::fabs(step) < kMaxStep) {
                step *= 2;
            }
            u += step;
            f = func(u);
            if (bAbortComputation) {
                return stopped(uBest);
            }
            showSearchProgress(f);
            if (retry == kStallRetries) {
                giveUp("problem with regularization, caught at P = %f", f, false);
                return uBest;
            }
        }
        if (std::fabs(f) <= std::fabs(fBest) + tol && std::fabs(f) > 0.02 && !bracketed) {
            // Far from the target: full steps towards it, halved once the
            // target is crossed.
            step = f < 0 ? kMaxStep : -kMaxStep;
            if (f * fBest < 0) {
                step /= 2;
                bracketed = true;
            }
            if (fBest != 0) {
                accept();
            }
        } else if (std::fabs(f) > std::fabs(fBest) + tol || fBest == 0) {
            // Worse than the best point: go back there with half the step.
            // Every evaluation starts from the best solution, so the best
            // point's value is the solver's own only when the solver,
            // started from that solution, gives it back. Where it does not
            // (the solve that found it stopped short of its minimum), every
            // step back towards it would look worse and shrink to nothing:
            // the best point solved again takes its place, and the search
            // goes on from there.
            double fAgain = fBest;
            if (fBest != 0 && !bestConfirmed) {
                fAgain = func(uBest);
                if (bAbortComputation) {
                    return stopped(uBest);
                }
                bestConfirmed = std::fabs(fAgain - fBest) <= tol;
            }
            if (fBest != 0 && !bestConfirmed) {
                u = uBest;
                f = fAgain;
                accept();
                bracketed = false;
                step = f > 0 ? -std::fabs(step0) : std::fabs(step0);
            } else {
                u = uBest;
                f = fBest;
                if (fBest != 0) {
                    bracketed = false;
                }
                step /= 2;
                if (RegularizationStopRequested()) {
                    return stopped(uBest);
                }
                if (std::fabs(step) <= 1e-10) {
                    giveUp("caught in local minimum or user interrupt at P = %f", f, true);
                    return uBest;
                }
            }
        } else {
            if (std::fabs(f) <= 0.001 && f * fBest < 0) {
                step = uBest - (u - uBest) * fBest / (f - fBest) - u;
            } else if (std::fabs(f) > 0.001) {
                if (f < 0 && above) {
                    step = std::fabs(step) / 2;
                    bracketed = true;
                } else if (f < 0) {
                    step = std::fmin(2 * std::fabs(step), kMaxStep);
                } else if (!above) {
                    step = -0.3 * std::fabs(step);
                    bracketed = true;
                } else {
                    step = -1.7 * std::fabs(step);
                    if (std::fabs(step) > 0.1) {
                        step = -kMaxStep;
                    }
                }
            }
            accept();
        }
        showSearchProgress(f);
        if (RegularizationStopRequested()) {
            return stopped(uBest);
        }
        if (P < 1 && std::fabs(confidenceReached(f) - P) < ptol) {
            return u;
        }
        if (iteration > kMaxSearchIterations) {
            searchStoppedShort = true;
            if (bBatchMode) {
                iFitErrorCode = 8;
            } else if (!bMonteCarloRunning) {
                ErrorBox("too many iterations finding root", 0);
            }
            return u;
        }
    }
    return u;
}

void MaxEntRegularization() {
    const int n = maxEntRegularizedCount();
    if (!bRegShowBoth) {
        ClearRegularizationShortfall();
    }
    AddRegularizationTerm(0);
    if (!NNLS()) {
        for (int i = 1; i <= n; ++i) {
            pContiSolution[i] = 0;
        }
        return;
    }
    if (!TakeChiSquareMin()) {
        return;
    }
    float trace = 0;
    for (int i = 1; i <= n; ++i) {
        trace += float(ppNormalMatrix[i][i]);
    }
    dAlphaScale = trace / double(6 * n - 12);
    const int first = firstUnknownIsDiscrete() ? 2 : 1;
    double total = 0;
    for (int i = first; i <= n; ++i) {
        total += pContiSolution[i];
    }
    if (total == 0) {
        return;
    }
    const double dof = RegularizationDegreesOfFreedom(n);
    if (dof == 0) {
        return;
    }
    SetRegularizationTarget(dof);

    MaxEntSaveBestSolution();
    const PriorWeights<double> prior(pMaxEntPrior, n);
    MaxEntContext.firstRegularized = first;
    MaxEntContext.referenceTotal = total;
    MaxEntContext.meanValue = total / n;
    MaxEntContext.usePrior = bPriorEnabled && prior.usable();
    MaxEntPrepareWork(n);
    // A bound touched at the end of an earlier regularization says nothing
    // about this one: left set, with every unknown marked bound-limited, it
    // would freeze every unknown whose first step points down.
    bMaxEntAtBound = 0;
    fRegLogAlpha = float(MaxEntFindAlpha(MaxEntChiSquareRatioOffset, std::log(1e-4), 0.01,
                                         (dTargetChiSquareRatio - 1) * 0.001, 0.005));
    dContiChiSquare = ChiSquareFromNormalEquations();
    if (searchStoppedShort) {
        RecordRegularizationShortfall();
    }
    MaxEntReleaseWork();
    bestSolution = {};
}
