// The signal of the mismatched buffer component at the times of all loaded
// scans: one pass for the sample sector and one for the reference sector,
// each delivered where the calling computation needs it (subtracted from
// the data, as the kernel of distribution component 1, as the buffer
// species' grid signal, or added to the fits).
#pragma once

class TXLAWindow;

// Runs both passes after CheckBufferSedCompatibility and normalises the D,
// Mb and s settings on the way. A singular matrix is said in a box ("ERROR
// in simulation"); a step control that gives up is a discretization error
// (reported once per fit); a key press sets bAbortComputation.
void SimulateBufferSignal(TXLAWindow* window);
