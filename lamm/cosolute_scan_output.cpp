/*
 * Shows and stores one co-solute profile, two outputs that do not depend on each other: a picture
 * made by the plot is played over the client area of the main window, and single-precision copies
 * go to the scan file writer.
 */
#include "lamm/cosolute_scan_output.h"

#include <vector>

#include "data/scan_file.h"
#include "data/scan_header.h"
#include "lamm/live_plot.h"
#include "platform/canvas.h"
#include "platform/window.h"

void OutputCosoluteScan(const LivePlot* plot, const std::string& file, const ScanHeader* header,
                        const double* radius, const double* conc, int n) {
    if (n < 2 || radius == nullptr || conc == nullptr) {
        return;
    }
    if (plot != nullptr) {
        const auto picture =
            plot->MakeDoubleArraysMetafile(radius, conc, n, platform::rgb(0, 0, 255), -1, 0);
        if (picture) {
            platform::Window& window = platform::mainWindow();
            const platform::Size client = window.clientSize();
            window.clientCanvas()->play(*picture, {0, 0, client.cx, client.cy});
        }
    }
    // Checked after the drawing, so that a call without a file still draws.
    if (file.empty() || header == nullptr) {
        return;
    }
    // The scan file takes single precision.
    std::vector<float> r(static_cast<std::size_t>(n) + 1);
    std::vector<float> c(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        r[i] = static_cast<float>(radius[i]);
        c[i] = static_cast<float>(conc[i]);
    }
    WriteScanFile(file.c_str(), n, r.data(), c.data(), nullptr, "component 2", header->bTimeChecked,
                  header);
}
