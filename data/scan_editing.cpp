/*
 * Edits the loaded scans in place, in the global 1-based arrays that the rest of the program
 * reads. An edit sets bDataChanged, changes the points of the scans and then calls
 * BuildCommonRadialGrid, because the common grid is derived from those points; a shift of the
 * recorded times touches headers alone and needs no new grid. Most edits keep the number of
 * points, while excluding a region replaces the arrays and has to point the plot vectors at the
 * new ones. That exclusion is checked against all scans before the first one is cut.
 */
#include "data/scan_editing.h"

#include <algorithm>
#include <cstdio>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_refusal.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/random_numbers.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

template <class Change>
void ForEveryPoint(Change change) {
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            change(i, k);
        }
    }
}

// Scan i keeps only its points outside [from, to]: new arrays replace its
// radius, data and third column, its fit, component and residual arrays
// start again at zero, and its plot vectors view the new arrays.
void KeepOutside(int i, float from, float to) {
    // The caller has made sure that at least two points remain. Both ends of the region belong to
    // it, so a point exactly at from or to is dropped.
    const int n = pnPoints[i];
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        kept += ppRadius[i][k] < from || ppRadius[i][k] > to ? 1 : 0;
    }
    // A scan the region does not touch keeps its arrays, and with them its fit and residuals.
    if (kept == n) {
        return;
    }
    float* radius = vector(1, kept);
    float* data = vector(1, kept);
    float* third = ppThirdColumn[i] ? vector(1, kept) : nullptr;
    int m = 0;
    for (int k = 1; k <= n; ++k) {
        if (ppRadius[i][k] < from || ppRadius[i][k] > to) {
            ++m;
            radius[m] = ppRadius[i][k];
            data[m] = ppData[i][k];
            if (third) {
                third[m] = ppThirdColumn[i][k];
            }
        }
    }
    // The old arrays are freed with the old count n, after the kept points were copied out and
    // before pnPoints changes.
    free_vector(ppRadius[i], 1, n);
    free_vector(ppData[i], 1, n);
    free_vector(ppThirdColumn[i], 1, n);
    free_vector(ppFit[i], 1, n);
    free_vector(ppComponentSignal[i], 1, n);
    free_vector(ppResiduals[i], 1, n);
    ppRadius[i] = radius;
    ppData[i] = data;
    ppThirdColumn[i] = third;
    ppFit[i] = vector(1, kept);
    ppComponentSignal[i] = vector(1, kept);
    ppResiduals[i] = vector(1, kept);
    pnPoints[i] = kept;
    pScanHeaders[i].nPoints = kept;
    // The plot vectors refer to the arrays and do not follow a replacement by themselves; without
    // this they would still view freed memory. A scan may have no such vector yet.
    const auto attach = [kept](const std::unique_ptr<CVector>& view, float* array) {
        if (view) {
            view->Attach(array, kept, 1);
        }
    };
    attach(ppRadiusVectors[i], radius);
    attach(ppDataVectors[i], data);
    attach(ppThirdVectors[i], third);
    attach(ppFitVectors[i], ppFit[i]);
    attach(ppResidualVectors[i], ppResiduals[i]);
}

// The first scan that would keep fewer than two points; 0 when none.
int ScanLeftTooShort(float from, float to) {
    // The test for a kept point has to match the one in KeepOutside, or a scan could pass here and
    // still be cut too short.
    for (int i = 1; i <= nScans; ++i) {
        int kept = 0;
        for (int k = 1; k <= pnPoints[i]; ++k) {
            kept += ppRadius[i][k] < from || ppRadius[i][k] > to ? 1 : 0;
        }
        if (kept < 2) {
            return i;
        }
    }
    return 0;
}

void ReverseScan(int i) {
    const int n = pnPoints[i];
    // Element 0 is not part of a 1-based array, so the range runs from +1 to one past element n.
    // The columns are turned together to keep each radius with its value.
    std::reverse(ppRadius[i] + 1, ppRadius[i] + n + 1);
    std::reverse(ppData[i] + 1, ppData[i] + n + 1);
    if (ppThirdColumn[i]) {
        std::reverse(ppThirdColumn[i] + 1, ppThirdColumn[i] + n + 1);
    }
}

}  // namespace

void InvertRawData(float factor) {
    if (RefuseDlsData()) {
        return;
    }
    bDataChanged = 1;
    if (nScans < 1) {
        return;
    }
    // A factor of -1 turns the signal over; other factors scale it as well.
    ForEveryPoint([factor](int i, int k) { ppData[i][k] *= factor; });
    BuildCommonRadialGrid();
}

void CorrectRadialCalibration(float a, float b) {
    if (RefuseDlsData()) {
        return;
    }
    bDataChanged = 1;
    if (nScans < 1) {
        return;
    }
    // With a = 1.002 and b = -0.01, a radius of 6.5 becomes 6.503. Points are not reordered, so a
    // has to be positive for the radii to keep running in the same direction.
    ForEveryPoint([a, b](int i, int k) { ppRadius[i][k] = a * ppRadius[i][k] + b; });
    BuildCommonRadialGrid();
}

void AddTimeOffset(float dt, float dw2t) {
    bDataChanged = 1;
    // The two offsets are independent: dw2t is added as given and not worked out from dt and the
    // rotor speed.
    for (int i = 1; i <= nScans; ++i) {
        pScanHeaders[i].dRecordedTime += dt;
        pScanHeaders[i].dW2t += dw2t;
    }
}

void AddSimulatedData(float sign) {
    if (RefuseDlsData()) {
        return;
    }
    bDataChanged = 1;
    if (nScans < 1) {
        return;
    }
    // The fit is taken from ppFit as it stands, point by point on the scan's own radii; a sign of
    // 1 adds it and -1 subtracts it.
    ForEveryPoint([sign](int i, int k) { ppData[i][k] += sign * ppFit[i][k]; });
    BuildCommonRadialGrid();
}

void MirrorData(float r1, float r2, bool upsideDown) {
    if (RefuseDlsData() || nScans < 1) {
        return;
    }
    bDataChanged = 1;
    ForEveryPoint([=](int i, int k) {
        // Maps r1 onto r2 and the reverse, so their order does not matter. With 6.0 and 7.2, a
        // point at 6.1 goes to 7.1.
        ppRadius[i][k] = r1 + r2 - ppRadius[i][k];
        if (upsideDown) {
            ppData[i][k] = -ppData[i][k];
        }
    });
    // Mirroring turns ascending radii into descending ones, so the points are reversed to restore
    // their direction before the grid is built.
    for (int i = 1; i <= nScans; ++i) {
        ReverseScan(i);
    }
    // The radii changed: the grid and its rows follow them.
    BuildCommonRadialGrid();
}

void ScaleOrAddNoise(float noise, float scale) {
    bDataChanged = 1;
    // A negative noise skips the scaling too; with zero the scaling still goes ahead.
    if (noise < 0 || nScans < 1) {
        return;
    }
    // The scale applies to the data before the noise is added, so the noise keeps the size asked
    // for. A new deviate is drawn for each point.
    ForEveryPoint(
        [=](int i, int k) { ppData[i][k] = scale * ppData[i][k] + GaussianDeviate(noise); });
    BuildCommonRadialGrid();
}

bool SubtractBlankScan(const char* path) {
    if (RefuseDlsData()) {
        return false;
    }
    // The kind of the loaded data is kept aside so that reading the blank cannot change it. It is
    // put back before the result is looked at, which covers a failed read as well.
    const std::uint8_t intensity = bIntensityData, absorbance = bAbsorbanceData,
                       interference = bInterferenceData;
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *blank = nullptr;
    const int read = ReadScanFile(path, &header, &n, &radius, &blank, nullptr, nullptr, 0);
    bIntensityData = intensity;
    bAbsorbanceData = absorbance;
    bInterferenceData = interference;
    if (!read) {
        PlayInfoSound();
        platform::messageBox(path ? path : "", "LOAD ERROR");
        EndSound();
        return false;
    }
    bDataChanged = 1;
    for (int i = 1; i <= nScans; ++i) {
        const int m = pnPoints[i];
        float* values = vector(1, m);
        // Scans need not share the blank's radii, so the blank is interpolated onto the radii of
        // each scan before it is subtracted.
        InterpolateOntoGrid(m, ppRadius[i], values, n, radius, blank);
        for (int k = 1; k <= m; ++k) {
            ppData[i][k] -= values[k];
        }
        free_vector(values, 1, m);
    }
    // The reader handed over these two arrays with n points, and they are released here.
    free_vector(radius, 1, n);
    free_vector(blank, 1, n);
    if (nScans > 0) {
        BuildCommonRadialGrid();
    }
    return true;
}

namespace {

// The region clipped to the data: the smallest and largest radius of the
// points that lie in it (points 0 when none does).
ExcludedRegion PointsInRegion(float from, float to) {
    ExcludedRegion region;
    ForEveryPoint([&](int i, int k) {
        const float r = ppRadius[i][k];
        if (r >= from && r <= to) {
            // The count is still 0 at the first point found, so that radius sets both ends instead
            // of being compared with the initial values.
            region.from = region.points ? std::min(region.from, r) : r;
            region.to = region.points ? std::max(region.to, r) : r;
            ++region.points;
        }
    });
    return region;
}

}  // namespace

std::string RegionExclusionRefusal(float from, float to) {
    // A reversed region, or no loaded scans, counts as a region without points. Nothing is changed
    // here, so the question can be asked before an exclusion; an empty text means that it may go
    // ahead.
    const ExcludedRegion region =
        nScans > 0 && to >= from ? PointsInRegion(from, to) : ExcludedRegion{};
    char text[400];
    if (region.points == 0) {
        std::snprintf(text, sizeof text,
                      "no points lie in the region %.4f - %.4f cm\nno data were excluded",
                      static_cast<double>(from), static_cast<double>(to));
        return text;
    }
    // A scan of fewer than two points has no grid to lie on.
    if (const int i = ScanLeftTooShort(from, to)) {
        // Scans are numbered from 1, so 0 can stand for no scan that is too short. The message
        // names the clipped region, not the limits asked for.
        std::snprintf(text, sizeof text,
                      "the region %.4f - %.4f cm would leave fewer than two points in %s\nno "
                      "data were excluded",
                      static_cast<double>(region.from), static_cast<double>(region.to),
                      ppFileNames[i].c_str());
        return text;
    }
    return {};
}

ExcludedRegion ExcludeRegion(float from, float to) {
    // A refusal is shown and gives back a region with no points, with the data untouched.
    if (const std::string refusal = RegionExclusionRefusal(from, to); !refusal.empty()) {
        PlayInfoSound();
        platform::messageBox(refusal, "exclude data from scans");
        EndSound();
        return {};
    }
    // Taken before the cut, since the points to be reported are gone afterwards.
    ExcludedRegion region = PointsInRegion(from, to);
    bDataChanged = 1;
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    for (int i = 1; i <= nScans; ++i) {
        KeepOutside(i, from, to);
    }
    BuildCommonRadialGrid();
    // A limit of 0 counts as not set. Limits that are set are applied again once the shortened
    // scans and their new grid are in place.
    if (FitLeftLim != 0) {
        ApplyLeftFitLimit();
    }
    if (FitRightLim != 0) {
        ApplyRightFitLimit();
    }
    PlayOkSound();
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
    return region;
}
