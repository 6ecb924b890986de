// A small synthetic scan file for the tests that load scans to look at their
// headers: 21 points from 6.0 cm, 0.05 cm apart, the signal rising 0.1 a
// point.
#pragma once

#include <string>

#include "data/scan_file.h"
#include "data/scan_header.h"

// Writes the ramp scan with the header given; false when it could not.
inline bool WriteRampScan(const std::string& path, const ScanHeader& header) {
    constexpr int kPoints = 21;
    float radius[kPoints + 1], signal[kPoints + 1], third[kPoints + 1];
    for (int k = 1; k <= kPoints; ++k) {
        radius[k] = 6.0f + 0.05f * static_cast<float>(k - 1);
        signal[k] = 0.1f * static_cast<float>(k);
        third[k] = 0.01f;
    }
    return WriteScanFile(path.c_str(), kPoints, radius, signal, third, "scan", 0, &header);
}
