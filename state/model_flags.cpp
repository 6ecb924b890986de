/*
 * Defines the flags that tell the rest of the program which model is selected, all starting at
 * zero, and selects the first model. Selection is spread over independent bytes, and nothing here
 * makes them exclusive. Code that switches models must therefore clear the old flags before
 * setting new ones.
 */
#include "state/model_flags.h"

#include "state/lamm_option_settings.h"

std::uint8_t bModelDiscreteSpecies = 0;
// ModelIsSelfAssociating is true when this or any of the next three flags is set.
std::uint8_t bModelMonomerDimer = 0;
std::uint8_t bModelMonomerTrimer = 0;
std::uint8_t bModelSelfAssoc148 = 0;
std::uint8_t bModelSelfAssoc124 = 0;
std::uint8_t bModelHeteroAB = 0;
std::uint8_t bModelNonidealSingle = 0;
std::uint8_t bModelNonidealMultiple = 0;
std::uint8_t bModelZone = 0;
std::uint8_t bInvertedZoneLoading = 0;
std::uint8_t bModelDlsStokesRadii = 0;
std::uint8_t bModelDlsCumulants = 0;
std::uint8_t bNonidealComponent1 = 0;
std::uint8_t bModelLinearGeometry = 0;
std::uint8_t bModelExternalLoading = 0;
std::uint8_t bModelGeometry282 = 0;
std::uint8_t bModelElectrophoresis = 0;
// Set together with a variant flag: ModelIsDlsDistribution, for example, gives false for
// bModelDlsRh = 1 while this is 0.
std::uint8_t bModelContinuous = 0;
std::uint8_t bModelWormlike = 0;
std::uint8_t bModelFixFf0FloatVbar = 0;
std::uint8_t bModelScalingLaw = 0;
std::uint8_t bModelFMScaling = 0;
std::uint8_t bModelContiSInvariantD = 0;
std::uint8_t bModelLinearRods = 0;
std::uint8_t bModelConformational = 0;
// Unlike ModelIsDlsDistribution, ModelIsTwoDimensional tests this flag and bModelCsFf0Discrete
// without looking at bModelContinuous.
std::uint8_t bModelCsFf0 = 0;
std::uint8_t bModelCsFf0Discrete = 0;
std::uint8_t bModelBimodal = 0;
std::uint8_t bModelBimodalPlusDiscrete = 0;
std::uint8_t bModelContiSPlusDiscrete = 0;
std::uint8_t bDiscreteComponentByMass = 0;
std::uint8_t bModelContiSMsTable = 0;
std::uint8_t bModelHybrid = 0;
std::uint8_t bHybridDiscreteComponent = 0;
std::uint8_t bModelLsgStarPlusDiscrete = 0;
std::uint8_t bModelContiSDiscreteFromEst = 0;
std::uint8_t bModelContiV = 0;
std::uint8_t bModelDlsRhTime = 0;
std::uint8_t bLsgAreaExtrapolation = 0;
std::uint8_t bSimulateToEquilibrium = 0;

// Two bytes for one model, so a test for it has to look at both.
std::uint8_t bModelSedEq[2] = {0, 0};

std::uint8_t bModelContinuousInS = 0;
std::uint8_t bModelZoneContiS = 0;
std::uint8_t bModelZoneLsgStar = 0;
std::uint8_t bModelLsGStar = 0;
std::uint8_t bModelElectroLsgV = 0;
std::uint8_t bModelCMInvariantD = 0;
std::uint8_t bModelPowerLaw = 0;
std::uint8_t bModelVbarM = 0;
std::uint8_t bModelDlsRh = 0;
std::uint8_t bModelDlsD = 0;
std::uint8_t bSuppressDistributionPlot = 0;
std::uint8_t bModelVanHoldeWeischet = 0;
std::uint8_t bVhwFlotation = 0;
std::uint8_t bShowLsgExtrapolationPlot = 0;
std::uint8_t bExtrapolationPlotShown = 0;
std::uint8_t bAutoTimesFromW2t = 0;
std::uint8_t bContiGridSizeOverride = 0;
std::uint8_t bNonidealKsFromEntry = 0;

// Sets its flags without clearing others, so it relies on the zeros above and suits start-up, not
// a later change of model. It must run before stored settings are read, or it would overwrite a
// stored bAutoFEAlgorithm.
void SelectStartModel() {
    bModelDiscreteSpecies = 1;
    // The finite-element scheme chosen for each species, as choosing the
    // model chooses it; a stored Lamm-equation setting read afterwards wins.
    bAutoFEAlgorithm = 1;
}
