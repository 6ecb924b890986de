// An action run when a scope ends, however it ends: a value that a routine
// sets for the work it calls is put back even when that work gives up
// (NumericalFailure) and the failure passes on to the window.
#pragma once

#include <utility>

template <class Action>
class ScopeExit {
  public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    Action action_;
};
