// Every flag of the model family by name, the flags the common reset leaves
// alone included: what a test keeps and gives back, and what a test of the
// model commands looks through.
#pragma once

#include <cstdint>
#include <vector>

#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

// Pairs the spelling of each listed global flag with its address, so that a test can walk the
// flags in a loop and still name the one that differs. AllModelFlags builds a fresh vector on each
// call, but its entries point at the same live globals. The table therefore holds no saved state:
// a caller that wants to give the flags back must copy the values out first.
// ModelWindowWithoutStartupFixture uses the pointers the other way, writing 0 through them before
// it makes its window.
struct NamedFlag {
    // Points at a string literal, so it stays valid after the vector is gone and is never freed.
    const char* name;
    // Not owned. A const NamedFlag still lets the flag be written, since only the pointer is const
    // then.
    std::uint8_t* flag;
};

// Every flag of the model family, the reset's survivors included.
inline std::vector<NamedFlag> AllModelFlags() {
// One argument gives both members, so name and address cannot drift apart: bModelZone becomes
// {"bModelZone", &bModelZone}. A flag of another type than std::uint8_t fails to compile here.
#define VELMOR_FLAG(f) \
    NamedFlag {        \
#f, &f         \
    }
    // A flag left out of this list keeps its value when a caller clears the table. An array needs
    // an entry for each element, as bModelSedEq has, because the address of a whole array is not a
    // std::uint8_t*.
    return {VELMOR_FLAG(bModelDiscreteSpecies),
            VELMOR_FLAG(bModelMonomerDimer),
            VELMOR_FLAG(bModelMonomerTrimer),
            VELMOR_FLAG(bModelSelfAssoc148),
            VELMOR_FLAG(bModelSelfAssoc124),
            VELMOR_FLAG(bModelHeteroAB),
            VELMOR_FLAG(bModelNonidealSingle),
            VELMOR_FLAG(bModelNonidealMultiple),
            VELMOR_FLAG(bModelZone),
            VELMOR_FLAG(bModelLinearGeometry),
            VELMOR_FLAG(bModelExternalLoading),
            VELMOR_FLAG(bModelGeometry282),
            VELMOR_FLAG(bModelElectrophoresis),
            VELMOR_FLAG(bModelDlsStokesRadii),
            VELMOR_FLAG(bModelDlsCumulants),
            VELMOR_FLAG(bModelContinuous),
            VELMOR_FLAG(bModelContinuousInS),
            VELMOR_FLAG(bModelZoneContiS),
            VELMOR_FLAG(bModelZoneLsgStar),
            VELMOR_FLAG(bModelLsGStar),
            VELMOR_FLAG(bModelElectroLsgV),
            VELMOR_FLAG(bModelLsgStarPlusDiscrete),
            VELMOR_FLAG(bModelHybrid),
            VELMOR_FLAG(bHybridDiscreteComponent),
            VELMOR_FLAG(bModelContiSDiscreteFromEst),
            VELMOR_FLAG(bModelContiSMsTable),
            VELMOR_FLAG(bModelContiSPlusDiscrete),
            VELMOR_FLAG(bDiscreteComponentByMass),
            VELMOR_FLAG(bModelContiV),
            VELMOR_FLAG(bModelConformational),
            VELMOR_FLAG(bModelLinearRods),
            VELMOR_FLAG(bModelCsFf0),
            VELMOR_FLAG(bModelCsFf0Discrete),
            VELMOR_FLAG(bModelBimodal),
            VELMOR_FLAG(bModelBimodalPlusDiscrete),
            VELMOR_FLAG(bModelFixFf0FloatVbar),
            VELMOR_FLAG(bModelWormlike),
            VELMOR_FLAG(bModelScalingLaw),
            VELMOR_FLAG(bModelFMScaling),
            VELMOR_FLAG(bSuppressDistributionPlot),
            VELMOR_FLAG(bModelContiSInvariantD),
            VELMOR_FLAG(bModelCMInvariantD),
            VELMOR_FLAG(bModelPowerLaw),
            VELMOR_FLAG(bModelVbarM),
            VELMOR_FLAG(bModelDlsRh),
            VELMOR_FLAG(bModelDlsD),
            VELMOR_FLAG(bModelDlsRhTime),
            VELMOR_FLAG(bModelVanHoldeWeischet),
            VELMOR_FLAG(bVhwFlotation),
            VELMOR_FLAG(bLsgAreaExtrapolation),
            VELMOR_FLAG(bShowLsgExtrapolationPlot),
            VELMOR_FLAG(bExtrapolationPlotShown),
            NamedFlag{"bModelSedEq[0]", &bModelSedEq[0]},
            NamedFlag{"bModelSedEq[1]", &bModelSedEq[1]},
            VELMOR_FLAG(bEqTestMode),
            VELMOR_FLAG(bMovingHat),
            VELMOR_FLAG(bClaverie),
            VELMOR_FLAG(bAutoFEAlgorithm),
            VELMOR_FLAG(bRegTikhonov),
            VELMOR_FLAG(bRegMaxEnt),
            VELMOR_FLAG(bRegShowBoth),
            VELMOR_FLAG(bAutoTimesFromW2t),
            VELMOR_FLAG(bContiGridSizeOverride),
            VELMOR_FLAG(bNonidealComponent1),
            VELMOR_FLAG(bNonidealKsFromEntry),
            VELMOR_FLAG(bSimulateToEquilibrium)};
#undef VELMOR_FLAG
}
