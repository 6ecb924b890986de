// One Crank-Nicolson solve of the interacting component's transport on the
// grid's nodes: (M - h/2 K) x = (M + h/2 K) c, with K from the node s and
// D of the association block and its fourteen triples, and M the mass rows
// of the global work arrays. Each row is assembled, multiplied and
// eliminated in one pass, without storing a matrix; the elimination runs
// from both ends at once and meets in the middle row.
#pragma once

// w2 is w^2 1e-13 (1/s per S). False on a zero pivot: x is then the old
// profile c again.
bool AssociationCrankNicolson(double h, double w2, const double* c, double* x);
