/*
 * Follows one component from a uniform loading to the last scan and hands out its profile on the
 * way. Run sets up grid and matrices, then repeats AdaptiveStep, which saves the profile in old_,
 * fits dt_ to the next scan or ramp end, and has Solve compute c_ again with a shorter dt_ until
 * StepChange is small enough. During the pass only Advance moves t_. The flags singular_ and
 * stepFailed_ tell Run to stop, and the vectors are indexed from 1.
 */
#include "models/buffer_sed_solver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 1.0;                 // largest accepted relative change of a step
constexpr double kRaiseBelow = 0.05 * kTolerance;  // a change below this lengthens the step
constexpr double kTarget = 0.2 * kTolerance;       // the change a new step length aims at
constexpr double kInitialStep = 1.0;               // s
constexpr double kRampMaxStep = 10.0;              // s, largest step while accelerating
constexpr double kQuietRatio = 1e-6;               // relative change per second of a quiet step
constexpr double kQuietStepLength = 30.0;          // s, shortest step that can count as quiet
constexpr int kQuietStepsToStop = 10;              // more quiet steps in a row end the pass
constexpr int kNegativeRejectLimit = 10;
constexpr double kShortestStep = 1e-15;

// A pivot that cannot divide: zero, or no number at all.
bool Unusable(double pivot) {
    return pivot == 0 || !std::isfinite(pivot);
}

}  // namespace

// Example: rpm 10000, D = 1e-6 and s = 0.5 give 0.5 * 1e8 * 1e-6 / 0.5 = 100 s.
double BufferSedSolver::LargestStep(double rpm, double D, double s) {
    if (s == 0) {
        return 1000;
    }
    return std::clamp(0.5 * rpm * rpm * D / std::fabs(s), 10.0, 1000.0);
}

// Fills the tridiagonal matrices M and K for hat functions weighted with the radius; the end rows
// hold half a hat. Each column of K, kUp_[i-1] + kDiag_[i] + kLow_[i+1], sums to zero, which keeps
// the total amount constant: nothing flows through meniscus or bottom. A changed coefficient must
// keep that balance.
void BufferSedSolver::BuildMatrices() {
    const int n = kGridPoints;
    const double h = h_;
    const double omega = rpm_ * 2 * std::numbers::pi / 60;
    const double A = omega * omega * s_ * 1e-13;
    const double D = D_;
    for (int i = 1; i <= n; ++i) {
        const double x = r_[i];
        mLow_[i] = mUp_[i] = kLow_[i] = kUp_[i] = 0;
        if (i > 1) {
            mLow_[i] = (x - h / 2) * h / 6;
            kLow_[i] = A * (x * x / 2 - 2 * x * h / 3 + h * h / 4) + D * (x - h / 2) / h;
        }
        if (i < n) {
            mUp_[i] = (x + h / 2) * h / 6;
            kUp_[i] = -A * (x * x / 2 + 2 * x * h / 3 + h * h / 4) + D * (x + h / 2) / h;
        }
        if (i == 1) {
            mDiag_[i] = (x + h / 4) * h / 3;
            kDiag_[i] = -A * (x * x / 2 + x * h / 3 + h * h / 12) - D * (x + h / 2) / h;
        } else if (i == n) {
            mDiag_[i] = (x - h / 4) * h / 3;
            kDiag_[i] = A * (x * x / 2 - x * h / 3 + h * h / 12) - D * (x - h / 2) / h;
        } else {
            mDiag_[i] = 2 * x * h / 3;
            kDiag_[i] = -2 * A * x * h / 3 - 2 * D * x / h;
        }
    }
    // The stored factorization belongs to the old matrices.
    factoredStep_ = 0;
}

// Takes the root mean square of the speeds at both ends of the step, as the force grows with the
// square of the speed. At 200 rpm/s, t = 10 and dt = 10, the ends 2000 and 4000 give 3162 rpm. A
// ramp shorter than 10 s, or one already over, yields target_ and clears ramping_.
double BufferSedSolver::RampSpeed(double t, double dt) {
    double speed = target_;
    if (rampEnd_ < 10 || t >= rampEnd_) {
        ramping_ = false;
    } else {
        const double a = acceleration_;
        speed = std::sqrt((a * t * a * t + a * (t + dt) * a * (t + dt)) / 2);
    }
    return std::min(speed, target_);
}

// No step may straddle the end of the ramp, where the speed becomes constant: with rampEnd_ = 47
// and t_ = 40, 10 s become 7 s.
void BufferSedSolver::RampLimits() {
    if (!ramping_) {
        return;
    }
    dt_ = std::min(dt_, kRampMaxStep);
    if (t_ + dt_ > rampEnd_ && t_ < rampEnd_) {
        dt_ = rampEnd_ - t_;
    }
}

// Crank-Nicolson: (M - dt/2 K) c = (M + dt/2 K) c_old, the system matrix
// factored again only when the step length or the matrices changed.
bool BufferSedSolver::Factor(double dt) {
    const int n = kGridPoints;
    for (int i = 1; i <= n; ++i) {
        sLow_[i] = mLow_[i] - dt / 2 * kLow_[i];
        sDiag_[i] = mDiag_[i] - dt / 2 * kDiag_[i];
        sUp_[i] = mUp_[i] - dt / 2 * kUp_[i];
    }
    double b = sDiag_[1];
    if (Unusable(b)) {
        singularPivot_ = 1;
        return false;
    }
    beta_[1] = b;
    for (int j = 2; j <= n; ++j) {
        gamma_[j] = sUp_[j - 1] / b;
        b = sDiag_[j] - sLow_[j] * gamma_[j];
        if (Unusable(b)) {
            singularPivot_ = 2;
            return false;
        }
        beta_[j] = b;
    }
    // Recorded only after a complete factorization, because Solve reuses beta_ and gamma_ when
    // this length matches.
    factoredStep_ = dt;
    return true;
}

void BufferSedSolver::Substitute() {
    const int n = kGridPoints;
    c_[1] = rhs_[1] / beta_[1];
    for (int j = 2; j <= n; ++j) {
        c_[j] = (rhs_[j] - sLow_[j] * c_[j - 1]) / beta_[j];
    }
    for (int j = n - 1; j >= 1; --j) {
        c_[j] -= gamma_[j + 1] * c_[j + 1];
    }
}

void BufferSedSolver::Solve(double dt) {
    const int n = kGridPoints;
    // Read before RampSpeed, which may clear ramping_. The mean speed depends on dt, so during the
    // ramp even a repeated trial needs new matrices.
    const bool accelerating = ramping_;
    if (accelerating) {
        rpm_ = RampSpeed(t_, dt);
        BuildMatrices();
    }
    for (int i = 1; i <= n; ++i) {
        double b = (mDiag_[i] + dt / 2 * kDiag_[i]) * old_[i];
        if (i > 1) {
            b += (mLow_[i] + dt / 2 * kLow_[i]) * old_[i - 1];
        }
        if (i < n) {
            b += (mUp_[i] + dt / 2 * kUp_[i]) * old_[i + 1];
        }
        rhs_[i] = b;
    }
    if ((dt != factoredStep_ || accelerating) && !Factor(dt)) {
        singular_ = true;
        c_ = old_;
        return;
    }
    Substitute();
}

void BufferSedSolver::Advance() {
    ++steps_;
    // Takes the scan time itself: a rounded sum could fall just short of it, and Run would not
    // deliver the scan.
    t_ = endsOnScan_ ? clipTime_ : t_ + dt_;
    if (ramping_ && t_ >= rampEnd_) {
        rpm_ = RampSpeed(t_, dt_);
        BuildMatrices();
        ramping_ = false;
    }
}

// The largest relative change of the step just solved; points below 1e-4
// of the largest value count against a neighbour that is not.
double BufferSedSolver::StepChange() {
    const int n = kGridPoints;
    double top = c_[1];
    for (int i = 2; i <= n; ++i) {
        top = std::max(top, c_[i]);
    }
    const double theta = 1e-4 * top;
    double E = 0;
    if (c_[n] > theta && old_[n] >= theta) {
        E = std::fabs((c_[n] - old_[n]) / old_[n]);
    }
    for (int i = n - 1; i >= 1; --i) {
        // Undershoot in the first 10 s rejects the step; the returned 2 makes AdaptiveStep cut dt_
        // to a tenth (0.2 / 2).
        if (c_[i] < -1e-8 && t_ < 10) {
            ++negativeRejects_;
            return 2 * kTolerance;
        }
        const double d = c_[i] - old_[i];
        // With a largest value of 1, theta is 1e-4. A point rising from 5e-5 to 3e-4 beside one at
        // 0.01 counts 0.025; against its own old value it would count 5 and be rejected.
        if (old_[i] > theta) {
            E = std::max(E, std::fabs(d / old_[i]));
        } else if (d > theta) {
            if (old_[i + 1] > theta) {
                E = std::max(E, std::fabs(d / old_[i + 1]));
            } else if (i >= 2 && old_[i - 1] > theta) {
                E = std::max(E, std::fabs(d / old_[i - 1]));
            }
        }
    }
    return E;
}

// One accepted step; returns its relative change (1 for a step that ends
// on a scan time, which is accepted as it is).
double BufferSedSolver::AdaptiveStep() {
    old_ = c_;
    RampLimits();
    endsOnScan_ = false;
    // A step already cut to clipTime_ - t_ may add up to slightly less than clipTime_; the
    // relative margin still catches it.
    if (clip_ && t_ + dt_ >= clipTime_ - 1e-12 * std::fabs(clipTime_)) {
        clip_ = false;
        endsOnScan_ = true;
        dt_ = clipTime_ - t_;
    }
    // t_ stays as it is, so Run delivers the current profile; a scan at time 0 gets the uniform
    // loading this way.
    if (dt_ <= 0) {
        // Two scans at the same time: nothing to solve.
        dt_ = 1;
        return 1.0;
    }
    Solve(dt_);
    if (singular_) {
        return 1.0;
    }
    if (steps_ == 0 || endsOnScan_) {
        const double change = steps_ == 0 ? dt_ : 1.0;
        Advance();
        return change;
    }
    double E = StepChange();
    while (E > kTolerance) {
        // The count starts at 1, so the tenth negative trial within one step ends the pass, and
        // its profile is not delivered.
        if (negativeRejects_ > kNegativeRejectLimit) {
            stepFailed_ = true;
            return E;
        }
        const double previous = dt_;
        // The retry has a tenth to a fifth of the old length: dt_ = 20 with E = 4 aims at 1 s but
        // gets 2 s.
        double dt = kTarget * dt_ / E;
        if (dt >= 0.8 * previous && dt <= 1.2 * previous) {
            dt /= 2;
        }
        dt = std::min({dt, 10 * previous, maxStep_});
        dt_ = std::max({dt, kShortestStep, 0.1 * previous});
        RampLimits();
        Solve(dt_);
        if (singular_) {
            return E;
        }
        E = StepChange();
    }
    negativeRejects_ = 1;
    Advance();
    // Changes from 0.05 to 1 keep the length, so the factorization can be reused. Smaller ones
    // lengthen it up to tenfold, within maxStep_: dt_ = 2 with E = 0.04 gives 10 s.
    if (E != 0 && E < kRaiseBelow) {
        const double previous = dt_;
        double dt = kTarget * dt_ / E;
        if (dt >= 0.9 * previous && dt <= 1.1 * previous) {
            dt *= 2;
        }
        dt = std::min({dt, 10 * previous, maxStep_});
        dt_ = std::max({dt, kShortestStep, 0.1 * previous});
    }
    if (clip_ && t_ + dt_ > clipTime_) {
        dt_ = clipTime_ - t_;
    }
    RampLimits();
    return E;
}

void BufferSedSolver::Deliver(const Delivery& deliver, int position) const {
    deliver(position, r_.data(), c_.data(), kGridPoints);
}

BufferPassResult BufferSedSolver::Run(const BufferPassSetup& setup, const Delivery& deliver,
                                      const std::function<bool()>& keyPressed) {
    BufferPassResult result;
    const int scans = static_cast<int>(setup.scanTimes.size()) - 1;
    if (setup.loading == 0 || scans < 1) {
        return result;
    }
    const int n = kGridPoints;
    for (std::vector<double>* v : {&r_, &c_, &old_, &rhs_, &mLow_, &mDiag_, &mUp_, &kLow_, &kDiag_,
                                   &kUp_, &sLow_, &sDiag_, &sUp_, &beta_, &gamma_}) {
        v->assign(n + 1, 0.0);
    }
    h_ = (setup.bottom - setup.meniscus) / (n - 1);
    for (int i = 1; i <= n; ++i) {
        r_[i] = setup.meniscus + (i - 1) * h_;
        c_[i] = setup.loading;
    }
    D_ = setup.D;
    s_ = setup.s;
    rpm_ = setup.rotorSpeed;
    ramping_ = setup.ramp;
    rampEnd_ = setup.rampEnd;
    acceleration_ = setup.acceleration;
    target_ = setup.rampTarget;
    t_ = 0;
    steps_ = 0;
    int position = 1;
    clip_ = true;
    clipTime_ = setup.scanTimes[1];
    dt_ = kInitialStep;
    singular_ = stepFailed_ = false;
    singularPivot_ = 0;
    negativeRejects_ = 1;
    // Needs the grid, D_, s_ and rpm_ set above. It also drops the factorization of an earlier
    // pass, whose step length could match by chance.
    BuildMatrices();
    maxStep_ = LargestStep(rpm_, D_, s_);
    int quiet = 0;
    result.end = BufferPassEnd::AllScans;
    while (true) {
        const double proposed = dt_ == 0 ? 1.0 : dt_;
        const double change = AdaptiveStep();
        if (singular_) {
            result.end = BufferPassEnd::Singular;
            break;
        }
        if (stepFailed_) {
            result.end = BufferPassEnd::StepControlFailed;
            break;
        }
        if (t_ >= setup.scanTimes[position]) {
            Deliver(deliver, position);
            if (++position > scans) {
                break;
            }
            clip_ = true;
            clipTime_ = setup.scanTimes[position];
        }
        if (keyPressed && keyPressed()) {
            result.end = BufferPassEnd::KeyPressed;
            break;
        }
        // A step ending on a scan returns 1, and 1 / proposed is at least 1e-3, so it resets the
        // count: eleven quiet steps in a row must fit between two scans.
        quiet = proposed >= kQuietStepLength && change / proposed < kQuietRatio ? quiet + 1 : 0;
        if (quiet > kQuietStepsToStop) {
            // Stationary: every later scan shows this profile.
            for (; position <= scans; ++position) {
                Deliver(deliver, position);
            }
            result.end = BufferPassEnd::Stationary;
            break;
        }
    }
    result.singularPivot = singularPivot_;
    result.steps = steps_;
    return result;
}
