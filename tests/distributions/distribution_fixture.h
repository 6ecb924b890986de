// A fixture for the distribution core: a scripted session, the settings the
// core reads reset before and after every test and the hook tables given back
// after it, normal equations loaded into the block from dense values, and
// small dense helpers computed independently of the code under test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "distributions/maxent_solver.h"
#include "distributions/work_blocks.h"
#include "platform/headless/headless.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "tests/support/hook_tables_kept.h"

namespace distribution_test {

using Dense = std::vector<std::vector<double>>;  // 0-based square matrix

inline void ResetDistributionSettings() {
    nKernelComponents = n2DComponents = nRegComponents = nFf0Points = 0;
    pMaxEntPrior = nullptr;
    p2DFf0Prior = nullptr;
    bPriorEnabled = bPriorFf0Enabled = 0;
    fRegWeight2D = 1;
    bFixedBufferComponent = 0;
    fConfidenceLevel = 0.95f;
    bContiInnerRun = bFinalFitRun = bMonteCarloRunning = 0;
    iWindowFirst = iWindowLast = 0;
    iSubsetFirst = iSubsetLast = 0;
    for (std::uint8_t* flag :
         {&bModelCsFf0, &bModelCsFf0Discrete, &bModelLsgStarPlusDiscrete, &bModelHybrid,
          &bHybridDiscreteComponent, &bModelContiSDiscreteFromEst, &bModelContiSMsTable,
          &bModelContiSPlusDiscrete, &bDiscreteComponentByMass, &bModelBimodalPlusDiscrete,
          &bModelDlsRhTime}) {
        *flag = 0;
    }
    BufferSedParams = BufferSedParamsRecord{};
    bBatchMode = 0;
    iFitErrorCode = 0;
    RegularizationShortfall = {};
    bAbortComputation = 0;
    bWizardMessages = 1;
    bRegMaxEnt = 1;
    bRegTikhonov = bRegShowBoth = 0;
    bSuppressBaselineCorrMaxEnt = 0;
    bMaxEntAtBound = 0;
    bDiagnosticsOutput = 0;
    FitControl.bFitTINoise = 0;
    bFitRINoise = 0;
    bLinearBaseline = 0;
    Baseline.fValue = 0;
    nNEQThreads = 1;
    dDataSumOfSquares = 0;
}

class DistributionTest : public ::testing::Test {
  protected:
    DistributionTest() { ResetDistributionSettings(); }
    ~DistributionTest() override {
        FreeNormalEquations(0);
        FreeKernelArrays(0);
        MaxEntReleaseWork();
        ResetDistributionSettings();
    }

    // The normal equations A x = b with y'y = yy in a block of n unknowns
    // (one-dimensional model, nRegComponents = nKernelComponents = n).
    void Load(const Dense& a, const std::vector<double>& b, double yy = 0) {
        const int n = int(a.size());
        nKernelComponents = nRegComponents = n;
        ASSERT_TRUE(AllocNormalEquations(n, 1, 1));
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                ppNormalMatrix[i][j] = ppNormalMatrixCopy[i][j] = a[i - 1][j - 1];
            }
            pNormalRhs[i] = b[i - 1];
        }
        dDataSumOfSquares = yy;
    }

    std::vector<double> Solution(int n) const {
        return std::vector<double>(pContiSolution + 1, pContiSolution + n + 1);
    }

    platform::headless::Session session;
    HookTablesKept hooks;
};

// Normal equations of a least-squares problem with design B (rows x n) and
// data y: A = B'B, b = B'y, yy = y'y.
struct Problem {
    Dense a;
    std::vector<double> b;
    double yy = 0;
};

inline Problem NormalEquationsOf(const Dense& design, const std::vector<double>& y) {
    const int rows = int(design.size());
    const int n = int(design.front().size());
    Problem p{Dense(n, std::vector<double>(n)), std::vector<double>(n), 0};
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                p.a[i][j] += design[r][i] * design[r][j];
            }
            p.b[i] += design[r][i] * y[r];
        }
        p.yy += y[r] * y[r];
    }
    return p;
}

// A smooth positive kernel-like design: column j is a sigmoid boundary at a
// position that moves with j, plus a little of a random column; rank-deficient
// when columns repeat.
inline Dense BoundaryDesign(std::mt19937& random, int rows, int n) {
    std::normal_distribution<double> normal;
    Dense design(rows, std::vector<double>(n));
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < n; ++j) {
            const double position = 0.2 + 0.6 * j / std::max(1, n - 1);
            design[r][j] =
                1 / (1 + std::exp(-(double(r) / rows - position) * 25)) + 0.05 * normal(random);
        }
    }
    return design;
}

// Solution of the dense system a x = b by Gaussian elimination with partial
// pivoting in long double.
inline std::vector<double> DirectSolve(Dense a, std::vector<double> b) {
    const int n = int(b.size());
    std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m[i][j] = a[i][j];
        }
        m[i][n] = b[i];
    }
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(m[r][c]) > std::fabs(m[p][c])) {
                p = r;
            }
        }
        std::swap(m[c], m[p]);
        for (int r = c + 1; r < n; ++r) {
            const long double f = m[r][c] / m[c][c];
            for (int k = c; k <= n; ++k) {
                m[r][k] -= f * m[c][k];
            }
        }
    }
    std::vector<double> x(n);
    for (int r = n - 1; r >= 0; --r) {
        long double sum = m[r][n];
        for (int k = r + 1; k < n; ++k) {
            sum -= m[r][k] * x[k];
        }
        x[r] = double(sum / m[r][r]);
    }
    return x;
}

inline double MaxRelativeDifference(const std::vector<double>& x, const std::vector<double>& y) {
    double scale = 0;
    double worst = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        scale = std::max(scale, std::fabs(y[i]));
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        worst = std::max(worst, std::fabs(x[i] - y[i]) / scale);
    }
    return worst;
}

}  // namespace distribution_test
