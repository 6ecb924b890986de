// The moving frame that the moving-hat solver shares with the hat-grid
// solver of interacting components: its reference grid, the placement of
// the fixed meniscus and bottom in reference coordinates, the end weights and
// the shift of the profile by one node at a period end, and the schedule of
// a step within a period.
#pragma once

#include <functional>

#include "lamm/moving_hat_state.h"
#include "state/lamm_solver_state.h"

namespace moving_hat_frame {

// The records a frame's solver works on, its grid size N and its reference
// nodes x[1..N].
inline LammSolverStateRecord& St() {
    return LammSolverState;
}
inline MovingHatStateRecord& Hs() {
    return MovingHatState;
}
inline int GridN() {
    return LammSolverState.nAllocatedPoints;
}
inline double* X() {
    return MovingHatState.pHatGrid;
}

// Points the moving-hat record's arrays at the moving-hat block.
void BindMovingHatBlock();
// The reference grid for the frame dSGrid from the meniscus, the bottom and
// dRpm, the frame's rate and period; pRadius receives the same nodes.
void MakeMovingHatGrid();
// The r-weighted end integrals of the grid with the ends at meniscus and
// bottom, which the shift conserves the amount with.
void SetMovingHatEndWeights();
// Places the end nodes for the time tau into the period.
void SetHatEnds(double tau);
// The present time ends the current period (within the rounding of the time).
bool AtPeriodEnd();
// The profile moved one node outward at a period end, the end values keeping
// the amount; the period restarts at dTime.
void ShiftMovingHatGrid();
// The start of a run on the frame: the failure flags cleared; a grid under
// four points is a discretization error, and false.
bool StartOnUsableGrid();
// Ends a step of dDt: the time advanced, the rotor at its speed when the
// acceleration ends there (speedReached then updates the solver's terms of
// w^2), and dTotalAmount when it is tracked.
void CommitFrameStep(void (*speedReached)());
// A step within the present period: the grid shifted at a period end, the
// profile copied to pConcOld and dDt cut at the period end, the end of the
// acceleration and the stop time (which it consumes). An empty step sets dDt
// to 1 and returns 1; otherwise solve(dDt) advances the profile, the step is
// committed as by CommitFrameStep, and the first step's length is returned,
// for a later step 1.
double StepWithinPeriod(const std::function<void(double)>& solve, void (*speedReached)());
// After an early end: the frame frozen at the present radii and the last
// profile handed to the scans still ahead.
void HandOverAfterEarlyEnd();

}  // namespace moving_hat_frame
