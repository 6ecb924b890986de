// The solvent and one species as a run of the Inhomogeneous Solvent dialog
// finds them in the tests and the fuzz target: the model off and its settings
// afresh (the co-solute's coefficient files keep the paths the start-up gave
// them), one discrete species of 4 S and D 5e-7 cm^2/s, vbar 0.73 in a buffer
// of density 1.1 and relative viscosity 1.2, the dialog's notes already shown.
#pragma once

#include "app/commands/inhomogeneous_solvent_command.h"
#include "fitting/model_params_transfer.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

namespace solventtest {

inline void StartFromOneSpeciesInKnownSolvent() {
    LocalSolventParams = LocalSolventParamsRecord{};
    SolventGradientParamsRecord fresh;
    fresh.szSedCoefficientFile = SolventGradientParams.szSedCoefficientFile;
    fresh.szDiffCoefficientFile = SolventGradientParams.szDiffCoefficientFile;
    SolventGradientParams = fresh;
    bInhomogeneousSolvent = 0;
    fSolvatedVbar = 0;
    bAddWaterCompressibilityEntry = 0;
    nCosoluteGridEntry = 50;
    bTruncateGridNoteShown = bDynamicGradientNoteShown = bCompressibleSolventNoteShown = 1;
    bTruncateGrid = 0;
    bModelContinuous = bModelContinuousInS = 0;
    bModelDiscreteSpecies = 1;
    FitControl.bParamsAsM = 0;
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fBufferDensity = 1.1f;
    SolutionParams.fVRho = 0.73f * 1.1f;
    SolutionParams.fRelViscosity = 1.2f;
    DiscreteSpeciesRecord& d = DiscreteSpecies;
    d.pPresent[1] = 1;
    d.pS[1] = 4.0f;
    d.pMOrD[1] = 5.0f;
    CollectModelParams();
}

}  // namespace solventtest
