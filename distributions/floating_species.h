// The vbar(M) law of c(M) against the buffer: a particle whose partial
// specific volume reaches 1/density is no denser than the buffer and floats
// (its s is zero or negative). Lipid-rich particles do; the distribution
// computes them as they are, and the user is told which masses the law makes
// float.
#pragma once

// For the vbar(M) model, over the grid's molar masses mass[1..n] (g/mol):
// one box that names the masses whose vbar(M) is at or above 1 / the buffer
// density, with the law's vbar there, and one error box when the grid holds a
// mass of 0, which has no vbar; in a series (batch mode) each text goes into
// the set's error file instead (szSerialSetNote), once for the set. Nothing
// when every mass above 0 sediments, and for every other model; nothing
// either while bFloatingMassesUnsaid is set.
void NoteFloatingMasses(const float* mass, int n);

// Set while a command checks a grid it makes again afterwards (Monte-Carlo
// checks its range before its first question): the notes are said once,
// with the grid the command computes on.
extern bool bFloatingMassesUnsaid;
