// The continuous models' reading of the parameter vector: slot 1 grid
// minimum, 5 maximum, 9 resolution, 2 confidence level, 3 vbar, 7 buffer
// density, 12 viscosity in poise, 4 hydration, 11 the frictional ratio or the
// variant's own quantity, 10, 6 and 8 the variants' extra values, 16 and 17
// a discrete component. Vector and settings agree after every transfer, so
// the same routine serves both directions.
#include "fitting/continuous_slot_transfer.h"

#include <cmath>

#include "platform/ui.h"
#include "state/continuous_model_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// Relative viscosity per poise: water at 20 C has 0.01002 poise.
constexpr float kRelViscosityPerPoise = 99.8004f;
// The invariant D that replaces 0 (in 1e-7 cm^2/s).
constexpr float kSmallestInvariantD = 0.001f;

float ContinuousSlotValue(int k) {
    return ModelParams.pValue[k];
}

std::uint8_t Floated(int k) {
    return ModelParams.pFloated[k] != 0 ? 1 : 0;
}

void TransferAreaExtrapolation() {
    fContiResolution = std::floor(ContinuousSlotValue(9));
    fContiConfidenceLevel = ContinuousSlotValue(2);
    fConfidenceLevel = ContinuousSlotValue(2);
    fContiMin = ContinuousSlotValue(1);
    fContiMax = ContinuousSlotValue(5);
    nGsFractions = static_cast<int>(std::floor(ContinuousSlotValue(11)));
    if (fContiResolution < static_cast<float>(nGsFractions)) {
        nGsFractions = static_cast<int>(fContiResolution);
        ModelParams.pValue[11] = fContiResolution;
    }
    nScansPerSubset = static_cast<int>(std::floor(ContinuousSlotValue(3)));
}

// Variants whose slot 11 holds a quantity of their own instead of f/f0.
bool Slot11IsOwnQuantity() {
    return bModelContiSInvariantD || bModelLinearRods || bModelDlsRhTime;
}

void TransferShapeAndVbar() {
    if (bModelFixFf0FloatVbar) {
        bContiFf0Floated = 0;
        bContiFloatVbar = Floated(11);
        fContiFf0 = ContinuousSlotValue(3);
        SolutionParams.fVbar = ContinuousSlotValue(11);
    } else if (bModelScalingLaw || bModelFMScaling) {
        bContiFf0Floated = 0;
        bScalingKsFloated = Floated(11);
        fScalingKs = ContinuousSlotValue(11);
        fScalingBs = ContinuousSlotValue(18);
        ModelParams.pFloated[18] = 0;
        if (bModelFMScaling) {
            bScalingSecondFloated = Floated(10);
        }
    } else if (bModelWormlike) {
        bContiFf0Floated = 0;
        bWormPersistenceFloated = Floated(11);
        fWormPersistenceLength = ContinuousSlotValue(11);
        SolutionParams.fVbar = ContinuousSlotValue(3);
    } else if (bModelContiV) {
        // ContinuousSlotValue 3 of c(v) holds its constant D (TransferVariant): the
        // partial specific volume stays as it is.
    } else {
        SolutionParams.fVbar = ContinuousSlotValue(3);
        // ContinuousSlotValue 11 of the invariant-D, linear-rod and I(Rh,t) models is not a
        // frictional ratio: copying it would leave that value as f/f0 for
        // the next c(s) model.
        if (!Slot11IsOwnQuantity()) {
            bContiFf0Floated = ModelParams.pFloated[11];
            fContiFf0 = ContinuousSlotValue(11);
        }
    }
}

// While the inhomogeneous solvent holds the species at standard conditions
// the solution is water at 20 C: a changed density or viscosity slot is
// refused and set back. The viscosity is compared to a millionth: its slot
// in poise and back carries a float rounding of about one ten-millionth.
void KeepStandardConditions() {
    SolutionParamsRecord& p = SolutionParams;
    const float relViscosity = ContinuousSlotValue(12) * kRelViscosityPerPoise;
    if (ContinuousSlotValue(7) == p.fBufferDensity &&
        std::fabs(relViscosity - p.fRelViscosity) <= 1e-6f * p.fRelViscosity) {
        return;
    }
    platform::messageBox("standard conditions cannot be changed - switch off solvent gradient",
                         "Parameter Error");
    ModelParams.pValue[7] = p.fBufferDensity;
    p.fVRho = p.fVbar * p.fBufferDensity;
    ModelParams.pValue[12] = p.fRelViscosity / kRelViscosityPerPoise;
}

void TransferSolutionConstants() {
    if (LocalSolventParams.bAtStandardConditions) {
        KeepStandardConditions();
    } else {
        SolutionParams.fBufferDensity = ContinuousSlotValue(7);
        SolutionParams.fVRho = SolutionParams.fVbar * SolutionParams.fBufferDensity;
        SolutionParams.fRelViscosity = ContinuousSlotValue(12) * kRelViscosityPerPoise;
    }
    SolutionParams.fHydration = ContinuousSlotValue(4);
    // The box of c(v)'s slot 3 says whether its D is fitted: its grid never
    // comes from the distribution file, which a fitted D would otherwise
    // load in place of the grid of the settings.
    bGridFromFile = bModelContiV ? 0 : Floated(3);
    bLogGrid = Floated(4);
}

// The discrete component's M or, for the model given by D, its D.
void SetDiscreteMOrD(float value) {
    if (DiscreteSlotHoldsD()) {
        fDiscreteD = value;
    } else {
        fDiscreteM = value;
    }
}

void TransferSecondDiscrete() {
    SetDiscreteMOrD(ContinuousSlotValue(16));
    fDiscreteS = ContinuousSlotValue(17);
}

bool HasDiscreteComponentInSlot10() {
    return bModelContiSPlusDiscrete || bDiscreteComponentByMass || bModelContiSMsTable ||
           (bModelHybrid && bHybridDiscreteComponent) || bModelLsgStarPlusDiscrete ||
           bModelContiSDiscreteFromEst;
}

void TransferVariant() {
    if (bModelContiSInvariantD) {
        if (ContinuousSlotValue(11) == 0) {
            platform::messageBox(
                "diffusion coefficient must be positive, current entry could cause crash\n"
                "has been changed to 1e-10!",
                "Warning", {platform::Buttons::Ok, platform::Icon::None, platform::Owner::None});
            ModelParams.pValue[11] = kSmallestInvariantD;
        }
        fInvariantD = ContinuousSlotValue(11);
        bInvariantDFloated = Floated(11);
    }
    if (bModelLinearRods) {
        fLinearRodParam = ContinuousSlotValue(11);
    }
    if (bModelWormlike) {
        fWormCrossSection = ContinuousSlotValue(10);
        fWormMonomerMass = ContinuousSlotValue(6);
        fWormHydration = ContinuousSlotValue(8);
    }
    if (bModelConformational) {
        fConformationalM = ContinuousSlotValue(10);
        fConformationalSMin = ContinuousSlotValue(6);
        fConformationalSMax = ContinuousSlotValue(8);
    }
    if (ModelIsTwoDimensional()) {
        fFf0Min = ContinuousSlotValue(10);
        fFf0Max = ContinuousSlotValue(6);
        fFf0Count = std::floor(ContinuousSlotValue(8));
        nFf0Points = static_cast<int>(fFf0Count);
        n2DComponents = static_cast<int>(fFf0Count * fContiResolution);
        if (bModelCsFf0Discrete) {
            TransferSecondDiscrete();
        }
    }
    if (bModelBimodal || bModelBimodalPlusDiscrete) {
        fBimodalFf0 = ContinuousSlotValue(10);
        fBimodalSMin = ContinuousSlotValue(6);
        fBimodalSMax = ContinuousSlotValue(8);
        if (bModelBimodalPlusDiscrete) {
            TransferSecondDiscrete();
        }
    }
    if (HasDiscreteComponentInSlot10()) {
        SetDiscreteMOrD(ContinuousSlotValue(10));
        fDiscreteS = ContinuousSlotValue(6);
    }
    if (bModelContiV) {
        fCvD = ContinuousSlotValue(3);
        bCvDFloated = Floated(3);
    }
    if (bModelDlsRhTime) {
        fDlsTimeWindow = ContinuousSlotValue(11);
    }
}

}  // namespace

bool DiscreteSlotHoldsD() {
    return bModelContiSPlusDiscrete && !bDiscreteComponentByMass && !FitControl.bParamsAsM;
}

void PutSolutionConstantsInContinuousSlots() {
    if (!bModelContinuous || bLsgAreaExtrapolation) {
        return;
    }
    // Every continuous model but two reads vbar from slot 3 (the scaling
    // laws' dialogs and Runs too): the fixed f/f0 with floating vbar reads it
    // from slot 11 and keeps its f/f0 in slot 3, and c(v) keeps its
    // constant D in slot 3.
    if (bModelFixFf0FloatVbar) {
        ModelParams.pValue[11] = SolutionParams.fVbar;
    } else if (!bModelContiV) {
        ModelParams.pValue[3] = SolutionParams.fVbar;
    }
    ModelParams.pValue[7] = SolutionParams.fBufferDensity;
    ModelParams.pValue[12] = SolutionParams.fRelViscosity / kRelViscosityPerPoise;
}

void TransferContinuousSlots() {
    if (bLsgAreaExtrapolation) {
        TransferAreaExtrapolation();
        return;
    }
    fContiResolution = std::floor(ContinuousSlotValue(9));
    fContiConfidenceLevel = ContinuousSlotValue(2);
    fConfidenceLevel = ContinuousSlotValue(2);
    fContiMin = ContinuousSlotValue(1);
    fContiMax = ContinuousSlotValue(5);
    TransferShapeAndVbar();
    TransferSolutionConstants();
    TransferVariant();
}
