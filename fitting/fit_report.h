// The short report of a discrete-species fit: each present species' M (or
// D) and s with their floated flags, the loadings, meniscus, bottom and
// baseline, the fitting range, the initial condition, the start time and the
// rmsd; for a distribution, the fit text's line of its regularization. The
// file and the clipboard get it in two slightly different forms.
#pragma once

#include <string>

enum class FitReportForm { File, Clipboard };

// The report of the model globals as they are (the caller first applies the
// parameter vector to them).
std::string FitReportText(FitReportForm form);
