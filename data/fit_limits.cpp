#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "numerics/error_box.h"
#include "state/model_params.h"
#include "state/serial_fit.h"

namespace {

// Distance the limits keep from meniscus and bottom, cm.
constexpr float kLimitMargin = 0.01f;

void SetLastGridPointInside() {
    for (int k = nGridPoints; k >= 1; --k) {
        if (pGridRadius[k] <= FitRightLim) {
            iGridFitLast = k;
            return;
        }
    }
}

// The last radius of the scan that ends first.
float ShortestScanEnd() {
    float end = std::numeric_limits<float>::max();
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] > 0 && ppRadius[i][pnPoints[i]] < end) {
            end = ppRadius[i][pnPoints[i]];
        }
    }
    return end;
}

// A meniscus that reaches the right limit (within the margin the left limit
// keeps from it), or a bottom that reaches the left one, leaves no window to
// follow into: the limit on the other side would have to jump to the far end
// of the cell, past the data the user chose to fit.
bool MeniscusOrBottomPastTheWindow() {
    return (FitRightLim != 0 && Meniscus.fValue + kLimitMargin >= FitRightLim) ||
           (FitLeftLim != 0 && Bottom.fValue - kLimitMargin <= FitLeftLim);
}

// The limits that are set lie between meniscus and bottom, the left one
// before the right one, and every scan has data at both of them.
bool FitLimitsInsideCell() {
    const float meniscus = Meniscus.fValue;
    const float bottom = Bottom.fValue;
    const bool left = FitLeftLim != 0;
    const bool right = FitRightLim != 0;
    if (!(meniscus > 0 && bottom > meniscus)) {
        return false;
    }
    if ((left && !(FitLeftLim >= meniscus && FitLeftLim <= bottom)) ||
        (right && !(FitRightLim >= meniscus && FitRightLim <= bottom)) ||
        (left && right && !(FitLeftLim < FitRightLim))) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] < 1) {
            continue;
        }
        const float first = ppRadius[i][1];
        const float last = ppRadius[i][pnPoints[i]];
        if ((left && last < FitLeftLim) || (right && (first > FitRightLim || last < FitRightLim))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void UpdateFitRangeMeans() {
    float sum = 0;
    int count = 0;
    for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
        sum += pGridMean[k];
        ++count;
    }
    fGridMeanSum = static_cast<float>(nScans) * sum;
    fGridMeanCount = static_cast<float>(nScans) * static_cast<float>(count);
    for (int i = 1; i <= nScans; ++i) {
        float rowSum = 0;
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            rowSum += ppGridData[i][k];
        }
        pScanMean[i] = count > 0 ? rowSum / static_cast<float>(count) : 0.0f;
    }
}

namespace {

// The scans' and the grid's fitting indexes from the left limit as it stands.
void PlaceLeftFitLimit() {
    if (nInitialPoints > 0) {
        ExtrapolateInitialProfileLeft();
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            if (ppRadius[i][k] >= FitLeftLim) {
                piFitFirst[i] = k;
                break;
            }
        }
    }
    if (nGridPoints < 1) {
        return;
    }
    for (int k = 1; k <= nGridPoints; ++k) {
        if (pGridRadius[k] >= FitLeftLim) {
            iGridFitFirst = k;
            break;
        }
    }
    SetLastGridPointInside();
    UpdateFitRangeMeans();
}

// The same from the right limit.
void PlaceRightFitLimit() {
    if (nInitialPoints > 0) {
        ExtrapolateInitialProfileRight();
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int k = pnPoints[i]; k >= 1; --k) {
            if (ppRadius[i][k] <= FitRightLim) {
                piFitLast[i] = k;
                break;
            }
        }
    }
    if (nGridPoints < 1) {
        return;
    }
    SetLastGridPointInside();
    UpdateFitRangeMeans();
}

}  // namespace

void ApplyLeftFitLimit() {
    bDataChanged = 1;
    for (int i = 1; i <= nScans; ++i) {
        if (FitLeftLim < ppRadius[i][1]) {
            FitLeftLim = ppRadius[i][1];
        }
    }
    if (!bDlsData && (FitLeftLim < Meniscus.fValue + kLimitMargin || FitLeftLim > Bottom.fValue)) {
        FitLeftLim = Meniscus.fValue + kLimitMargin;
    }
    PlaceLeftFitLimit();
}

void ApplyRightFitLimit() {
    bDataChanged = 1;
    if (!bDlsData) {
        for (int i = 1; i <= nScans; ++i) {
            const float last = ppRadius[i][pnPoints[i]];
            if (last < FitRightLim) {
                if (!bBatchMode) {
                    char text[400];
                    std::snprintf(text, sizeof text,
                                  "possible problem with right limit in file %s\nsetting right "
                                  "limit to %1.3f",
                                  ppFileNames[i].c_str(), last);
                    ErrorBox(text, 0);
                }
                FitRightLim = last;
            }
        }
        if (FitRightLim < Meniscus.fValue || FitRightLim < FitLeftLim ||
            FitRightLim > Bottom.fValue - kLimitMargin) {
            FitRightLim = Bottom.fValue - kLimitMargin;
        }
    }
    PlaceRightFitLimit();
}

void PlaceFitLimits() {
    bDataChanged = 1;
    PlaceLeftFitLimit();
    PlaceRightFitLimit();
}

bool FitLimitsFollowMeniscusAndBottom() {
    // Until both are set there is nothing to follow: the runs ask for them.
    if (nScans < 1 || bDlsData || Meniscus.fValue == 0 || Bottom.fValue == 0) {
        return true;
    }
    const float left = FitLeftLim;
    const float right = FitRightLim;
    const std::vector<int> first = piFitFirst;
    const std::vector<int> last = piFitLast;
    const int gridFirst = iGridFitFirst;
    const int gridLast = iGridFitLast;
    const std::uint8_t changed = bDataChanged;
    if (!MeniscusOrBottomPastTheWindow()) {
        if (FitLeftLim != 0) {
            ApplyLeftFitLimit();
        }
        if (FitRightLim != 0) {
            ApplyRightFitLimit();
            // Limits found crossed send the right one to bottom - 0.01 cm,
            // which may lie beyond the data; it then stops at the end of the
            // shortest scan.
            const float dataEnd = ShortestScanEnd();
            if (FitRightLim > dataEnd && dataEnd > FitLeftLim) {
                FitRightLim = dataEnd;
                ApplyRightFitLimit();
            }
        }
        if (FitLimitsInsideCell()) {
            if (FitLeftLim == left && FitRightLim == right) {
                bDataChanged = changed;
            }
            return true;
        }
    }
    // The window stays where it was, with the indexes that belong to it.
    FitLeftLim = left;
    FitRightLim = right;
    piFitFirst = first;
    piFitLast = last;
    iGridFitFirst = gridFirst;
    iGridFitLast = gridLast;
    if (nGridPoints > 0) {
        UpdateFitRangeMeans();
    }
    if (nInitialPoints > 0) {
        ExtrapolateInitialProfileLeft();
        ExtrapolateInitialProfileRight();
    }
    bDataChanged = changed;
    ErrorBox(kFitLimitsConflictText, 0);
    return false;
}
