// The vbar(M) law of c(M) against the buffer: a particle whose partial
// specific volume reaches 1/density is no denser than the buffer and floats
// (its s is zero or negative), which no distribution of sedimenting species
// describes.
#pragma once

// For the vbar(M) model, over the grid's molar masses mass[1..n] (g/mol):
// false after a box that names the masses whose vbar(M) is at or above
// 1 / the buffer density, with the law's vbar there; true when every mass
// sediments, and for every other model.
bool VbarOfMassSediments(const float* mass, int n);
