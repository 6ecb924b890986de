// The hat-grid solver: the triple element integrals of every row computed
// once per grid (the end rows again at each placement of the ends), the
// operator sum_k s_k T_S - C - (1/e^2) sum_k D_k T_D of a step, and the
// predictor-corrector schedule on the moving frame.
#include "lamm/hat_grid_solver.h"

#include <algorithm>
#include <cmath>

#include "lamm/association_laws.h"
#include "lamm/cosolute_coefficients.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/global_solver_support.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/moving_hat_frame.h"
#include "lamm/moving_hat_state.h"
#include "lamm/tridiagonal_product.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

namespace frame = moving_hat_frame;
using frame::GridN;
using frame::Hs;
using frame::St;
using frame::X;

// The seven triples of row i: (j, k) = (i + kJ, i + kK).
constexpr int kTriples = 7;
constexpr int kJ[kTriples] = {-1, -1, 0, 0, 0, 1, 1};
constexpr int kK[kTriples] = {-1, 0, -1, 0, 1, 0, 1};

enum class Law { Dimer, Trimer, Nonideal };

// w^2 1e-13 (1/s per S) at the present rotor speed.
double omega2e13 = 0;

// The association block: node s and D, the seven ∫ x phi_k phi_i' phi_j'
// and the seven ∫ x^2 phi_k phi_i' phi_j per row (the second without w^2),
// and the predicted profile.
double* SedNode() {
    return LammSolverArrays.pAssocBlock[1];
}
double* DiffNode() {
    return LammSolverArrays.pAssocBlock[2];
}
double* TripleDiff(int m) {
    return LammSolverArrays.pAssocBlock[3 + m];
}
double* TripleSed(int m) {
    return LammSolverArrays.pAssocBlock[3 + kTriples + m];
}
double* Predicted() {
    return LammSolverArrays.pConc2;
}

Law SelectedLaw() {
    if (bModelMonomerDimer) {
        return Law::Dimer;
    }
    return bModelMonomerTrimer ? Law::Trimer : Law::Nonideal;
}

void SetOmega() {
    const double w = St().dRpm * 2 * M_PI / 60;
    omega2e13 = w * w * 1e-13;
}

// Row i of M, of the frame transport C = k A and of the fourteen triples on
// the reference grid as its ends stand.
void FillRow(int i) {
    const double* x = X();
    const int N = GridN();
    const LammSolverArraysRecord& a = LammSolverArrays;
    MovingHatStateRecord& h = Hs();
    const double k = h.dHatRate;
    a.pMassSub[i] = MovingHatElementC(x, N, i, i - 1);
    a.pMassDiag[i] = MovingHatElementC(x, N, i, i);
    a.pMassSup[i] = MovingHatElementC(x, N, i, i + 1);
    h.pFrameSub[i] = k * MovingHatElementA(x, N, i, i - 1);
    h.pFrameDiag[i] = k * MovingHatElementA(x, N, i, i);
    h.pFrameSup[i] = k * MovingHatElementA(x, N, i, i + 1);
    for (int m = 0; m < kTriples; ++m) {
        TripleDiff(m)[i] = HatTripleDiffR(x, N, i, i + kJ[m], i + kK[m]);
        TripleSed(m)[i] = HatTripleSedR2(x, N, i, i + kJ[m], i + kK[m]);
    }
}

// The rows that hold an element touching a moving end node.
void FillEndRows() {
    const int N = GridN();
    for (const int i : {1, 2, N - 1, N}) {
        FillRow(i);
    }
}

// The operator of rows 1..N at 1/e^2 = invE2 into op.
void BuildOperator(double* sub, double* diag, double* sup, double invE2) {
    const int N = GridN();
    const double* s = SedNode();
    const double* D = DiffNode();
    const MovingHatStateRecord& h = Hs();
    for (int i = 1; i <= N; ++i) {
        double entry[3] = {-h.pFrameSub[i], -h.pFrameDiag[i], -h.pFrameSup[i]};
        for (int m = 0; m < kTriples; ++m) {
            const int node = i + kK[m];
            if (node < 1 || node > N) {
                continue;
            }
            entry[kJ[m] + 1] +=
                s[node] * omega2e13 * TripleSed(m)[i] - invE2 * D[node] * TripleDiff(m)[i];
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
    const int N = GridN();
    const double tau1 = St().dTime - Hs().dHatT0;
    const double tau2 = tau1 + dt;
    const double k = Hs().dHatRate;
    const double e1 = std::exp(2 * k * tau1);
    const double e2 = std::exp(2 * k * tau2);
    frame::SetHatEnds(tau1);
    FillEndRows();
    BuildOperator(a.pOpSub, a.pOpDiag, a.pOpSup, 1 / e1);
    const int ends[4] = {1, 2, N - 1, N};
    double oldMass[4][3];
    for (int p = 0; p < 4; ++p) {
        oldMass[p][0] = a.pMassSub[ends[p]];
        oldMass[p][1] = a.pMassDiag[ends[p]];
        oldMass[p][2] = a.pMassSup[ends[p]];
    }
    frame::SetHatEnds(tau2);
    FillEndRows();
    BuildOperator(a.pSysSub, a.pSysDiag, a.pSysSup, 1 / e2);
    for (int p = 0; p < 4; ++p) {
        const int i = ends[p];
        a.pMassSub[i] = 0.5 * (a.pMassSub[i] + oldMass[p][0]);
        a.pMassDiag[i] = 0.5 * (a.pMassDiag[i] + oldMass[p][1]);
        a.pMassSup[i] = 0.5 * (a.pMassSup[i] + oldMass[p][2]);
    }
    frame::SetHatEnds(tau1);
    for (int i = 1; i <= N; ++i) {
        a.pRhsSub[i] = a.pMassSub[i] + dt / 2 * a.pOpSub[i];
        a.pRhsDiag[i] = a.pMassDiag[i] + dt / 2 * a.pOpDiag[i];
        a.pRhsSup[i] = a.pMassSup[i] + dt / 2 * a.pOpSup[i];
        a.pSysSub[i] = a.pMassSub[i] - dt / 2 * a.pSysSub[i];
        a.pSysDiag[i] = a.pMassDiag[i] - dt / 2 * a.pSysDiag[i];
        a.pSysSup[i] = a.pMassSup[i] - dt / 2 * a.pSysSup[i];
    }
}

// One Crank-Nicolson solve from pConcOld into out; a zero pivot sets
// bSolverFailed and leaves out = pConcOld.
void SolveStep(double* out) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = GridN();
    MultiplyTridiagonalRows(a.pRhsSub, a.pRhsDiag, a.pRhsSup, a.pConcOld, a.pRhs, N);
    if (TridiagonalFactorSolve(a.pSysSub, a.pSysDiag, a.pSysSup, a.pRhs, out, a.pGamma, a.pPivot, N,
                               1) != kTridiagonalSolved) {
        St().bSolverFailed = 1;
        std::copy(a.pConcOld + 1, a.pConcOld + N + 1, out + 1);
    }
}

NodeCoefficients LawAt(Law law, double c) {
    // The laws hold for concentrations of at least 0; rounding below stays there.
    c = std::max(c, 0.0);
    switch (law) {
        case Law::Dimer:
            return DimerCoefficients(c);
        case Law::Trimer:
            return TrimerCoefficients(c);
        case Law::Nonideal:
            return NonidealCoefficients(c);
    }
    return {};
}

// Node s and D from the old profile.
void PredictorCoefficients(Law law) {
    const double* c = LammSolverArrays.pConcOld;
    const AssociationParamsRecord& p = AssocParams;
    for (int i = 1; i <= GridN(); ++i) {
        const NodeCoefficients v = LawAt(law, c[i]);
        SedNode()[i] = v.s;
        DiffNode()[i] = v.D;
        if (law == Law::Dimer && p.bNonidealDimer) {
            SedNode()[i] /= p.fKs * c[i] + 1;
        }
    }
}

// Node s and D averaged over the old and the predicted profile.
void CorrectorCoefficients(Law law) {
    const double* c = LammSolverArrays.pConcOld;
    const double* cp = Predicted();
    const AssociationParamsRecord& p = AssocParams;
    for (int i = 1; i <= GridN(); ++i) {
        const NodeCoefficients v = LawAt(law, cp[i]);
        if (law == Law::Dimer && p.bNonidealDimer) {
            const double mean = (LawAt(law, c[i]).s + v.s) / 2;
            SedNode()[i] = mean / (p.fKs * (c[i] + cp[i]) / 2 + 1);
        } else {
            SedNode()[i] = (v.s + SedNode()[i]) / 2;
        }
        DiffNode()[i] = (v.D + DiffNode()[i]) / 2;
    }
}

void AdaptivePredictor(Law law, double dt) {
    LammSolverStateRecord& s = St();
    AssocParams.dPredictorStep = dt;
    PredictorCoefficients(law);
    if (bRampRotorSpeed && s.bAccelerating) {
        s.dRpm = GetRampRotorSpeed(s.dTime, dt);
        SetOmega();
    }
    AssembleAdaptiveSystem(dt);
    SolveStep(Predicted());
}

void AdaptiveCorrector(Law law) {
    CorrectorCoefficients(law);
    AssembleAdaptiveSystem(AssocParams.dPredictorStep);
    SolveStep(LammSolverArrays.pConc);
}

double AdaptiveStep(Law law) {
    LammSolverStateRecord& s = St();
    if (bFixedTimeStep) {
        s.dDt = Hs().dHatDt;
    }
    if (s.nSteps == 0) {
        s.dDt = 1;
    }
    return frame::StepWithinPeriod(
        [law](double dt) {
            AdaptivePredictor(law, dt);
            AdaptiveCorrector(law);
        },
        SetOmega);
}

// The constants of the run from their logarithms, and the frame of an
// automatic grid from the component.
void PrepareParameters(Law law) {
    AssociationParamsRecord& p = AssocParams;
    const double c1 = LammSolverArrays.pConc[1];
    if (law == Law::Nonideal) {
        const float sign = p.bRepulsive ? 1.0f : -1.0f;
        p.fKs = sign * std::pow(10.0f, p.fLogKs);
        p.fKd = sign * std::pow(10.0f, p.fLogKd);
        if (bAutoSGrid) {
            dSGrid = p.bCsClLaws ? CsClSedimentationCoefficient(c1) : p.fSed1 / (p.fKs * c1 + 1);
        }
        return;
    }
    p.fAssocK = std::pow(10.0f, p.fLogAssocK);
    p.dAssocK2 = static_cast<double>(p.fAssocK) * p.fAssocK;
    p.dAssocK3 = p.dAssocK2 * p.fAssocK;
    if (law == Law::Dimer && p.bNonidealDimer) {
        p.fKs = std::pow(10.0f, p.fLogKs);
    }
    if (bAutoSGrid) {
        dSGrid = (p.fSed1 + p.fSed2) / 2.0;
    }
}

void InitAdaptiveGrid() {
    frame::MakeMovingHatGrid();
    frame::SetMovingHatEndWeights();
    SetOmega();
    for (int i = 1; i <= GridN(); ++i) {
        FillRow(i);
    }
}

}  // namespace

void RunLammAdaptive() {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (!a.bArraysAllocated || a.pHatBlock[1] == nullptr || a.pAssocBlock[1] == nullptr) {
        return;
    }
    if (!frame::StartOnUsableGrid()) {
        return;
    }
    const Law law = SelectedLaw();
    PrepareParameters(law);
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
    frame::BindMovingHatBlock();
    InitAdaptiveGrid();
    bFixedTimeStep = 1;
    s.dDt = 1;
    h.dHatDt = dSGrid == 0 ? s.dStepTolerance : s.dStepTolerance * h.dHatPeriod;
    h.dHatDt = std::min(h.dHatDt, h.dHatPeriod);
    std::copy(a.pConc + 1, a.pConc + GridN() + 1, a.pConcOld + 1);
    int stationary = 0;
    bool endedEarly = false;
    while (s.bContinue && !s.bSolverFailed && !s.bDiscretizationError) {
        const double d = s.dDt;
        const double v = AdaptiveStep(law);
        ShowStepProgress(v);
        h.fStepChange = static_cast<float>(v / d);
        if (frame::StopWhenStationary(stationary, d)) {
            endedEarly = true;
        }
    }
    if (endedEarly && !s.bSolverFailed) {
        frame::HandOverAfterEarlyEnd();
    }
}
