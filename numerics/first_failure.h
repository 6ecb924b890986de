// The first exception of the calls the window thread makes while workers run
// (its polls, the requests it serves, the progress it draws, the workers'
// own failures it collects): each asks the workers to stop, and the first is
// kept until every worker is done with what it borrows, then passed on.
#pragma once

#include <exception>

#include "state/run_state.h"

class FirstFailure {
  public:
    template <class Action>
    void Keep(const Action& action) {
        try {
            action();
        } catch (...) {
            bAbortComputation = 1;
            if (!thrown_) {
                thrown_ = std::current_exception();
            }
        }
    }
    // Passes the kept exception on, if there is one.
    void PassOn() const {
        if (thrown_) {
            std::rethrow_exception(thrown_);
        }
    }

  private:
    std::exception_ptr thrown_;
};

// A worker's step: what it throws stops the other workers at once (they read
// the stop flag between their steps) and goes on to the wait for this worker,
// which keeps it.
template <class Step>
void StopWorkersOnFailure(const Step& step) {
    try {
        step();
    } catch (...) {
        bAbortComputation = 1;
        throw;
    }
}
