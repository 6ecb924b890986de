// The vbar(M) law of c(M) against the buffer: a particle whose partial
// specific volume reaches 1/density is no denser than the buffer and floats
// (its s is zero or negative). Lipid-rich particles do; the distribution
// computes them as they are, and the user is told which masses the law makes
// float.
#pragma once

// For the vbar(M) model, over the grid's molar masses mass[1..n] (g/mol):
// one box that names the masses whose vbar(M) is at or above 1 / the buffer
// density, with the law's vbar there; in a series (batch mode) the same text
// goes into the set's error file instead (szSerialSetNote), once for the
// set. Nothing when every mass sediments, and for every other model.
void NoteFloatingMasses(const float* mass, int n);
