#include "app/window/set_results.h"

#include "app/window/peak_labels.h"
#include "models/buffer_sed_model.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/run_state.h"

void EndSetResults() {
    CurrentPlots.bFitCurvesValid = 0;
    CurrentPlots.iSoleFittedRecord = 0;
    // Exclude Worst Scan reads the worst scan of the set's own fits only.
    iWorstRmsScan = 0;
    // The fit information of a Run not yet painted would describe this set.
    bFitInfoPending = 0;
    // The labels name this set's peaks; a label's own box, while open, owns
    // its label.
    if (!bPeakButtonsBusy) {
        DeletePeakLabels();
    }
    FreeGsExtrapolationArrays();
    bExtrapolationPlotShown = 0;
    // The note is about the data loaded: the next set's data are told anew.
    bInterferenceNoteShown = 0;
}
