// The hat-grid solver of one interacting component: a rapidly
// self-associating monomer-dimer or monomer-trimer system, or a nonideal
// species, whose s and D follow the local concentration. It steps on the
// moving frame of the moving-hat solver (lamm/moving_hat_frame.h), with s
// and D taken at every node and interpolated linearly between nodes; each
// step is a Crank-Nicolson predictor with the old profile's coefficients and
// a corrector with coefficients averaged over the old and the predicted
// profile. The component's parameters are AssocParams; the law follows the
// model flags (monomer-dimer, monomer-trimer, else the nonideal component).
#pragma once

// Solves from dTime until the step hook ends the solution, the solution is
// stationary or a step fails (a zero pivot sets bSolverFailed without a
// message). Nothing without the work arrays, the moving-hat block and the
// association block; a grid under four points is a discretization error. A
// floating frame is replaced by the static one. Sets bFixedTimeStep, which
// stays set.
void RunLammAdaptive();
