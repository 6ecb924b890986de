// The inhomogeneous solvent handed to a per-species solver: the same local
// solvent the global solvers build their factors from, so that a species
// moves alike whichever solver computes it.
#pragma once

class CLammIdeal;

// While the inhomogeneous-solvent model is on: the static gradient of the
// compressed solvent, or the dynamic gradient of the sedimenting co-solute
// with the co-solute itself; with neither, water's factors. Nothing while
// the model is off.
void SetLocalSolvent(CLammIdeal& lamm);
