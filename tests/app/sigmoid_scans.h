// Synthetic sedimentation-velocity scans for the painting tests: a sigmoid
// boundary that moves outwards from scan to scan, written as scan files with
// WriteScanFile and loaded as one selection, and the marker lines placed on
// them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "data/scan_header.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

class TXLAWindow;

// Writes n scans "scan<k>.ra1" into the folder (ending in '/'): radii 6.0 to
// 7.2 cm, absorbance 0.05 + 0.9 / (1 + exp(-(r - rb) / 0.04)) with the
// boundary rb moving from 6.25 cm by 0.6 / n per scan, ten minutes apart,
// recorded at `celsius`; type 'F' writes the same signal as fluorescence
// scans, type 'P' as interference scans "scan<k>.ip1"; `bump` (scan number
// from 1, radius) is added to the signal. Returns the names.
inline std::vector<std::string> WriteSigmoidScansAt(
    const std::string& folder, int n, char type, float celsius,
    const std::function<float(int, float)>& bump = [](int, float) { return 0.0f; }) {
    constexpr int kPoints = 121;
    std::vector<std::string> names;
    for (int s = 1; s <= n; ++s) {
        std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1);
        const float boundary = 6.25f + 0.6f * static_cast<float>(s - 1) / static_cast<float>(n);
        for (int k = 1; k <= kPoints; ++k) {
            radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
            signal[k] = 0.05f + 0.9f / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f)) +
                        bump(s, radius[k]);
            third[k] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
        header.cType = type;
        header.fTemperature = celsius;
        const std::string name = "scan" + std::to_string(s) + (type == 'P' ? ".ip1" : ".ra1");
        EXPECT_TRUE(WriteScanFile((folder + name).c_str(), kPoints, radius.data(), signal.data(),
                                  third.data(), "sigmoid boundary", 0, &header));
        names.push_back(name);
    }
    return names;
}

// The same at 20 C.
inline std::vector<std::string> WriteSigmoidScans(
    const std::string& folder, int n, char type = 'R',
    const std::function<float(int, float)>& bump = [](int, float) { return 0.0f; }) {
    return WriteSigmoidScansAt(folder, n, type, 20, bump);
}

// Writes n sigmoid scans into the folder and loads them.
inline void LoadSigmoidScans(TXLAWindow* window, const std::string& folder, int n) {
    LoadAllData(window, FileSelection{folder, WriteSigmoidScans(folder, n), {}});
}

// The marker lines well apart inside the scans' radii 6.0..7.2 cm: meniscus
// 6.05 and bottom 7.15 cm with their fitting ranges, fitting limits 6.10 and
// 7.00 cm applied to the scans.
inline void PlaceMarkerLinesApart() {
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.15f;
    FitLeftLim = 6.10f;
    FitRightLim = 7.00f;
    FitControl.fMeniscusMin = 6.03f;
    FitControl.fMeniscusMax = 6.07f;
    FitControl.fBottomMin = 7.12f;
    FitControl.fBottomMax = 7.18f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}
