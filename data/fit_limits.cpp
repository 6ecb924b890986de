// The fitting window FitLeftLim..FitRightLim on the loaded scans: the clamp
// of the limits to the data and the cell, the checks of a cell against the
// limits, and the scans' and the grid's fitting indexes with the means over
// the grid fit range.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "data/cell_in_data.h"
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

// The first radius of the scan that begins last.
float LargestFirstRadius() {
    float first = -std::numeric_limits<float>::max();
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] > 0 && ppRadius[i][1] > first) {
            first = ppRadius[i][1];
        }
    }
    return first;
}

// The left limit kept between meniscus and bottom (not for records).
float LeftLimitInsideCell(float left, float meniscus, float bottom) {
    if (!bDlsData && (left < meniscus + kLimitMargin || left > bottom)) {
        return meniscus + kLimitMargin;
    }
    return left;
}

// The right limit kept between meniscus and bottom, past the left one (not
// for records).
float RightLimitInsideCell(float right, float left, float meniscus, float bottom) {
    if (!bDlsData && (right < meniscus || right < left || right > bottom - kLimitMargin)) {
        return bottom - kLimitMargin;
    }
    return right;
}

// A meniscus that reaches the right limit (within the margin the left limit
// keeps from it), or a bottom that reaches the left one, leaves no window to
// follow into: the limit on the other side would have to jump to the far end
// of the cell, past the data the user chose to fit.
bool MeniscusOrBottomPastTheWindow(const CellAndLimits& cell) {
    return (cell.right != 0 && cell.meniscus + kLimitMargin >= cell.right) ||
           (cell.left != 0 && cell.bottom - kLimitMargin <= cell.left);
}

// The limits that are set lie between meniscus and bottom, the left one
// before the right one, and every scan has data at both of them.
bool FitLimitsInsideCell(const CellAndLimits& cell) {
    const bool left = cell.left != 0;
    const bool right = cell.right != 0;
    if (!(cell.meniscus > 0 && cell.bottom > cell.meniscus)) {
        return false;
    }
    if ((left && !(cell.left >= cell.meniscus && cell.left <= cell.bottom)) ||
        (right && !(cell.right >= cell.meniscus && cell.right <= cell.bottom)) ||
        (left && right && !(cell.left < cell.right))) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] < 1) {
            continue;
        }
        const float first = ppRadius[i][1];
        const float last = ppRadius[i][pnPoints[i]];
        if ((left && last < cell.left) || (right && (first > cell.right || last < cell.right))) {
            return false;
        }
    }
    return true;
}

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

float LeftFitLimitAsClamped(float left, float meniscus, float bottom) {
    return LeftLimitInsideCell(std::max(left, LargestFirstRadius()), meniscus, bottom);
}

float RightFitLimitAsClamped(float right, float left, float meniscus, float bottom) {
    return RightLimitInsideCell(bDlsData ? right : std::min(right, ShortestScanEnd()), left,
                                meniscus, bottom);
}

void ApplyLeftFitLimit() {
    bDataChanged = 1;
    FitLeftLim = LeftFitLimitAsClamped(FitLeftLim, Meniscus.fValue, Bottom.fValue);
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
        FitRightLim =
            RightFitLimitAsClamped(FitRightLim, FitLeftLim, Meniscus.fValue, Bottom.fValue);
    }
    PlaceRightFitLimit();
}

CellAndLimits FitLimitsAsTheClampLeavesThem(const CellAndLimits& cell) {
    CellAndLimits clamped = cell;
    if (clamped.left != 0) {
        clamped.left = LeftFitLimitAsClamped(cell.left, cell.meniscus, cell.bottom);
    }
    if (clamped.right != 0) {
        clamped.right =
            RightFitLimitAsClamped(cell.right, clamped.left, cell.meniscus, cell.bottom);
        // Limits found crossed send the right one to bottom - 0.01 cm, which
        // may lie beyond the data; it then stops at the end of the shortest
        // scan.
        const float dataEnd = ShortestScanEnd();
        if (!bDlsData && clamped.right > dataEnd && dataEnd > clamped.left) {
            clamped.right =
                RightFitLimitAsClamped(dataEnd, clamped.left, cell.meniscus, cell.bottom);
        }
    }
    return clamped;
}

bool FitLimitsTakenByTheRuns(const CellAndLimits& clamped) {
    return !MeniscusOrBottomPastTheWindow(clamped) && FitLimitsInsideCell(clamped);
}

void ClampFitLimitsToTheScans() {
    const CellAndLimits clamped =
        FitLimitsAsTheClampLeavesThem({Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim});
    if (FitLeftLim != 0) {
        ApplyLeftFitLimit();
    }
    if (FitRightLim != 0) {
        ApplyRightFitLimit();
        if (FitRightLim != clamped.right) {
            FitRightLim = clamped.right;
            ApplyRightFitLimit();
        }
    }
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
    if (!MeniscusOrBottomPastTheWindow({Meniscus.fValue, Bottom.fValue, left, right})) {
        ClampFitLimitsToTheScans();
        if (FitLimitsInsideCell({Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim})) {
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
