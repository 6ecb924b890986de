// Maximum-entropy solution for one alpha: objective, Marquardt steps that stay
// positive, and the iteration with its restart.
#include "distributions/maxent_solver.h"

#include <cmath>
#include <vector>

#include "distributions/distribution_state.h"
#include "distributions/prior_weights.h"
#include "distributions/work_blocks.h"
#include "numerics/key_polling.h"
#include "numerics/linear_algebra.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

MaxEntContextRecord MaxEntContext;
std::uint8_t bMaxEntAtBound = 0;
double dMaxEntAlpha = 0;
double dMaxEntEntropy = 0;

namespace {

constexpr int kMaxIterations = 200;
constexpr double kTinyValue = 1e-14;  // below this an unknown counts as zero
constexpr double kLowestTrial = 1e-20;

void pollKeyboard() {
    if (KeyPressed()) {
        bAbortComputation = 1;
    }
}

// Reference value m[i] of the entropy term of unknown i.
double reference(int i, const PriorWeights<double>& prior, bool withPrior) {
    const double value = withPrior ? prior[i] : MaxEntContext.referenceTotal;
    return i == 1 && bSuppressBaselineCorrMaxEnt ? 0.001 * value : value;
}

// C = H with its diagonal multiplied by 1 + lambda.
void dampedMatrix(double** H, double** C, int n, double lambda) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            C[i][j] = H[i][j];
        }
        C[i][i] = H[i][i] * (1 + lambda);
    }
}

// d = solution of C d = rhs; unknowns with an all-zero row get d = 0.
void solveStep(double** C, const double* rhs, int n, double* d) {
    SolveCholeskyReduced(C, rhs, n, d, pNNLSDiag);
}

// Whether unknown i may have to be frozen: at zero, or (at a bound) marked
// bound-limited.
bool canFreeze(const double* x, int i) {
    return x[i] <= kTinyValue || (bMaxEntAtBound && MaxEntContext.boundLimited[i]);
}

// Marks the unknowns that must not move: those that may be frozen, with a
// step downwards. Returns the first. Reads d only where an unknown may be
// frozen.
int firstFrozen(const double* x, const double* d, int n) {
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const bool frozen = canFreeze(x, i) && d[i] < 0;
        MaxEntContext.frozen[i] = frozen;
        if (frozen && first == 0) {
            first = i;
        }
    }
    return first;
}

}  // namespace

void MaxEntPrepareWork(int n) {
    MaxEntContext.previous.assign(n + 1, 0);
    MaxEntContext.frozen.assign(n + 1, 0);
    MaxEntContext.boundLimited.assign(n + 1, 1);
}

void MaxEntReleaseWork() {
    MaxEntContext.previous = {};
    MaxEntContext.frozen = {};
    MaxEntContext.boundLimited = {};
    MaxEntContext.stepFactor = {};
}

void MaxEntObjective(double** A, const double* b, double yy, double alpha, const double* x,
                     double** H, double* g, int n, double& objective) {
    const PriorWeights<double> prior(pMaxEntPrior, n);
    // A prior that holds no positive value (or none at all) is not used,
    // whatever the context was left saying.
    const bool withPrior = MaxEntContext.usePrior && prior.usable();
    double* logarithms = pNNLSWorkSolution;
    double value = yy;
    double entropy = 0;
    for (int i = 1; i <= n; ++i) {
        double ax = 0;
        for (int j = 1; j <= n; ++j) {
            ax += A[i][j] * x[j];
            value += x[i] * x[j] * A[i][j];
        }
        value -= 2 * x[i] * b[i];
        g[i] = b[i] - ax;
        H[i][i] = A[i][i];
        if (i < MaxEntContext.firstRegularized) {
            continue;
        }
        const double m = reference(i, prior, withPrior);
        logarithms[i] = std::log(x[i] / m);
        const double phi =
            withPrior ? m - x[i] + x[i] * logarithms[i] : x[i] * logarithms[i];
        const double slope = withPrior ? logarithms[i] : logarithms[i] + 1;
        entropy -= phi;
        g[i] -= alpha / 2 * slope;
        H[i][i] += alpha / (2 * x[i]);
    }
    objective = value - alpha * entropy;
    dMaxEntEntropy = entropy;
}

void MaxEntMrqStep(double** A, const double* b, double yy, double alpha, double* x, double** H,
                   double* g, int n, double& objective, double& lambda) {
    pollKeyboard();
    if (lambda > 1e70) {
        lambda = 0;
        return;
    }
    double* trial = pNNLSTrial;
    double* d = pNNLSGradient;
    double** C = ppNormalMatrixCopy;
    double* rhs = pMaxEntStepRhs;
    if (lambda < 0) {
        lambda = 0.001;
        MaxEntObjective(A, b, yy, alpha, x, H, g, n, objective);
        MaxEntContext.acceptedObjective = objective;
        for (int i = 1; i <= n; ++i) {
            trial[i] = x[i];
        }
    }
    dampedMatrix(H, C, n, lambda);
    for (int i = 1; i <= n; ++i) {
        rhs[i] = g[i];
    }
    std::vector<char> candidate(std::size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        candidate[i] = canFreeze(x, i);
    }
    MaxEntStepFactor& factor = MaxEntContext.stepFactor;
    const bool factored = factor.factorize(C, rhs, candidate, n);
    if (factored) {
        factor.solve(d);
    } else {
        solveStep(C, rhs, n, d);
    }
    if (lambda == 0) {
        return;
    }
    bool needsStop = false;
    for (int i = 1; i <= n; ++i) {
        trial[i] = x[i] + d[i];
        needsStop = needsStop || trial[i] <= 0;
    }
    if (needsStop || bMaxEntAtBound) {
        // Freeze the unknowns that cannot move down, one at a time, solving
        // again without each (struck out of the factor, or, when the damped
        // matrix has none, zeroed in it); between freezes the factor solves
        // for the unknowns that may be frozen only, and for all once the
        // last is frozen. On a large grid these solves take long: a key
        // pressed meanwhile leaves the step untaken (x as it was).
        bool frozeAny = false;
        for (int k = firstFrozen(x, d, n); k != 0; k = firstFrozen(x, d, n)) {
            frozeAny = true;
            if (factored) {
                factor.freeze(k);
                factor.solveCandidates(d);
            } else {
                for (int j = 1; j <= n; ++j) {
                    C[k][j] = 0;
                    C[j][k] = 0;
                }
                solveStep(C, rhs, n, d);
            }
            pollKeyboard();
            if (bAbortComputation) {
                dampedMatrix(H, C, n, lambda);
                objective = MaxEntContext.acceptedObjective;
                return;
            }
        }
        if (factored && frozeAny) {
            factor.solve(d);
        }
        // Shorten the step to where the first unknown reaches zero; very
        // short steps stop just before it and mark the bound.
        double scale = 1;
        for (int i = 1; i <= n; ++i) {
            if (!bMaxEntAtBound) {
                MaxEntContext.boundLimited[i] = 0;
            }
            if (x[i] + d[i] <= 0) {
                const double ratio = std::fabs(x[i] / d[i]);
                if (ratio < 0.01) {
                    MaxEntContext.boundLimited[i] = 1;
                    bMaxEntAtBound = 1;
                }
                scale = std::fmin(scale, ratio);
            }
        }
        if (scale <= 0.01) {
            scale *= 0.9;
        } else {
            bMaxEntAtBound = 0;
        }
        for (int i = 1; i <= n; ++i) {
            trial[i] = x[i] + scale * d[i];
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (trial[i] < kLowestTrial) {
            trial[i] = kLowestTrial;
        }
    }
    dampedMatrix(H, C, n, lambda);
    MaxEntObjective(A, b, yy, alpha, trial, C, d, n, objective);
    if (objective >= MaxEntContext.acceptedObjective) {
        lambda *= 10;
        objective = MaxEntContext.acceptedObjective;
        return;
    }
    lambda /= 10;
    MaxEntContext.acceptedObjective = objective;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            H[i][j] = C[i][j];
        }
        g[i] = d[i];
        x[i] = trial[i];
    }
}

void MaxEntMarquardt() {
    const int n = nRegComponents;
    double** A = ppNormalMatrix;
    double* x = pContiSolution;
    double** H = ppNNLSWork;
    double* g = pNNLSWorkRhs;
    const double alpha = dMaxEntAlpha;
    const double yy = dDataSumOfSquares;
    const double tolerance = MaxEntContext.tolerance;
    std::vector<double>& previous = MaxEntContext.previous;
    double objective = 0;
    double& lambda = MaxEntContext.lambda;
    lambda = -1;
    MaxEntMrqStep(A, pNormalRhs, yy, alpha, x, H, g, n, objective, lambda);
    bool restarted = false;
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        // A key ends the iteration at once; the search that called it then
        // ends with its best solution.
        pollKeyboard();
        if (bAbortComputation) {
            return;
        }
        const double objectivePrevious = objective;
        for (int i = 1; i <= n; ++i) {
            previous[i] = x[i];
        }
        MaxEntMrqStep(A, pNormalRhs, yy, alpha, x, H, g, n, objective, lambda);
        if (std::fabs((objectivePrevious - objective) / objectivePrevious) >= tolerance) {
            continue;
        }
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            sum += x[i];
        }
        MaxEntContext.meanValue = sum / n;
        bool gradientOpen = false;
        bool stepOpen = false;
        for (int i = 1; i <= n; ++i) {
            if (x[i] > kTinyValue) {
                gradientOpen = gradientOpen || std::fabs(g[i] * MaxEntContext.meanValue /
                                                         objectivePrevious) > tolerance;
                stepOpen = stepOpen || std::fabs((x[i] - previous[i]) / previous[i]) > tolerance;
            }
        }
        if (gradientOpen && stepOpen) {
            lambda *= 10;
            continue;
        }
        // A rejected step leaves x unchanged and so counts as converged: the
        // first time the iteration restarts with fresh damping, the second
        // time it ends.
        if (restarted) {
            return;
        }
        restarted = true;
        lambda = -1;
        MaxEntMrqStep(A, pNormalRhs, yy, alpha, x, H, g, n, objective, lambda);
    }
}

void MaxEntSolve() {
    const int n = nRegComponents;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            ppNNLSWork[i][j] = ppNormalMatrix[i][j];
        }
        pNNLSWorkRhs[i] = pNormalRhs[i];
    }
    for (int i = 1; i <= n; ++i) {
        if (pContiSolution[i] == 0) {
            pContiSolution[i] = 1e-7 * MaxEntContext.meanValue;
        }
    }
    if (MaxEntContext.previous.size() < std::size_t(n) + 1) {
        MaxEntPrepareWork(n);
    }
    if (bRegMaxEnt || bRegShowBoth) {
        MaxEntMarquardt();
    }
}
