// Frees the global solver arrays a test of the Lamm-equation options
// allocated (ModelGlobalsGuard). The options themselves are plain globals,
// which the listener keeps around each test (tests/support/globals_kept.h).
#pragma once

#include "tests/support/model_globals_guard.h"

namespace modeltest {

class LammOptionsGuard {
  private:
    ModelGlobalsGuard model_;
};

}  // namespace modeltest
