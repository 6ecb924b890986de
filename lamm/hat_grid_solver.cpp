// The hat-grid solver: the triple element integrals of every row computed
// once per grid (the end rows again at each placement of the ends), the
// operator sum_k s_k T_S - C - (1/e^2) sum_k D_k T_D of a step, and the
// predictor-corrector schedule on the moving frame.
#include "lamm/hat_grid_solver.h"

#include <algorithm>
#include <cmath>

#include "lamm/association_block.h"
#include "lamm/association_laws.h"
#include "lamm/association_steps.h"
#include "lamm/crank_nicolson_rows.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/global_solver_support.h"
#include "lamm/moving_hat_frame.h"
#include "lamm/moving_hat_state.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using association_block::DiffNode;
using association_block::kTriples;
using association_block::Predicted;
using association_block::SedNode;
using association_block::TripleDiff;
using association_block::TripleSed;
constexpr const int* kJ = association_block::kTripleJ;
constexpr const int* kK = association_block::kTripleK;

// w^2 1e-13 (1/s per S) at the present rotor speed.
double hatOmega2e13 = 0;

void SetOmega() {
    const double w = moving_hat_frame::St().dRpm * 2 * M_PI / 60;
    hatOmega2e13 = w * w * 1e-13;
}

// Row i of M, of the frame transport C = k A and of the fourteen triples on
// the reference grid as its ends stand.
void FillRow(int i) {
    const double* x = moving_hat_frame::X();
    const int N = moving_hat_frame::GridN();
    const LammSolverArraysRecord& a = LammSolverArrays;
    MovingHatStateRecord& h = moving_hat_frame::Hs();
    const double k = h.dHatRate;
    a.pMassSub[i] = MovingHatElementC(x, N, i, i - 1);
    a.pMassDiag[i] = MovingHatElementC(x, N, i, i);
    a.pMassSup[i] = MovingHatElementC(x, N, i, i + 1);
    h.pFrameSub[i] = k * MovingHatElementA(x, N, i, i - 1);
    h.pFrameDiag[i] = k * MovingHatElementA(x, N, i, i);
    h.pFrameSup[i] = k * MovingHatElementA(x, N, i, i + 1);
    association_block::FillTriples(x, N, i);
}

// The rows that hold an element touching a moving end node.
void FillEndRows() {
    const int N = moving_hat_frame::GridN();
    for (const int i : {1, 2, N - 1, N}) {
        FillRow(i);
    }
}

// The operator of rows 1..N at 1/e^2 = invE2 into op.
void BuildOperator(double* sub, double* diag, double* sup, double invE2) {
    const int N = moving_hat_frame::GridN();
    const double* s = SedNode();
    const double* D = DiffNode();
    const MovingHatStateRecord& h = moving_hat_frame::Hs();
    for (int i = 1; i <= N; ++i) {
        double entry[3] = {-h.pFrameSub[i], -h.pFrameDiag[i], -h.pFrameSup[i]};
        for (int m = 0; m < kTriples; ++m) {
            const int node = i + kK[m];
            if (node < 1 || node > N) {
                continue;
            }
            entry[kJ[m] + 1] +=
                s[node] * hatOmega2e13 * TripleSed(m)[i] - invE2 * D[node] * TripleDiff(m)[i];
        }
        sub[i] = entry[0];
        diag[i] = entry[1];
        sup[i] = entry[2];
    }
}

// The Crank-Nicolson matrices of a step of length dt from the present time:
// explicit M + dt/2 A(tau1) in pRhs*, implicit M - dt/2 A(tau2) in pSys*,
// with the end entries of M the mean of the two levels.
void AssembleAdaptiveSystem(double dt) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = moving_hat_frame::GridN();
    const double tau1 = moving_hat_frame::St().dTime - moving_hat_frame::Hs().dHatT0;
    const double tau2 = tau1 + dt;
    const double k = moving_hat_frame::Hs().dHatRate;
    const double e1 = std::exp(2 * k * tau1);
    const double e2 = std::exp(2 * k * tau2);
    moving_hat_frame::SetHatEnds(tau1);
    FillEndRows();
    BuildOperator(a.pOpSub, a.pOpDiag, a.pOpSup, 1 / e1);
    const int ends[4] = {1, 2, N - 1, N};
    double oldMass[4][3];
    for (int p = 0; p < 4; ++p) {
        oldMass[p][0] = a.pMassSub[ends[p]];
        oldMass[p][1] = a.pMassDiag[ends[p]];
        oldMass[p][2] = a.pMassSup[ends[p]];
    }
    moving_hat_frame::SetHatEnds(tau2);
    FillEndRows();
    BuildOperator(a.pSysSub, a.pSysDiag, a.pSysSup, 1 / e2);
    for (int p = 0; p < 4; ++p) {
        const int i = ends[p];
        a.pMassSub[i] = 0.5 * (a.pMassSub[i] + oldMass[p][0]);
        a.pMassDiag[i] = 0.5 * (a.pMassDiag[i] + oldMass[p][1]);
        a.pMassSup[i] = 0.5 * (a.pMassSup[i] + oldMass[p][2]);
    }
    moving_hat_frame::SetHatEnds(tau1);
    CombineCrankNicolsonRows(dt, N, {a.pOpSub, a.pOpDiag, a.pOpSup},
                             {a.pSysSub, a.pSysDiag, a.pSysSup});
}

void AdaptivePredictor(double dt) {
    StartAssociationPredictor(dt, SetOmega);
    AssembleAdaptiveSystem(dt);
    SolveCrankNicolsonFromOld(Predicted());
}

void AdaptiveCorrector() {
    SetCorrectorCoefficients();
    AssembleAdaptiveSystem(AssocParams.dPredictorStep);
    SolveCrankNicolsonFromOld(LammSolverArrays.pConc);
}

double AdaptiveStep() {
    LammSolverStateRecord& s = moving_hat_frame::St();
    if (bFixedTimeStep) {
        s.dDt = moving_hat_frame::Hs().dHatDt;
    }
    if (s.nSteps == 0) {
        s.dDt = 1;
    }
    return moving_hat_frame::StepWithinPeriod(
        [](double dt) {
            AdaptivePredictor(dt);
            AdaptiveCorrector();
        },
        SetOmega);
}

// The constants of the run, and the frame of an automatic grid from the
// component: the loading's s of the nonideal component, else the mean of
// the monomer's and the oligomer's.
void PrepareParameters() {
    PrepareAssociationRun();
    if (!bAutoSGrid) {
        return;
    }
    if (bModelNonidealSingle) {
        dSGrid = NonidealCoefficients(LammSolverArrays.pConc[1]).s;
    } else {
        const AssociationParamsRecord& p = AssocParams;
        dSGrid = (p.fSed1 + p.fSed2) / 2.0;
    }
}

void InitAdaptiveGrid() {
    moving_hat_frame::MakeMovingHatGrid();
    moving_hat_frame::SetMovingHatEndWeights();
    SetOmega();
    for (int i = 1; i <= moving_hat_frame::GridN(); ++i) {
        FillRow(i);
    }
}

}  // namespace

void RunLammAdaptive() {
    LammSolverStateRecord& s = moving_hat_frame::St();
    MovingHatStateRecord& h = moving_hat_frame::Hs();
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (!a.bArraysAllocated || a.pHatBlock[1] == nullptr || a.pAssocBlock[1] == nullptr) {
        return;
    }
    if (!moving_hat_frame::StartOnUsableGrid()) {
        return;
    }
    PrepareParameters();
    // A floating frame would run the period and time backwards: the frame
    // stands still instead.
    if (dSGrid < 0) {
        dSGrid = 0;
    }
    if (dSGrid < 1 && s.dStepTolerance >= 1) {
        s.dStepTolerance = 0.1;
    }
    h.fStepChange = 1;
    h.dFactoredDt = 0;
    moving_hat_frame::BindMovingHatBlock();
    InitAdaptiveGrid();
    bFixedTimeStep = 1;
    s.dDt = 1;
    h.dHatDt = dSGrid == 0 ? s.dStepTolerance : s.dStepTolerance * h.dHatPeriod;
    h.dHatDt = std::min(h.dHatDt, h.dHatPeriod);
    std::copy(a.pConc + 1, a.pConc + moving_hat_frame::GridN() + 1, a.pConcOld + 1);
    const bool stationary = StepUntilStationary(s, AdaptiveStep, [&h](double v, double d) {
        h.fStepChange = static_cast<float>(v / d);
        return h.fStepChange;
    });
    if (stationary && !s.bSolverFailed) {
        moving_hat_frame::HandOverAfterEarlyEnd();
    }
    FreeSDTable();
}
