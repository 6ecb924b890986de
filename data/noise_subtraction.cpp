// The noise subtractions of the loaded data set. The grid rows are separate
// copies only when the scans were put on a grid of their own
// (bNeedsCommonGrid); otherwise the rows are the scans' data arrays, which
// change with the data and must not be changed a second time.
#include "data/noise_subtraction.h"

#include <algorithm>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Margins of the range shown afterwards: cm beside the grid fit range, signal
// units above and below the gridded data.
constexpr float kRangeMarginX = 0.01f;
constexpr float kRangeMarginY = 0.1f;

bool HaveGriddedScans() {
    return nScans > 0 && !bDlsData && nGridPoints > 0 && pTINoise && pTINoiseRemoved && pRINoise;
}

// Adds factor times the grid profile, interpolated onto every scan's radii,
// to its data and fit, and to the grid rows when they are copies.
void AddGridProfile(const float* profile, float factor) {
    for (int i = 1; i <= nScans; ++i) {
        const int m = pnPoints[i];
        float* values = vector(1, m);
        InterpolateOntoGrid(m, ppRadius[i], values, nGridPoints, pGridRadius, profile);
        for (int k = 1; k <= m; ++k) {
            ppData[i][k] += factor * values[k];
            ppFit[i][k] += factor * values[k];
        }
        free_vector(values, 1, m);
        if (bNeedsCommonGrid) {
            for (int k = 1; k <= nGridPoints; ++k) {
                ppGridData[i][k] += factor * profile[k];
            }
        }
    }
}

// Adds the offset to every point of scan i (data, fit and a copied grid row).
void AddScanOffset(int i, float offset) {
    for (int k = 1; k <= pnPoints[i]; ++k) {
        ppData[i][k] += offset;
        ppFit[i][k] += offset;
    }
    if (bNeedsCommonGrid) {
        for (int k = 1; k <= nGridPoints; ++k) {
            ppGridData[i][k] += offset;
        }
    }
}

void SubtractTIPart() {
    AddGridProfile(pTINoise, -1.0f);
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoiseRemoved[k] += pTINoise[k];
        pTINoise[k] = 0;
    }
}

void SubtractRIPart() {
    for (int i = 1; i <= nScans; ++i) {
        AddScanOffset(i, -pRINoise[i]);
        pRINoise[i] = 0;
    }
}

// The grid means, then the time-invariant noise that rests on them.
void UpdateGridStatistics() {
    UpdateGridMeans();
    CallHook(DataToolHooks.calculateTINoise);
}

// Shows the gridded data over the grid fit range.
void ShowGridFitRange() {
    const int first = std::clamp(iGridFitFirst, 1, nGridPoints);
    const int last = std::clamp(iGridFitLast, first, nGridPoints);
    float low = ppGridData[1][first], high = low;
    for (int i = 1; i <= nScans; ++i) {
        for (int k = first; k <= last; ++k) {
            low = std::min(low, ppGridData[i][k]);
            high = std::max(high, ppGridData[i][k]);
        }
    }
    CallHook(DataToolHooks.showDataRange, pGridRadius[first] - kRangeMarginX,
             pGridRadius[last] + kRangeMarginX, low - kRangeMarginY, high + kRangeMarginY);
}

}  // namespace

void SubtractTINoise() {
    if (!FitControl.bFitTINoise || !HaveGriddedScans()) {
        return;
    }
    SubtractTIPart();
    UpdateGridStatistics();
    ShowGridFitRange();
}

void SubtractRINoise() {
    if (!bFitRINoise || !HaveGriddedScans()) {
        return;
    }
    SubtractRIPart();
    UpdateGridStatistics();
    ShowGridFitRange();
}

void RestoreTINoise() {
    if (!FitControl.bFitTINoise || !HaveGriddedScans()) {
        return;
    }
    AddGridProfile(pTINoiseRemoved, 1.0f);
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] += pTINoiseRemoved[k];
        pTINoiseRemoved[k] = 0;
    }
    UpdateGridStatistics();
    ShowGridFitRange();
}

void SubtractAllSystematicNoise() {
    if (!bFitRINoise || !HaveGriddedScans()) {
        return;
    }
    SubtractRIPart();
    UpdateGridStatistics();
    SubtractTIPart();
    UpdateGridStatistics();
    ShowGridFitRange();
}

void SubtractBaseline() {
    if (!bLinearBaseline || !HaveGriddedScans()) {
        return;
    }
    const float baseline = Baseline.fValue;
    for (int i = 1; i <= nScans; ++i) {
        AddScanOffset(i, -baseline);
    }
    Baseline.fValue = 0;
    UpdateGridStatistics();
    ShowGridFitRange();
}
