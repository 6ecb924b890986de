/*
 * Shortens a time step so that it ends on the next change of the rotor speed, then moves the clock
 * and takes up the new speed there. CutStepAtSpeedEvents belongs before a step is solved and only
 * reads the solver, while AdvanceSchemeClock belongs after it and changes the solver's time, speed
 * and phase flags. The remaining tests tell the caller that a profile has overflowed, that the run
 * is steady or that the step length has collapsed.
 */
#include "lamm/scheme_step_control.h"

#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"

namespace {

constexpr double kSchemeOverflow = 1e100;
constexpr double kSteadyStepLength = 30;  // s
constexpr int kMostSteadySteps = 10;
// Steps shorter than this have collapsed; more than this many in a row fail.
constexpr double kTinyStep = 1e-12;  // s
constexpr int kMostTinySteps = 100;

}  // namespace

bool CutStepAtSpeedEvents(const CLammIdeal& l, double& dt, bool& cut, bool needFirstAccelStep) {
    const double t = l.fTime;
    const double before = dt;
    if (l.bRotorAcceleration && !l.bSpeedSchedule && l.bAccelerating) {
        dt = std::min(dt, l.fFirstAccelStep);
        // The event must lie strictly after t, or a step that starts on it would be cut to length
        // 0. With t = 95, dt = 10 and the end at 100, dt becomes 5.
        if (!cut && t + dt > l.fAccelDuration && l.fAccelDuration > t &&
            (!needFirstAccelStep || l.fFirstAccelStep > 0)) {
            dt = l.fAccelDuration - t;
            cut = true;
        }
    }
    if (l.bSpeedSchedule && !l.bFinalPlateau) {
        const int e = l.iSpeedStep;
        if (l.bAccelerating) {
            dt = std::min(dt, l.fFirstAccelStep);
            if (!cut && t + dt > l.pStepRampEnd[e] && l.pStepRampEnd[e] > t) {
                dt = l.pStepRampEnd[e] - t;
                cut = true;
            }
        } else if (!cut && e < l.nSpeedSteps && t + dt > l.pStepStart[e + 1] &&
                   l.pStepStart[e + 1] > t) {
            dt = l.pStepStart[e + 1] - t;
            cut = true;
        }
    }
    return dt != before;
}

void AdvanceSchemeClock(CLammIdeal& l, double dt, bool landOnSchedule,
                        const std::function<void()>& speedChanged) {
    ++l.nIterations;
    l.fTime += dt;
    // This comes before the comparisons below: a clock a rounding error short of fAccelDuration
    // would fail the >= test and leave bAccelerating set for another step.
    for (const double event : {l.fNextOutputTime, l.fAccelDuration}) {
        if (l.LandsOn(l.fTime, event)) {
            l.fTime = event;
        }
    }
    if (landOnSchedule && l.bSpeedSchedule) {
        const int e = l.iSpeedStep;
        for (const double event :
             {l.pStepRampEnd[e], l.pStepStart[std::min(e + 1, l.nSpeedSteps)]}) {
            if (l.LandsOn(l.fTime, event)) {
                l.fTime = event;
            }
        }
    }
    if (l.fTime >= l.fAccelDuration && l.bAccelerating) {
        l.fRpm = l.RotorSpeedForStep(l.fTime, dt);
        speedChanged();
        l.bAccelerating = 0;
    }
    if (l.bSpeedSchedule && !l.bFinalPlateau) {
        if (l.bAccelerating) {
            l.fRpm = l.RotorSpeedForStep(l.fTime, dt);
            speedChanged();
        }
        l.AdvanceSpeedStep(l.fTime);
    }
}

bool ProfileOverflows(const double* c, int n) {
    for (int i = 1; i <= n; ++i) {
        // The comparison is negated because NaN compares false with everything and so counts as an
        // overflow too.
        if (!(std::fabs(c[i]) <= kSchemeOverflow)) {
            return true;
        }
    }
    return false;
}

bool SteadyStepCount::Count(double dt, double changePerSecond, double tolerance) {
    if (dt >= kSteadyStepLength && changePerSecond < tolerance) {
        ++steps_;
    } else {
        steps_ = 0;
    }
    // The eleventh qualifying step in a row gives true; a single step that is too short or changes
    // too much starts the count again.
    return steps_ > kMostSteadySteps;
}

bool CollapsedStepCount::Count(double dt) {
    steps_ = dt < kTinyStep ? steps_ + 1 : 0;
    return steps_ > kMostTinySteps;
}
