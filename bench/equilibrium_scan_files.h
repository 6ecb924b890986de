// Equilibrium scans of 1,000 points written as absorbance files for the
// equilibrium benchmarks, and their loading into a window: points every
// 0.0003 cm from 6.9003 cm, meniscus 6.90 cm, bottom 7.20 cm, fitting
// limits 6.92 to 7.18 cm.
#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

namespace eqscans {

constexpr int kPoints = 1000;

// sigma / M at the speed: (1 - 0.73 * 1.0) w^2 / (R T) at 20 'C, per g/mol,
// halved for the exponent in r^2 - rm^2.
inline double HalfReducedFactorPerMass(double rpm) {
    const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
    return 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
}

// Writes scan file "%05d.ra1" of the given number into the selection's
// folder, at the speed rpm and recorded at 3600 s times the number, with
// profile(r) at each radius r, and adds it to the selection.
template <class Profile>
void WriteEquilibriumScan(FileSelection& selection, int number, double rpm, Profile profile) {
    std::vector<float> radius(kPoints + 1), values(kPoints + 1), third(kPoints + 1, 0.0f);
    for (int i = 1; i <= kPoints; ++i) {
        radius[i] = 6.9f + 0.0003f * static_cast<float>(i);
        values[i] = static_cast<float>(profile(static_cast<double>(radius[i])));
    }
    ScanHeader header = AbsorbanceScanHeader(3600.0 * number, 0);
    header.fRpm = static_cast<float>(rpm);
    char name[32];
    std::snprintf(name, sizeof name, "%05d.ra1", number);
    WriteScanFile((selection.first + name).c_str(), kPoints, radius.data(), values.data(),
                  third.data(), "benchmark equilibrium scan", 1, &header);
    selection.names.push_back(name);
}

// Loads the selection into the window as equilibrium data within the cell's
// limits above; true when all the expected scans came in.
inline bool LoadEquilibriumScans(TXLAWindow& window, const FileSelection& selection, int expected) {
    bCheckTimeStamps = 0;
    bEquilibriumData = 1;
    Meniscus.fValue = 6.90f;
    Bottom.fValue = 7.20f;
    FitLeftLim = 6.92f;
    FitRightLim = 7.18f;
    LoadAllData(&window, selection);
    return nScans == expected;
}

}  // namespace eqscans
