// What a loaded set yields (its fits, its worst scan, the fit information
// waiting for a paint, the peak labels and the extrapolation plot of its
// distribution, the notes said about its data) ends with the set: a load, a
// reload and a set put back after a failed load begin without them.
#pragma once

// Ends the results computed for the loaded set. Commands that read them then
// refuse or compute them anew for the set loaded next.
void EndSetResults();
