// The model commands of the Model menu built so far: non-interacting discrete
// species (198), the continuous c(M) distribution with the base step that
// every continuous command runs (235), and the continuous c(s) distribution
// (275). Each changes only the model selection, the Lamm-solver choice, the
// parameter vector and the check marks; Run and Fit then compute. The
// equilibrium exponential model with the buoyant mass given (284) selects
// itself and switches the noise fits on.
#include "app/commands/conti_model_switch.h"
#include "app/commands/conti_s_variants.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "lamm/global_solver_arrays.h"
#include "numerics/hydrodynamics.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// Lamm grid points of the continuous models' kernels.
constexpr int kContiGridPoints = 500;
// Relative viscosity to poise (the viscosity of water at 20 C).
constexpr float kWaterViscosityPoise = 0.01002f;

std::uint8_t* const kBaseStepClearedFlags[] = {
    &bModelVbarM,
    &bModelCMInvariantD,
    &bModelPowerLaw,
    &bModelLsGStar,
    &bModelLsgStarPlusDiscrete,
    &bModelHybrid,
    &bHybridDiscreteComponent,
    &bModelDlsRh,
    &bModelDlsRhTime,
    &bModelDlsD,
    &bModelElectrophoresis,
    &bModelElectroLsgV,
    &bModelZoneContiS,
    &bModelZoneLsgStar,
    // The zone loading goes with the zone distributions, which set it again
    // after this step; another model run on it would start from a lamella.
    &bModelZone,
    &bModelContiV,
    &bModelConformational,
    &bModelBimodal,
    &bModelBimodalPlusDiscrete,
    &bModelFixFf0FloatVbar,
    &bModelWormlike,
    &bModelScalingLaw,
    &bModelFMScaling,
    &bModelContiSMsTable,
    &bModelCsFf0,
    &bModelCsFf0Discrete,
    &bModelContiSPlusDiscrete,
    &bDiscreteComponentByMass,
    &bModelContiSInvariantD,
    &bModelContiSDiscreteFromEst,
    &bModelLinearRods,
};

}  // namespace

void CheckItem(int id, bool on) {
    platform::mainWindow().checkItem(id, on);
}

void ReallocateLammArrays() {
    if (LammSolverArrays.bArraysAllocated) {
        FreeLammArrays();
        AllocLammArrays();
    }
}

void StokesRadiiToDiffusion() {
    const float celsius = SolutionParams.fTemperature - 273.15f;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        const float radiusNm = DiscreteSpecies.pMOrD[i];
        if (radiusNm > 0) {
            const float d = DFromStokesRadius(radiusNm * 1e-9f, celsius) * 1e7f;
            DiscreteSpecies.pMOrD[i] = d;
            ModelParams.pValue[i] = d;
        }
    }
}

void RefuseModel(const char* message) {
    PlayInfoSound();
    platform::messageBox(message, "ERROR");
}

bool RefusedForDlsData() {
    if (bDlsData && !bModelDlsRhTime && !bModelDlsD && !bModelDlsRh) {
        RefuseModel("this model is not implemented for DLS data");
        return true;
    }
    return false;
}

void RemindOfEquilibriumData() {
    if (!bEquilibriumData) {
        platform::messageBox("please load equilibrium data", "Equilibrium Analysis");
    }
}

void FillSolutionSlots() {
    ModelParams.pValue[7] = SolutionParams.fBufferDensity;
    ModelParams.pValue[12] = SolutionParams.fRelViscosity * kWaterViscosityPoise;
    ModelParams.pValue[4] = SolutionParams.fHydration;
}

void FillContinuousSlots() {
    ModelParams.pValue[9] = fContiResolution;
    ModelParams.pValue[11] = fContiFf0;
    ModelParams.pFloated[11] = bContiFf0Floated;
    ModelParams.pValue[3] = SolutionParams.fVbar;
    FillSolutionSlots();
    ModelParams.pValue[2] = fContiConfidenceLevel;
}

void CopyContiRangeToSlots() {
    ModelParams.pValue[1] = fContiMin;
    ModelParams.pValue[5] = fContiMax;
}

void TXLAWindow::CmModelDiscreteSpecies() {
    // A distribution and its plot belong to the continuous model or the
    // transform they came from.
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    if (bModelDiscreteSpecies && !bModelZone && !bModelDlsStokesRadii && !bModelDlsCumulants &&
        !bModelLinearGeometry && !bModelExternalLoading && !bModelElectrophoresis &&
        !bModelGeometry282) {
        return;
    }
    if (bModelDlsStokesRadii) {
        StokesRadiiToDiffusion();
    } else if (bModelDlsCumulants) {
        for (int i = 2; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
            DiscreteSpecies.pMOrD[i] = 0;
            ModelParams.pValue[i] = 0;
        }
    }
    ResetModelFlags();
    bModelDiscreteSpecies = 1;
    bAutoFEAlgorithm = 1;
    CheckItem(198, true);
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        DiscreteSpecies.pPresent[i] = 0;
    }
    FixAllParams();
    for (int slot = 9; slot <= 12; ++slot) {
        ModelParams.pValue[slot] = 0;
    }
    KeepModelSlots();
    ReallocateLammArrays();
}

void TXLAWindow::CmModelSedEqBuoyantMass() {
    if (bModelSedEq[0]) {
        return;
    }
    RemindOfEquilibriumData();
    ResetModelFlags();
    bModelSedEq[0] = 1;
    CheckItem(284, true);
    // The model eliminates both kinds of systematic noise; the user's choice
    // comes back with the next model.
    ParkNoiseFitsForTheNextModel();
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
}

bool TXLAWindow::ContinuousBaseStep() {
    SwitchOffAutoTimesFromW2t();
    if (bHelpMode) {
        ShowHelpPrompt();
        bHelpMode = 0;
        return false;
    }
    if (RefusedForDlsData()) {
        return false;
    }
    const bool sOrLsg = bModelLsGStar || bModelHybrid || bModelLsgStarPlusDiscrete ||
                        bModelContinuousInS || bModelDlsRh || bModelDlsRhTime;
    if (sOrLsg && bRegTikhonov) {
        if (!bQuietRegularizationSwitch) {
            const ModalMessage modal(*this);
            platform::messageBox("Please Note: Switching now to Maximum Entropy Regularization",
                                 "continuous distribution");
        }
        bRegTikhonov = 0;
        CheckItem(294, false);
        bRegMaxEnt = 1;
        CheckItem(295, true);
    }
    // A continuous model left for another gives back what its selection
    // moved; the reset below does so for any other model.
    GiveBackWhatTheModelMoved(*this);
    bContiFloatVbar = 0;
    bContiFloatHydration = 0;
    ModelParams.pFloated[3] = ModelParams.pFloated[4] = 0;
    DiscreteSpecies.pMOrDFloated[3] = DiscreteSpecies.pMOrDFloated[4] = 0;
    for (std::uint8_t* flag : kBaseStepClearedFlags) {
        *flag = 0;
    }
    // The marks of the continuous models go with their flags, but those of
    // the plain c(M) and c(s), which this step sets itself.
    for (int id : ModelMenuItems()) {
        if (IsContinuousModel(id) && id != 235 && id != 275) {
            CheckItem(id, false);
        }
    }
    // The area extrapolation of ls-g*(s) is a transform of its own, not a
    // distribution of the continuous models: it is left as any other model,
    // through the reset of the model flags.
    if (bModelContinuous && !bLsgAreaExtrapolation) {
        if (!bModelContinuousInS) {
            return true;
        }
        bModelContinuousInS = 0;
        // The plot is re-made over the molar masses; the model command
        // takes the range by the switch rule after this step.
        PlotDistribution(CurrentDistributionPlotArrays());
        CopyContiRangeToSlots();
        CheckItem(235, true);
        CheckItem(275, false);
        platform::mainWindow().invalidate(true);
    } else {
        // The species are kept as diffusion coefficients, which the models
        // after the continuous ones read.
        if (bModelDlsStokesRadii) {
            StokesRadiiToDiffusion();
        }
        ResetModelFlags();
        KeepDiscreteSpeciesForAfterTheContinuousModels();
        bModelContinuous = 1;
        bModelContinuousInS = 0;
        CheckItem(235, true);
        CheckItem(275, false);
        bConstantInitialDist = 1;
        bExpInitialDist = 0;
        CopyContiRangeToSlots();
        FillContinuousSlots();
        bContiGridSizeOverride = 1;
        LammSolverState.nGridPoints = kContiGridPoints;
        bClaverie = 0;
        bMovingHat = 1;
        bAutoSGrid = 1;
        bAutoFEAlgorithm = 1;
    }
    KeepModelSlots();
    ReallocateLammArrays();
    return true;
}

void TXLAWindow::CmModelContiM() {
    const ContiModelValues left = LeaveContiModel();
    if (ContinuousBaseStep()) {
        EnterContiModel(left);
    }
}

void TXLAWindow::CmModelContiS() {
    if (RefusedForDlsData()) {
        return;
    }
    const ContiModelValues left = LeaveContiModel();
    // Only from c(M) and the c(s) variants is c(s) a change of flags alone:
    // the ls-g* models and their area extrapolation, zone c(s) and c(v) are
    // left through the base step, which clears their flags and their zone
    // loading.
    if (!bModelContinuous || bModelLsGStar || bModelHybrid || bModelLsgStarPlusDiscrete ||
        bModelZoneContiS || bModelContiV || bLsgAreaExtrapolation) {
        bModelContinuousInS = 1;
        if (!ContinuousBaseStep()) {
            return;
        }
        CheckItem(235, false);
        CheckItem(275, true);
        bModelLsgStarPlusDiscrete = 0;
        CheckItem(539, false);
        bModelContinuousInS = 1;
        EnterContiModel(left);
        return;
    }
    // The c(M) and c(s) variants left by a change of flags alone give back
    // what their selection moved, as the base step does for the others.
    GiveBackWhatTheModelMoved(*this);
    for (int id : {277, 278, 279, 950, 288, 235}) {
        CheckItem(id, false);
    }
    // The relations of the c(M) variants go with their check marks: c(s)
    // gives every s the mass of its own relation.
    bModelCMInvariantD = bModelPowerLaw = bModelVbarM = 0;
    CheckItem(275, true);
    CheckItem(887, false);
    for (const ContiSVariant& v : ContiSVariants()) {
        for (std::uint8_t* flag : {v.flag, v.flagByMass}) {
            if (flag != nullptr && *flag) {
                *flag = 0;
                CheckItem(v.item, false);
            }
        }
    }
    bModelContinuousInS = 1;
    // A distribution on screen is re-made over the s of its grid points.
    if (pContiDistPlot && !bDistribution2DShown) {
        bModelCommandReplot = 1;
        PlotDistribution(CurrentDistributionPlotArrays());
        bModelCommandReplot = 0;
    }
    EnterContiModel(left);
    platform::mainWindow().invalidate(true);
}
