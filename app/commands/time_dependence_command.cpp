// Fit Time Dependent s,M (266): asks the set size and the kind of series,
// runs it, copies the plot of M against time to the clipboard and runs the
// model again with the parameters it started from.
#include <string>

#include "app/window/clipboard_columns.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/time_dependence.h"
#include "numerics/number_prompts.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_params.h"

namespace {

constexpr const char* kTimeDependenceCaption = "FIT TIME DEPENDENT s,M";

bool YesToTimeDependence(const char* question) {
    return platform::messageBox(question, kTimeDependenceCaption,
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

// The set size, a whole number of scans from 1 to the number loaded; Cancel
// keeps the one before.
void AskScansPerSet() {
    const NumberField field{.name = "number of scans per set", .low = 1, .high = double(nScans)};
    EnterCheckedCount(&platform::mainWindow(), field, &nTimeDepScansPerSet, nTimeDepScansPerSet,
                      "enter number of scans per set", kTimeDependenceCaption);
}

}  // namespace

void TXLAWindow::CmFitTimeDependentSM() {
    if (!bExpInitialDist) {
        platform::messageBox(
            "please switch to experimental initial  condition (in parameter box) and load initial "
            "scan",
            "time dependence analysis");
        return;
    }
    if (!TimeDependenceHasScans()) {
        return;
    }
    AskScansPerSet();
    bool done = false;
    if (YesToTimeDependence("moving average (scans 1-4, 2-5, 3-6,...)")) {
        done = FitTimeDependenceMovingSets(this);
    } else if (YesToTimeDependence("increasing set (scans 1-4, 1-5, 1-6,...)")) {
        done = FitTimeDependenceIncreasingSets(this);
    } else {
        return;
    }
    if (!done) {
        return;
    }
    const PlotMetafile picture = DrawTimeDependencePlot();
    if (picture && !platform::clipboardPicture(*picture)) {
        ReportClipboardCopy(false);
    }
    FreeTimeDependenceArrays();
    CmRun();
}
