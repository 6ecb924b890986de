// The commands of the c(s) variants: each runs its row of the variant table
// through the shared selection sequence.
#include "app/commands/conti_model_switch.h"
#include "app/commands/conti_s_variants.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Data on a radial grid this fine (cm) or finer should be pre-averaged before
// a size-and-shape distribution, whose kernels grow with the grid.
constexpr float kFinestRadialStep = 0.001f;
constexpr float kRadialStepTolerance = 1e-6f;

bool RadialGridTooFine() {
    if (nGridPoints < 2 || pGridRadius == nullptr) {
        return false;
    }
    const float step = (pGridRadius[nGridPoints] - pGridRadius[1]) / float(nGridPoints - 1);
    return step <= kFinestRadialStep + kRadialStepTolerance;
}

// The refusals of the variant besides light-scattering data, in the order the
// user meets them.
bool Refused(const ContiSVariant& v) {
    if (v.refusal == VariantRefusal::SizeAndShape && BufferSedParams.bBufferMismatchOn) {
        RefuseModel("this model does not work in buffer mismatch mode");
        return true;
    }
    if (RefusedForDlsData()) {
        return true;
    }
    if (v.refusal == VariantRefusal::SizeAndShape && !ModelIsTwoDimensional() &&
        RadialGridTooFine()) {
        PlayInfoSound();
        platform::messageBox(
            "radial pre-averaging of data points is recommended (at 0.003)!\n(Loading "
            "Options->Set Radial Resolution)\nThe c(s,ff0) model was not selected.",
            "ATTENTION");
        return true;
    }
    if (v.refusal == VariantRefusal::NeedsPlainContiSRun && !bModelContinuousInS &&
        (FitControl.bFitTINoise || bFitRINoise)) {
        RefuseModel("need to run normal c(s) first, to get estimates for baselines");
        return true;
    }
    return false;
}

bool Selected(const ContiSVariant& v) {
    return *v.flag || (v.flagByMass != nullptr && *v.flagByMass);
}

}  // namespace

VariantOutcome TXLAWindow::SelectContiSVariant(int item, std::uint8_t* builtOn) {
    const ContiSVariant& v = *FindContiSVariant(item);
    if (Refused(v)) {
        return VariantOutcome::Ended;
    }
    if (Selected(v)) {
        return VariantOutcome::AlreadySelected;
    }
    const std::uint8_t before = *v.flagBeforeBase;
    // The range and slots the user leaves, before the base step re-plots
    // anything: the variant takes its own from them below.
    const ContiModelValues left = LeaveContiModel();
    *v.flagBeforeBase = 1;
    if (!ContinuousBaseStep()) {
        // The help prompt: the selection stays as it was.
        *v.flagBeforeBase = before;
        return VariantOutcome::Ended;
    }
    for (int id : {235, 275, v.siblings[0], v.siblings[1]}) {
        if (id != 0) {
            CheckItem(id, false);
        }
    }
    CheckItem(v.item, true);
    bModelContinuousInS = 0;
    // The M and s parameterization is switched on without converting the
    // vector: slots 1 to 4 of a continuous model hold the grid minimum, the
    // confidence level, vbar and the hydration, not molar masses or D.
    if (v.massAndS) {
        ParkParametrizationForTheNextModel();
        FitControl.bParamsAsM = 1;
        CheckItem(217, true);
    }
    *(v.flagByMass != nullptr && FitControl.bParamsAsM ? v.flagByMass : v.flag) = 1;
    // A distribution on screen is re-made over the abscissa of the variant.
    if (pContiDistPlot) {
        bModelCommandReplot = 1;
        PlotDistribution(CurrentDistributionPlotArrays());
        bModelCommandReplot = 0;
    }
    if (builtOn != nullptr) {
        *builtOn = 1;
    }
    EnterContiModel(left);
    v.presets();
    KeepModelSlots();
    return VariantOutcome::Selected;
}

void TXLAWindow::CmModelContiSDiscreteFromEstimates() {
    SelectContiSVariant(585);
}
void TXLAWindow::CmModelContiSPlusDiscrete() {
    SelectContiSVariant(531);
}
void TXLAWindow::CmModelContiSWithMsTable() {
    SelectContiSVariant(587);
}
void TXLAWindow::CmModelContiSConformationalChange() {
    SelectContiSVariant(514);
}
void TXLAWindow::CmModelContiSBimodalFf0() {
    SelectContiSVariant(548);
}
void TXLAWindow::CmModelContiSBimodalFf0PlusDiscrete() {
    SelectContiSVariant(870);
}
void TXLAWindow::CmModelContiSFixFf0FloatVbar() {
    SelectContiSVariant(602);
}
void TXLAWindow::CmModelContiSScalingLaw() {
    SelectContiSVariant(872);
}
void TXLAWindow::CmModelContiSWormlikeChain() {
    SelectContiSVariant(603);
}
void TXLAWindow::CmModelContiSff0() {
    SelectContiSVariant(595);
}
void TXLAWindow::CmModelContiSff0PlusDiscrete() {
    SelectContiSVariant(598);
}
void TXLAWindow::CmModelContiSInvariantD() {
    SelectContiSVariant(526);
}
void TXLAWindow::CmModelContiSLinearRods() {
    SelectContiSVariant(521);
}
