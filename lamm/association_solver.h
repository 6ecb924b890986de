// The fixed-grid solver of one interacting component: a rapidly
// self-associating system (monomer-dimer, monomer-trimer, the oligomer series
// 1-2-4 and 1-4-8) or a nonideal species, whose s and D follow the local
// concentration by the laws of lamm/association_laws.h. Linear finite
// elements on the solver grid as it stands (uniform, geometric or refined
// toward the bottom: every element integral is taken on the grid's own
// nodes), s and D linear between the nodes, Crank-Nicolson steps with a
// predictor on the old profile's coefficients and a corrector on
// coefficients averaged with the predicted profile, and a step length that
// follows the predicted relative change.
#pragma once

// Solves from dTime until the step hook ends the solution, the profile no
// longer changes (the scans still ahead then receive the last profile), a
// zero pivot (bSolverFailed, no message) or the step control fails
// (bDiscretizationError: more than ten halvings of the change tolerance
// after negative predicted values, or an overflow). Nothing without the work
// arrays and the association block; a grid under three points is a
// discretization error. The largest step is 1000 s; the change tolerance,
// once halved, stays halved until the next solver start sets it.
void RunLammAssoc();
