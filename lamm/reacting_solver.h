// The reacting system A + B = AB on a fixed radial grid: free A and free B
// are solved for, the complex follows as K cA cB. Each constituent (A + AB,
// B + AB) obeys its own conservation law, in which A, B and AB move with
// their own s and D.
#pragma once

// The complex of a mixture of totals a and b at equilibrium with constant K:
// the smaller root of c^2 - (a + b + 1/K) c + ab = 0, taken as
// 2ab / (S + sqrt(S^2 - 4ab)), which neither cancels nor divides by 0 for
// K -> 0. Negative totals count as 0.
double LoadingComplex(double a, double b, double K);

// K from log10 K, the loading equilibrium (fLoadComplex), eAB = eA + eB and,
// when the work arrays hold the reacting block, uniform free profiles of the
// loading mixture with their signal in pConc. A component with an extinction
// coefficient not above 0 has no loading.
void InitReactingSystem();

// The signal of the current free profiles into pConc and, while
// bPlotComponents is set, the complex into its profile.
void ReactingSystemSignal();

// Solves from dTime until the step hook ends the solution, the profiles no
// longer change (the scans still ahead then receive the last profile), or a
// failure: a zero pivot (bSolverFailed) or a step whose constituent
// equations do not converge, a fixed step not above 0 or a grid under three
// points (bDiscretizationError). The step length is the "max dc/c" setting
// read as seconds, shortened to end on each scan time. Needs the work arrays
// with the reacting block and the three mass-or-D fields as D in cm^2/s.
// The moving frame, the fixed-step option and the amount tracking are set
// for the run and restored afterwards, and the solver grid is made again for
// the other solvers. With diagnostics output on, the
// developer monitor draws its tables and reads the keyboard.
void RunLammReacting();
