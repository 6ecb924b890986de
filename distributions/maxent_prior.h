// The prior of the maximum-entropy regularization on the current grid: its
// abscissa (the distribution's abscissa), and its values from the prior file,
// the imported prior, or a floor of 0.001 with the Gaussian and delta peaks
// of the peak table; for the c(s,ff0) models also the prior over f/f0.
#pragma once

#include <string>

// Fills pMaxEntPriorX and, while the prior is enabled, pMaxEntPrior; builds
// the f/f0 prior when it is enabled. A prior file that gives no row is said
// in one box naming it and why (not in batch mode: "Could Not Open MaxEnt
// Prior File <file>: it is missing", the reader's refusal of a value, or
// that it holds no values) and switches the prior off, the values staying as
// they were. Always true.
bool MakeMaxEntPrior();

// Why a prior file cannot be opened: "Could Not Open MaxEnt Prior File
// <file>: " with "it is missing", "it is a folder" or the system's reason.
// Empty when it can be opened.
std::string UnopenedPriorFile(const std::string& path);
