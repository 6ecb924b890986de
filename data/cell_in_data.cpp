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
    // The limits are checked as the load's clamp leaves them: a limit merely
    // beyond the scans or the cell is moved inside; one whose window then
    // holds no data of some scan cannot be.
    const CellAndLimits clamped = FitLimitsAsTheClampLeavesThem(cell);
    if (FitLimitsTakenByTheRuns(clamped)) {
        return {};
    }
    if (const std::string none = ScansWithoutACommonWindow(); !none.empty()) {
        return none;
    }
    return "the fitting limits (" + Cm(cell.left) + " to " + Cm(cell.right) +
           "), clamped to the scans and the cell (meniscus " + Cm(cell.meniscus) + ", bottom " +
           Cm(cell.bottom) + "), leave no window with data of every scan in it (" +
           Cm(clamped.left) + " to " + Cm(clamped.right) + ")";
}

std::string ScansWithoutACommonWindow() {
    float lastFirstRadius = -std::numeric_limits<float>::max();
    float shortestEnd = std::numeric_limits<float>::max();
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] > 0) {
            lastFirstRadius = std::max(lastFirstRadius, ppRadius[i][1]);
            shortestEnd = std::min(shortestEnd, ppRadius[i][pnPoints[i]]);
        }
    }
    if (nScans < 1 || bDlsData || lastFirstRadius < shortestEnd) {
        return {};
    }
    return "the scans leave no window in which every scan has data (the last of them to begin "
           "begins at " +
           Cm(lastFirstRadius) + ", the first to end ends at " + Cm(shortestEnd) + ")";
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
        ClampFitLimitsToTheScans();
    }
    if (bBatchMode) {
        return true;
    }
    platform::messageBox("the cell and fitting limits cannot be those of the scans loaded: " + why +
                             ";\nthe meniscus, bottom and fitting limits are set from the scans",
                         "LOAD DATA", {.icon = platform::Icon::Exclamation});
    return true;
}
