// The stored values of the continuous-model variants set to their start
// values for a test, and given back as the test found them.
#pragma once

#include <tuple>

#include "distributions/distribution_state.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"

// Copies a list of globals when it is built, overwrites part of them with fixed numbers, and
// writes the copies back when it is destroyed, so a test holds one object for as long as it needs
// the start values. saved_ holds values and values_ holds references to the same globals. Both are
// filled from Tie() before the constructor's body runs, which is why the copies hold the state
// from before the overwriting. The globals from fRegWeight2D on in the list are saved and restored
// but not set here.
class VariantValuesAtStart {
  public:
    VariantValuesAtStart() {
        fDiscreteM = 350;
        fDiscreteD = 1.0f;
        fDiscreteS = 0.34f;
        fConformationalM = 200000;
        fConformationalSMin = 7;
        fConformationalSMax = 10;
        fBimodalFf0 = 2;
        fBimodalSMin = 10;
        fBimodalSMax = 20;
        fFf0Min = 1;
        fFf0Max = 2;
        fFf0Count = 10;
        fInvariantD = 5;
        fLinearRodParam = 10000;
        fScalingKs = 0.003f;
        fScalingBs = 0.667f;
        fWormCrossSection = 23;
        fWormPersistenceLength = 36;
        fWormMonomerMass = 9000;
        fWormHydration = 0.4f;
        bBimodalSMinFloated = bDiscreteMFloated = bDiscreteSFloated = 0;
        bFixFf0VbarFloated = bScalingBsFloated = bScalingKsFloated = bScalingSecondFloated = 0;
        bWormPersistenceFloated = 0;
        // The record is one slot of the tuple and is copied whole, so fields not named here are
        // given back too.
        AssocParams.fLogKs = AssocParams.fLogKd = -8.0f;
        AssocParams.bLogKsFloated = AssocParams.bLogKdFloated = 0;
        BufferSedParams.bBufferMismatchOn = 0;
    }
    // values_ is a tuple of references, so this assignment writes through to the globals.
    ~VariantValuesAtStart() { values_ = saved_; }
    // A second object with the same saved values would write them back a second time, at its own
    // end.
    VariantValuesAtStart(const VariantValuesAtStart&) = delete;
    VariantValuesAtStart& operator=(const VariantValuesAtStart&) = delete;

  private:
    using Values = decltype(std::tie(
        fDiscreteM, fDiscreteD, fDiscreteS, fConformationalM, fConformationalSMin,
        fConformationalSMax, fBimodalFf0, fBimodalSMin, fBimodalSMax, fFf0Min, fFf0Max, fFf0Count,
        fInvariantD, fLinearRodParam, fScalingKs, fScalingBs, fWormCrossSection,
        fWormPersistenceLength, fWormMonomerMass, fWormHydration, bBimodalSMinFloated,
        bDiscreteMFloated, bDiscreteSFloated, bFixFf0VbarFloated, bScalingBsFloated,
        bScalingKsFloated, bScalingSecondFloated, bWormPersistenceFloated, AssocParams,
        BufferSedParams, fRegWeight2D, b2DPlotDvsS, b2DPlotFf0vsM, b2DPlotMvsS, b2DPlotRhvsS,
        fContiMin, fContiMax, fContiFf0, bContiFf0Floated, fContiResolution, dPowerLawA, dPowerLawB,
        dVbarOfMOffset, dVbarOfMIncrement, iVbarOfMScale, dHybridLsgThreshold));
    // Slots match by position, so a global added here needs an entry at the same place in Values
    // and in the type list of saved_. A type mismatch with Values does not compile, because a
    // float& cannot bind to a double. In saved_ a wrong arithmetic type converts instead: with int
    // in the slot of dPowerLawA, 0.5 would come back as 0.
    static Values Tie() {
        return std::tie(
            fDiscreteM, fDiscreteD, fDiscreteS, fConformationalM, fConformationalSMin,
            fConformationalSMax, fBimodalFf0, fBimodalSMin, fBimodalSMax, fFf0Min, fFf0Max,
            fFf0Count, fInvariantD, fLinearRodParam, fScalingKs, fScalingBs, fWormCrossSection,
            fWormPersistenceLength, fWormMonomerMass, fWormHydration, bBimodalSMinFloated,
            bDiscreteMFloated, bDiscreteSFloated, bFixFf0VbarFloated, bScalingBsFloated,
            bScalingKsFloated, bScalingSecondFloated, bWormPersistenceFloated, AssocParams,
            BufferSedParams, fRegWeight2D, b2DPlotDvsS, b2DPlotFf0vsM, b2DPlotMvsS, b2DPlotRhvsS,
            fContiMin, fContiMax, fContiFf0, bContiFf0Floated, fContiResolution, dPowerLawA,
            dPowerLawB, dVbarOfMOffset, dVbarOfMIncrement, iVbarOfMScale, dHybridLsgThreshold);
    }
    // Declared before values_ is used: the copy of the values the test found.
    std::tuple<float, float, float, float, float, float, float, float, float, float, float, float,
               float, float, float, float, float, float, float, float, std::uint8_t, std::uint8_t,
               std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
               AssociationParamsRecord, BufferSedParamsRecord, float, std::uint8_t, std::uint8_t,
               std::uint8_t, std::uint8_t, float, float, float, int, float, double, double, double,
               double, int, double>
        saved_ = Tie();
    Values values_ = Tie();
};
