// The sedimenting co-solute's profile at a finished scan, as every solver
// that carries it hands it to the user: drawn over the data plot in blue and
// written as a scan file with the description "component 2", the header and
// time-check mark of the scan. The per-species solver and the global solvers
// call the same routine; each decides which of the two it asks for.
#pragma once

#include <string>

class LivePlot;
struct ScanHeader;

// The profile radius[1..n], conc[1..n] (cm, mol/l). Drawn into the main
// window in the plot's mapping when a plot is given; written to file when a
// path is given (the scan's header then must be given too), replacing an
// earlier co-solute file of that name. Nothing for fewer than two points.
void OutputCosoluteScan(const LivePlot* plot, const std::string& file, const ScanHeader* header,
                        const double* radius, const double* conc, int n);
