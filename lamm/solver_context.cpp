// The calling thread's solver records.
#include "lamm/solver_context.h"

#include "lamm/global_solver_arrays.h"

namespace {

struct Records {
    LammSolverStateRecord* state = &LammSolverState;
    LammSolverArraysRecord* arrays = &LammSolverArrays;
    FixedGridRangeRecord* range = &FixedGridRange;
    MovingHatStateRecord* hat = &MovingHatState;
    GlobalSolverHooksRecord* hooks = &GlobalSolverHooks;
    LammGridShapeRecord* gridShape = &LammGridShape;
};

// A thread starts with the program's records from the default initializers and shares them until
// it makes an OwnSolver.
thread_local Records current;

}  // namespace

LammSolverStateRecord& SolverState() {
    return *current.state;
}
LammSolverArraysRecord& SolverArrays() {
    return *current.arrays;
}
FixedGridRangeRecord& SolverRange() {
    return *current.range;
}
MovingHatStateRecord& SolverHat() {
    return *current.hat;
}
GlobalSolverHooksRecord& SolverHooks() {
    return *current.hooks;
}
LammGridShapeRecord& SolverGridShape() {
    return *current.gridShape;
}

OwnSolver::OwnSolver(const LammSolverStateRecord& state, const LammGridShapeRecord& gridShape)
    : state_(state), gridShape_(gridShape) {
    // The copied count describes the source's arrays; this object's have yet to be allocated.
    state_.nAllocatedPoints = 0;
    // Switched before the allocation, which takes no arguments and so must find its records
    // through the thread.
    current = Records{&state_, &arrays_, &range_, &hat_, &hooks_, &gridShape_};
    allocated_ = AllocLammArrays();
}

OwnSolver::~OwnSolver() {
    // Frees while the accessors still lead to arrays_. The reset then restores the program's
    // records, not those of an enclosing OwnSolver, so two must not be nested on one thread.
    FreeLammArrays();
    current = Records{};
}
