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

float Slot(int k) {
    return ModelParams.pValue[k];
}

std::uint8_t Floated(int k) {
    return ModelParams.pFloated[k] != 0 ? 1 : 0;
}

void TransferAreaExtrapolation() {
    fContiResolution = std::floor(Slot(9));
    fContiConfidenceLevel = Slot(2);
    fConfidenceLevel = Slot(2);
    fContiMin = Slot(1);
    fContiMax = Slot(5);
    nGsFractions = static_cast<int>(std::floor(Slot(11)));
    if (fContiResolution < static_cast<float>(nGsFractions)) {
        nGsFractions = static_cast<int>(fContiResolution);
        ModelParams.pValue[11] = fContiResolution;
    }
    nScansPerSubset = static_cast<int>(std::floor(Slot(3)));
}

// Variants whose slot 11 holds a quantity of their own instead of f/f0.
bool Slot11IsOwnQuantity() {
    return bModelContiSInvariantD || bModelLinearRods || bModelDlsRhTime;
}

void TransferShapeAndVbar() {
    if (bModelFixFf0FloatVbar) {
        bContiFf0Floated = 0;
        bContiFloatVbar = Floated(11);
        fContiFf0 = Slot(3);
        SolutionParams.fVbar = Slot(11);
    } else if (bModelScalingLaw || bModelFMScaling) {
        bContiFf0Floated = 0;
        bScalingKsFloated = Floated(11);
        fScalingKs = Slot(11);
        fScalingBs = Slot(18);
        ModelParams.pFloated[18] = 0;
        if (bModelFMScaling) {
            bScalingSecondFloated = Floated(10);
        }
    } else if (bModelWormlike) {
        bContiFf0Floated = 0;
        bWormPersistenceFloated = Floated(11);
        fWormPersistenceLength = Slot(11);
        SolutionParams.fVbar = Slot(3);
    } else if (bModelContiV) {
        // Slot 3 of c(v) holds its constant D (TransferVariant): the
        // partial specific volume stays as it is.
    } else {
        SolutionParams.fVbar = Slot(3);
        // Slot 11 of the invariant-D, linear-rod and I(Rh,t) models is not a
        // frictional ratio: copying it would leave that value as f/f0 for
        // the next c(s) model.
        if (!Slot11IsOwnQuantity()) {
            bContiFf0Floated = ModelParams.pFloated[11];
            fContiFf0 = Slot(11);
        }
    }
}

// While the inhomogeneous solvent holds the species at standard conditions
// the solution is water at 20 C: a changed density or viscosity slot is
// refused and set back. The viscosity is compared to a millionth: its slot
// in poise and back carries a float rounding of about one ten-millionth.
void KeepStandardConditions() {
    SolutionParamsRecord& p = SolutionParams;
    const float relViscosity = Slot(12) * kRelViscosityPerPoise;
    if (Slot(7) == p.fBufferDensity &&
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
        SolutionParams.fBufferDensity = Slot(7);
        SolutionParams.fVRho = SolutionParams.fVbar * SolutionParams.fBufferDensity;
        SolutionParams.fRelViscosity = Slot(12) * kRelViscosityPerPoise;
    }
    SolutionParams.fHydration = Slot(4);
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
    SetDiscreteMOrD(Slot(16));
    fDiscreteS = Slot(17);
}

bool HasDiscreteComponentInSlot10() {
    return bModelContiSPlusDiscrete || bDiscreteComponentByMass || bModelContiSMsTable ||
           (bModelHybrid && bHybridDiscreteComponent) || bModelLsgStarPlusDiscrete ||
           bModelContiSDiscreteFromEst;
}

void TransferVariant() {
    if (bModelContiSInvariantD) {
        if (Slot(11) == 0) {
            platform::messageBox(
                "diffusion coefficient must be positive, current entry could cause crash\n"
                "has been changed to 1e-10!",
                "Warning", {platform::Buttons::Ok, platform::Icon::None, platform::Owner::None});
            ModelParams.pValue[11] = kSmallestInvariantD;
        }
        fInvariantD = Slot(11);
        bInvariantDFloated = Floated(11);
    }
    if (bModelLinearRods) {
        fLinearRodParam = Slot(11);
    }
    if (bModelWormlike) {
        fWormCrossSection = Slot(10);
        fWormMonomerMass = Slot(6);
        fWormHydration = Slot(8);
    }
    if (bModelConformational) {
        fConformationalM = Slot(10);
        fConformationalSMin = Slot(6);
        fConformationalSMax = Slot(8);
    }
    if (bModelCsFf0 || bModelCsFf0Discrete) {
        fFf0Min = Slot(10);
        fFf0Max = Slot(6);
        fFf0Count = std::floor(Slot(8));
        nFf0Points = static_cast<int>(fFf0Count);
        n2DComponents = static_cast<int>(fFf0Count * fContiResolution);
        if (bModelCsFf0Discrete) {
            TransferSecondDiscrete();
        }
    }
    if (bModelBimodal || bModelBimodalPlusDiscrete) {
        fBimodalFf0 = Slot(10);
        fBimodalSMin = Slot(6);
        fBimodalSMax = Slot(8);
        if (bModelBimodalPlusDiscrete) {
            TransferSecondDiscrete();
        }
    }
    if (HasDiscreteComponentInSlot10()) {
        SetDiscreteMOrD(Slot(10));
        fDiscreteS = Slot(6);
    }
    if (bModelContiV) {
        fCvD = Slot(3);
        bCvDFloated = Floated(3);
    }
    if (bModelDlsRhTime) {
        fDlsTimeWindow = Slot(11);
    }
}

}  // namespace

bool DiscreteSlotHoldsD() {
    return bModelContiSPlusDiscrete && !bDiscreteComponentByMass && !FitControl.bParamsAsM;
}

void TransferContinuousSlots() {
    if (bLsgAreaExtrapolation) {
        TransferAreaExtrapolation();
        return;
    }
    fContiResolution = std::floor(Slot(9));
    fContiConfidenceLevel = Slot(2);
    fConfidenceLevel = Slot(2);
    fContiMin = Slot(1);
    fContiMax = Slot(5);
    TransferShapeAndVbar();
    TransferSolutionConstants();
    TransferVariant();
}
