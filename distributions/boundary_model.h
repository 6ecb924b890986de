// The direct boundary model of the loaded scans from an apparent
// sedimentation coefficient distribution g(s*): every s* slice is an
// infinitely sharp boundary that moves with the run (rb = meniscus
// exp(w2t s*)) and dilutes radially (exp(-2 w2t s*)), carrying the area
// ds g(s*). The model is the sum of those steps; the linear noise fits the
// noise options select are laid over it, and the rmsd is computed.
#pragma once

#include <string>

// columns is a table as ReadMatrixFileColumns gives it: columns[1] s* (S),
// columns[2] g(s*), rows 1..nRows; ds is the step between the first two
// usable rows. Rows whose s* or g(s*) is not finite are skipped; rows of no
// positive area add nothing. Under ls-g*(s) with a distribution plot shown,
// the plot then shows g(s*) instead.
//
// False, with nothing changed: without scans or a table; without meniscus
// and bottom ("set Meniscus and Bottom first"); with fewer than two usable
// rows, or a model too large for single precision (both said in the error
// box, the first naming the file, path, the table was read from).
bool MakeBoundaryModelFromGs(float** columns, int nColumns, int nRows, const std::string& path);
