// The rows of the continuous-model fits' parameter vector: the vbar of the
// inhomogeneous solvent, detection options, buffer mismatch, the shape parameters of the variants,
// the discrete component, meniscus, bottom, lamella width and the constant D of c(v). The
// Johnston-Ogston depletion values stay out: no simulation has a term for them, so a fit could only
// wander along them.
#include "fitting/conti_param_slots.h"

#include <algorithm>
#include <cmath>

#include "fitting/continuous_slot_transfer.h"
#include "fitting/fitted_drift_values.h"
#include "numerics/physical_ranges.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// Builds the table that ties each parameter a continuous-model fit can float to a row of its
// vector. A row has a test whether it takes part, a pack function that reads the start value and
// may first correct it in the model itself, and an unpack function that puts a trial value into
// the model within its limits. Many rows also copy the value to its ModelParams slot, so that slot
// and named variable agree. The tests read the current flags, so these must not change between
// packing a vector and unpacking it.
float& SlotValue(int k) {
    return ModelParams.pValue[k];
}
bool SlotFloated(int k) {
    return ModelParams.pFloated[k] == 1;
}

// The models whose discrete component is kept in slots 16 (M) and 17 (s)
// beside their own values in 6, 8 and 10.
bool DiscreteInSlots16And17() {
    return bModelCsFf0Discrete || bModelBimodalPlusDiscrete;
}
// The slot follows from the model selected at the moment of the call, so the float test and the
// write of a row agree as long as both go through this function.
int DiscreteSSlot() {
    return DiscreteInSlots16And17() ? 17 : 6;
}
int DiscreteMOrDSlot() {
    // The condition covers both parts: slot 16 is taken only for a component given by its M in a
    // model that uses slots 16 and 17. A component given by its D stays in slot 10.
    return !DiscreteSlotHoldsD() && DiscreteInSlots16And17() ? 16 : 10;
}
bool ScalingLawModel() {
    return bModelScalingLaw || bModelFMScaling;
}
bool BufferOn() {
    return BufferSedParams.bBufferMismatchOn != 0;
}
bool ByMass() {
    return FitControl.bParamsAsM != 0;
}

// A buffer component's M or D: its magnitude, then M at least 10, D within
// [0.01, 1000].
void UnpackBufferMOrD(float x, double& mass, double& diffusion) {
    // x is a copy, so the limits act on the model while the trial vector keeps its coordinate. By
    // mass, -250 becomes 250 and 4 becomes 10; by diffusion, 0 becomes 0.01. The quantity not in
    // use is left as it was.
    const double v = std::fabs(double(x));
    if (ByMass()) {
        mass = std::max(v, 10.0);
    } else {
        diffusion = std::clamp(v, 0.01, 1000.0);
    }
}

// The ModelParams slot that holds the solution's vbar in the selected
// continuous model, or 0 where no slot does.
int VbarSlot() {
    // This is the slot that the vbar row of the same model writes below; the two must name the
    // same one.
    if (bModelFixFf0FloatVbar) {
        return 11;
    }
    // Slot 3 means something else in c(v), whose row at the end of the table keeps its D there, so
    // a vbar written to it would overwrite that D.
    if (bModelScalingLaw || bModelFMScaling || bModelContiV || bLsgAreaExtrapolation) {
        return 0;
    }
    return 3;
}

// A value below low becomes to.
void Floor(float& x, float low, float to) {
    // The limit and the replacement may differ: with low 0 and to 0.01, -1 becomes 0.01, but 0 and
    // 0.005 stay as they are. Where both are the same the call is a plain lower limit.
    if (x < low) {
        x = to;
    }
}

// The functions stored here outlive this call. What they capture by reference is fl, nld, b and
// sol, themselves references to shared records, so they remain valid; an ordinary local variable
// captured in this way would dangle. The order of the pushes is the order of the rows.
std::vector<ContiSlot> Build() {
    FluorescenceSignalOptionsRecord& fl = FluorescenceSignalOptions;
    NonlinearDetectionStateRecord& nld = NonlinearDetectionState;
    BufferSedParamsRecord& b = BufferSedParams;
    SolutionParamsRecord& sol = SolutionParams;
    std::vector<ContiSlot> s;

    // The vbar floated under the inhomogeneous solvent: the apparent one of
    // the dynamic gradient's buoyancy, else the solution's, which its slot
    // keeps too, so that the next run's transfer of the slots keeps the
    // fitted value.
    s.push_back({[] { return bInhomogeneousSolvent && FitControl.bFitVbar; },
                 [&] {
                     float& vbar = LocalSolventParams.bDynamicGradient
                                       ? LocalSolventParams.fBuoyancyVbar
                                       : sol.fVbar;
                     // vbar is a reference, so a negative start value is replaced in the model too
                     // and not just in the vector.
                     Floor(vbar, 0, 0.01f);
                     return vbar;
                 },
                 [&](float& x) {
                     // x refers to the trial vector's element, so assigning to it corrects the
                     // vector along with the model. Rows that limit a value without assigning to x
                     // leave the coordinate where the optimizer put it.
                     x = std::max(x, 0.0f);
                     if (LocalSolventParams.bDynamicGradient) {
                         LocalSolventParams.fBuoyancyVbar = x;
                         // Under the dynamic gradient the solution's own vbar, its fVRho and the
                         // slot stay untouched, because the fitted value is an apparent one.
                         return;
                     }
                     sol.fVbar = x;
                     // fVRho is the stored product of vbar and density and has to follow every
                     // change of either: 0.73 at density 1.005 gives 0.73365.
                     sol.fVRho = x * sol.fBufferDensity;
                     if (const int k = VbarSlot()) {
                         SlotValue(k) = x;
                     }
                 }});
    // A trial beyond the range is simulated at its edge, 1.4 as 1.0 for instance, so the objective
    // is flat in this coordinate out there.
    s.push_back({[&] { return fl.bExcitationShadow && fl.bFitConeRadius; },
                 [&] { return fl.fShadowConeRadius; },
                 [&](float& x) { fl.fShadowConeRadius = std::clamp(x, 0.01f, 1.0f); }});
    // The drift values are mirrored into their ranges for the model alone,
    // the trial vector keeping its coordinates (fitting/fitted_drift_values.h).
    // A drift value at 0 is spread as one of 1 (per hour, or 100 %) would be.
    constexpr double kDriftZeroSpread = 0.1;
    s.push_back(
        {.included = [&] { return fl.bSignalDrift && fl.bExpDrift && fl.bFitExpRate; },
         .pack = [&] { return fl.fExpRatePerHour; },
         .unpack = [&](float& x) { fl.fExpRatePerHour = DriftValueSeen(DriftValue::ExpRate, x); },
         .zeroSpread = kDriftZeroSpread});
    s.push_back(
        {.included = [&] { return fl.bSignalDrift && fl.bExpDrift && fl.bFitExpLevel; },
         .pack = [&] { return fl.fExpLevel; },
         .unpack = [&](float& x) { fl.fExpLevel = DriftValueSeen(DriftValue::ExpLevel, x); },
         .zeroSpread = kDriftZeroSpread});
    s.push_back(
        {.included = [&] { return fl.bSignalDrift && fl.bLinearDrift && fl.bFitLinearDrift; },
         .pack = [&] { return fl.fLinearDriftPerHour; },
         .unpack =
             [&](float& x) { fl.fLinearDriftPerHour = DriftValueSeen(DriftValue::LinearDrift, x); },
         .zeroSpread = kDriftZeroSpread});
    s.push_back({[&] { return fl.bRadialConvolution && fl.bFitConvolutionWidth; },
                 [&] { return fl.fConvolutionWidth; },
                 [&](float& x) { fl.fConvolutionWidth = x; }});
    s.push_back({[&] { return fl.bMagnificationGradient && fl.bFitMagnification; },
                 [&] { return fl.fMagnificationFactor; },
                 [&](float& x) {
                     // The limits come from the shared range constant, cast to float because clamp
                     // needs its three arguments in one type.
                     fl.fMagnificationFactor =
                         std::clamp(x, static_cast<float>(kMagnificationGradientRange.low),
                                    static_cast<float>(kMagnificationGradientRange.high));
                 }});
    // A power of 0 or below would map every signal onto the baseline.
    s.push_back({[&] { return nld.bNonlinearDetection && nld.bFitNLDPower; },
                 [&] { return nld.fNLDPower; },
                 [&](float& x) { nld.fNLDPower = std::max(x, 0.01f); }});

    // The signal has no row of its own while bLinearAmplitudes is on, even if it is marked as
    // floated. It is held at 0 or above because its sign is kept apart in bExcessInSample.
    s.push_back({[&] { return BufferOn() && b.bFloatBufferSignal && !bLinearAmplitudes; },
                 [&] { return float(b.dBufferSignal); },
                 [&](float& x) { b.dBufferSignal = std::max(x, 0.0f); }, ContiSlotRecord::None,
                 1.001, 0.001});
    s.push_back({[&] { return BufferOn() && b.bFloatDorMbSample; },
                 [&] {
                     if (ByMass()) {
                         return float(b.dBufferMbSample);
                     }
                     // The start value gets the same lower limit that unpacking applies, so a D of
                     // 0 enters the vector as 0.01 and comes back unchanged.
                     b.dBufferDiffSample = std::max(b.dBufferDiffSample, 0.01);
                     return float(b.dBufferDiffSample);
                 },
                 [&](float& x) { UnpackBufferMOrD(x, b.dBufferMbSample, b.dBufferDiffSample); },
                 ContiSlotRecord::None, 1.01, 0.1, 10.0});
    s.push_back({[&] { return BufferOn() && b.bFloatSedSample; },
                 [&] { return float(b.dBufferSedSample); },
                 [&](float& x) { b.dBufferSedSample = x; }, ContiSlotRecord::None, 1.001, 0.001});
    s.push_back({[&] { return BufferOn() && b.bMeniscusMismatch && b.bFloatMeniscusDifference; },
                 [&] { return float(b.dMeniscusDifference); },
                 [&](float& x) { b.dMeniscusDifference = x; }, ContiSlotRecord::None, 1.0001,
                 0.001});
    s.push_back({[&] { return BufferOn() && b.bMeniscusMismatch && b.bFloatRelativeConc; },
                 [&] {
                     // The ratio has to stay above 0; packing corrects the stored value and
                     // unpacking limits the trial at the same 0.0001, so the start point is one
                     // the model can hold.
                     if (b.dRelativeConc <= 0.0001) {
                         b.dRelativeConc = 0.0001;
                     }
                     return float(b.dRelativeConc);
                 },
                 [&](float& x) { b.dRelativeConc = std::max(double(x), 0.0001); },
                 ContiSlotRecord::None, 1.01, 0.01});
    s.push_back(
        {[&] { return BufferOn() && b.bOwnReferenceBuffer && b.bFloatDorMbReference; },
         [&] {
             if (ByMass()) {
                 return float(b.dBufferMbReference);
             }
             if (b.dBufferDiffReference < 0) {
                 b.dBufferDiffReference = 0.01;
             }
             return float(b.dBufferDiffReference);
         },
         [&](float& x) { UnpackBufferMOrD(x, b.dBufferMbReference, b.dBufferDiffReference); },
         ContiSlotRecord::None, 1.01, 0.1, 10.0});
    s.push_back({[&] { return BufferOn() && b.bOwnReferenceBuffer && b.bFloatSedReference; },
                 [&] { return float(b.dBufferSedReference); },
                 [&](float& x) { b.dBufferSedReference = x; }, ContiSlotRecord::None, 1.001,
                 0.001});

    // Two-dimensional models span a grid from fFf0Min to fFf0Max, so they have no single ratio to
    // float even when the flag is still set.
    s.push_back({[] { return !ModelIsTwoDimensional() && bContiFf0Floated == 1; },
                 [] {
                     Floor(fContiFf0, 0, 0.01f);
                     return fContiFf0;
                 },
                 [](float& x) {
                     // A trial of -0.2 becomes 0 in the vector, in slot 11 and in fContiFf0 alike.
                     x = std::max(x, 0.0f);
                     fContiFf0 = SlotValue(11) = x;
                 },
                 ContiSlotRecord::None, 1.001, 0.001});
    // Slot 10 holds the second frictional ratio in these models, which is why the variant with a
    // discrete component keeps that component's M in slot 16.
    s.push_back({[] { return (bModelBimodal || bModelBimodalPlusDiscrete) && SlotFloated(10); },
                 [] {
                     Floor(fBimodalFf0, 0, 0.01f);
                     return fBimodalFf0;
                 },
                 [](float& x) {
                     x = std::max(x, 0.0f);
                     fBimodalFf0 = SlotValue(10) = x;
                 },
                 ContiSlotRecord::None, 1.001, 0.001});
    s.push_back({[] { return bModelFixFf0FloatVbar && bContiFloatVbar; },
                 [&] {
                     Floor(sol.fVbar, 0.1f, 0.1f);
                     // The line above may have raised the vbar, so the product is formed again
                     // even though packing otherwise just reads.
                     sol.fVRho = sol.fVbar * sol.fBufferDensity;
                     return sol.fVbar;
                 },
                 [&](float& x) {
                     if (x <= 0.1f) {
                         x = 0.1f;
                     }
                     // Slot 11 is the vbar in this model and the frictional ratio, a scaling
                     // constant, a persistence length or a D in others, so its meaning depends on
                     // the model flags.
                     sol.fVbar = SlotValue(11) = x;
                     sol.fVRho = x * sol.fBufferDensity;
                 }});
    s.push_back({[] { return ScalingLawModel() && bScalingKsFloated; },
                 [] {
                     Floor(fScalingKs, 1e-8f, 1e-8f);
                     return fScalingKs;
                 },
                 [](float& x) {
                     // Ks is kept positive, and the corrected value goes back to the vector: a
                     // trial of 0 or below is carried on as 1e-8.
                     if (x <= 1e-8f) {
                         x = 1e-8f;
                     }
                     fScalingKs = SlotValue(11) = x;
                 },
                 ContiSlotRecord::None, 1.01, 1e-6});
    s.push_back({[] { return ScalingLawModel() && bScalingSecondFloated; },
                 [] {
                     Floor(fScalingBs, 0.001f, 0.001f);
                     return fScalingBs;
                 },
                 [](float& x) {
                     if (x <= 0.001f) {
                         x = 0.001f;
                     }
                     // The second scaling constant lives in slot 18, as slot 11 is taken by Ks.
                     fScalingBs = SlotValue(18) = x;
                 },
                 ContiSlotRecord::None, 1.01, 0.0001});
    s.push_back({[] { return bModelWormlike && bWormPersistenceFloated; },
                 [] {
                     Floor(fWormPersistenceLength, 0.1f, 0.1f);
                     return fWormPersistenceLength;
                 },
                 [](float& x) {
                     if (x <= 0.1f) {
                         x = 0.1f;
                     }
                     // The variable and the slot must change together here, or a later transfer of
                     // the slots would bring back an older length.
                     fWormPersistenceLength = SlotValue(11) = x;
                 },
                 ContiSlotRecord::None, 1.01, 0.01});
    // The flag outlives the model it was set for: only the model that reads
    // the invariant D floats it.
    s.push_back({[] { return bModelContiSInvariantD && bInvariantDFloated; },
                 [] {
                     Floor(fInvariantD, 0, 0.001f);
                     return fInvariantD;
                 },
                 [](float& x) {
                     x = std::max(x, 0.0f);
                     fInvariantD = SlotValue(11) = x;
                 },
                 ContiSlotRecord::None, 1.01, 0.01});
    // Both constants are logarithms, so negative trials are meaningful and pass without limits: -4
    // stands for 1e-4. Each value is kept in three places, AssocParams, the ModelParams slot and
    // the extra slot record, and unpacking sets all three.
    s.push_back({[] { return bModelContiSDiscreteFromEst && AssocParams.bLogKsFloated == 1; },
                 [] { return AssocParams.fLogKs; },
                 [](float& x) { AssocParams.fLogKs = SlotValue(20) = ExtraSlot20.fValue = x; },
                 ContiSlotRecord::None, 1.001, 0.001});
    s.push_back({[] { return bModelContiSDiscreteFromEst && AssocParams.bLogKdFloated == 1; },
                 [] { return AssocParams.fLogKd; },
                 [](float& x) { AssocParams.fLogKd = SlotValue(21) = ExtraSlot21.fValue = x; },
                 ContiSlotRecord::None, 1.01, 0.01});
    // The slot is looked up inside the functions and not when the table is built, so this row
    // follows a change of model without a new table.
    s.push_back({[] { return DiscreteComponentModel() && SlotFloated(DiscreteSSlot()); },
                 [] { return fDiscreteS; },
                 [](float& x) { fDiscreteS = SlotValue(DiscreteSSlot()) = x; },
                 ContiSlotRecord::None, 1.001, 0.001});
    s.push_back({[] { return DiscreteComponentModel() && SlotFloated(DiscreteMOrDSlot()); },
                 [] {
                     // v refers to whichever of the two describes the component, so the correction
                     // of a negative value lands in the variable that is packed.
                     float& v = DiscreteSlotHoldsD() ? fDiscreteD : fDiscreteM;
                     Floor(v, 0, 0.01f);
                     return v;
                 },
                 [](float& x) {
                     // A negative trial becomes 0.001 in the vector as well, while 0 passes
                     // unchanged.
                     Floor(x, 0, 0.001f);
                     (DiscreteSlotHoldsD() ? fDiscreteD : fDiscreteM) = x;
                     SlotValue(DiscreteMOrDSlot()) = x;
                 },
                 ContiSlotRecord::None, 1.01, 0.01});

    s.push_back({[] { return Meniscus.bFloated != 0; }, [] { return Meniscus.fValue; },
                 [](float& x) {
                     // With limits 5.9 and 6.1, a trial of 6.2 is simulated at 6.1 while the
                     // vector keeps 6.2. The minimum must not exceed the maximum, as std::clamp is
                     // undefined otherwise.
                     Meniscus.fValue = SlotValue(13) =
                         std::clamp(x, FitControl.fMeniscusMin, FitControl.fMeniscusMax);
                 },
                 ContiSlotRecord::Meniscus, 1.0001, 0.001});
    s.push_back({[] { return Bottom.bFloated != 0; }, [] { return Bottom.fValue; },
                 [](float& x) {
                     // The bottom follows the same rule with limits of its own, and slot 14
                     // receives the limited value, not the trial.
                     Bottom.fValue = SlotValue(14) =
                         std::clamp(x, FitControl.fBottomMin, FitControl.fBottomMax);
                 },
                 ContiSlotRecord::Bottom, 1.0001, 0.001});
    // The thickness is fitted only in the zone model; its float flag alone does not add a row.
    s.push_back({[] { return bModelZone && LamellaWidth.bFloated == 1; },
                 [] { return LamellaWidth.fValue; },
                 [](float& x) { LamellaWidth.fValue = SlotValue(23) = std::max(x, 0.0f); },
                 ContiSlotRecord::Lamella, 1.0001, 0.001});
    // c(v) keeps its D in slot 3, where other models have the vbar; VbarSlot returns 0 for c(v)
    // for this reason.
    s.push_back({[] { return bModelContiV && bCvDFloated; }, [] { return fCvD; },
                 [](float& x) { fCvD = SlotValue(3) = std::max(x, 0.0f); }, ContiSlotRecord::None,
                 1.01, 0.01});
    return s;
}

}  // namespace

// Both the rows for the component's s and M or D and the text of ContiDiscreteLine depend on this
// list, so a model missing here would neither fit nor show its component. The hybrid model counts
// only with its own component switch on.
bool DiscreteComponentModel() {
    return bModelBimodalPlusDiscrete || bModelCsFf0Discrete || bModelContiSPlusDiscrete ||
           bDiscreteComponentByMass || bModelContiSMsTable || bModelContiSDiscreteFromEst ||
           bModelLsgStarPlusDiscrete || (bModelHybrid && bHybridDiscreteComponent);
}

const std::vector<ContiSlot>& ContiSlots() {
    // The table is built once, at the first call, and the reference stays valid until the program
    // ends. It needs no rebuilding when the model or the float flags change, because each row's
    // test reads them when it is called.
    static const std::vector<ContiSlot> slots = Build();
    return slots;
}
