// Non-negative least squares on float normal equations: the system is
// converted to double and solved by the program's one active-set solver, so
// that columns whose scales lie decades apart are still solved accurately.
#include "numerics/active_set_nnls.h"
#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

void NNLSFloat(float** a, float* b, int n, [[maybe_unused]] bool copy) {
    if (n < 1) {
        return;
    }
    using linear_algebra::ScratchMatrix;
    using linear_algebra::ScratchVector;
    ScratchMatrix<double> matrix(n);
    ScratchVector<double> rhs(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            matrix.get()[i][j] = a[i][j];
        }
        rhs[i] = b[i];
    }
    ScratchVector<double> x(n), w(n), trial(n), freeRhs(n), diagonal(n), solution(n);
    ScratchVector<int> free(n);
    ScratchMatrix<double> system(n);
    const active_set_nnls::Workspace work{x.get(),        w.get(),       trial.get(),
                                          free.get(),     system.get(),  freeRhs.get(),
                                          diagonal.get(), solution.get()};
    // The pass cap ends the rare problems that would otherwise cycle at
    // rounding level; the point reached by then is feasible and no worse than
    // the start.
    const active_set_nnls::Settings settings{0.0, 3L * n,
                                             active_set_nnls::OnIndefiniteSystem::SetAside};
    active_set_nnls::Solve(matrix.get(), rhs.get(), n, settings, work);
    for (int i = 1; i <= n; ++i) {
        b[i] = float(x[i]);
    }
}
