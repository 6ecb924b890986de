/*
 * Connects the save command to the temporary parameter file and the fit report, first deciding
 * from the model and data flags whether a parameter file applies.
 */
#include "app/wiring/save_fit_hooks.h"

#include "app/commands/fit_report_commands.h"
#include "app/hooks/save_command_hooks.h"
#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "numerics/scoped_value.h"
#include "state/model_flags.h"

// A variant flag overrides a c(s) flag: bModelContinuousInS together with bModelLinearRods gives
// false, as does either excluded data kind.
bool ParameterFileKeptWithSavedFit() {
    const bool csType = bModelContinuousInS || bModelContiSPlusDiscrete ||
                        bDiscreteComponentByMass || ModelIsTwoDimensional();
    const bool otherVariant =
        bModelLsGStar || bModelLinearRods || bModelHybrid || bModelContiSInvariantD ||
        bModelContiSMsTable || bModelContiSDiscreteFromEst || bModelConformational ||
        bModelWormlike || bModelFixFf0FloatVbar || bModelBimodal || bModelBimodalPlusDiscrete ||
        bModelVbarM || bModelLsgStarPlusDiscrete || bModelContiV;
    return csType && !otherVariant && !bDlsData && !bEquilibriumData;
}

void InstallSaveCommandHooks() {
    SaveCommandHooks.saveTemporaryParameters = [](TXLAWindow* window) {
        if (!ParameterFileKeptWithSavedFit()) {
            return ParameterFileSave::NotForThisModel;
        }
        // Puts a default record in place of the saved-analysis word until the return; the save
        // runs before the scope ends, so it sees the default whether or not it succeeds.
        const ScopedValue word(SavedAnalysisWord, SavedAnalysisWordRecord{});
        return TmpSaveBestParams(window, false) ? ParameterFileSave::Written
                                                : ParameterFileSave::NotWritten;
    };
    SaveCommandHooks.writeFitReport = [](TXLAWindow* window, const std::string& path) {
        WriteFitReport(*window, path);
    };
}
