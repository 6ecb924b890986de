// The header of a synthetic absorbance scan, shared by the tests and the
// benchmarks that write scan files.
#pragma once

#include <numbers>

#include "data/scan_header.h"

// Cell 1 at 20 C, 50,000 rpm and 280 nm, recorded at `time` seconds of a run
// at that speed from its start (w^2t = w^2 t, as the generator writes a run
// without an acceleration phase); with two or more replicates the third
// column is a standard deviation.
inline ScanHeader AbsorbanceScanHeader(double time, int replicates) {
    ScanHeader header;
    header.cType = 'R';
    header.iCell = 1;
    header.fTemperature = 20;
    header.fRpm = 50000;
    header.dRecordedTime = time;
    const double omega = header.fRpm * std::numbers::pi / 30;
    header.dW2t = omega * omega * time;
    header.fWavelength = 280;
    header.iReplicates = replicates;
    return header;
}
