// Non-negative least squares on normal equations by the active-set method of
// Lawson and Hanson: minimizes 1/2 x'Ax - b'x subject to x >= 0.
#include <cmath>
#include <limits>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

namespace {

using linear_algebra::ScratchMatrix;
using linear_algebra::ScratchVector;

// Below this magnitude a passive variable counts as having reached its bound.
constexpr float kZeroTolerance = 1e-8f;

class NonNegativeSolver {
  public:
    NonNegativeSolver(float** a, const float* b, int n)
        : a_(a),
          b_(b),
          n_(n),
          x_(n),
          w_(n),
          z_(n),
          passive_(n),
          usable_(n),
          index_(n),
          system_(n),
          rhs_(n),
          solution_(n),
          diagonal_(n) {
        for (int i = 1; i <= n; ++i) {
            bool empty = true;
            for (int j = 1; j <= n && empty; ++j) {
                empty = a[i][j] == 0;
            }
            usable_[i] = !empty;
        }
    }

    void solve() {
        for (int pass = 0; pass < 3 * n_; ++pass) {
            computeGradient();
            const int t = mostPromisingVariable();
            if (t == 0) {
                return;
            }
            passive_[t] = 1;
            for (bool first = true;; first = false) {
                solvePassiveSystem();
                // A variable that would enter at a non-positive value stays
                // passive at 0; the next pass works with the others.
                if (first && z_[t] <= 0) {
                    break;
                }
                if (allPassivePositive()) {
                    for (int l = 1; l <= n_; ++l) {
                        x_[l] = z_[l];
                    }
                    break;
                }
                stepTowardsTrialSolution();
            }
        }
    }

    float operator[](int i) const { return x_[i]; }

  private:
    void computeGradient() {
        for (int i = 1; i <= n_; ++i) {
            float sum = b_[i];
            for (int j = 1; j <= n_; ++j) {
                sum -= a_[i][j] * x_[j];
            }
            w_[i] = sum;
        }
    }

    // The variable outside the passive set with the largest positive
    // gradient (the lowest index on equal values), or 0 when there is none.
    int mostPromisingVariable() const {
        int best = 0;
        for (int i = 1; i <= n_; ++i) {
            if (!passive_[i] && usable_[i] && w_[i] > 0 && (best == 0 || w_[i] > w_[best])) {
                best = i;
            }
        }
        return best;
    }

    // z = solution of the system of the passive variables, 0 elsewhere. A
    // system without positive definiteness is solved without its variables
    // that carry no information, never by ending the program.
    void solvePassiveSystem() {
        int m = 0;
        for (int i = 1; i <= n_; ++i) {
            if (passive_[i]) {
                index_[++m] = i;
            }
        }
        float** system = system_.get();
        for (int r = 1; r <= m; ++r) {
            for (int c = 1; c <= m; ++c) {
                system[r][c] = a_[index_[r]][index_[c]];
            }
            rhs_[r] = b_[index_[r]];
        }
        linear_algebra::SolveCholeskyReducedFloat(system, rhs_.get(), m, solution_.get(),
                                                  diagonal_.get());
        for (int i = 1; i <= n_; ++i) {
            z_[i] = 0;
        }
        // A value that overflowed (a nearly singular system) is of no use as
        // a trial value; the variable is treated as one that would not grow.
        for (int r = 1; r <= m; ++r) {
            z_[index_[r]] = std::isfinite(solution_[r]) ? solution_[r] : 0;
        }
    }

    bool allPassivePositive() const {
        for (int l = 1; l <= n_; ++l) {
            if (passive_[l] && !(z_[l] > 0)) {
                return false;
            }
        }
        return true;
    }

    // Moves x towards z as far as x stays non-negative, then releases the
    // passive variables that reached their bound.
    void stepTowardsTrialSolution() {
        float alpha = std::numeric_limits<float>::infinity();
        int limiting = 0;
        for (int l = 1; l <= n_; ++l) {
            if (passive_[l] && !(z_[l] > 0)) {
                const float gap = x_[l] - z_[l];
                const float ratio = gap > 0 ? x_[l] / gap : 0;
                if (limiting == 0 || ratio < alpha) {
                    alpha = ratio;
                    limiting = l;
                }
            }
        }
        for (int l = 1; l <= n_; ++l) {
            if (passive_[l]) {
                x_[l] += alpha * (z_[l] - x_[l]);
            }
        }
        // The limiting variable reaches its bound exactly, so each step
        // releases at least one variable and the inner loop ends.
        x_[limiting] = 0;
        for (int l = 1; l <= n_; ++l) {
            if (passive_[l] && std::fabs(x_[l]) < kZeroTolerance) {
                passive_[l] = 0;
                x_[l] = 0;
            }
        }
        for (int l = 1; l <= n_; ++l) {
            if (passive_[l] && x_[l] < 0) {
                passive_[l] = 0;
                x_[l] = 0;
            }
        }
    }

    float** a_;
    const float* b_;
    int n_;
    ScratchVector<float> x_, w_, z_;
    ScratchVector<int> passive_, usable_, index_;
    ScratchMatrix<float> system_;
    ScratchVector<float> rhs_, solution_, diagonal_;
};

}  // namespace

void NNLSFloat(float** a, float* b, int n, [[maybe_unused]] bool copy) {
    if (n < 1) {
        return;
    }
    NonNegativeSolver solver(a, b, n);
    solver.solve();
    for (int i = 1; i <= n; ++i) {
        b[i] = solver[i];
    }
}
