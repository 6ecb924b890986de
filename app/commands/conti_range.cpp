#include "app/commands/conti_range.h"

#include "app/commands/model_selection.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "numerics/hydrodynamics.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/solution_params.h"

namespace {

constexpr float kMassRangeMinimum = 1000.0f;  // g/mol: a range starting above holds masses
// c(M)'s range where none is taken over (g/mol).
constexpr float kCofMDefaultMin = 10000.0f;
constexpr float kCofMDefaultMax = 500000.0f;

// The continuous models over buoyant masses, Stokes radii, diffusion
// coefficients or velocities, and the transform analyses.
bool NeitherSNorMolarMass() {
    return bModelCMInvariantD || bModelDlsRh || bModelDlsD || bModelDlsRhTime || bModelContiV ||
           bModelElectroLsgV || bModelVanHoldeWeischet;
}

RangeUnit HeldRangeUnit() {
    if (!bModelContinuous) {
        return RangeUnit::None;
    }
    if (NeitherSNorMolarMass()) {
        return RangeUnit::Other;
    }
    if (CofMModelSelected()) {
        return RangeUnit::Mass;
    }
    return RangeUnit::S;
}

// s (S) of a molar mass (g/mol) by the relation of c(M), at the temperature
// of the last loaded scan (of the solution for light-scattering data); with
// scans loaded only.
float SOfMass(float mass) {
    const float t =
        bDlsData ? SolutionParams.fTemperature - 273.15f : pScanHeaders[nScans].fTemperature;
    return SFromMandD(mass, CalculateDfromM(mass, t), t);
}

}  // namespace

HeldRange HoldRange() {
    const RangeUnit unit = HeldRangeUnit();
    return {.unit = unit,
            .min = fContiMin,
            .max = fContiMax,
            .replotOverMasses = unit == RangeUnit::S && bModelContinuousInS &&
                                pContiDistPlot != nullptr && !bDistribution2DShown};
}

void TakeHeldRange(const HeldRange& held, RangeUnit unit, float defaultMin, float defaultMax) {
    if (held.unit == unit) {
        fContiMin = held.min;
        fContiMax = held.max;
    } else if (held.unit == RangeUnit::S && unit == RangeUnit::Mass && SolutionParams.fVbar > 0) {
        fContiMin = CalculateM(held.min);
        fContiMax = CalculateM(held.max);
    } else if (held.unit == RangeUnit::Mass && unit == RangeUnit::S && nScans > 0) {
        fContiMin = SOfMass(held.min);
        fContiMax = SOfMass(held.max);
    } else {
        fContiMin = defaultMin;
        fContiMax = defaultMax;
    }
}

void TakeMassRange(const HeldRange& held, bool molarMasses) {
    if (held.unit != RangeUnit::S || held.replotOverMasses) {
        return;
    }
    if (molarMasses) {
        TakeHeldRange(held, RangeUnit::Mass, kCofMDefaultMin, kCofMDefaultMax);
    } else {
        fContiMin = kCofMDefaultMin;
        fContiMax = kCofMDefaultMax;
    }
    // A c(s) variant kept values of its own in some of these slots.
    FillContinuousSlots();
    CopyContiRangeToSlots();
    KeepModelSlots();
}

bool RangeHoldsMassesToConvert(RangeUnit held) {
    return nScans > 0 &&
           (held == RangeUnit::Mass || (held == RangeUnit::None && fContiMin > kMassRangeMinimum));
}

void TakeSRange(float defaultMin, float defaultMax, RangeUnit held) {
    if (RangeHoldsMassesToConvert(held)) {
        fContiMin = SOfMass(fContiMin);
        fContiMax = SOfMass(fContiMax);
    } else {
        fContiMin = defaultMin;
        fContiMax = defaultMax;
    }
}
