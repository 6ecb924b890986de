// The Crank-Nicolson solve of the interacting component, which eliminates
// from both ends of the grid at once: on grids of one to nine nodes, even and
// odd, it gives the solution of a dense Gaussian elimination of the same
// system, and a singular system is reported and leaves the old profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "lamm/association_block.h"
#include "lamm/association_crank_nicolson.h"
#include "state/lamm_solver_state.h"
#include "tests/support/model_globals_guard.h"

namespace {

using association_block::kTripleJ;
using association_block::kTripleK;
using association_block::kTriples;

// The work arrays of an n-node grid, each of exactly n + 1 doubles (index 0
// unused), so that a read past the grid shows under the address sanitizer.
class CrankNicolsonGrid : public ::testing::Test {
  protected:
    void Use(int n) {
        n_ = n;
        const auto fresh = [n] { return std::vector<double>(n + 1, 0.0); };
        sub_ = diag_ = sup_ = gamma_ = c_ = x_ = fresh();
        block_.assign(LammSolverArraysRecord::kAssocArrays + 1, fresh());
        LammSolverArraysRecord& a = LammSolverArrays;
        a.pMassSub = sub_.data();
        a.pMassDiag = diag_.data();
        a.pMassSup = sup_.data();
        a.pGamma = gamma_.data();
        for (int k = 1; k <= LammSolverArraysRecord::kAssocArrays; ++k) {
            a.pAssocBlock[k] = block_[k].data();
        }
        LammSolverState.nAllocatedPoints = n;
    }

    // Smooth, unequal values in every array: a mass matrix that dominates
    // its diagonal, s and D of every node and the fourteen triples.
    void Fill() {
        for (int i = 1; i <= n_; ++i) {
            sub_[i] = i > 1 ? 0.2 + 0.03 * std::sin(i) : 0;
            sup_[i] = i < n_ ? 0.25 + 0.02 * std::cos(i) : 0;
            diag_[i] = 1.3 + 0.1 * std::sin(1.7 * i);
            c_[i] = 1 + 0.5 * std::cos(0.9 * i);
            for (int k = 1; k <= LammSolverArraysRecord::kAssocArrays; ++k) {
                block_[k][i] = 0.5 + 0.4 * std::sin(1.3 * i + 0.7 * k);
            }
        }
    }

    // The system (M - h/2 K) x = (M + h/2 K) c written out densely, K(i, j)
    // summed over the triples whose nodes lie on the grid, and solved by
    // Gaussian elimination with row exchanges.
    std::vector<double> DenseSolution(double h, double w2) const {
        const int n = n_;
        std::vector<std::vector<double>> K(n + 1, std::vector<double>(n + 2, 0.0));
        for (int i = 1; i <= n; ++i) {
            for (int m = 0; m < kTriples; ++m) {
                const int j = i + kTripleJ[m];
                const int node = i + kTripleK[m];
                if (j >= 1 && j <= n && node >= 1 && node <= n) {
                    K[i][j] += block_[1][node] * w2 * block_[3 + kTriples + m][i] -
                               block_[2][node] * block_[3 + m][i];
                }
            }
        }
        std::vector<std::vector<double>> A(n + 1, std::vector<double>(n + 1, 0.0));
        std::vector<double> r(n + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            for (int j = std::max(1, i - 1); j <= std::min(n, i + 1); ++j) {
                const double mass = j < i ? sub_[i] : j == i ? diag_[i] : sup_[i];
                A[i][j] = mass - h / 2 * K[i][j];
                r[i] += (mass + h / 2 * K[i][j]) * c_[j];
            }
        }
        for (int p = 1; p <= n; ++p) {
            int best = p;
            for (int i = p + 1; i <= n; ++i) {
                if (std::fabs(A[i][p]) > std::fabs(A[best][p])) {
                    best = i;
                }
            }
            std::swap(A[p], A[best]);
            std::swap(r[p], r[best]);
            for (int i = p + 1; i <= n; ++i) {
                const double f = A[i][p] / A[p][p];
                for (int j = p; j <= n; ++j) {
                    A[i][j] -= f * A[p][j];
                }
                r[i] -= f * r[p];
            }
        }
        std::vector<double> x(n + 1, 0.0);
        for (int i = n; i >= 1; --i) {
            double sum = r[i];
            for (int j = i + 1; j <= n; ++j) {
                sum -= A[i][j] * x[j];
            }
            x[i] = sum / A[i][i];
        }
        return x;
    }

    int n_ = 0;
    std::vector<double> sub_, diag_, sup_, gamma_, c_, x_;
    std::vector<std::vector<double>> block_;
    modeltest::Keep<LammSolverArraysRecord, LammSolverStateRecord> keep_{LammSolverArrays,
                                                                         LammSolverState};
};

TEST_F(CrankNicolsonGrid, EveryGridSizeGivesTheDenseSolution) {
    const double w2 = 0.8;
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        for (const double h : {0.0, 0.3}) {
            Use(n);
            Fill();
            ASSERT_TRUE(AssociationCrankNicolson(h, w2, c_.data(), x_.data())) << n << " " << h;
            const std::vector<double> truth = DenseSolution(h, w2);
            for (int i = 1; i <= n; ++i) {
                EXPECT_NEAR(x_[i], truth[i], 1e-13 * std::fabs(truth[i]))
                    << "n " << n << " h " << h << " node " << i;
            }
        }
    }
}

// A mass matrix alone (h = 0) that is singular at the first row, at the last
// row or only through the rows on both sides of the middle one, where the two
// directions of the elimination meet.
struct SingularCase {
    const char* name;
    int n;
    std::vector<double> sub, diag, sup;  // rows 1..n
};

TEST_F(CrankNicolsonGrid, ASingularSystemIsReportedAndLeavesTheOldProfile) {
    const std::vector<SingularCase> cases = {
        {"empty first row", 5, {0, 1, 1, 1, 1}, {0, 3, 3, 3, 3}, {0, 1, 1, 1, 0}},
        {"empty last row", 4, {0, 1, 1, 0}, {3, 3, 3, 0}, {1, 1, 1, 0}},
        {"middle row the sum of its neighbours", 3, {0, 1, 1}, {1, 2, 1}, {1, 1, 0}},
    };
    for (const SingularCase& t : cases) {
        Use(t.n);
        Fill();
        for (int i = 1; i <= t.n; ++i) {
            sub_[i] = t.sub[i - 1];
            diag_[i] = t.diag[i - 1];
            sup_[i] = t.sup[i - 1];
            x_[i] = -7;
        }
        EXPECT_FALSE(AssociationCrankNicolson(0, 0.8, c_.data(), x_.data())) << t.name;
        for (int i = 1; i <= t.n; ++i) {
            EXPECT_EQ(x_[i], c_[i]) << t.name << " node " << i;
        }
    }
}

}  // namespace
