// The active-set non-negative least-squares solver of Lawson and Hanson on
// normal equations, in double precision.
#include "numerics/active_set_nnls.h"

#include <cmath>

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
        : a_(a), b_(b), n_(n), settings_(settings), work_(work) {}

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

    void computeGradient() {
        for (int i = 1; i <= n_; ++i) {
            double sum = b_[i];
            for (int j = 1; j <= n_; ++j) {
                sum -= a_[i][j] * work_.x[j];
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
        for (bool first = true;; first = false) {
            if (!solveFreeSystem()) {
                if (settings_.onIndefinite == OnIndefiniteSystem::Stop) {
                    return false;
                }
                if (first) {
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

    // trial = solution of the system of the free variables, 0 elsewhere.
    // False when that system is not positive definite or its solution is not
    // finite.
    bool solveFreeSystem() {
        double** system = work_.system;
        int m = 0;
        for (int i = 1; i <= n_; ++i) {
            if (work_.free[i] != kFree) {
                continue;
            }
            ++m;
            for (int j = 1, c = 0; j <= n_; ++j) {
                if (work_.free[j] == kFree) {
                    system[m][++c] = a_[i][j];
                }
            }
            work_.rhs[m] = b_[i];
        }
        if (!dcholdc(system, m, work_.diagonal)) {
            return false;
        }
        dcholsl(system, m, work_.diagonal, work_.rhs, work_.solution);
        for (int i = 1, r = 0; i <= n_; ++i) {
            if (work_.free[i] != kFree) {
                work_.trial[i] = 0;
                continue;
            }
            work_.trial[i] = work_.solution[++r];
            if (!std::isfinite(work_.trial[i])) {
                return false;
            }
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
                free[i] = kHeld;
                x[i] = 0;
                released = true;
            }
        }
        for (int i = 1; i <= n_; ++i) {
            if (free[i] == kFree && x[i] < 0) {
                free[i] = kHeld;
                x[i] = 0;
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

    double** a_;
    const double* b_;
    int n_;
    const Settings& settings_;
    const Workspace& work_;
};

}  // namespace

Outcome Solve(double** a, const double* b, int n, const Settings& settings, const Workspace& work) {
    if (n < 1) {
        return Outcome::Solved;
    }
    return Solver(a, b, n, settings, work).run();
}

}  // namespace active_set_nnls
