// The header of a synthetic absorbance scan, shared by the tests and the
// benchmarks that write scan files.
#pragma once

#include "data/scan_header.h"

// Cell 1 at 20 C, 50,000 rpm and 280 nm, recorded at `time` seconds; with
// two or more replicates the third column is a standard deviation.
inline ScanHeader AbsorbanceScanHeader(double time, int replicates) {
    ScanHeader header;
    header.cType = 'R';
    header.iCell = 1;
    header.fTemperature = 20;
    header.fRpm = 50000;
    header.dRecordedTime = time;
    header.fWavelength = 280;
    header.iReplicates = replicates;
    return header;
}
