#include "app/commands/solvent_standard_conditions.h"

#include <cmath>

#include "app/window/txla_window.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/model_params_transfer.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr int kSpecies = DiscreteSpeciesRecord::kSpecies;

// The vbar of the buoyancy in the solvent: the solvated one with the dynamic
// gradient.
double BuoyancyVbar() {
    return LocalSolventParams.bDynamicGradient ? LocalSolventParams.fBuoyancyVbar
                                               : SolutionParams.fVbar;
}

// s20,w / s: f (1 - vbar rho_w) / (1 - vbar_b rho_s).
double StandardSFactor() {
    const LocalSolventParamsRecord& l = LocalSolventParams;
    return l.fRelativeViscosity * (1 - SolutionParams.fVbar * kWaterDensity20) /
           (1 - BuoyancyVbar() * l.fSolventDensity);
}

// The continuous models other than the ls-g*(s) extrapolation read vbar,
// the solvent's density and its viscosity from slots of their own, which
// take the solution constants now in use. The species arrays mirror these
// slots and are the source of the next collection, so the slots are applied
// at once: a later collection keeps the new values.
void SetContinuousSolventSlots() {
    if (!bModelContinuous || bLsgAreaExtrapolation) {
        return;
    }
    PutSolutionConstantsInContinuousSlots();
    ApplyModelParams();
}

// Multiplies every species' s by sFactor and its D by dFactor; a D of 0 or
// less becomes 0. Under a continuous model the species arrays mirror the
// distribution's settings (grid limits, density, viscosity), not species:
// converting them would write those settings back scaled, so they are left.
void ScaleSpecies(double sFactor, double dFactor) {
    if (bModelContinuous) {
        return;
    }
    DiscreteSpeciesRecord& d = DiscreteSpecies;
    for (int i = 1; i <= kSpecies; ++i) {
        d.pMOrD[i] = d.pMOrD[i] <= 0 ? 0.0f : static_cast<float>(d.pMOrD[i] * dFactor);
        d.pS[i] = static_cast<float>(d.pS[i] * sFactor);
    }
}

}  // namespace

bool SolventIsNeutrallyBuoyant() {
    return std::fabs(1 - BuoyancyVbar() * LocalSolventParams.fSolventDensity) < 1e-6;
}

void ConvertSpeciesToStandardConditions(TXLAWindow* window) {
    const LocalSolventParamsRecord& l = LocalSolventParams;
    const bool byMass = !bModelContinuous && FitControl.bParamsAsM;
    if (byMass) {
        window->CmFitMandS();
    }
    ScaleSpecies(StandardSFactor(), l.fRelativeViscosity);
    if (!bModelContinuous) {
        CollectModelParams();
    }
    SolutionParams.fBufferDensity = static_cast<float>(kWaterDensity20);
    SolutionParams.fVRho = static_cast<float>(SolutionParams.fVbar * kWaterDensity20);
    SolutionParams.fRelViscosity = 1.0f;
    SetContinuousSolventSlots();
    if (byMass) {
        window->CmFitMandS();
    }
    LocalSolventParams.bAtStandardConditions = 1;
}

void ConvertSpeciesToExperimentalConditions(TXLAWindow* window) {
    LocalSolventParamsRecord& l = LocalSolventParams;
    const bool byMass = FitControl.bParamsAsM != 0;
    if (byMass) {
        window->CmFitMandS();
    }
    ScaleSpecies(1 / StandardSFactor(), 1 / l.fRelativeViscosity);
    SolutionParams.fBufferDensity = l.fSolventDensity;
    if (l.bDynamicGradient) {
        SolutionParams.fVbar = l.fBuoyancyVbar;
    }
    SolutionParams.fVRho = SolutionParams.fVbar * l.fSolventDensity;
    SolutionParams.fRelViscosity = l.fRelativeViscosity;
    SetContinuousSolventSlots();
    l.bAtStandardConditions = 0;
    if (!bModelContinuous) {
        CollectModelParams();
    }
    if (byMass) {
        window->CmFitMandS();
    }
}
