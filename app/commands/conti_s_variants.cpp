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

// Each row names only what differs from the plain variant: the flag set
// before the base step is bModelContinuousInS, no refusal, no siblings.
const ContiSVariant kVariants[] = {
    {.item = 585,
     .flag = &bModelContiSDiscreteFromEst,
     .refusal = NeedsPlainContiSRun,
     .siblings = {531, 587},
     .massAndS = true,
     .presets = PresetDiscreteFromEstimates},
    {.item = 587,
     .flag = &bModelContiSMsTable,
     .siblings = {585, 531},
     .massAndS = true,
     .presets = PresetMsTable},
    {.item = 531,
     .flag = &bModelContiSPlusDiscrete,
     .flagByMass = &bDiscreteComponentByMass,
     .siblings = {585, 587},
     .presets = PresetPlusDiscrete},
    {.item = 514, .flag = &bModelConformational, .presets = PresetConformational},
    {.item = 548, .flag = &bModelBimodal, .presets = PresetBimodal},
    {.item = 526,
     .flag = &bModelContiSInvariantD,
     .flagBeforeBase = &bModelContiSInvariantD,
     .presets = PresetInvariantD},
    {.item = 521,
     .flag = &bModelLinearRods,
     .flagBeforeBase = &bModelLinearRods,
     .presets = PresetLinearRods},
    {.item = 870, .flag = &bModelBimodalPlusDiscrete, .presets = PresetBimodalPlusDiscrete},
    {.item = 602, .flag = &bModelFixFf0FloatVbar, .presets = PresetFixFf0FloatVbar},
    {.item = 872, .flag = &bModelScalingLaw, .presets = PresetScalingLaw},
    {.item = 603, .flag = &bModelWormlike, .presets = PresetWormlike},
    {.item = 595,
     .flag = &bModelCsFf0,
     .refusal = SizeAndShape,
     .siblings = {598, 0},
     .massAndS = true,
     .presets = PresetSizeAndShape},
    {.item = 598,
     .flag = &bModelCsFf0Discrete,
     .refusal = SizeAndShape,
     .siblings = {595, 0},
     .massAndS = true,
     .presets = PresetSizeAndShapePlusDiscrete},
    {.item = 887,
     .flag = &bModelFMScaling,
     .flagBeforeBase = &bSuppressDistributionPlot,
     .presets = PresetFMScaling},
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
