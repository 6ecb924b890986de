// Debug exports of the normal equations and of the solved distribution,
// written into the system's temporary folder while the matrix export is on.
#pragma once

// Writes, in this order, "grid.txt" (each grid value "%e\n"; for the
// two-dimensional models s and f/f0 "%e %e\n"), "dim.txt" ("%d \n", 2 or 1),
// "npoints.txt" ("%f \n", fit-range points x scans), "ngrid.txt" ("%d \n", n),
// "sumsquaredata.txt" ("%e \n"), "vector.txt" (one "%e \n" per element of
// the right-hand side) and "matrix.txt" (n lines of n "%e " and "\n"). A file
// that cannot be opened shows "\n\aAttention: could not open %s" with its
// path in the error box and the remaining files are skipped.
void ExportNormalEquations();

// Writes "VELMORsolution.txt": one "%e \n" per distribution value (the
// two-dimensional values for those models).
void ExportContiSolution();
