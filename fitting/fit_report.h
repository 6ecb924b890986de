// The short report of a discrete-species fit: each present species' M (or
// D) and s with their floated flags, the loadings, meniscus, bottom and
// baseline, the fitting range, the initial condition, the start time and the
// rmsd; for a distribution, the fit text's line of its regularization. With
// light-scattering records each species has its D (or radius) alone, and
// the ranges of lag times measured and fitted stand in place of the
// meniscus, bottom and radii. The file and the clipboard get it in two
// slightly different forms.
#pragma once

#include <string>

enum class FitReportForm { File, Clipboard };

// The report of the model globals as they are (the caller first applies the
// parameter vector to them).
std::string FitReportText(FitReportForm form);
