// The fit report of the discrete-species models, written beside the saved
// fit ("&Save Fit Data") and copied by "Copy &Fit Parameters" (which copies
// a continuous model's fit information instead).
#pragma once

#include <string>

class TXLAWindow;

// Writes the report to the path's folder and base name with the extension
// of the first loaded data file (the path as given without data). An
// existing file is replaced only after "Overwrite?" is answered Yes; a
// failed write is said.
void WriteFitReport(TXLAWindow& window, const std::string& path);

// Copies the report to the clipboard as text, or for a continuous model the
// lines of its fit information (files, rmsd, regularization and shape
// parameters, meniscus, bottom, limits, baseline, ...); false when the
// clipboard did not take it.
bool CopyFitParamsToClipboard(TXLAWindow& window);
