// An equilibrium scan of two ideal species (30 and 120 kDa) at 12000 rpm and
// 20 C with the meniscus at 6.90 cm, for the tests of the M* display.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "data/scan_file.h"
#include "tests/support/absorbance_scan_header.h"

// Writes the scan, loaded at the given fraction of the first cell's
// concentrations, radii 6.905 to 7.195 cm; returns the path.
inline std::string WriteTwoSpeciesScan(const std::string& path, double time, double loading) {
    const double rpm = 12000.0;
    const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
    const double k = 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
    std::vector<float> radius{0}, signal{0}, third{0};
    for (int j = 0; j <= 290; ++j) {
        const double r = 6.905 + 0.001 * j;
        const double x = r * r - 6.90 * 6.90;
        radius.push_back(static_cast<float>(r));
        signal.push_back(static_cast<float>(
            0.01 + loading * (0.2 * std::exp(k * 30000.0 * x) + 0.1 * std::exp(k * 120000.0 * x))));
        third.push_back(0.0f);
    }
    ScanHeader header = AbsorbanceScanHeader(time, 0);
    header.fRpm = static_cast<float>(rpm);
    WriteScanFile(path.c_str(), static_cast<int>(radius.size()) - 1, radius.data(), signal.data(),
                  third.data(), "two species", 1, &header);
    return path;
}
