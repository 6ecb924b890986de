// The work arrays and the radial grid of the global finite-element solvers
// (records in state/lamm_solver_state.h): allocation with the extra blocks
// the selected model needs, release, resizing, the four grid shapes between
// meniscus and bottom, the optimized grid whose spacing grows toward the
// bottom, and the compression of a refined grid against the bottom. Every
// grid these routines leave rises strictly from the meniscus to the bottom.
#pragma once

// The smallest grid the solvers can work on: two elements.
inline constexpr int kMinLammGridPoints = 3;

// Allocates, zeroed, for N = nGridPoints when not allocated yet, checks that
// the blocks the model flags ask for exist, builds the grid and, with
// bTrackTotalAmount and bMovingHat, the mass-tracking curve. On any failure
// everything is released and false returned; a grid under three points is
// refused without allocating anything.
bool AllocLammArrays();
// Releases the arrays and the mass-tracking curve; nAllocatedPoints stays.
void FreeLammArrays();
// Reallocates for n points. False, with nothing changed, when the arrays are
// not allocated or n is under three points.
bool ResizeLammGrid(int n);
// Rebuilds pRadius from the meniscus, bottom and solver flags; nothing when
// the arrays are not allocated or light-scattering data are loaded.
void MakeLammRadialGrid();
// The fixed-grid solver's optimized grid: uniform up to rR, then spaced like
// the diffusional width of a boundary that has travelled from the meniscus.
// Returns the new N (at least 50).
int RegridLammTowardBottom(float rR);
// Moves the points of a refined grid toward the bottom, where the equilibrium
// gradient exp(x (r^2 - b^2)) forms (x in 1/cm^2). True when the grid changed;
// a grid that cannot be packed is left as it was.
bool CompressLammGridNearBottom(double x);
