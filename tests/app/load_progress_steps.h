// The progress line of a load, which start-up installs, with an action a test
// runs at each of its steps before the line advances: a failure made on the
// way, a file taken away while the load reads. A fixture that uses it says so
// in its name and gives the start-up's line back in its TearDown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "data/load_hooks.h"

class LoadProgressSteps {
  public:
    // Takes the start-up's progress line (the program is started).
    void Begin() {
        ASSERT_TRUE(LoadHooks.advanceProgress) << "start-up installs the progress line";
        startup_ = LoadHooks.advanceProgress;
    }
    // From now on each step runs the action, then advances the line.
    void Do(std::function<void()> action) {
        LoadHooks.advanceProgress = [this, action = std::move(action)](float fraction) {
            action();
            startup_(fraction);
        };
    }
    // The start-up's progress line again.
    void AsStartedUp() { LoadHooks.advanceProgress = startup_; }

  private:
    std::function<void(float)> startup_;
};
