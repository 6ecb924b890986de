// The second-derivative (Tikhonov-Phillips) penalty of the distribution fits.
#pragma once

// Copies ppNormalMatrix into ppNormalMatrixCopy and adds alpha B'B, B the
// second-difference operator of the distribution grid, in the form of the
// selected model:
// - one-dimensional grids over nRegComponents values, without the first
//   unknown in the models whose first unknown is a discrete species;
// - the two-dimensional c(s,ff0) grids (s fastest): the penalty along s in
//   every f/f0 block, and fRegWeight2D times the penalty along f/f0 plus ten
//   times the first-difference penalty of its two end pairs.
// With a prior the entry (i, j) is divided by p[i] p[j] (see prior_weights.h).
// An axis of length L gets exactly alpha B'B of that length (nothing below 3),
// and end pairs only where the axis has them. alpha = 0 only copies.
void AddRegularizationTerm(double alpha);

// The first unknown is a discrete species that the penalty leaves out (for m
// regularized values).
bool PenaltySkipsFirstUnknown(int m);
