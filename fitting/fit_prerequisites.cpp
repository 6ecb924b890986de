/*
 * Gates the start of a fit: missing data, meniscus or bottom refuse it outright, while an unusable
 * fitting limit is replaced and the user told, so the global limits may have changed on return.
 */
#include "fitting/fit_prerequisites.h"

#include "data/common_grid.h"
#include "data/data_set.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/model_params.h"

namespace {

bool Refuse(const char* text) {
    PlayErrorSound();
    platform::messageBox(text, "ERROR");
    return false;
}

// Strictly greater, so that index nScans itself is valid: 10 scans need at least 11 entries in
// each vector.
bool FitIndexesExist() {
    return static_cast<int>(piFitFirst.size()) > nScans &&
           static_cast<int>(piFitLast.size()) > nScans;
}

}  // namespace

bool CheckFitPrerequisites(TXLAWindow*) {
    if (nScans < 1 || CurrentPlots.pDataPlot == nullptr || !FitIndexesExist()) {
        return Refuse("load data first");
    }
    // Light-scattering data leaves here, so its fitting limits are neither checked nor moved.
    if (bDlsData) {
        return true;
    }
    if (Meniscus.fValue == 0 || Bottom.fValue == 0) {
        return Refuse("set meniscus and bottom first");
    }
    if (FitLeftLim == 0 || FitLeftLim < Meniscus.fValue) {
        FitLeftLim = Meniscus.fValue;
        platform::messageBox("setting left fit limit to meniscus", "FITTING LIMITS");
        ApplyLeftFitLimit();
    }
    if (FitRightLim == 0 || FitRightLim > Bottom.fValue) {
        FitRightLim = Bottom.fValue;
        platform::messageBox("setting right fit limit to bottom", "FITTING LIMITS");
        ApplyRightFitLimit();
    }
    return FitLimitsFollowMeniscusAndBottom();
}
