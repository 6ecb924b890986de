// The check of a cell and fitting limits against the loaded scans, and the
// load's replacement of a cell they cannot have.
#include "data/cell_in_data.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "platform/ui.h"
#include "state/model_params.h"
#include "state/serial_fit.h"

namespace {

// The margin the fitting limits keep from meniscus and bottom (as the
// placing of the limits keeps it), cm.
constexpr float kCellLimitMargin = 0.01f;

std::string Cm(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g cm", static_cast<double>(value));
    return text;
}

}  // namespace

CellAndLimits CellAndLimitsNow() {
    return {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim};
}

std::string CellRefusal(const CellAndLimits& cell) {
    if (nScans < 1 || bDlsData) {
        return {};
    }
    const struct {
        const char* name;
        float value;
    } values[] = {{"the meniscus", cell.meniscus},
                  {"the bottom", cell.bottom},
                  {"the left fitting limit", cell.left},
                  {"the right fitting limit", cell.right}};
    for (const auto& v : values) {
        // Written so that a value that is no number is refused too.
        if (!(v.value > 0)) {
            return std::string(v.name) + " is at 0 cm or below (" + Cm(v.value) + ")";
        }
        if (!(v.value < std::numeric_limits<float>::max())) {
            return std::string(v.name) + " is no radius (" + Cm(v.value) + ")";
        }
    }
    if (cell.bottom <= cell.meniscus) {
        return "the bottom (" + Cm(cell.bottom) + ") is at or below the meniscus (" +
               Cm(cell.meniscus) + ")";
    }
    const std::string window =
        "the fitting limits (" + Cm(cell.left) + " to " + Cm(cell.right) + ")";
    if (cell.left >= cell.right) {
        return window + " are crossed";
    }
    // A limit beyond the meniscus or the bottom is moved inside when it is
    // applied; one that leaves no window between them cannot be.
    if (cell.right <= cell.meniscus + kCellLimitMargin ||
        cell.left >= cell.bottom - kCellLimitMargin) {
        return window + " leave no window inside the cell (meniscus " + Cm(cell.meniscus) +
               ", bottom " + Cm(cell.bottom) + ")";
    }
    float firstRadius = std::numeric_limits<float>::max();
    float lastFirstRadius = -std::numeric_limits<float>::max();
    float shortestEnd = std::numeric_limits<float>::max();
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] < 1) {
            continue;
        }
        firstRadius = std::min(firstRadius, ppRadius[i][1]);
        lastFirstRadius = std::max(lastFirstRadius, ppRadius[i][1]);
        shortestEnd = std::min(shortestEnd, ppRadius[i][pnPoints[i]]);
    }
    if (firstRadius > shortestEnd) {
        return {};
    }
    if (cell.left < firstRadius || cell.left > shortestEnd || cell.right < lastFirstRadius ||
        cell.right > shortestEnd) {
        return window + " lie outside the scans' radii (" + Cm(firstRadius) + " to " +
               Cm(shortestEnd) + ")";
    }
    return {};
}

bool GiveRefusedCellTheLoadDefaults() {
    const std::string why = CellRefusal(CellAndLimitsNow());
    if (why.empty()) {
        return false;
    }
    Meniscus.fValue = 0;
    Bottom.fValue = 0;
    FitLeftLim = 0;
    FitRightLim = 0;
    SetMeniscusBottomDefaults();
    if (nGridPoints > 0) {
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    }
    if (bBatchMode) {
        return true;
    }
    platform::messageBox("the cell and fitting limits cannot be those of the scans loaded: " + why +
                             ";\nthe meniscus, bottom and fitting limits are set from the scans",
                         "LOAD DATA", {.icon = platform::Icon::Exclamation});
    return true;
}
