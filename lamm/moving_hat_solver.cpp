// The moving-hat solver: the reference grid and its matrices, the end rows
// that follow the fixed meniscus and bottom within a period, the general and
// the pre-factored whole-period step, the step schedule and the shift of the
// profile by one node at each period end.
#include "lamm/moving_hat_solver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/common_grid.h"
#include "data/speed_steps.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/global_solver_support.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/moving_hat_frame.h"
#include "lamm/moving_hat_state.h"
#include "lamm/solvent_gradient_factors.h"
#include "lamm/tridiagonal_product.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_params.h"
#include "state/solvent_gradient_params.h"

// Advances one concentration profile on nodes that stand still in coordinates scaled by
// exp(dHatRate * tau), tau being the time since dHatT0; a physical radius is the node times that
// factor. RunLammMovingHat binds the arrays, builds the grid and then the matrices that read it,
// picks steps inside a period or whole periods, and loops over MovingHatStep and the step hook. A
// step takes pConcOld to pConc by Crank-Nicolson, CommitFrameStep advances the time, and
// ShiftMovingHatGrid renumbers the profile and restarts tau at a period end. Because the meniscus
// and bottom drift in these coordinates, their matrix entries are recomputed for each general
// step.
MovingHatStateRecord MovingHatState;

namespace moving_hat_frame {

// With four points the two end blocks, rows 1 and 2 and rows 3 and 4, are still disjoint; with
// three they would share row 2.
constexpr int kMovingHatMinGridPoints = 4;
// Stands in for the period of a frame at rest, whose rate of zero cannot be divided by; a run
// shorter than this many seconds reaches no period end.
constexpr double kNoPeriod = 1e10;
// The period end is recognized within this fraction of the time (at least
// of one second): late in a run-on the time's own rounding exceeds any fixed
// slack, and the remainder would be a step of a few nanoseconds.
constexpr double kPeriodSlack = 1e-10;
// 2 degrees in radians: the sector of the amount.
constexpr double kSectorAngle = 0.03490658503988659;
// An inflow end below this value is repaired in the whole-period mode.
constexpr double kInflowFloor = -0.001;

double Mn() {
    return Meniscus.fValue;
}
double Bt() {
    return Bottom.fValue;
}
bool Outflow() {
    return bBackDiffusionOff != 0;
}

void BindMovingHatBlock() {
    LammSolverArraysRecord& a = LammSolverArrays;
    MovingHatStateRecord& h = Hs();
    double** b = a.pHatBlock;
    h.pStiffSub = b[1];
    h.pStiffDiag = b[2];
    h.pStiffSup = b[3];
    h.pSedSub = b[4];
    h.pSedDiag = b[5];
    h.pSedSup = b[6];
    h.pFrameSub = b[7];
    h.pFrameDiag = b[8];
    h.pFrameSup = b[9];
    h.pHatGrid = b[10];
    h.pPeriodRhsSub = b[11];
    h.pPeriodRhsDiag = b[12];
    h.pPeriodRhsSup = b[13];
    h.pPeriodSysSub = b[14];
    h.pPeriodSysDiag = b[15];
    h.pPeriodSysSup = b[16];
    h.pPeriodGamma = b[17];
    // The new-level operator shares its storage with the solver's system diagonals, so a general
    // step overwrites whatever they held.
    h.pNewOpSub = a.pSysSub;
    h.pNewOpDiag = a.pSysDiag;
    h.pNewOpSup = a.pSysSup;
}

// One tridiagonal matrix as its three diagonals.
struct Tri {
    // Indices are 1-based by row: sub[i], diag[i] and sup[i] hold columns i - 1, i and i + 1 of
    // row i, so sub[1] and sup[N] lie outside the matrix.
    double* sub;
    double* diag;
    double* sup;
};

Tri Stiff() {
    return {Hs().pStiffSub, Hs().pStiffDiag, Hs().pStiffSup};
}
Tri Sed() {
    return {Hs().pSedSub, Hs().pSedDiag, Hs().pSedSup};
}
Tri Frame() {
    return {Hs().pFrameSub, Hs().pFrameDiag, Hs().pFrameSup};
}
Tri Mass() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    return {a.pMassSub, a.pMassDiag, a.pMassSup};
}

// Entry (i, j), j = i - 1, i, i + 1, of a matrix.
double& At(const Tri& t, int i, int j) {
    // Returns a reference into the stored diagonals, so assigning to it changes the matrix. The
    // column is not checked: a j further than one from i still lands in sub[i] or sup[i].
    return j < i ? t.sub[i] : (j > i ? t.sup[i] : t.diag[i]);
}

// The eight end pairs: (1,1), (1,2), (2,1), (2,2), (N-1,N-1), (N-1,N),
// (N,N-1), (N,N).
int PairRow(int p) {
    // For N = 100, p = 5 gives row 99 + 1 / 2 = 99 and, in PairCol, column 99 + 1 = 100, the pair
    // (N-1, N).
    return p < 4 ? 1 + p / 2 : GridN() - 1 + (p - 4) / 2;
}
int PairCol(int p) {
    return p < 4 ? 1 + p % 2 : GridN() - 1 + (p - 4) % 2;
}

// The local solvent factors of the inhomogeneous solvent act on the
// transport elements.
bool LocalSolvent() {
    return bInhomogeneousSolvent && LammSolverArrays.pViscosityFactor != nullptr &&
           LammSolverArrays.pBuoyancyFactor != nullptr;
}

// ∫ x V phi_i' phi_j', with the outflow terms of the bottom (scaled by the
// bottom's factor in a local solvent).
double StiffElement(const double* x, int N, int i, int j) {
    const double plain = HatStiffElement(x, N, i, j, Outflow());
    if (!LocalSolvent()) {
        return plain;
    }
    // Taking the element with and without the bottom term isolates the outflow share, which
    // vanishes when Outflow() is false. Only this share is scaled here, since InhomDiffElement
    // supplies the rest.
    const double outflow = plain - HatStiffElement(x, N, i, j, false);
    return InhomDiffElement(i, j, x, N) + LammSolverArrays.pViscosityFactor[N] * outflow;
}

// ∫ x^2 V Q phi_i' phi_j, with the outflow term of the bottom.
double SedElement(const double* x, int N, int i, int j) {
    const double plain = HatSedElement(x, N, i, j, Outflow());
    if (!LocalSolvent()) {
        return plain;
    }
    const LammSolverArraysRecord& a = LammSolverArrays;
    const double outflow = plain - HatSedElement(x, N, i, j, false);
    return InhomSedElement(i, j, x, N) + a.pViscosityFactor[N] * a.pBuoyancyFactor[N] * outflow;
}

// The frame moves with the species only in a homogeneous solvent.
bool CoMovingFrame() {
    // With an automatic grid at constant speed dHatRate and dOmega2S agree, so a single element
    // can cover both motions. During a ramp dOmega2S follows the rotor while dHatRate stays, and
    // the general form is needed.
    return bAutoSGrid && !St().bAccelerating && !bInhomogeneousSolvent;
}

double FrameElement(int i, int j, bool coMoving) {
    const double* x = X();
    const int N = GridN();
    if (coMoving) {
        return Hs().dOmega2S * MovingHatElementB(x, N, i, j, Outflow());
    }
    // The two rates enter separately, so this form holds for a grid that runs faster or slower
    // than the species.
    return Hs().dHatRate * MovingHatElementA(x, N, i, j) - Hs().dOmega2S * SedElement(x, N, i, j);
}

void MakeMovingHatGrid() {
    MovingHatStateRecord& h = Hs();
    LammSolverStateRecord& s = St();
    const int N = GridN();
    const double m = Mn(), b = Bt();
    const double w = s.dRpm * 2 * M_PI / 60;
    h.dCellRatio = b / m;
    h.dOmega2S = w * w * s.dSedimentation * 1e-13;
    h.dHatRate = w * w * dSGrid * 1e-13;
    h.dHatT0 = s.dTime;
    // The period is the time in which the frame grows or shrinks by the factor dHatRatio, one node
    // spacing. For m = 6, b = 7.2, N = 101, dSGrid = 5 and 50000 rpm, log(1.2) / 100 is 0.00182
    // and the rate 1.37e-5 per second, so the period is about 133 s.
    h.dHatPeriod = dSGrid == 0 ? kNoPeriod : std::log(b / m) / (N - 1) / std::fabs(h.dHatRate);
    h.dHatRatio = std::pow(b / m, 1.0 / (N - 1));
    double* x = X();
    x[1] = m;
    if (dSGrid >= 0) {
        for (int i = 2; i < N; ++i) {
            // The half-step offset keeps the nodes inside the cell for a whole period. Node 2
            // starts at exponent 0.5 / (N - 1) and ends at 1.5 / (N - 1), where node 3 started;
            // node N - 1 stops half a spacing short of the bottom.
            x[i] = m * std::pow(b / m, (i - 1.5) / (N - 1));
        }
    } else {
        // For an inward frame the offset is mirrored: node 2 starts 1.5 spacings from the meniscus
        // and ends 0.5 from it, while node 3 arrives where node 2 began.
        x[2] = m * std::pow(b / m, 1.5 / (N - 1));
        for (int i = 3; i < N; ++i) {
            x[i] = x[i - 1] * h.dHatRatio;
        }
    }
    x[N] = b;
    for (int i = 1; i <= N; ++i) {
        LammSolverArrays.pRadius[i] = x[i];
    }
}

void SetMovingHatEndWeights() {
    const double* x = X();
    const int N = GridN();
    const double m = Mn(), b = Bt();
    double* W = Hs().dEndWeight;
    const double x2 = x[2], x3 = x[3], xN1 = x[N - 1], xN2 = x[N - 2];
    // Each weight is the integral of r times a hat or one flank of it. W[1] and W[3] are the two
    // flanks on the first interval, so they add up to (x2^2 - m^2) / 2: for m = 1 and x2 = 2, 4/6
    // + 5/6 = 1.5. W[2] and W[7] are full hats; W[8] and W[6] are the flanks on the last interval.
    W[1] = (x2 * x2 + m * x2 - 2 * m * m) / 6;
    W[2] = (x3 - m) * (m + x2 + x3) / 6;
    W[3] = x2 * x2 / 3 - x2 * m / 6 - m * m / 6;
    W[5] = x3 * x3 / 3 - x3 * x2 / 6 - x2 * x2 / 6;
    W[6] = b * b / 3 - b * xN1 / 6 - xN1 * xN1 / 6;
    W[7] = (b - xN2) * (xN2 + xN1 + b) / 6;
    W[8] = (b * b - 2 * xN1 * xN1 + xN1 * b) / 6;
    W[10] = (xN1 * xN1 + xN2 * xN1 - 2 * xN2 * xN2) / 6;
}

void InitMovingHatMatrices() {
    MakeMovingHatGrid();
    const double* x = X();
    const int N = GridN();
    // Acceleration need not be tested here, because MakeMovingHatGrid has just set both rates from
    // the same dRpm.
    const bool coMoving = bAutoSGrid && !bInhomogeneousSolvent;
    for (int i = 1; i <= N; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            At(Stiff(), i, j) = StiffElement(x, N, i, j);
            At(Sed(), i, j) = Hs().dOmega2S * SedElement(x, N, i, j);
            At(Frame(), i, j) = FrameElement(i, j, coMoving);
            At(Mass(), i, j) = MovingHatElementC(x, N, i, j);
        }
    }
    SetMovingHatEndWeights();
}

void SetHatEnds(double tau) {
    // The inner nodes are fixed in the reference frame, so the fixed physical ends must move
    // against it: dividing by e here cancels the later multiplication by e.
    const double e = std::exp(Hs().dHatRate * tau);
    X()[1] = Mn() / e;
    X()[GridN()] = Bt() / e;
    Hs().dHatScale = e;
}

// The eight end entries of M, K, S and C on the grid as it stands.
void EndEntries(double mass[8], double stiff[8], double sed[8], double frame[8]) {
    const double* x = X();
    const int N = GridN();
    const bool coMoving = CoMovingFrame();
    for (int p = 0; p < 8; ++p) {
        const int i = PairRow(p), j = PairCol(p);
        mass[p] = MovingHatElementC(x, N, i, j);
        stiff[p] = StiffElement(x, N, i, j);
        sed[p] = Hs().dOmega2S * SedElement(x, N, i, j);
        frame[p] = FrameElement(i, j, coMoving);
    }
}

// Writes the corner entries for the present ends into the stored matrices. It has to run before
// AverageEndMass, which leaves a mean in the mass matrix that would otherwise be averaged again at
// the next step.
void HatEndEntriesOld() {
    double mass[8], stiff[8], sed[8], frame[8];
    EndEntries(mass, stiff, sed, frame);
    for (int p = 0; p < 8; ++p) {
        const int i = PairRow(p), j = PairCol(p);
        At(Mass(), i, j) = mass[p];
        At(Stiff(), i, j) = stiff[p];
        At(Sed(), i, j) = sed[p];
        At(Frame(), i, j) = frame[p];
    }
}

void HatEndEntriesNew(double tau) {
    MovingHatStateRecord& h = Hs();
    double* x = X();
    const int N = GridN();
    // The ends are moved only while the new-level entries are computed. They are put back so that
    // the grid stays at the old level; the results go to the dEnd...New arrays and not into the
    // matrices.
    h.dSavedEnds[0] = x[1];
    h.dSavedEnds[1] = x[N];
    SetHatEnds(tau);
    EndEntries(h.dEndMassNew, h.dEndStiffNew, h.dEndSedNew, h.dEndFrameNew);
    x[1] = h.dSavedEnds[0];
    x[N] = h.dSavedEnds[1];
}

// After a change of the rotor speed: S in full, C in its general form.
void UpdateHatSedTerms() {
    MovingHatStateRecord& h = Hs();
    const double w = St().dRpm * 2 * M_PI / 60;
    // Only the species' rate follows the rotor. dHatRate keeps its value, so the nodes and the
    // period do not change during a ramp.
    h.dOmega2S = w * w * St().dSedimentation * 1e-13;
    const double* x = X();
    const int N = GridN();
    for (int i = 1; i <= N; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            At(Sed(), i, j) = h.dOmega2S * SedElement(x, N, i, j);
            At(Frame(), i, j) = FrameElement(i, j, false);
        }
    }
    for (int p = 0; p < 8; ++p) {
        const int i = PairRow(p), j = PairCol(p);
        h.dEndSedNew[p] = At(Sed(), i, j);
        h.dEndFrameNew[p] = At(Frame(), i, j);
    }
}

// After a step of the co-solute: the factors of its new profile on the
// reference grid, and the stiffness, sedimentation and frame matrices built
// with them.
void FollowDynamicGradient() {
    // The factors must be renewed first, since the local-solvent elements below are built from
    // them.
    UpdateSolventGradientFactors(X());
    const double* x = X();
    const int N = GridN();
    for (int i = 1; i <= N; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            At(Stiff(), i, j) = StiffElement(x, N, i, j);
        }
    }
    for (int p = 0; p < 8; ++p) {
        Hs().dEndStiffNew[p] = At(Stiff(), PairRow(p), PairCol(p));
    }
    UpdateHatSedTerms();
}

// The operator -D/e^2 K - C into op; with the new-level end values when asked.
void BuildOperator(const Tri& op, double diffusion, bool newEnds) {
    const int N = GridN();
    const Tri K = Stiff(), C = Frame();
    for (int i = 1; i <= N; ++i) {
        // The inner entries carry no time of their own: in reference coordinates only the
        // diffusion changes, by 1/e^2, and the caller passes it already scaled.
        op.sub[i] = -diffusion * K.sub[i] - C.sub[i];
        op.diag[i] = -diffusion * K.diag[i] - C.diag[i];
        op.sup[i] = -diffusion * K.sup[i] - C.sup[i];
    }
    if (newEnds) {
        for (int p = 0; p < 8; ++p) {
            At(op, PairRow(p), PairCol(p)) =
                -diffusion * Hs().dEndStiffNew[p] - Hs().dEndFrameNew[p];
        }
    }
}

// M with its eight end entries the mean of the old and the new level.
void AverageEndMass() {
    for (int p = 0; p < 8; ++p) {
        double& m = At(Mass(), PairRow(p), PairCol(p));
        // Changes the stored mass matrix in place, so it may run once per call of
        // HatEndEntriesOld.
        m = 0.5 * (m + Hs().dEndMassNew[p]);
    }
}

// out = M + f op, all rows.
void Combine(const Tri& out, const Tri& op, double f) {
    const Tri M = Mass();
    for (int i = 1; i <= GridN(); ++i) {
        out.sub[i] = M.sub[i] + f * op.sub[i];
        out.diag[i] = M.diag[i] + f * op.diag[i];
        out.sup[i] = M.sup[i] + f * op.sup[i];
    }
}

// Builds both sides of the step from tau = 0 to T once, so that later periods need one
// multiplication and one back-substitution. The grid ends must stand at meniscus and bottom on
// entry. The factors live in pPeriodSysSub, pPeriodGamma and pPivot and must not be overwritten
// while whole-period steps are taken.
void PrefactorPeriodStep() {
    MovingHatStateRecord& h = Hs();
    LammSolverArraysRecord& a = LammSolverArrays;
    const double T = h.dHatPeriod;
    const double e2 = std::exp(h.dHatRate * T);
    const double D = St().dDiffusion;
    HatEndEntriesOld();
    HatEndEntriesNew(T);
    AverageEndMass();
    const Tri op{a.pOpSub, a.pOpDiag, a.pOpSup};
    BuildOperator(op, D, false);
    Combine({h.pPeriodRhsSub, h.pPeriodRhsDiag, h.pPeriodRhsSup}, op, T / 2);
    // At the new level the frame has scaled by e2, so diffusion is weaker or stronger by 1/e2^2;
    // at the old level the scale is 1 and D stands alone.
    BuildOperator(op, D / (e2 * e2), true);
    const Tri sys{h.pPeriodSysSub, h.pPeriodSysDiag, h.pPeriodSysSup};
    Combine(sys, op, -T / 2);
    // Factor only: a zero right-hand side, the solution into the spare array.
    for (int i = 1; i <= GridN(); ++i) {
        a.pRhs[i] = 0;
    }
    if (TridiagonalFactorSolve(sys.sub, sys.diag, sys.sup, a.pRhs, a.pSpare, h.pPeriodGamma,
                               a.pPivot, GridN(), 1) != kTridiagonalSolved) {
        St().bSolverFailed = 1;
    }
}

// Limits runaway values piled up at the end the species moves towards, by a factor of ten per call
// and without conserving the amount. For N = 100 and outward motion it looks at nodes 100 down to
// 80: 2e35 becomes 2e34, while 5e34 is left alone. With diffusion above 2e-8 it does nothing.
void DampHatOverflow() {
    const LammSolverStateRecord& s = St();
    if (s.dDiffusion > 2e-8) {
        return;
    }
    double* c = LammSolverArrays.pConc;
    const int N = GridN();
    if (s.dSedimentation > 0 && std::fabs(c[N]) >= 1e30) {
        for (int i = N; i >= std::max(1, N - 20); --i) {
            if (std::fabs(c[i]) > 1e35) {
                c[i] *= 0.1;
            }
        }
    } else if (s.dSedimentation < 0 && std::fabs(c[1]) >= 1e15) {
        for (int i = 1; i <= std::min(N, 20); ++i) {
            if (std::fabs(c[i]) > 1e15) {
                c[i] *= 0.1;
            }
        }
    }
}

void SolveHatStep(double dt) {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    LammSolverArraysRecord& a = LammSolverArrays;
    const int N = GridN();
    const double t = s.dTime;
    const double tau = t - h.dHatT0;
    if (bRampRotorSpeed && s.bAccelerating) {
        // The speed has to be set before UpdateHatSedTerms, which takes w^2 from dRpm.
        s.dRpm = GetRampRotorSpeed(t, dt);
        UpdateHatSedTerms();
    }
    const bool wholePeriod =
        (h.bWholePeriodMode && h.bWholePeriodStep) || (dt == h.dHatPeriod && tau == 0);
    // The pre-factored matrices belong to one rotor speed, so a step during acceleration takes the
    // general path even when it spans a period.
    if (wholePeriod && !s.bAccelerating) {
        if (!(h.bWholePeriodMode && h.bWholePeriodStep)) {
            SetHatEnds(tau);
        }
        MultiplyTridiagonalRows(h.pPeriodRhsSub, h.pPeriodRhsDiag, h.pPeriodRhsSup, a.pConcOld,
                                a.pRhs, N);
        TridiagonalResolve(h.pPeriodSysSub, a.pRhs, a.pConc, h.pPeriodGamma, a.pPivot, N, 1);
        DampHatOverflow();
        return;
    }
    const double e1 = std::exp(h.dHatRate * tau);
    const double e2 = std::exp(h.dHatRate * (tau + dt));
    const double D = s.dDiffusion;
    SetHatEnds(tau);
    HatEndEntriesOld();
    HatEndEntriesNew(tau + dt);
    AverageEndMass();
    const Tri oldOp{a.pOpSub, a.pOpDiag, a.pOpSup};
    const Tri newOp{h.pNewOpSub, h.pNewOpDiag, h.pNewOpSup};
    // One work matrix serves both sides in turn: the product with pConcOld must be finished before
    // the second Combine overwrites it with the left side.
    const Tri work{a.pRhsSub, a.pRhsDiag, a.pRhsSup};
    BuildOperator(oldOp, D / (e1 * e1), false);
    BuildOperator(newOp, D / (e2 * e2), true);
    Combine(work, oldOp, dt / 2);
    MultiplyTridiagonalRows(work.sub, work.diag, work.sup, a.pConcOld, a.pRhs, N);
    Combine(work, newOp, -dt / 2);
    // The elimination keeps its pivots apart from the whole-period factors.
    const TridiagonalResult result = TridiagonalFactorSolve(work.sub, work.diag, work.sup, a.pRhs,
                                                            a.pConc, a.pGamma, a.pSpare, N, 1);
    if (result != kTridiagonalSolved) {
        // Only a zero first pivot is told; a later one fails silently.
        if (result == kTridiagonalFirstPivotZero) {
            ShowTridiagonalFailure(result);
        }
        s.bSolverFailed = 1;
        // A failed elimination may leave pConc partly written, so the profile from before the step
        // is restored.
        for (int i = 1; i <= N; ++i) {
            a.pConc[i] = a.pConcOld[i];
        }
    }
    DampHatOverflow();
}

void CommitFrameStep(void (*speedReached)()) {
    LammSolverStateRecord& s = St();
    s.nSteps += 1;
    s.dTime += s.dDt;
    if (s.dTime >= s.dAccelEndTime && s.bAccelerating) {
        // dTime is already advanced here, so the speed is that at the end of the step.
        // speedReached reads dRpm and therefore comes after it.
        s.dRpm = GetRampRotorSpeed(s.dTime, s.dDt);
        speedReached();
        s.bAccelerating = 0;
    }
    if (bTrackTotalAmount) {
        // HatTotalAmount integrates on the grid as it stands, so the ends must first be placed for
        // the new time.
        SetHatEnds(s.dTime - Hs().dHatT0);
        s.dTotalAmount = HatTotalAmount();
    }
}

void ShiftMovingHatGrid() {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    LammSolverArraysRecord& a = LammSolverArrays;
    const int N = GridN();
    const double tau = s.dTime - h.dHatT0;
    const double e = std::exp(h.dHatRate * tau);
    // Integrals of r dr in reference coordinates become physical ones when multiplied by e^2; the
    // dEndWeight values are already physical for the shifted grid.
    const double E = e * e;
    SetHatEnds(tau);
    double* x = X();
    const double m = Mn(), b = Bt();
    const double* W = h.dEndWeight;
    const auto V = [&](int i) { return MovingHatElementVec(x, N, i); };
    double* c = a.pConc;
    const double D = s.dDiffusion;
    const double sed = s.dSedimentation;
    double c1, c2, cN1, cN;
    if (sed >= 0) {
        // The amount from the outer flank of node N - 2 to the bottom. Old node N - 2 becomes new
        // node N - 1, so cN1 is its value and cN takes what remains after the flank W[8].
        const double amount = (c[N - 2] * W[10] + V(N - 1) * c[N - 1] + V(N) * c[N]) * E;
        cN1 = c[N - 2];
        cN = (amount - c[N - 2] * W[8]) / W[6];
        if (sed > 0 && cN < cN1) {
            // The weighted mean leaves cN1 * W[7] + cN * W[6] unchanged and removes a drop towards
            // the bottom. With W[6] = 1, W[7] = 3, cN1 = 2 and cN = 1 both become 7 / 4 = 1.75.
            cN = cN1 = (cN1 * W[7] + cN * W[6]) / (W[6] + W[7]);
        }
        h.dEndAmount = amount;
        if (D != 0 || sed <= 1e-10) {
            c1 = c[1];
            // New node 2 lies between the meniscus and the old node 2, so its value is
            // interpolated. With m = 1, x[2] = 1.1 and e = 1.21 the old node stands at 1.331, and
            // the fraction is 0.1 / 0.331 = 0.302.
            c2 = c[1] + (c[2] - c[1]) * (x[2] - m) / ((x[2] - x[1]) * e);
        } else {
            c1 = 0;
            // Without diffusion nothing enters at the meniscus, so c1 is zero. c2 then carries the
            // old amount up to old node 2, less the flank W[5] that this value takes as new node
            // 3.
            const double w2 = x[2] * x[2] / 3 - x[2] * x[1] / 6 - x[1] * x[1] / 6;
            c2 = ((w2 * E - W[5]) * c[2] + V(1) * E * c[1]) / W[2];
        }
        // Runs downwards so that each value is read before it is overwritten. The end values were
        // computed from the old profile above and are stored after the move.
        for (int i = N - 2; i >= 3; --i) {
            c[i] = c[i - 1];
        }
    } else {
        if (D != 0 || std::fabs(sed) <= 1e-10) {
            cN = c[N];
            cN1 = c[N] + (c[N - 1] - c[N]) * (x[N - 1] - b) / ((x[N - 1] - x[N]) * e);
        } else {
            cN = 0;
            // The outer flank of node N - 1 up to the moved bottom; it depends on the present end
            // position, so it is formed here and not in SetMovingHatEndWeights.
            const double w9 = (x[N] * x[N] + x[N - 1] * x[N] - 2 * x[N - 1] * x[N - 1]) / 6;
            h.dEndWeight[9] = w9;
            const double amount = (c[N - 1] * w9 + V(N) * c[N]) * E;
            cN1 = (amount - W[10] * c[N - 1]) / W[7];
        }
        const double amount = (c[3] * W[5] + V(2) * c[2] + V(1) * c[1]) * E;
        c2 = c[3];
        c1 = (amount - W[3] * c[3]) / W[1];
        if (c1 < c2) {
            c1 = c2 = (c2 * W[2] + c1 * W[1]) / (W[2] + W[1]);
        }
        h.dEndAmount = amount;
        // Runs upwards for the inward move, again reading each value before it is replaced.
        for (int i = 3; i <= N - 2; ++i) {
            c[i] = c[i + 1];
        }
    }
    c[1] = c1;
    c[2] = c2;
    c[N - 1] = cN1;
    c[N] = cN;
    for (int i = 1; i <= N; ++i) {
        a.pConcOld[i] = c[i];
    }
    h.dNewEndValue[0] = cN1;
    h.dNewEndValue[1] = cN;
    h.dNewEndValue[2] = c1;
    h.dNewEndValue[3] = c2;
    // The new period starts with the ends at their physical places, where the frame's scale is 1
    // again.
    x[1] = m;
    x[N] = b;
    h.dHatT0 = s.dTime;
}

bool Accelerating() {
    return bRampRotorSpeed && St().bAccelerating;
}

bool AtPeriodEnd() {
    const double t = St().dTime;
    return std::fabs(t - Hs().dHatT0 - Hs().dHatPeriod) < kPeriodSlack * std::max(1.0, t);
}

void CopyToOld() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    for (int i = 1; i <= GridN(); ++i) {
        a.pConcOld[i] = a.pConc[i];
    }
}

double StepWithinPeriod(const std::function<void(double)>& solve, void (*speedReached)()) {
    LammSolverStateRecord& s = St();
    const MovingHatStateRecord& h = Hs();
    const double t = s.dTime;
    if (AtPeriodEnd()) {
        ShiftMovingHatGrid();
    }
    // For a period of 100 s and steps of 30 s the steps are 30, 30, 30 and 10; the shift follows
    // at the start of the next call. dHatT0 is read again here because the shift may have moved
    // it.
    if (h.dHatT0 + h.dHatPeriod < t + s.dDt) {
        s.dDt = h.dHatT0 + h.dHatPeriod - t;
    }
    s.dDt = ClipStepToAcceleration(s.dDt);
    CopyToOld();
    if (s.bStopAtTime && t + s.dDt > s.dStopTime) {
        s.bStopAtTime = 0;
        s.dDt = s.dStopTime - t;
    }
    if (s.dDt == 0) {
        s.dDt = 1;
        return 1;
    }
    // Must be read before CommitFrameStep raises nSteps.
    const bool first = s.nSteps == 0;
    const double length = s.dDt;
    solve(s.dDt);
    CommitFrameStep(speedReached);
    return first ? length : 1;
}

double StepInPeriods() {
    if (bFixedTimeStep) {
        // Restores the regular length, since the previous step may have been cut at a period end
        // or a stop time.
        St().dDt = Hs().dHatDt;
    }
    return StepWithinPeriod(SolveHatStep, UpdateHatSedTerms);
}

// The acceleration limits of a step of the whole-period schedule; true when
// they cut it.
bool CutForAcceleration() {
    LammSolverStateRecord& s = St();
    const double dt = s.dDt;
    s.dDt = ClipStepToAcceleration(dt);
    return s.dDt != dt;
}

void ScheduleWholePeriodStep() {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    const double t = s.dTime;
    const double T = h.dHatPeriod;
    // Applies when the stop time falls inside this step and no later than the end of the present
    // period. The next step then completes the period, so that whole periods can resume.
    if (s.bStopAtTime && t + s.dDt > s.dStopTime && h.dHatT0 + T >= s.dStopTime) {
        s.dDt = s.nSteps <= 1 ? 1.0 : s.dStopTime - t;
        CutForAcceleration();
        if (s.dStopTime - t == s.dDt) {
            s.bStopAtTime = 0;
        }
        h.bCompletePeriod = 1;
        h.bFirstStep = h.bStartUp = h.bWholePeriodStep = 0;
    } else if (h.bStartUp) {
        // With a period of 100 s and no cuts the steps are 1, 10 and 89 s, and then whole periods
        // of 100 s. The flags pass from bStartUp to bCompletePeriod to bPeriodBoundary to
        // bWholePeriodStep; after that no branch applies and dDt stays at the period.
        h.bWholePeriodStep = 0;
        if (h.bFirstStep) {
            h.bFirstStep = 0;
            h.bCompletePeriod = 0;
            s.dDt = std::min(1.0, T);
        } else {
            h.bStartUp = 0;
            h.bCompletePeriod = 1;
            s.dDt = 0.1 * T;
        }
        if (Accelerating()) {
            s.dDt = std::min(s.dDt, s.dMaxDtAccel);
            if (s.dAccelEndTime > 0 && t + s.dDt > s.dAccelEndTime) {
                s.dDt = s.dAccelEndTime - t;
            }
        }
    } else if (h.bCompletePeriod) {
        h.bPeriodBoundary = 1;
        h.bCompletePeriod = 0;
        s.dDt = h.dHatT0 + T - t;
        if (s.bStopAtTime && t + s.dDt > s.dStopTime) {
            s.dDt = s.dStopTime - t;
            h.bPeriodBoundary = 0;
            h.bCompletePeriod = 1;
        }
        h.bWholePeriodStep = 0;
        // A step cut short has not reached the boundary, so the completing state is kept and the
        // next call takes the rest.
        if (CutForAcceleration()) {
            h.bPeriodBoundary = 0;
            h.bCompletePeriod = 1;
        }
    } else if (h.bPeriodBoundary) {
        h.bCompletePeriod = 0;
        h.bWholePeriodStep = 1;
        s.dDt = T;
        if (s.bStopAtTime && t + T > s.dStopTime) {
            s.dDt = s.dStopTime - t;
            h.bCompletePeriod = 1;
            h.bWholePeriodStep = 0;
        }
        h.bPeriodBoundary = 0;
        if (CutForAcceleration()) {
            h.bCompletePeriod = 1;
            h.bWholePeriodStep = 0;
        }
    }
}

// A negative value at the inflow end after a step of the whole-period mode:
// the step is halved until it is gone, or below 0.1 s moved into the
// neighbour with its amount.
void RepairInflowEnd() {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    LammSolverArraysRecord& a = LammSolverArrays;
    const int N = GridN();
    const bool sediments = s.dSedimentation >= 0;
    const int end = sediments ? 1 : N;
    const int nb = sediments ? 2 : N - 1;
    while (a.pConc[end] < kInflowFloor && !s.bSolverFailed) {
        s.dDt *= 0.5;
        // A halved step no longer fits the whole-period factors and ends inside the period, so the
        // general path is used and the next step has to complete the period.
        h.bWholePeriodStep = 0;
        h.bCompletePeriod = 1;
        if (s.dDt <= 0.1) {
            const double* x = X();
            // Dividing by the neighbour's hat integral keeps the amount: with integrals 1 at the
            // end and 3 at the neighbour, -0.3 at the end lowers the neighbour by 0.1.
            a.pConc[nb] +=
                MovingHatElementVec(x, N, end) * a.pConc[end] / MovingHatElementVec(x, N, nb);
            a.pConcOld[nb] = a.pConc[nb];
            a.pConc[end] = 0;
            a.pConcOld[end] = 0;
            return;
        }
        SolveHatStep(s.dDt);
    }
}

double StepWholePeriods() {
    LammSolverStateRecord& s = St();
    MovingHatStateRecord& h = Hs();
    ScheduleWholePeriodStep();
    CopyToOld();
    if (s.dDt == 0) {
        s.dDt = 1;
        return 1;
    }
    SolveHatStep(s.dDt);
    RepairInflowEnd();
    CommitFrameStep(UpdateHatSedTerms);
    // A whole-period step lands on the period end by construction; other steps, such as the one
    // completing a period, are tested against the time.
    if (h.bWholePeriodStep || AtPeriodEnd()) {
        ShiftMovingHatGrid();
    }
    return 1;
}

double MovingHatStep() {
    return Hs().bWholePeriodMode ? StepWholePeriods() : StepInPeriods();
}

bool StartOnUsableGrid() {
    LammSolverStateRecord& s = St();
    s.bSolverFailed = 0;
    s.bDiscretizationError = 0;
    if (GridN() < kMovingHatMinGridPoints) {
        s.bDiscretizationError = 1;
        return false;
    }
    return true;
}

// After an early end the profile no longer changes: the frame is frozen at
// the present radii so that the scans still ahead see them.
void HandOverAfterEarlyEnd() {
    // The radii must be taken while dHatRate still holds the frame's motion. Once they are the
    // reference nodes and the rate is zero, the scale is exp(0) = 1 and later grid updates return
    // the same radii at any time.
    UpdateMovingHatGrid();
    for (int i = 1; i <= GridN(); ++i) {
        X()[i] = LammSolverArrays.pRadius[i];
    }
    Hs().dHatRate = 0;
    HandLastProfileToRemainingScans();
}

}  // namespace moving_hat_frame

void UpdateMovingHatGrid() {
    const MovingHatStateRecord& h = moving_hat_frame::Hs();
    // Does nothing unless the bound grid belongs to the present allocation, so a pointer left from
    // an earlier one is not read.
    if (!LammSolverArrays.bArraysAllocated || h.pHatGrid == nullptr ||
        h.pHatGrid != LammSolverArrays.pHatGrid) {
        return;
    }
    const int N = moving_hat_frame::GridN();
    const double e = std::exp(h.dHatRate * (moving_hat_frame::St().dTime - h.dHatT0));
    for (int i = 2; i < N; ++i) {
        LammSolverArrays.pRadius[i] = h.pHatGrid[i] * e;
    }
}

double HatTotalAmount() {
    const MovingHatStateRecord& h = moving_hat_frame::Hs();
    const int N = moving_hat_frame::GridN();
    double sum = 0;
    for (int i = 1; i <= N; ++i) {
        sum += LammSolverArrays.pConc[i] * MovingHatElementVec(h.pHatGrid, N, i);
    }
    const double tau = moving_hat_frame::St().dTime - h.dHatT0;
    // The sum is in reference coordinates; exp(2 * dHatRate * tau) turns its r dr into physical
    // area. The grid ends must have been placed for dTime beforehand.
    return 1.2 * moving_hat_frame::kSectorAngle * std::exp(2 * h.dHatRate * tau) * sum;
}

void RunLammMovingHat() {
    LammSolverStateRecord& s = moving_hat_frame::St();
    MovingHatStateRecord& h = moving_hat_frame::Hs();
    if (bUseSpeedSteps) {
        return;
    }
    bFixedTimeStep = 1;
    if (!LammSolverArrays.bArraysAllocated || LammSolverArrays.pHatBlock[1] == nullptr) {
        return;
    }
    if (!moving_hat_frame::StartOnUsableGrid()) {
        return;
    }
    if (bAutoSGrid) {
        dSGrid = bInhomogeneousSolvent ? ConvertSToSolvent(s.dSedimentation) : s.dSedimentation;
    }
    // A tolerance of one or more would ask for whole periods, which are very long for a nearly
    // resting frame. The changed tolerance stays in the solver state.
    if (std::fabs(dSGrid) < 1 && s.dStepTolerance >= 1) {
        s.dStepTolerance = 0.1;
    }
    h.fStepChange = 1;
    h.dFactoredDt = 0;
    h.nTolHalvings = 0;
    moving_hat_frame::BindMovingHatBlock();
    // The solvent factors are computed on the nodes and the matrices need the factors, so the grid
    // is made ahead of InitMovingHatMatrices, which builds it once more.
    if (bInhomogeneousSolvent) {
        moving_hat_frame::MakeMovingHatGrid();
        if (!InitSolventGradientFactors(moving_hat_frame::X())) {
            s.bSolverFailed = 1;
            return;
        }
    }
    moving_hat_frame::InitMovingHatMatrices();
    s.dDt = 1;
    const bool cosolute = CosoluteGradientInRun();
    if (cosolute && !InitCosoluteGradient()) {
        s.bSolverFailed = 1;
        return;
    }
    // Matrices that follow a dynamic gradient cannot be factored once for
    // whole periods: the steps stay inside a period.
    const bool dynamic = cosolute && DynamicSolventGradient();
    // The tolerance is a fraction of the period: 0.25 of 133 s gives about 33 s. For a frame at
    // rest it is taken directly as seconds, since the period is then just a large constant.
    h.dHatDt = dSGrid == 0 ? s.dStepTolerance : s.dStepTolerance * h.dHatPeriod;
    if (dynamic && h.dHatDt >= h.dHatPeriod) {
        h.dHatDt = 0.5 * h.dHatPeriod;
    }
    // A tolerance of one or more selects whole periods; the length is capped there because the
    // profile has to be shifted after each period.
    if (h.dHatDt >= h.dHatPeriod) {
        h.dHatDt = h.dHatPeriod;
        moving_hat_frame::PrefactorPeriodStep();
        h.bWholePeriodMode = 1;
        h.bStartUp = 1;
    } else {
        h.bWholePeriodMode = 0;
        h.bWholePeriodStep = 0;
    }
    h.bFirstStep = 1;
    SetDepletionThreshold();
    int stationary = 0;
    bool endedEarly = false;
    while (s.bContinue) {
        if (s.bSolverFailed || s.bDiscretizationError) {
            break;
        }
        const double d = s.dDt;
        if (cosolute) {
            // Records the start of the step, because MovingHatStep advances dTime.
            SolventGradientParams.dCosoluteTime = s.dTime;
        }
        const double v = moving_hat_frame::MovingHatStep();
        if (cosolute) {
            StepCosoluteGradient();
        }
        if (dynamic && !s.bSolverFailed) {
            // Runs after the co-solute step so that the next step of the species sees the new
            // gradient.
            moving_hat_frame::FollowDynamicGradient();
        }
        ShowStepProgress(v);
        h.fStepChange = static_cast<float>(v / d);
        if (s.bContinue && IsDepletedAtLimit()) {
            s.bContinue = 0;
            endedEarly = true;
        }
        if (EndWhenStationary(s, stationary, d, h.fStepChange)) {
            endedEarly = true;
        }
    }
    // Only a depleted or stationary end freezes the frame; a failed run or one ended by the step
    // hook leaves it as it is.
    if (endedEarly && !s.bSolverFailed && !s.bDiscretizationError) {
        moving_hat_frame::HandOverAfterEarlyEnd();
    }
}
