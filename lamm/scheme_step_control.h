// Step control that the time schemes share: the cut of a step at the events
// of the rotor speed, the clock that ends a step exactly on its event and
// follows the rotor speed, the overflow test of a profile, the count of steps
// after which the profile no longer changes and the count of steps that
// collapsed to nothing.
#pragma once

#include <functional>

class CLammIdeal;

// Cuts dt to the first acceleration step while the rotor accelerates, and so
// that the step ends on the end of the acceleration or on the next event of a
// speed schedule. Once `cut` is set the step is not cut to an event again;
// a cut sets it. With needFirstAccelStep the end of a single acceleration
// counts only when the first acceleration step is positive. Returns whether
// dt changed.
bool CutStepAtSpeedEvents(const CLammIdeal& l, double& dt, bool& cut, bool needFirstAccelStep);

// Counts the step and moves the clock on by dt, ending it exactly on a scan
// time or on the end of the acceleration that lies within rounding of it (and
// on the events of a speed schedule with landOnSchedule). Then follows the
// rotor speed: a new speed at the end of the acceleration and on a schedule's
// ramps, each followed by speedChanged, and the schedule's next step.
void AdvanceSchemeClock(CLammIdeal& l, double dt, bool landOnSchedule,
                        const std::function<void()>& speedChanged);

// True when a value of c[1..n] overflows or is not a number.
bool ProfileOverflows(const double* c, int n);

// Steps of at least 30 s that change the profile by less than the steady
// tolerance per second, more than ten of them in a row: the run is steady.
class SteadyStepCount {
  public:
    // Counts a step of length dt with this change per second; true once the
    // run is steady.
    bool Count(double dt, double changePerSecond, double tolerance);

  private:
    int steps_ = 0;
};

// Steps shorter than 1e-12 s, more than a hundred of them in a row: the step
// length collapsed, and the solution would crawl on without end (at 1e-14 s a
// second of the run takes 1e14 steps). Such a solution is a discretization
// error.
class CollapsedStepCount {
  public:
    // Counts a step of length dt; true once the steps have collapsed.
    bool Count(double dt);

  private:
    int steps_ = 0;
};
