// The hand guards that stay beside the listener that keeps every global a
// header declares around each test (tests/support/globals_kept.h). The
// listener gives back what a test changed in a plain or a copyable global,
// and only watches the rest: a pointer, an owner, and the records named in
// tests/support/globals_not_kept.txt (LammSolverArrays). What it watches it
// cannot give back, and it gives back only at the test's end. So a guard
// here stays where a test needs more:
//
// - ModelGlobalsGuard frees the global solver arrays a test allocated
//   (FreeLammArrays): the listener only checks that LammSolverArrays is as
//   the test found it.
// - Keep and KeepArray stay where they give back a pointer global (a test
//   points it at arrays of its own), a member of a watched record
//   (CurrentPlots, LammSolverArrays), a hook table whose hooks call into the
//   test until the guard ends, or a global at the end of a block within a
//   test, for the steps that follow.
// A Keep of a plain or a copyable global for a whole test or fixture is the
// listener's work and is not written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "lamm/global_solver_arrays.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

namespace modeltest {

// A saved copy of each global named, put back by the destructor.
template <typename... T>
class Keep {
  public:
    explicit Keep(T&... globals) : refs_(globals...), saved_(globals...) {}
    ~Keep() { refs_ = saved_; }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

  private:
    std::tuple<T&...> refs_;
    std::tuple<T...> saved_;
};

// The same for a global array.
template <typename T, std::size_t N>
class KeepArray {
  public:
    explicit KeepArray(T (&global)[N]) : ref_(global) { std::copy(global, global + N, saved_); }
    ~KeepArray() { std::copy(saved_, saved_ + N, ref_); }
    KeepArray(const KeepArray&) = delete;
    KeepArray& operator=(const KeepArray&) = delete;

  private:
    T (&ref_)[N];
    T saved_[N];
};

class ModelGlobalsGuard {
  private:
    // The global solvers' arrays a test allocated are released at its end.
    struct FreeArraysAtEnd {
        ~FreeArraysAtEnd() { FreeLammArrays(); }
    } freeArrays_;
};

}  // namespace modeltest
