#include "fitting/several_nonideal_species.h"

#include <algorithm>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/signal_per_conc.h"
#include "fitting/discrete_simulation.h"
#include "lamm/lamm_ideal.h"
#include "state/association_params.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"

namespace {

// The slots of species 2 and 3: loading, s and D (1e-7 cm^2/s).
struct FurtherSpeciesSlots {
    int loading, s, D;
};
constexpr FurtherSpeciesSlots kFurtherSpecies[2] = {{27, 28, 29}, {31, 32, 33}};
constexpr double kDiffusionUnit = 1e-7;  // cm^2/s

float Slot(int k) {
    return ModelParams.pValue[k];
}

bool FurtherSpeciesLoaded() {
    return Slot(kFurtherSpecies[0].loading) > 0 || Slot(kFurtherSpecies[1].loading) > 0;
}

void SetNonidealSpecies(CLammIdeal& lamm) {
    const AssociationParamsRecord& p = AssocParams;
    const double s1 = DiscreteSpecies.pS[1];
    const double D1 = SpeciesDiffusion(1);
    const double c1 = DiscreteSpecies.pSpeciesConc[1];
    // ks and kd are positive (s falls, D rises with the concentration) unless
    // the interaction is set attractive.
    const bool positive = p.bRepulsive != 0;
    if (!FurtherSpeciesLoaded()) {
        lamm.SetNonidealModel(false, true, true, false, false, 0, nullptr, nullptr, nullptr,
                              nullptr, p.fLogKs, p.fLogKd, positive, positive, SignalPerConcUnit(),
                              s1, D1, c1);
        return;
    }
    double c[4] = {0, c1, 0, 0};
    double s[4] = {0, s1, 0, 0};
    double D[4] = {0, D1, 0, 0};
    double weight[4] = {0, fExtinctionSpecies[1], 0, 0};
    for (int k = 2; k <= 3; ++k) {
        const FurtherSpeciesSlots& slots = kFurtherSpecies[k - 2];
        c[k] = std::max(0.0f, Slot(slots.loading));
        s[k] = Slot(slots.s);
        D[k] = Slot(slots.D) * kDiffusionUnit;
        weight[k] = fExtinctionSpecies[k];
    }
    // D of the solver's own species in cm^2/s as well: the grid and the
    // checks of the solver read it.
    lamm.SetNonidealModel(false, false, true, false, true, 3, c, s, D, weight, p.fLogKs, p.fLogKd,
                          positive, positive, SignalPerConcUnit(), s1, D1, c1);
}

}  // namespace

void SolveSeveralNonidealSpecies(TXLAWindow* window, bool gridSignals) {
    LammSolverStateRecord& state = LammSolverState;
    state.dSedimentation = DiscreteSpecies.pS[1];
    state.dDiffusion = SpeciesDiffusion(1);
    state.fLoadFraction = 1;
    // The solver's loading is 1; the species' own loadings are those of the
    // nonideal model.
    fSpeciesLoading[1] = 1;
    if (gridSignals && ppSpeciesGridSignal[1] == nullptr) {
        DiscreteSpecies.pPresent[1] = 1;
        AllocComponentGridArrays();
    }
    SolveDiscreteSpecies(window, 1, 1.0f, gridSignals, SetNonidealSpecies);
}
