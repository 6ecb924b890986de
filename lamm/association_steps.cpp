/*
 * Sets the s and D of the nodes for the two stages of a step, the predictor from the old profile
 * and the corrector from the old and predicted ones.
 */
#include "lamm/association_steps.h"

#include "lamm/association_block.h"
#include "lamm/association_laws.h"
#include "lamm/global_solver_support.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"

void StartAssociationPredictor(double h, void (*speedChanged)()) {
    LammSolverStateRecord& s = LammSolverState;
    AssocParams.dPredictorStep = h;
    SetNodeCoefficients(LammSolverArrays.pConcOld, association_block::SedNode(),
                        association_block::DiffNode(), s.nAllocatedPoints);
    if (bRampRotorSpeed && s.bAccelerating) {
        // speedChanged gets no arguments, so the new speed must be in the record before the call.
        s.dRpm = GetRampRotorSpeed(s.dTime, h);
        speedChanged();
    }
}

void SetCorrectorCoefficients() {
    AverageNodeCoefficients(LammSolverArrays.pConcOld, association_block::Predicted(),
                            association_block::SedNode(), association_block::DiffNode(),
                            LammSolverState.nAllocatedPoints);
}
