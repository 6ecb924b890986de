// The normal equations on the window's thread: the centred problem of the
// treatment, rows of the lower triangle with their progress and the keyboard
// test, then the mirror into the upper triangle.
#include "distributions/neq_single_thread.h"

#include "distributions/distribution_state.h"
#include "distributions/neq_centring.h"
#include "distributions/neq_progress.h"
#include "distributions/neq_rows.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "numerics/key_polling.h"
#include "state/run_state.h"

double dFixedBufferAmplitude = 0;

namespace {

// rows unknowns, row i from the problem's component i + shift, over the
// centred problem of n components in the scans firstScan..lastScan (-1: the
// last loaded).
void Build(NEQVariant variant, int n, int rows, int shift, bool reduced, int firstScan = 1,
           int lastScan = -1) {
    dDataSumOfSquares = 0;
    const CentredProblem problem(variant, n, reduced, firstScan, lastScan);
    const auto stop = [] {
        if (bAbortComputation || KeyPressed()) {
            bAbortComputation = 1;
            return true;
        }
        return false;
    };
    for (int i = 1; i <= rows; ++i) {
        ShowNEQProgress(float(double(i) * i / (double(rows) * rows)));
        AccumulateNEQRow(problem, i, shift, rows, i == 1 ? &dDataSumOfSquares : nullptr, stop);
    }
    for (int i = 1; i <= rows; ++i) {
        for (int l = i + 1; l <= rows; ++l) {
            ppNormalMatrix[i][l] = ppNormalMatrix[l][i];
        }
    }
}

void Build(NEQVariant variant) {
    const int n = NNLSUnknownCount();
    Build(variant, n, n, 0, false);
}

}  // namespace

void CalcNormalEquations() {
    Build(NEQVariant::Plain);
}

void CalcNormalEquationsBaseline() {
    Build(NEQVariant::Baseline);
}

void CalcNormalEquationsTI() {
    Build(NEQVariant::TimeInvariant);
}

void CalcNormalEquationsRI() {
    Build(NEQVariant::RadialInvariant);
}

void CalcNormalEquationsTIRI() {
    Build(NEQVariant::BothNoises);
}

void CalcNormalEquationsWindow() {
    const int n = nKernelComponents;
    Build(NEQVariant::Baseline, n, n, 0, false, iWindowFirst, iWindowLast);
}

void CalcNormalEquationsFixedBuffer(double amplitude) {
    const int n = NNLSUnknownCount();
    const int rows = nKernelComponents - 1;
    Build(NEQVariant::BothNoises, n, rows, 1, true);
    bFixedBufferComponent = 1;
    dFixedBufferAmplitude = amplitude;
}
