// The distributions' non-negative least squares: the program's active-set
// solver run in the arrays of the normal-equations block, with the messages,
// batch codes and unconstrained fallback of the distribution fits.
#include "distributions/nnls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "distributions/distribution_state.h"
#include "distributions/regularization_stop.h"
#include "distributions/work_blocks.h"
#include "numerics/active_set_nnls.h"
#include "numerics/error_box.h"
#include "numerics/linear_algebra.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"

namespace {

// A gradient at or below this does not let an unknown enter (a
// single-precision constant).
constexpr float kEnterThreshold = 1e-10f;
// Above this many unknowns a solve can take long enough to poll the keyboard
// between its passes.
constexpr int kLargeProblem = 100;
// The passes of one solve, per unknown, as Lawson and Hanson bound their
// iterations. A solve that converges adds each unknown about once; one that
// cycles on a nearly singular system (kernels of species that hardly move
// apart) would otherwise go on for n x n passes, about ten seconds for 500
// unknowns, and that many times over in a search of alpha.
constexpr long kPassesPerUnknown = 3;

void reportFailure(const char* text, int batchCode) {
    if (bBatchMode) {
        iFitErrorCode = batchCode;
    } else {
        ErrorBox(text, 0);
    }
}

// A solve that ended at its limit of passes is counted for the fit text of
// the distribution shown and said in a box once per regularization: a search
// of alpha solves many times over, and a box at each would have to be
// answered as often.
void reportPassLimit() {
    RegularizationShortfallRecord& record = RegularizationShortfall;
    if (!bMonteCarloRunning) {
        ++record.solvesAtPassLimit;
    }
    if (bBatchMode || !record.passLimitSaid) {
        record.passLimitSaid = 1;
        reportFailure("max #iteration exceeded in NNLS", 1);
    }
}

// The whole system solved without the constraint. Its solution is used only
// when Cholesky factorized the system and it is finite and non-negative; a
// negative value would be a wrong distribution (and the logarithm of maximum
// entropy NaN).
bool solveUnconstrained(int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            ppNNLSWork[i][j] = ppNormalMatrixCopy[i][j];
        }
        pNNLSWorkRhs[i] = pNormalRhs[i];
    }
    bool usable = SolveCholeskyDouble(ppNNLSWork, pNNLSWorkRhs, n, pContiSolution, pNNLSDiag);
    for (int i = 1; i <= n; ++i) {
        usable = usable && std::isfinite(pContiSolution[i]) && pContiSolution[i] >= 0;
    }
    return usable;
}

}  // namespace

int NNLSUnknownCount() {
    return ModelIsTwoDimensional() ? n2DComponents : nKernelComponents;
}

bool NNLS() {
    const int n = NNLSUnknownCount();
    if (n < 1) {
        return true;
    }
    const active_set_nnls::Workspace work{pContiSolution, pNNLSGradient,    pNNLSTrial,
                                          piNNLSPassive,  ppNNLSWork,       pNNLSWorkRhs,
                                          pNNLSDiag,      pNNLSWorkSolution};
    const active_set_nnls::Settings settings{
        kEnterThreshold, kPassesPerUnknown * long(n), active_set_nnls::OnIndefiniteSystem::Stop,
        n > kLargeProblem ? RegularizationStopThrottled : nullptr};
    switch (active_set_nnls::Solve(ppNormalMatrixCopy, pNormalRhs, n, settings, work)) {
        case active_set_nnls::Outcome::Solved:
            return true;
        case active_set_nnls::Outcome::Stopped:
            return false;
        case active_set_nnls::Outcome::PassLimit: {
            reportPassLimit();
            // The point the passes reached is non-negative and no worse than
            // any before it: it stays unless the unconstrained solution is
            // non-negative too (then it is the constrained minimum itself).
            // Zeroing the distribution instead would show none at all.
            const std::vector<double> reached(pContiSolution, pContiSolution + n + 1);
            if (!solveUnconstrained(n)) {
                std::copy(reached.begin(), reached.end(), pContiSolution);
            }
            return true;
        }
        case active_set_nnls::Outcome::IndefiniteSystem:
            reportFailure("matrix not positive definite in NNLS", 2);
            break;
    }
    return solveUnconstrained(n);
}

double ChiSquareFromNormalEquations() {
    const int m = bFixedBufferComponent ? nKernelComponents - 1 : NNLSUnknownCount();
    double chiSquare = dDataSumOfSquares;
    for (int i = 1; i <= m; ++i) {
        chiSquare -= 2 * pContiSolution[i] * pNormalRhs[i];
    }
    for (int i = 1; i <= m; ++i) {
        for (int k = 1; k <= m; ++k) {
            chiSquare += pContiSolution[i] * pContiSolution[k] * ppNormalMatrix[i][k];
        }
    }
    return chiSquare;
}
