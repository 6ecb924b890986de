// The fixed-grid solver of an interacting component: the element integrals
// on the grid's nodes, the Crank-Nicolson predictor and corrector on the
// node coefficients, and the change-controlled step.
#include "lamm/association_solver.h"

#include <algorithm>
#include <cmath>

#include "lamm/association_block.h"
#include "lamm/association_crank_nicolson.h"
#include "lamm/association_laws.h"
#include "lamm/association_steps.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/global_solver_support.h"
#include "lamm/step_change_measure.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"

namespace {

using association_block::Predicted;

constexpr int kAssociationMinGridPoints = 3;
// The largest step of the solver (s).
constexpr double kMaxStep = 1000;
// A predicted value below this is a negative ripple: the step is too long.
constexpr double kNegativeLimit = -1e-8;
// More halvings of the change tolerance than this end the run.
constexpr int kMostHalvings = 10;
constexpr double kAssociationShortestStep = 1e-15;
constexpr double kAssociationOverflow = 1e100;

// w^2 1e-13 (1/s per S) at the rotor speed of the element integrals.
double omega2e13 = 0;

LammSolverStateRecord& AssociationSt() {
    return LammSolverState;
}
int AssociationGridN() {
    return LammSolverState.nAllocatedPoints;
}

// M and the fourteen triples of every row on the grid's nodes.
void BuildAssocElements() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const double* r = a.pRadius;
    const int N = AssociationGridN();
    const double w = AssociationSt().dRpm * 2 * M_PI / 60;
    omega2e13 = w * w * 1e-13;
    for (int i = 1; i <= N; ++i) {
        a.pMassSub[i] = HatMassRange(r, N, i, i - 1, N);
        a.pMassDiag[i] = HatMassRange(r, N, i, i, N);
        a.pMassSup[i] = HatMassRange(r, N, i, i + 1, N);
        association_block::FillTriples(r, N, i);
    }
}

// One Crank-Nicolson solve from the old profile into out with the present
// node coefficients; a zero pivot sets bSolverFailed without a message and
// leaves out the old profile.
void SolveFromOld(double h, double* out) {
    if (!AssociationCrankNicolson(h, omega2e13, LammSolverArrays.pConcOld, out)) {
        AssociationSt().bSolverFailed = 1;
    }
}

void PredictLammAssoc(double h) {
    StartAssociationPredictor(h, BuildAssocElements);
    SolveFromOld(h, Predicted());
}

void CorrectLammAssoc() {
    SetCorrectorCoefficients();
    SolveFromOld(AssocParams.dPredictorStep, LammSolverArrays.pConc);
}

void AcceptLammAssocStep() {
    LammSolverStateRecord& s = AssociationSt();
    s.nSteps += 1;
    s.dTime += AssocParams.dPredictorStep;
    if (s.dTime >= s.dAccelEndTime) {
        if (s.bAccelerating) {
            s.dRpm = GetRampRotorSpeed(s.dTime, AssocParams.dPredictorStep);
            BuildAssocElements();
        }
        s.bAccelerating = 0;
    }
    if (bTrackTotalAmount) {
        s.dTotalAmount = TotalAmountSector();
    }
}

// The largest relative change from the old to the predicted profile; a
// negative predicted value halves the change tolerances for the rest of the
// run and returns the tolerance before the halving, which forces a shorter
// step.
double LammAssocChange() {
    LammSolverStateRecord& s = AssociationSt();
    const int N = AssociationGridN();
    const double* c = LammSolverArrays.pConcOld;
    const double* cp = Predicted();
    double top = 0;
    for (int i = 1; i <= N; ++i) {
        top = std::max(top, cp[i]);
    }
    const double f = 1e-4 * top;
    double e = LastNodeRelativeChange(c, cp, N, f);
    for (int n = N - 1; n >= 1; --n) {
        if (cp[n] < kNegativeLimit) {
            s.dStepTolerance /= 2;
            s.dStepGrowBelow /= 2;
            s.dStepTarget /= 2;
            AssocParams.nToleranceHalvings += 1;
            return 2 * s.dStepTolerance;
        }
        e = std::max(e, InnerNodeRelativeChange(c, cp, n, f));
    }
    return e;
}

// The proportional rule for the next length from the change e, with the
// step's limits: at most ten times and at least a tenth of the length p.
double ProportionalStep(double p, double e, double toward) {
    const LammSolverStateRecord& s = AssociationSt();
    const double x = e == 0 ? 0 : s.dStepTarget / e * p;
    double h = toward + (x - toward) * s.dStepBlend;
    return h;
}

double LimitedStep(double h, double p) {
    h = std::min({h, 10 * p, AssociationSt().dMaxDt});
    return std::max({h, kAssociationShortestStep, 0.1 * p});
}

// The sedimentation moves the bottom value against the direction of the
// component's transport: the predicted step overshoots.
bool BottomMovesAgainstSedimentation() {
    const AssociationParamsRecord& p = AssocParams;
    const int N = AssociationGridN();
    const double cNew = Predicted()[N];
    const double cOld = LammSolverArrays.pConcOld[N];
    return (p.fSed1 > 0 && p.fSed2 > 0 && cNew < cOld) ||
           (p.fSed1 < 0 && p.fSed2 < 0 && cNew > cOld);
}

bool AssociationOverflowed() {
    const double* c = LammSolverArrays.pConc;
    for (int i = 1; i <= AssociationGridN(); ++i) {
        if (!(c[i] <= kAssociationOverflow && c[i] >= -kAssociationOverflow)) {
            return true;
        }
    }
    return false;
}

void CorrectAndAccept() {
    CorrectLammAssoc();
    if (AssociationOverflowed()) {
        AssociationSt().bDiscretizationError = 1;
    }
    AcceptLammAssocStep();
}

// One accepted step; returns its relative change (1 for a step that ends on
// the stop time, the length of the first step of a solution).
double AdvanceLammAssoc() {
    LammSolverStateRecord& s = AssociationSt();
    const LammSolverArraysRecord& a = LammSolverArrays;
    std::copy(a.pConc + 1, a.pConc + AssociationGridN() + 1, a.pConcOld + 1);
    double h = bFixedTimeStep ? s.dStepTolerance : s.dDt;
    h = ClipStepToAcceleration(h);
    // A step shortened to the stop time lands on it; should it be cut
    // further, the stop stays pending so that no later step passes it.
    bool cutToStop = false;
    if (s.bStopAtTime && s.dTime + h > s.dStopTime) {
        s.bStopAtTime = 0;
        h = s.dStopTime - s.dTime;
        cutToStop = true;
    }
    if (h == 0) {
        s.dDt = 1.0;
        return 1.0;
    }
    PredictLammAssoc(h);
    if (s.nSteps == 0 || (s.dTime + h == s.dStopTime)) {
        CorrectAndAccept();
        s.dDt = h;
        return s.nSteps == 1 ? h : 1.0;
    }
    double e = LammAssocChange();
    if (bFixedTimeStep) {
        CorrectAndAccept();
        s.dDt = h;
        return e;
    }
    if (BottomMovesAgainstSedimentation()) {
        if (h > 1) {
            h /= 2;
        }
        PredictLammAssoc(h);
        e = LammAssocChange();
    }
    while (e > s.dStepTolerance) {
        if (AssocParams.nToleranceHalvings > kMostHalvings) {
            s.bDiscretizationError = 1;
            break;
        }
        if (s.bSolverFailed) {
            break;
        }
        const double p = h;
        h = ProportionalStep(p, e, p / s.dStepFactor);
        if (h >= 0.8 * p && h <= 1.2 * p) {
            h /= 2;
        }
        h = ClipStepToAcceleration(LimitedStep(h, p));
        if (cutToStop) {
            s.bStopAtTime = 1;
        }
        PredictLammAssoc(h);
        e = LammAssocChange();
    }
    CorrectAndAccept();
    if (e == 0) {
        // Nothing changed: ten times the step, for the proportional rule
        // would keep a steady solution crawling at its present length.
        h = std::min(10 * h, s.dMaxDt);
    } else if (e < s.dStepGrowBelow) {
        const double p = h;
        h = ProportionalStep(p, e, p * s.dStepFactor);
        if (h >= 0.9 * p && h <= 1.1 * p) {
            h *= 2;
        }
        h = LimitedStep(h, p);
    }
    if (s.bStopAtTime && s.dTime + h > s.dStopTime) {
        h = s.dStopTime - s.dTime;
    }
    s.dDt = ClipStepToAcceleration(h);
    return e;
}

}  // namespace

void RunLammAssoc() {
    LammSolverStateRecord& s = AssociationSt();
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (!a.bArraysAllocated || a.pAssocBlock[1] == nullptr) {
        return;
    }
    s.bSolverFailed = 0;
    s.bDiscretizationError = 0;
    AssocParams.nToleranceHalvings = 0;
    if (AssociationGridN() < kAssociationMinGridPoints) {
        s.bDiscretizationError = 1;
        return;
    }
    PrepareAssociationRun();
    std::copy(a.pConc + 1, a.pConc + AssociationGridN() + 1, a.pConcOld + 1);
    BuildAssocElements();
    if (bFixedTimeStep) {
        s.dDt = s.dStepTolerance;
    }
    s.dMaxDt = kMaxStep;
    if (StepUntilStationary(s, AdvanceLammAssoc)) {
        HandLastProfileToRemainingScans();
    }
    FreeSDTable();
}
