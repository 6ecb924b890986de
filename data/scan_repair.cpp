#include "data/scan_repair.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"

namespace {

// The smallest jump threshold that lets every examination end.
constexpr float kMinJumpThreshold = 0.5f;

// Value of scan i at its first point at or beyond r0; its last point when r0
// lies beyond the scan.
float ValueAtRadius(int i, float r0) {
    const int n = pnPoints[i];
    for (int k = 1; k <= n; ++k) {
        if (ppRadius[i][k] >= r0) {
            return ppData[i][k];
        }
    }
    return ppData[i][n];
}

// The whole number of fringes in d: the nearest integer beyond half a
// fringe, 0 within it.
float WholeFringes(float d) {
    if (d > 0.5f) {
        return std::floor(d + 0.5f);
    }
    if (d < -0.5f) {
        return -std::floor(-d + 0.5f);
    }
    return 0.0f;
}

void AddToScan(int i, float value) {
    for (int k = 1; k <= pnPoints[i]; ++k) {
        ppData[i][k] += value;
    }
}

// The grid rows, their statistics and the data plot after the repair.
void FinishRepair() {
    RefreshGridRows();
    CallHook(DataToolHooks.calculateTINoise);
    CallHook(LoadHooks.redrawDataPlot);
}

// Whole fringes that bring a difference d (|d| > x >= 0.5) within x: each
// fringe lowers |d| by 1, so ceil(|d| - x) of them, taken at once rather than
// in one pass per fringe.
float FringesToward(float d, float x) {
    const float count = std::ceil(std::fabs(d) - x);
    return d > 0 ? count : -count;
}

// A value whole fringes can move: finite, and changed by one fringe.
bool ResolvesOneFringe(float value) {
    return std::isfinite(value) && value - 1.0f != value;
}

// Moves points j..n of scan i (and the residuals with them) by -shift.
void ShiftTail(int i, int j, float shift, bool withResiduals) {
    for (int k = j; k <= pnPoints[i]; ++k) {
        ppData[i][k] -= shift;
        if (withResiduals) {
            ppResiduals[i][k] -= shift;
        }
    }
}

}  // namespace

void AlignInterferenceOffsets(float constant, float r0) {
    if (nScans < 1) {
        return;
    }
    const float reference = ValueAtRadius(piScanOrder[1], r0);
    for (int p = 2; p <= nScans; ++p) {
        const int i = piScanOrder[p];
        const float n = WholeFringes(ValueAtRadius(i, r0) - reference);
        if (n != 0) {
            AddToScan(i, -n);
        }
    }
    if (constant != 0) {
        for (int i = 1; i <= nScans; ++i) {
            AddToScan(i, constant);
        }
    }
    FinishRepair();
}

void RemoveFringeJumps(float threshold, bool fromResiduals) {
    if (nScans < 1 || FitLeftLim == 0 || FitRightLim == 0) {
        return;
    }
    const float x = threshold >= kMinJumpThreshold ? threshold : kMinJumpThreshold;
    for (int i = 1; i <= nScans; ++i) {
        const int first = piFitFirst[i], last = std::min(piFitLast[i], pnPoints[i]);
        if (first <= 0 || last <= 0) {
            continue;
        }
        const float* values = fromResiduals ? ppResiduals[i] : ppData[i];
        for (int j = first + 3; j <= last; ++j) {
            const float reference = fromResiduals
                                        ? (values[j - 1] + values[j - 2] + values[j - 3]) / 3.0f
                                        : values[j - 1];
            const float d = values[j] - reference;
            // A jump to or from a value one fringe cannot move (a spike of
            // 1e30, an infinity) is no fringe jump and stays.
            if (std::fabs(d) > x && ResolvesOneFringe(values[j]) && ResolvesOneFringe(reference)) {
                ShiftTail(i, j, FringesToward(d, x), fromResiduals);
            }
        }
    }
    RefreshGridRows();
    CallHook(DataToolHooks.calculateTINoise);
}

void EliminateJitter(float a, float b) {
    if (!bInterferenceData || nScans < 1 || nGridPoints < 1 || !pRINoise) {
        return;
    }
    const float* begin = pGridRadius + 1;
    const float* end = pGridRadius + nGridPoints + 1;
    const int i = static_cast<int>(std::lower_bound(begin, end, a) - pGridRadius);
    const int j = static_cast<int>(std::lower_bound(begin, end, b) - pGridRadius);
    const int count = j - i;
    if (count < 1) {
        return;
    }
    const auto regionMean = [&](int scan) {
        float sum = 0;
        for (int k = i; k < j; ++k) {
            sum += ppGridData[scan][k];
        }
        return sum / static_cast<float>(count);
    };
    const int earliest = piScanOrder[1];
    const float reference = regionMean(earliest);
    pRINoise[earliest] = 0;
    for (int p = 2; p <= nScans; ++p) {
        const int scan = piScanOrder[p];
        const float c = regionMean(scan) - reference;
        pRINoise[scan] = c;
        AddToScan(scan, -c);
    }
    RefreshGridRows();
    CallHook(LoadHooks.redrawDataPlot);
}
