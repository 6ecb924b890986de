// The active-set non-negative least-squares solver of Lawson and Hanson on
// normal equations, in double precision.
#include "numerics/active_set_nnls.h"

#include <cmath>
#include <vector>

#include "numerics/linear_algebra.h"

namespace active_set_nnls {
namespace {

constexpr int kHeld = 0;
constexpr int kFree = 1;
constexpr int kSetAsideForNow = -1;  // until a free variable leaves
constexpr int kWithoutInformation = -2;

// Below this magnitude a free variable counts as having reached its bound.
constexpr double kZeroTolerance = 1e-8;

class Solver {
  public:
    Solver(double** a, const double* b, int n, const Settings& settings, const Workspace& work)
        : a_(a), b_(b), n_(n), settings_(settings), work_(work) {
        order_.reserve(std::size_t(n));
        nonzero_.reserve(std::size_t(n));
    }

    Outcome run() {
        double* x = work_.x;
        int* free = work_.free;
        for (int i = 1; i <= n_; ++i) {
            x[i] = 0;
            free[i] = kHeld;
            if (settings_.onIndefinite == OnIndefiniteSystem::SetAside && rowIsEmpty(i)) {
                free[i] = kWithoutInformation;
            }
        }
        for (long pass = 1;; ++pass) {
            if (settings_.stop != nullptr && settings_.stop()) {
                return Outcome::Stopped;
            }
            computeGradient();
            const int t = enteringVariable();
            if (t == 0) {
                return Outcome::Solved;
            }
            if (pass > settings_.passLimit) {
                return Outcome::PassLimit;
            }
            free[t] = kFree;
            if (!innerLoop(t)) {
                return Outcome::IndefiniteSystem;
            }
        }
    }

  private:
    bool rowIsEmpty(int i) const {
        for (int j = 1; j <= n_; ++j) {
            if (a_[i][j] != 0) {
                return false;
            }
        }
        return true;
    }

    // w = b - A x, each row's sum taken over the variables that are not zero
    // (on a large grid a few of n) in index order: the terms left out are
    // exact zeros, so every w[i] is the plain row sum's.
    void computeGradient() {
        const double* x = work_.x;
        nonzero_.clear();
        for (int j = 1; j <= n_; ++j) {
            if (x[j] != 0) {
                nonzero_.push_back(j);
            }
        }
        for (int i = 1; i <= n_; ++i) {
            const double* row = a_[i];
            double sum = b_[i];
            for (const int j : nonzero_) {
                sum -= row[j] * x[j];
            }
            work_.w[i] = sum;
        }
    }

    // The held variable with the largest w (the lowest index on ties), or 0
    // when no held variable has w above the threshold.
    int enteringVariable() const {
        int best = 0;
        for (int i = 1; i <= n_; ++i) {
            if (work_.free[i] == kHeld && (best == 0 || work_.w[i] > work_.w[best])) {
                best = i;
            }
        }
        return best != 0 && work_.w[best] > settings_.enterThreshold ? best : 0;
    }

    // Moves x towards the solution of the free variables until it is reached
    // or the entering variable t turns out not to grow. False when a system
    // could not be factorized and the settings say to stop.
    bool innerLoop(int t) {
        if (!enterFactor(t)) {
            if (settings_.onIndefinite == OnIndefiniteSystem::Stop) {
                return false;
            }
            work_.free[t] = kSetAsideForNow;
            return true;
        }
        for (bool first = true;; first = false) {
            if (!solveFreeSystem()) {
                if (settings_.onIndefinite == OnIndefiniteSystem::Stop) {
                    return false;
                }
                if (first) {
                    leaveFactor(t);
                    work_.free[t] = kSetAsideForNow;
                }
                return true;
            }
            const double* z = work_.trial;
            // A variable that would enter at a non-positive value stays free
            // at 0; the next pass works with the others.
            if (first && !(z[t] > 0)) {
                return true;
            }
            if (allFreeNonNegative()) {
                for (int i = 1; i <= n_; ++i) {
                    work_.x[i] = z[i];
                }
                return true;
            }
            stepTowardsTrial();
        }
    }

    // The Cholesky factor L of the free variables' system is kept from pass
    // to pass, its rows in the order the variables entered (order_): L
    // strictly below the diagonal of work_.system, its diagonal in
    // work_.diagonal. A variable entering adds a row (O(m^2)); one leaving
    // is struck out by a rank-one update of the rows after it (O(m^2)).
    //
    // Adds row t; false, with the factor unchanged, when the system with t
    // is not positive definite.
    bool enterFactor(int t) {
        double** l = work_.system;
        double* p = work_.diagonal;
        const int m = int(order_.size());
        double* row = l[m + 1];
        double square = 0;
        for (int r = 1; r <= m; ++r) {
            // The upper triangle of a, as a factorization of the free
            // variables' system in index order reads it.
            const int v = order_[r - 1];
            double sum = v < t ? a_[v][t] : a_[t][v];
            const double* above = l[r];
            for (int k = 1; k < r; ++k) {
                sum -= row[k] * above[k];
            }
            row[r] = sum / p[r];
            square += row[r] * row[r];
        }
        const double pivot = a_[t][t] - square;
        if (!(pivot > 0)) {
            return false;
        }
        p[m + 1] = std::sqrt(pivot);
        order_.push_back(t);
        return true;
    }

    // Strikes variable v out of the factor.
    void leaveFactor(int v) {
        double** l = work_.system;
        double* p = work_.diagonal;
        const int m = int(order_.size());
        int q = 1;
        while (order_[q - 1] != v) {
            ++q;
        }
        // The rows after q lose their products with row q: their trailing
        // block gains w w' with w the factor's column q.
        double* w = work_.rhs;
        for (int i = q + 1; i <= m; ++i) {
            w[i] = l[i][q];
        }
        for (int j = q + 1; j <= m; ++j) {
            if (w[j] == 0) {
                continue;
            }
            const double r = std::hypot(p[j], w[j]);
            const double c = r / p[j];
            const double s = w[j] / p[j];
            p[j] = r;
            for (int i = j + 1; i <= m; ++i) {
                l[i][j] = (l[i][j] + s * w[i]) / c;
                w[i] = c * w[i] - s * l[i][j];
            }
        }
        for (int i = q + 1; i <= m; ++i) {
            for (int c = 1; c < q; ++c) {
                l[i - 1][c] = l[i][c];
            }
            for (int c = q + 1; c < i; ++c) {
                l[i - 1][c - 1] = l[i][c];
            }
            p[i - 1] = p[i];
        }
        order_.erase(order_.begin() + (q - 1));
    }

    // trial = solution of the system of the free variables from the factor,
    // 0 elsewhere. False when it is not finite.
    bool solveFreeSystem() {
        double** l = work_.system;
        const double* p = work_.diagonal;
        double* y = work_.solution;
        const int m = int(order_.size());
        for (int r = 1; r <= m; ++r) {
            double sum = b_[order_[r - 1]];
            for (int k = 1; k < r; ++k) {
                sum -= l[r][k] * y[k];
            }
            y[r] = sum / p[r];
        }
        for (int r = m; r >= 1; --r) {
            double sum = y[r];
            for (int k = r + 1; k <= m; ++k) {
                sum -= l[k][r] * y[k];
            }
            y[r] = sum / p[r];
        }
        for (int i = 1; i <= n_; ++i) {
            work_.trial[i] = 0;
        }
        for (int r = 1; r <= m; ++r) {
            if (!std::isfinite(y[r])) {
                return false;
            }
            work_.trial[order_[r - 1]] = y[r];
        }
        return true;
    }

    bool allFreeNonNegative() const {
        for (int i = 1; i <= n_; ++i) {
            if (work_.free[i] == kFree && !(work_.trial[i] >= 0)) {
                return false;
            }
        }
        return true;
    }

    // Moves x towards the trial point as far as x stays non-negative, then
    // releases the free variables that reached their bound.
    void stepTowardsTrial() {
        double* x = work_.x;
        const double* z = work_.trial;
        int* free = work_.free;
        double step = 0;
        int limiting = 0;
        for (int i = 1; i <= n_; ++i) {
            if (free[i] == kFree && z[i] <= 0) {
                const double gap = x[i] - z[i];
                const double ratio = gap > 0 ? x[i] / gap : 0;
                if (limiting == 0 || ratio < step) {
                    step = ratio;
                    limiting = i;
                }
            }
        }
        for (int i = 1; i <= n_; ++i) {
            x[i] += step * (z[i] - x[i]);
        }
        // The limiting variable reaches its bound exactly, so each step
        // releases at least one variable and the inner loop ends.
        x[limiting] = 0;
        bool released = false;
        for (int i = 1; i <= n_; ++i) {
            if (free[i] == kFree && std::fabs(x[i]) < kZeroTolerance) {
                release(i);
                released = true;
            }
        }
        for (int i = 1; i <= n_; ++i) {
            if (free[i] == kFree && x[i] < 0) {
                release(i);
                released = true;
            }
        }
        if (released) {
            for (int i = 1; i <= n_; ++i) {
                if (free[i] == kSetAsideForNow) {
                    free[i] = kHeld;
                }
            }
        }
    }

    void release(int i) {
        work_.free[i] = kHeld;
        work_.x[i] = 0;
        leaveFactor(i);
    }

    double** a_;
    const double* b_;
    int n_;
    const Settings& settings_;
    const Workspace& work_;
    std::vector<int> order_;    // the free variables in the factor's row order
    std::vector<int> nonzero_;  // the variables not zero, for the gradient
};

}  // namespace

Outcome Solve(double** a, const double* b, int n, const Settings& settings, const Workspace& work) {
    if (n < 1) {
        return Outcome::Solved;
    }
    return Solver(a, b, n, settings, work).run();
}

}  // namespace active_set_nnls
