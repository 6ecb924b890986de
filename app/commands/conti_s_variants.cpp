#include "app/commands/conti_s_variants.h"

#include "distributions/distribution_state.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

std::uint8_t bQuietRegularizationSwitch = 0;

namespace {

// A preset value of the parameter vector with its float flag; a value the
// variant gives without a stored flag is fixed.
void Preset(int slot, float value, bool floated = false) {
    ModelParams.pValue[slot] = value;
    ModelParams.pFloated[slot] = floated ? 1 : 0;
}

// The frictional ratio of the grid is fixed (slot 11 of the models that keep
// it there, or a quantity of the variant's own).
void FixFf0() {
    bContiFf0Floated = 0;
    ModelParams.pFloated[11] = 0;
}

void PresetDiscreteFromEstimates() {
    Preset(10, fDiscreteM);
    Preset(6, fDiscreteS);
    Preset(20, AssocParams.fLogKs, AssocParams.bLogKsFloated != 0);
    Preset(21, AssocParams.fLogKd, AssocParams.bLogKdFloated != 0);
}

void PresetMsTable() {
    Preset(10, fDiscreteM);
    Preset(6, fDiscreteS);
    FixFf0();
}

void PresetPlusDiscrete() {
    Preset(10, FitControl.bParamsAsM ? fDiscreteM : fDiscreteD, bDiscreteMFloated != 0);
    Preset(6, fDiscreteS, bDiscreteSFloated != 0);
}

void PresetConformational() {
    Preset(10, fConformationalM);
    Preset(6, fConformationalSMin);
    Preset(8, fConformationalSMax);
}

void PresetBimodal() {
    Preset(10, fBimodalFf0);
    Preset(6, fBimodalSMin, bBimodalSMinFloated != 0);
    Preset(8, fBimodalSMax);
}

// The second discrete component of the bimodal and size-and-shape models
// (slots 16 and 17).
void PresetSecondDiscrete() {
    Preset(16, fDiscreteM, bDiscreteMFloated != 0);
    Preset(17, fDiscreteS, bDiscreteSFloated != 0);
}

void PresetBimodalPlusDiscrete() {
    PresetBimodal();
    PresetSecondDiscrete();
}

void PresetFixFf0FloatVbar() {
    Preset(11, SolutionParams.fVbar, bFixFf0VbarFloated != 0);
    Preset(3, fContiFf0);
    bContiFf0Floated = 0;
}

void PresetScalingLaw() {
    Preset(11, fScalingKs, bScalingKsFloated != 0);
    Preset(18, fScalingBs, bScalingBsFloated != 0);
    bContiFf0Floated = 0;
}

void PresetWormlike() {
    Preset(10, fWormCrossSection);
    Preset(11, fWormPersistenceLength, bWormPersistenceFloated != 0);
    Preset(6, fWormMonomerMass);
    Preset(8, fWormHydration);
    bContiFf0Floated = 0;
}

// The size-and-shape grid along f/f0, the regularization along it at its
// plain weight and the plot over s and f/f0.
void PresetSizeAndShape() {
    Preset(10, fFf0Min);
    Preset(6, fFf0Max);
    Preset(8, fFf0Count);
    FixFf0();
    fRegWeight2D = 1.0f;
    b2DPlotDvsS = b2DPlotFf0vsM = b2DPlotMvsS = b2DPlotRhvsS = 0;
}

void PresetSizeAndShapePlusDiscrete() {
    PresetSizeAndShape();
    PresetSecondDiscrete();
}

void PresetInvariantD() {
    Preset(11, fInvariantD);
}

void PresetLinearRods() {
    Preset(11, fLinearRodParam);
}

// The scaling law of f(M): Ks in slot 11, the switch-off of the diffusional
// deconvolution as slot 10's flag, the exponent fixed.
void PresetFMScaling() {
    Preset(11, fScalingKs, bScalingKsFloated != 0);
    ModelParams.pFloated[10] = bScalingSecondFloated;
    Preset(18, fScalingBs);
    bContiFf0Floated = 0;
}

using enum VariantRefusal;
using enum VariantRange;

const ContiSVariant kVariants[] = {
    {585,
     &bModelContiSDiscreteFromEst,
     nullptr,
     &bModelContinuousInS,
     NeedsPlainContiSRun,
     {531, 587},
     true,
     Kept,
     0,
     0,
     PresetDiscreteFromEstimates},
    {587,
     &bModelContiSMsTable,
     nullptr,
     &bModelContinuousInS,
     None,
     {585, 531},
     true,
     Default,
     2,
     20,
     PresetMsTable},
    {531,
     &bModelContiSPlusDiscrete,
     &bDiscreteComponentByMass,
     &bModelContinuousInS,
     None,
     {585, 587},
     false,
     Default,
     0,
     20,
     PresetPlusDiscrete},
    {514,
     &bModelConformational,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     0,
     20,
     PresetConformational},
    {548,
     &bModelBimodal,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     0,
     20,
     PresetBimodal},
    {870,
     &bModelBimodalPlusDiscrete,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     0,
     20,
     PresetBimodalPlusDiscrete},
    {602,
     &bModelFixFf0FloatVbar,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     2,
     20,
     PresetFixFf0FloatVbar},
    {872,
     &bModelScalingLaw,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     0.5f,
     20,
     PresetScalingLaw},
    {603,
     &bModelWormlike,
     nullptr,
     &bModelContinuousInS,
     None,
     {0, 0},
     false,
     Default,
     2,
     20,
     PresetWormlike},
    {595,
     &bModelCsFf0,
     nullptr,
     &bModelContinuousInS,
     SizeAndShape,
     {598, 0},
     true,
     Default,
     2,
     20,
     PresetSizeAndShape},
    {598,
     &bModelCsFf0Discrete,
     nullptr,
     &bModelContinuousInS,
     SizeAndShape,
     {595, 0},
     true,
     Default,
     0.1f,
     20,
     PresetSizeAndShapePlusDiscrete},
    {526,
     &bModelContiSInvariantD,
     nullptr,
     &bModelContiSInvariantD,
     None,
     {0, 0},
     false,
     InvariantD,
     2,
     20,
     PresetInvariantD},
    {521,
     &bModelLinearRods,
     nullptr,
     &bModelLinearRods,
     None,
     {0, 0},
     false,
     Default,
     2,
     20,
     PresetLinearRods},
    {887,
     &bModelFMScaling,
     nullptr,
     &bSuppressDistributionPlot,
     None,
     {0, 0},
     false,
     Kept,
     0,
     0,
     PresetFMScaling},
};

}  // namespace

std::span<const ContiSVariant> ContiSVariants() {
    return kVariants;
}

const ContiSVariant* FindContiSVariant(int item) {
    for (const ContiSVariant& v : kVariants) {
        if (v.item == item) {
            return &v;
        }
    }
    return nullptr;
}
