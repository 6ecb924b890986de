// The normal equations on the window's thread: the centred problem of the
// treatment and the tasks of the blocked product one after another, with
// their progress and the keyboard test.
#include "distributions/neq_single_thread.h"

#include <functional>

#include "distributions/distribution_state.h"
#include "distributions/neq_centring.h"
#include "distributions/neq_product.h"
#include "distributions/neq_progress.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "numerics/key_polling.h"
#include "state/run_state.h"

double dFixedBufferAmplitude = 0;

namespace {

// rows unknowns, unknown i from the problem's component i + shift, over the
// centred problem of n components in the scans firstScan..lastScan (-1: the
// last loaded). Without unknowns nothing is formed.
void Build(NEQVariant variant, int n, int rows, int shift, bool reduced, int firstScan = 1,
           int lastScan = -1) {
    dDataSumOfSquares = 0;
    if (rows < 1) {
        return;
    }
    const CentredProblem problem(variant, n, reduced, firstScan, lastScan);
    NEQProduct product(problem, rows, shift);
    const std::function<bool()> stop = [] {
        if (bAbortComputation || KeyPressed()) {
            bAbortComputation = 1;
            return true;
        }
        return false;
    };
    const int tasks = product.tasks();
    for (int t = 0; t < tasks; ++t) {
        if (!product.run(t, stop)) {
            ClearNormalEquations(rows);
            return;
        }
        ShowNEQProgress(float(double(t + 1) / tasks));
    }
    product.finish(dDataSumOfSquares);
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
    Build(NEQVariant::Baseline, n, n, 0, false, iSubsetFirst, iSubsetLast);
}

void CalcNormalEquationsFixedBuffer(double amplitude) {
    const int n = NNLSUnknownCount();
    const int rows = nKernelComponents - 1;
    Build(NEQVariant::BothNoises, n, rows, 1, true);
    bFixedBufferComponent = 1;
    dFixedBufferAmplitude = amplitude;
}
