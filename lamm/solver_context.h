// The records the fixed-grid solver works on: its state, work arrays, range,
// step figures, step hook and grid shape. They are the program's (the window
// thread's) records unless the calling thread holds a solver of its own: a
// worker that solves kernels beside other workers gives each its own, so
// that no two solutions share a record.
#pragma once

#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/moving_hat_state.h"
#include "state/lamm_solver_state.h"

// The calling thread's records.
LammSolverStateRecord& SolverState();
LammSolverArraysRecord& SolverArrays();
FixedGridRangeRecord& SolverRange();
MovingHatStateRecord& SolverHat();
GlobalSolverHooksRecord& SolverHooks();
LammGridShapeRecord& SolverGridShape();

// A solver of the calling thread's own while it lives: the given state and
// grid shape, arrays allocated for the state's grid size (the grid made
// from the meniscus and bottom; Allocated() tells whether they could be
// had), fresh range and step records, and no step hook. Going, it frees its
// arrays and gives the thread back the program's records.
class OwnSolver {
  public:
    OwnSolver(const LammSolverStateRecord& state, const LammGridShapeRecord& gridShape);
    ~OwnSolver();
    OwnSolver(const OwnSolver&) = delete;
    OwnSolver& operator=(const OwnSolver&) = delete;

    bool Allocated() const { return allocated_; }

  private:
    LammSolverStateRecord state_;
    LammSolverArraysRecord arrays_;
    FixedGridRangeRecord range_;
    MovingHatStateRecord hat_;
    GlobalSolverHooksRecord hooks_;
    LammGridShapeRecord gridShape_;
    bool allocated_ = false;
};
