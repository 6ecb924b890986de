// "Corrections for &Buffer Sedimentation" (552, Ctrl+B): the buffer-mismatch
// model's dialog with its switch and the species slot it takes; and the
// subtraction of the estimated buffer signal from the data (576), which
// switches the model off.
#include "app/dialogs/buffer_sed_dialog.h"
#include "app/dialogs/checked_dialog.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/linear_fits.h"
#include "models/buffer_sed_model.h"
#include "models/buffer_signal.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

namespace {

// The dialog; false when it was cancelled.
bool RunBufferSedDialog() {
    // The dialog edits a copy of the settings in a transfer record. Cancelling returns before
    // ApplyBufferSedEntries, so the entries typed are dropped.
    platform::Transfer record = BufferSedTransfer(BufferSedEntriesFromSettings());
    if (RunCheckedDialog(BufferSedDialog(FitControl.bParamsAsM != 0), record) != platform::IdOk) {
        return false;
    }
    ApplyBufferSedEntries(BufferSedEntriesFromTransfer(record));
    return true;
}

}  // namespace

void TXLAWindow::CmBufferSedCorrections() {
    if (ModelIsTwoDimensional()) {
        PlayInfoSound();
        platform::messageBox("c(s,ff0) model does not work in buffer mismatch mode", "ERROR");
        return;
    }
    BufferSedParamsRecord& b = BufferSedParams;
    // Taken before the dialog because OK overwrites these fields in place; the steps below act
    // only on what changed. The dialog's result can be ignored: after a cancel nothing differs,
    // and just the menu check is set again.
    const bool wasOn = b.bBufferMismatchOn;
    const std::uint8_t floatSignal = b.bFloatBufferSignal;
    const std::uint8_t meniscusMismatch = b.bMeniscusMismatch;
    RunBufferSedDialog();
    const bool newlyOn = b.bBufferMismatchOn && !wasOn;
    // A refused model is switched back off here, before the later tests read the switch. Since
    // wasOn is false then, SwitchOffBufferSed is not run for it either.
    if (newlyOn && !CheckBufferSedCompatibility(this)) {
        b.bBufferMismatchOn = 0;
    }
    if (b.bFloatBufferSignal != floatSignal || (b.bBufferMismatchOn && !wasOn)) {
        UpdateBufferSedSpecies();
    }
    if (!b.bBufferMismatchOn && wasOn) {
        SwitchOffBufferSed(this);
    }
    platform::mainWindow().checkItem(kBufferSedCommand, b.bBufferMismatchOn != 0);
    if (b.bBufferMismatchOn && b.bMeniscusMismatch != meniscusMismatch) {
        CmFullRange();
    }
}

void TXLAWindow::CmSubtractBufferMismatch() {
    BufferSedParamsRecord& b = BufferSedParams;
    if (!b.bBufferMismatchOn) {
        return;
    }
    // The box informs without offering a choice: its answer is not read and the subtraction
    // follows regardless.
    if (bWizardMessages && !bRealtimeUpdate) {
        platform::messageBox(
            "This operation subtracts the current estimate of the buffer mismatch from the raw "
            "data.\nThis is for presentation purpose and inspection after finalizing the "
            "analysis.\nIf the data are subject to further analysis a bias may be introduced "
            "from the current estimate of the buffer mismatch",
            "ATTENTION");
    }
    // The request flag is up for this one simulation and lowered straight after, so it is not left
    // set for a later one.
    b.bSubtractBufferFromData = 1;
    SimulateBufferSignal(this);
    b.bSubtractBufferFromData = 0;
    // The estimate is now out of the data, so a model left on would account for it twice.
    b.bBufferMismatchOn = 0;
    SwitchOffBufferSed(this);
    // The grid comes first because the TI noise is held per point of the common radial grid.
    BuildCommonRadialGrid();
    CalculateTINoise();
    CmDataRange();
}
