// A series of 100 absorbance scans of 1,000 points each, five minutes apart,
// written into a session's folder for the benchmarks that load and paint a
// data set of that size.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/load_data.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"
#include "tests/support/absorbance_scan_header.h"

constexpr int kSeriesScans = 100;
constexpr int kSeriesPoints = 1000;

// Writes the scans "00001.ra1" ... at radii 5.9012 to 7.1 cm; signal(s, r, i)
// is the absorbance of scan s at point i of radius r. The integral w2t grows
// by w2tRate per second (0: none recorded). Returns the selection.
template <class Signal>
FileSelection WriteScanSeries(platform::headless::Session& session, Signal signal, double w2tRate,
                              int replicates) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    std::vector<float> radius(kSeriesPoints + 1), values(kSeriesPoints + 1),
        third(kSeriesPoints + 1);
    for (int s = 1; s <= kSeriesScans; ++s) {
        for (int i = 1; i <= kSeriesPoints; ++i) {
            radius[i] = 5.9f + 0.0012f * static_cast<float>(i);
            values[i] = signal(s, radius[i], i);
            third[i] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(300.0 * s, replicates);
        header.dW2t = w2tRate * 300.0 * s;
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra1", s);
        const std::string path = selection.first + name;
        WriteScanFile(path.c_str(), kSeriesPoints, radius.data(), values.data(), third.data(),
                      "benchmark scan", 0, &header);
        selection.names.push_back(name);
    }
    return selection;
}
