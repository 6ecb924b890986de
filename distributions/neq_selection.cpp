// The choice of the normal-equations build of a distribution run.
#include "distributions/neq_selection.h"

#include "distributions/distribution_state.h"
#include "distributions/neq_export.h"
#include "distributions/neq_single_thread.h"
#include "distributions/normal_equations.h"
#include "platform/ui.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

bool CalcNormalEquationsOfRun(TXLAWindow* window) {
    // This branch returns before the export below and ignores the buffer and thread settings.
    if (bModelDlsRhTime) {
        bFixedBufferComponent = 0;
        CalcNormalEquationsWindow();
        return true;
    }
    const bool fixedBuffer =
        BufferSedParams.bBufferMismatchOn && !BufferSedParams.bFloatRelativeConc;
    // Cleared ahead of the choice, so the refusal below leaves it 0 too; the fixed-buffer build
    // sets it to 1 itself once it has run.
    bFixedBufferComponent = 0;
    if (fixedBuffer) {
        // The fixed-buffer build centres with the BothNoises variant whatever the switches say, so
        // any other noise model has to be turned away here.
        if (!FitControl.bFitTINoise || !bFitRINoise) {
            platform::messageBox(
                "buffer mismatch with fixed concentration not implemented in c(s) for this "
                "noise model\n(need RI+TI noise)",
                "ERROR");
            return false;
        }
        // Taken before the thread switch is looked at, so this case runs on the window's thread
        // even with bUseMultipleThreads on.
        CalcNormalEquationsFixedBuffer(BufferSedParams.dRelativeConc);
    } else if (bUseMultipleThreads) {
        CalcNormalEquationsMT(window);
    } else {
        switch (SelectNEQVariant()) {
            case NEQVariant::BothNoises:
                CalcNormalEquationsTIRI();
                break;
            case NEQVariant::TimeInvariant:
                CalcNormalEquationsTI();
                break;
            case NEQVariant::RadialInvariant:
                CalcNormalEquationsRI();
                break;
            case NEQVariant::Baseline:
                CalcNormalEquationsBaseline();
                break;
            case NEQVariant::Plain:
                CalcNormalEquations();
                break;
        }
    }
    // A single-thread build stopped by a key also arrives here: its equations are zero, the tables
    // then hold those zeros, and true is returned. The stop itself shows in bAbortComputation.
    if (bExportMatrices) {
        ExportNormalEquations();
    }
    return true;
}
