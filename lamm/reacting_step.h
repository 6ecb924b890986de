// The parts of the reacting solver: its grid and element matrices, one
// Crank-Nicolson step solved by Newton's method, and the developer monitor.
#pragma once

#include "state/lamm_solver_state.h"

// N, the number of grid points of the reacting solver's last allocation.
inline int ReactingGridN() {
    return LammSolverState.nAllocatedPoints;
}

// The grid of the run from the meniscus to the bottom: geometric inside,
// the first interval half a ratio step and the last one and a half; sets
// dOmega2 from the rotor speed.
void BuildReactingGrid();
// M, the transport of free A and free B, and the complex's storage and
// transport on the grid.
void BuildReactingMatrices();

// The most Newton passes of one step.
constexpr int kMostReactingPasses = 30;

// One step of length h from the old to the new free profiles: the two
// constituent equations solved together to a change below 1e-9 of the
// largest loading. False on a zero pivot (bSolverFailed) or without
// convergence (bDiscretizationError).
bool StepReactingSystem(double h);

// The amount of a profile in a 2 degree sector of a 1.2 cm column.
double SectorSignalIntegral(const double* p);
// The reaction flux of row i of a free species: the residual of its own
// Lamm equation over a step, M (newer - older)/h + K (newer + older)/2 (0
// for h = 0); stiff(part) gives the species' transport.
double ReactionFluxAt(int i, const double* newer, const double* older, double h,
                      double* (*stiff)(int));

// Pauses the monitor at its next table.
void SetReactingMonitorFlag();
// The monitor's table after the start guess (predictor) or after a Newton
// pass; draws only with diagnostics output on and a progress window, then
// handles the keys.
void ShowReactingSystemTable(bool predictor, double h);
