// The moving-hat solver of one species: linear elements on a grid whose
// inner nodes travel with a frame sedimenting at dSGrid, so that a boundary
// moving at about that rate stays on the same nodes; Crank-Nicolson steps of
// fixed length (a fraction of the frame's period, or whole periods with a
// pre-factored matrix) and a shift by one node at every period end. It reads
// the species, rotor and step state of LammSolverState and hands every step
// to the step hook (lamm/global_solver_hooks.h).
#pragma once

// Solves from dTime until the step hook ends the solution, the species is
// depleted at the fitting limit, the solution is stationary or a step fails.
// Nothing with speed steps in use; sets bFixedTimeStep (which stays set) and
// returns without the work arrays or the moving-hat block; a grid under four
// points is a discretization error.
void RunLammMovingHat();

// The physical radii of the inner reference nodes at dTime into pRadius;
// meniscus and bottom stay where they are.
void UpdateMovingHatGrid();

// The amount in a 1.2 cm high sector of 2 degrees, from the current profile
// on the reference grid with its ends placed for the present time.
double HatTotalAmount();
