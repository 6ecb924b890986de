/*
 * Turns a sedimentation coefficient into a molar mass by the relation of the selected model and
 * formats masses for display. Flags and parameters are read from shared state at each call, so
 * results follow the current settings. Callers test ModelAssignsMassToS first, because
 * ModelMassOfS falls back to the sphere when no other relation applies.
 */
#include "app/plot_input/distribution_mass_readout.h"

#include <cstdio>

#include "distributions/mofs_table.h"
#include "numerics/chain_hydrodynamics.h"
#include "numerics/hydrodynamics.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/solution_params.h"

namespace {

bool Within(float s, float low, float high) {
    return s >= low && s <= high;
}

}  // namespace

bool ModelAssignsMassToS() {
    return bModelContinuousInS || bModelConformational || bModelHybrid || bModelFixFf0FloatVbar ||
           bModelScalingLaw || bModelWormlike || bModelContiSMsTable || bModelLinearRods ||
           bModelContiSPlusDiscrete || bDiscreteComponentByMass || bModelContiSInvariantD ||
           bModelBimodal || bModelBimodalPlusDiscrete;
}

// The first matching relation wins. Outside their s range the bimodal and conformational models
// fall through, normally to the sphere with fContiFf0.
float ModelMassOfS(float s) {
    // The solution temperature is held in kelvin: 293.15 becomes 20.
    const float celsius = SolutionParams.fTemperature - 273.15f;
    if ((bModelBimodal || bModelBimodalPlusDiscrete) && Within(s, fBimodalSMin, fBimodalSMax)) {
        return SphereMassOfS(s, fBimodalFf0);
    }
    if (bModelScalingLaw) {
        return MFromSPowerLaw(s);
    }
    if (bModelWormlike) {
        return CalculateMWormlikeChain(s);
    }
    if (bModelContiSMsTable) {
        return float(MassFromMofSTable(s));
    }
    if (bModelConformational && Within(s, fConformationalSMin, fConformationalSMax)) {
        return fConformationalM;
    }
    if (bModelContiSInvariantD) {
        // The stored D counts in units of 1e-7, so 5 is passed on as 5e-7.
        return MFromSandD(s, fInvariantD * 1e-7f, celsius);
    }
    if (bModelLinearRods) {
        return CalculateMofSforLinearRod(s, fLinearRodParam);
    }
    return SphereMassOfS(s, fContiFf0);
}

float SphereMassOfS(float s, float ff0) {
    return SolutionParams.fVbar > 0 ? CalculateMff02(s, ff0) : 0.0f;
}

std::string MassReadoutText(float mass, float sphereMass) {
    struct Unit {
        float above;
        const char* format;
        double factor;
    };
    // Rows run from the largest bound down and the comparison is strict: 66500 stops at the 1e4
    // row and reads 66.5 kDa, while exactly 1e6 still reads 1000 kDa. The sphere's mass takes the
    // same unit, whatever its own size.
    static constexpr Unit kUnits[] = {
        {1e7f, "|Mf=%.1f (>%.1f) MDa", 1e-6}, {1e6f, "|Mf=%.2f (>%.2f) MDa", 1e-6},
        {1e5f, "|Mf=%.0f (>%.0f) kDa", 1e-3}, {1e4f, "|Mf=%.1f (>%.1f) kDa", 1e-3},
        {1e3f, "|Mf=%.2f (>%.2f) kDa", 1e-3}, {1e2f, "|Mf=%.0f (>%.0f) Da", 1.0},
    };
    const char* format = "|Mf=%.1f (>%.1f) Da";
    double factor = 1.0;
    for (const Unit& unit : kUnits) {
        if (mass > unit.above) {
            format = unit.format;
            factor = unit.factor;
            break;
        }
    }
    char text[96];
    std::snprintf(text, sizeof text, format, mass * factor, sphereMass * factor);
    return text;
}
