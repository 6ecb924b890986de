// A QZ file as the prior of the c(s) model: a two-column text file whose
// rows but the last two are a prior profile over s, followed by a delta
// component (s, weight) and a second component (s, weight) whose weight also
// raises the floor of the prior.
#pragma once

#include <string>

// Reads the file and lays the prior over the distribution's grid into
// pMaxEntPrior (its abscissa pMaxEntPriorX taken from the grid) and into the
// imported-prior arrays; nQzProfileRows gets the profile's rows. Profile
// rows are taken in ascending s whatever their order. False after one box:
// "Could Not Open MaxEnt Prior File" (not there, a folder, or under three
// rows), the reader's refusal of a value, or
// "QZ boundary out of s-range" (the profile, or the cell of a component,
// outside the grid's inner points); pMaxEntPrior may then already be
// cleared.
bool ImportQzPriorFile(const std::string& path);
