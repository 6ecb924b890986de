// The fixed-grid solver: assembly of the mass and transport matrices on the
// computational range, Crank-Nicolson steps with the change-controlled step
// length, the range that follows the solution, and the depletion and
// stationarity ends.
#include "lamm/fixed_grid_solver.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/speed_steps.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/crank_nicolson_rows.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/global_solver_support.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/moving_hat_state.h"
#include "lamm/scheme_step_control.h"
#include "lamm/solvent_fe_integrals.h"
#include "lamm/solvent_gradient_factors.h"
#include "lamm/solver_context.h"
#include "lamm/step_change_measure.h"
#include "lamm/tridiagonal_product.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "state/solvent_gradient_params.h"

FixedGridRangeRecord FixedGridRange;

namespace {

// The amount in a sector of 2 degrees and 1.2 cm height.
constexpr double kSectorFactor = 1.2 * M_PI / 90;
// The height (cm) of the cell's channel.
constexpr double kFixedGridChannelHeight = 1.2;
// The smallest grid the matrices of the solver are defined on.
constexpr int kMinGridPoints = 4;
// The upper end of the range is tracked only while it lies at least this many
// rows inside the grid; the lower end stays this many rows below it.
constexpr int kRangeRows = 10;
// Overflow of a step: a value beyond this (or not a number).
constexpr double kOverflow = 1e100;
// The zone models' ripples are smoothed during the first seconds.
constexpr double kZoneRippleTime = 10;

LammSolverStateRecord& St() {
    return SolverState();
}
FixedGridRangeRecord& Rg() {
    return SolverRange();
}
int GridN() {
    return SolverState().nAllocatedPoints;
}

double Omega2() {
    const double w = St().dRpm * 2 * M_PI / 60;
    return w * w;
}

double SedRate() {
    return St().dSedimentation * 1e-13 * Omega2();
}

// The local solvent factors act on the sector's transport elements.
bool SolventFactorsInUse() {
    return bInhomogeneousSolvent && SolverArrays().pViscosityFactor != nullptr &&
           SolverArrays().pBuoyancyFactor != nullptr;
}

// Rows from..to of K = a S - D T in a local solvent, whose S and T carry the
// solvent factors: each element's integrals are made once and serve the two
// rows it joins.
void AssembleLocalSolventRows(int from, int to, int n) {
    const LammSolverArraysRecord& A = SolverArrays();
    const double* r = A.pRadius;
    const double a = SedRate();
    const double D = St().dDiffusion;
    const auto element = [&](int k) {
        return k >= 1 && k < n ? SolventElement(r, A.pViscosityFactor, A.pBuoyancyFactor, k)
                               : SolventElementIntegrals{};
    };
    SolventElementIntegrals left = element(from - 1);
    for (int i = from; i <= to; ++i) {
        const SolventElementIntegrals right = element(i);
        A.pOpSub[i] = a * left.sedFalling + D * left.diffusion;
        A.pOpDiag[i] =
            a * (left.sedRising - right.sedFalling) - D * (left.diffusion + right.diffusion);
        A.pOpSup[i] = -a * right.sedRising + D * right.diffusion;
        left = right;
    }
}

// With back-diffusion shut off, the terms of an outflow end at row n.
void AddOutflowTerms(int n, bool local) {
    if (!bBackDiffusionOff) {
        return;
    }
    const LammSolverArraysRecord& A = SolverArrays();
    const double* r = A.pRadius;
    const double a = SedRate();
    const double D = St().dDiffusion;
    const double w = local ? InhomDiffBoundary(r, n) : r[n] / (r[n] - r[n - 1]);
    const double g = local ? InhomSedBoundary(r, n) : r[n] * r[n];
    A.pOpSub[n] += D * w;
    A.pOpDiag[n] -= D * w + a * g;
}

// Rows from..to of M and K = a S - D T on the grid cut at row n, with the
// outflow terms in row n when back-diffusion is shut off; S and T carry the
// local solvent factors while the inhomogeneous solvent is on.
void AssembleRows(int from, int to, int n) {
    const LammSolverArraysRecord& A = SolverArrays();
    const int N = GridN();
    const double* r = A.pRadius;
    const double a = SedRate();
    const double D = St().dDiffusion;
    const bool local = SolventFactorsInUse();
    from = std::max(from, 1);
    to = std::min(to, n);
    for (int i = from; i <= to; ++i) {
        A.pMassSub[i] = HatMassRange(r, N, i, i - 1, n);
        A.pMassDiag[i] = HatMassRange(r, N, i, i, n);
        A.pMassSup[i] = HatMassRange(r, N, i, i + 1, n);
        if (!local) {
            A.pOpSub[i] = a * HatSedRange(r, N, i, i - 1, n) - D * HatDiffRange(r, N, i, i - 1, n);
            A.pOpDiag[i] = a * HatSedRange(r, N, i, i, n) - D * HatDiffRange(r, N, i, i, n);
            A.pOpSup[i] = a * HatSedRange(r, N, i, i + 1, n) - D * HatDiffRange(r, N, i, i + 1, n);
        }
    }
    if (local) {
        AssembleLocalSolventRows(from, to, n);
    }
    if (from <= n && to >= n) {
        AddOutflowTerms(n, local);
    }
}

void AssembleLammFE(int n) {
    n = std::min(n, GridN());
    if (bRampRotorSpeed) {
        Rg().dSw2 = SedRate();
    }
    AssembleRows(1, n, n);
    Rg().iAssembledLast = Rg().nAssembledRows = n;
    Rg().bMatricesChanged = 1;
}

// All rows of M and K = a S - D T from the width-weighted integrals of the
// selected cell geometry (electrophoresis: a drift of s 1e-4 cm/s per unit
// field in place of the sedimentation rate).
void AssembleLammGeometry() {
    const LammSolverArraysRecord& A = SolverArrays();
    const int N = GridN();
    const double* r = A.pRadius;
    const double a = bModelElectrophoresis ? St().dSedimentation * 1e-4 : SedRate();
    const double D = St().dDiffusion;
    SelectGeometryFactor(r, N);
    for (int j = 1; j <= N; ++j) {
        A.pMassSub[j] = HatMassGeom(r, N, j - 1, j);
        A.pMassDiag[j] = HatMassGeom(r, N, j, j);
        A.pMassSup[j] = HatMassGeom(r, N, j + 1, j);
        A.pOpSub[j] = a * HatSedGeom(r, N, j - 1, j) - D * HatDiffGeom(r, N, j - 1, j);
        A.pOpDiag[j] = a * HatSedGeom(r, N, j, j) - D * HatDiffGeom(r, N, j, j);
        A.pOpSup[j] = a * HatSedGeom(r, N, j + 1, j) - D * HatDiffGeom(r, N, j + 1, j);
    }
    Rg().dSw2 = SedRate();
    Rg().iAssembledLast = Rg().nAssembledRows = N;
    Rg().bMatricesChanged = 1;
}

// The matrices up to row n: every row for a cell that is not a sector.
void AssembleMatrices(int n) {
    if (CellGeometrySelected()) {
        AssembleLammGeometry();
    } else {
        AssembleLammFE(n);
    }
}

// Moves the end of the assembled rows to n: only the old and the new last
// rows change, unless rows beyond the last full assembly are needed.
void UpdateAssemblyEnd(int n) {
    n = std::min(n, GridN());
    FixedGridRangeRecord& g = Rg();
    if (n == g.iAssembledLast) {
        return;
    }
    if (n > g.nAssembledRows) {
        AssembleLammFE(n);
        return;
    }
    const int old = g.iAssembledLast;
    if (old < n) {
        AssembleRows(old, old, n);
    }
    AssembleRows(n, n, n);
    g.iAssembledLast = n;
    g.bMatricesChanged = 1;
}

// The right-hand side from the old profile over the range; below a cut
// range the product starts at row first - 1, whose solution value the
// elimination treats as the start of the range.
void TridiagMultiplyRange() {
    const LammSolverArraysRecord& A = SolverArrays();
    const int f = Rg().iRangeFirst;
    const int n = Rg().iRangeLast;
    const int off = f > 3 ? f - 2 : 0;
    for (int i = 1; i <= off; ++i) {
        A.pRhs[i] = 0;
    }
    MultiplyTridiagonalRows(A.pRhsSub + off, A.pRhsDiag + off, A.pRhsSup + off, A.pConcOld + off,
                            A.pRhs + off, n - off);
}

void SolveTridiagRange() {
    const LammSolverArraysRecord& A = SolverArrays();
    const TridiagonalResult result =
        TridiagonalFactorSolve(A.pSysSub, A.pSysDiag, A.pSysSup, A.pRhs, A.pConc, A.pGamma,
                               A.pPivot, Rg().iRangeLast, Rg().iRangeFirst);
    if (result == kTridiagonalSolved) {
        return;
    }
    ShowTridiagonalFailure(result);
    St().bSolverFailed = 1;
}

int SavedFrom() {
    return Rg().iRangeFirst <= 3 ? 1 : Rg().iRangeFirst - 2;
}

void SaveOldProfile() {
    const LammSolverArraysRecord& A = SolverArrays();
    for (int i = SavedFrom(); i <= Rg().iRangeLast; ++i) {
        A.pConcOld[i] = A.pConc[i];
    }
}

void RestoreOldProfile() {
    const LammSolverArraysRecord& A = SolverArrays();
    for (int i = SavedFrom(); i <= Rg().iRangeLast; ++i) {
        A.pConc[i] = A.pConcOld[i];
    }
}

// The solution has risen where the range cut it off: a failure. A single
// overshoot at the edge is replaced by a rising ramp of the same sum.
void CheckLowerEdge() {
    const int j = Rg().iRangeFirst;
    if (j <= 3 || j + 3 > GridN()) {
        return;
    }
    double* c = SolverArrays().pConc;
    const double m = (c[j - 1] + c[j] + c[j + 1] + c[j + 2] + c[j + 3]) / 5;
    if (m >= 10 * Rg().dLowerCutConc) {
        St().bSolverFailed = 1;
        return;
    }
    if ((c[j - 1] - m) * (c[j] - m) < 0 && (c[j] - m) * (c[j + 1] - m) != 0) {
        const double ramp[5] = {5, 10, 20, 40, 60};
        for (int k = 0; k < 5; ++k) {
            c[j - 1 + k] = m * ramp[k] / 27;
        }
    }
}

void CrankNicolsonStep(double dt) {
    LammSolverStateRecord& s = St();
    FixedGridRangeRecord& g = Rg();
    if (bRampRotorSpeed && s.bAccelerating) {
        s.dRpm = GetRampRotorSpeed(s.dTime, dt);
        AssembleMatrices(g.iRangeLast);
    }
    if (g.iRangeLast != g.iAssembledLast) {
        UpdateAssemblyEnd(g.iRangeLast);
    }
    if (dt != SolverHat().dFactoredDt || s.bReassemble || s.bAccelerating || g.bMatricesChanged) {
        s.bReassemble = 0;
        SolverHat().dFactoredDt = dt;
        CombineCrankNicolsonRows(dt, std::min(g.iRangeLast, GridN()));
        TridiagMultiplyRange();
        SolveTridiagRange();
        g.bMatricesChanged = 0;
    } else {
        const LammSolverArraysRecord& A = SolverArrays();
        TridiagMultiplyRange();
        TridiagonalResolve(A.pSysSub, A.pRhs, A.pConc, A.pGamma, A.pPivot, g.iRangeLast,
                           g.iRangeFirst);
    }
    if (!s.bSolverFailed) {
        CheckLowerEdge();
    }
    if (s.bSolverFailed) {
        RestoreOldProfile();
        // The failed factors must not be used again.
        SolverHat().dFactoredDt = 0;
        return;
    }
    const int N = GridN();
    if (g.iRangeLast < N) {
        const double plateau = g.dPlateau * std::exp(-2 * g.dSw2 * dt);
        for (int i = g.iRangeLast + 1; i <= N; ++i) {
            SolverArrays().pConc[i] = plateau;
        }
    }
}

// A small negative meniscus value mirrored into the next point, keeping the
// amount ∫ c r dr.
void MeniscusCorrection() {
    if (!bFixNegativeMeniscusConc) {
        return;
    }
    const LammSolverArraysRecord& A = SolverArrays();
    const int N = GridN();
    const double w1 = HatIntegralRange(A.pRadius, N, 1, N);
    const double w2 = HatIntegralRange(A.pRadius, N, 2, N);
    const double c1 = A.pConc[1];
    A.pConc[1] = -c1;
    A.pConc[2] -= 2 * std::fabs(c1) * w1 / w2;
}

void AdvanceLammFE() {
    LammSolverStateRecord& s = St();
    s.nSteps += 1;
    s.dTime += s.dDt;
    if (s.dTime >= s.dAccelEndTime && s.bAccelerating) {
        s.dRpm = GetRampRotorSpeed(s.dTime, s.dDt);
        AssembleMatrices(GridN());
        UpdateAssemblyEnd(Rg().iRangeLast);
    }
    if (s.dTime >= s.dAccelEndTime) {
        s.bAccelerating = 0;
    }
    const double c1 = SolverArrays().pConc[1];
    if (-Rg().dLowerCutConc < c1 && c1 < 0) {
        MeniscusCorrection();
    }
    if (bTrackTotalAmount) {
        s.dTotalAmount = CellGeometrySelected() ? TotalAmountGeometry() : TotalAmountSector();
    }
}

// The largest relative change of the step over the range; a value below
// the cut during the first seconds forces a rejection.
double StepChangeMeasure() {
    const LammSolverStateRecord& s = St();
    FixedGridRangeRecord& g = Rg();
    const double* c = SolverArrays().pConc;
    const double* old = SolverArrays().pConcOld;
    const int n = g.iRangeLast;
    // The points the lower-edge repair may replace do not count: their
    // change is the repair's, whatever the step, and would shrink the step
    // without end.
    const int f = g.iRangeFirst > 3 ? std::min(g.iRangeFirst + 4, n) : g.iRangeFirst;
    double top = g.dPlateau0;
    for (int i = f; i <= n; ++i) {
        top = std::max(top, c[i]);
    }
    const double thr = 1e-4 * top;
    double e = LastNodeRelativeChange(old, c, n, thr);
    for (int i = n - 1; i >= f; --i) {
        if (c[i] < -g.dLowerCutConc && !bModelZone && s.dTime < kZoneRippleTime) {
            g.nStepRetries += 1;
            return 2 * s.dStepTolerance;
        }
        e = std::max(e, InnerNodeRelativeChange(old, c, i, thr));
    }
    return e;
}

bool Overflowed() {
    const double* c = SolverArrays().pConc;
    for (int i = 1; i <= GridN(); ++i) {
        if (!(c[i] <= kOverflow && c[i] >= -kOverflow)) {
            return true;
        }
    }
    return false;
}

// Negative ripples of an initial zone moved into their neighbours.
void SmoothZoneRipples() {
    const LammSolverArraysRecord& A = SolverArrays();
    double* c = A.pConc;
    const double* r = A.pRadius;
    for (int j = 2; j < GridN(); ++j) {
        if (c[j] < 1e-10) {
            c[j - 1] += 0.5 * c[j] * r[j] / r[j - 1];
            c[j + 1] += 0.5 * c[j] * r[j] / r[j + 1];
            c[j] = 0;
        }
    }
}

// One accepted step; returns its change measure (1 for steps accepted
// without the test, the step length for the first step).
double StepLammFE() {
    LammSolverStateRecord& s = St();
    FixedGridRangeRecord& g = Rg();
    if (bFixedTimeStep) {
        s.dDt = s.dStepTolerance;
    }
    SaveOldProfile();
    s.dDt = ClipStepToAcceleration(s.dDt);
    // A step shortened to the stop time lands on it; should the step be cut
    // further, the stop stays pending so that no later step passes it.
    bool cutToStop = false;
    if (s.bStopAtTime && s.dTime + s.dDt > s.dStopTime) {
        s.bStopAtTime = 0;
        s.dDt = s.dStopTime - s.dTime;
        cutToStop = true;
    }
    if (s.dDt == 0) {
        s.dDt = 1.0;
        return 1.0;
    }
    CrankNicolsonStep(s.dDt);
    if (Overflowed()) {
        s.bDiscretizationError = 1;
        return 0;
    }
    if (bModelZone && s.dTime < kZoneRippleTime) {
        SmoothZoneRipples();
    }
    if (s.dTime + s.dDt == s.dStopTime && s.nSteps != 0) {
        AdvanceLammFE();
        return 1.0;
    }
    if (s.nSteps == 0 && SolverArrays().pConc[1] > 0) {
        const double first = s.dDt;
        AdvanceLammFE();
        return first;
    }
    if (bFixedTimeStep) {
        AdvanceLammFE();
        return 1.0;
    }
    double e = StepChangeMeasure();
    while (e > s.dStepTolerance) {
        if (g.nStepRetries > 5) {
            s.bDiscretizationError = 1;
            RestoreOldProfile();
            return e;
        }
        if (s.bSolverFailed) {
            return e;
        }
        const double p = e == 0 ? 0 : s.dStepTarget / e * s.dDt;
        const double q = s.dDt / s.dStepFactor;
        g.dPrevDt = s.dDt;
        s.dDt = q + (p - q) * s.dStepBlend;
        if (s.dDt >= 0.8 * g.dPrevDt && s.dDt <= 1.2 * g.dPrevDt) {
            s.dDt *= 0.5;
        }
        s.dDt = std::min({s.dDt, 10 * g.dPrevDt, s.dMaxDt});
        if (s.dDt < 1e-15) {
            s.dDt = 1e-15;
            g.nStepRetries += 1;
        }
        s.dDt = std::max(s.dDt, 0.1 * g.dPrevDt);
        s.dDt = ClipStepToAcceleration(s.dDt);
        if (cutToStop) {
            s.bStopAtTime = 1;
        }
        CrankNicolsonStep(s.dDt);
        e = StepChangeMeasure();
    }
    g.nStepRetries = 1;
    AdvanceLammFE();
    if (e == 0) {
        // Nothing changed: ten times the step (the proportional rule would
        // take it back to where it was, and a steady solution would crawl).
        s.dDt = std::min(10 * s.dDt, s.dMaxDt);
    } else if (e < s.dStepGrowBelow) {
        const double p = e == 0 ? 0 : s.dStepTarget / e * s.dDt;
        const double q = s.dDt * s.dStepFactor;
        g.dPrevDt = s.dDt;
        s.dDt = q + (p - q) * s.dStepBlend;
        if (s.dDt >= 0.9 * g.dPrevDt && s.dDt <= 1.1 * g.dPrevDt) {
            s.dDt *= 2;
        }
        s.dDt = std::min({s.dDt, 10 * g.dPrevDt, s.dMaxDt});
        s.dDt = std::max({s.dDt, 1e-15, 0.1 * g.dPrevDt});
    }
    if (s.bStopAtTime && s.dTime + s.dDt > s.dStopTime) {
        s.dDt = s.dStopTime - s.dTime;
    }
    s.dDt = ClipStepToAcceleration(s.dDt);
    return e;
}

// The lower end rises past every depleted index (three-point mean at or
// below the cut), never down, at most to floor(0.95 N) and always kRangeRows
// below the upper end.
void UpdateRangeFirst() {
    FixedGridRangeRecord& g = Rg();
    if (g.bLowerFixed || bFullComputationalRange) {
        g.iRangeFirst = 1;
        return;
    }
    const double* c = SolverArrays().pConc;
    for (int j = g.iRangeFirst; j <= g.iRangeLast - kRangeRows; ++j) {
        if ((c[j] + c[j + 1] + c[j + 2]) / 3 > g.dLowerCutConc) {
            break;
        }
        g.iRangeFirst = j;
    }
    g.iRangeFirst = std::min(g.iRangeFirst, g.iMaxRangeFirst);
}

// The plateau follows the radial dilution; once the boundary nears the upper
// end the range grows by the margin, to the bottom within kRangeRows of it.
void UpdateRangeLast(double t) {
    FixedGridRangeRecord& g = Rg();
    const int N = GridN();
    if (g.bUpperFixed || bFullComputationalRange) {
        g.iRangeLast = N;
        return;
    }
    if (g.iRangeLast == N) {
        return;
    }
    g.dPlateau *= std::exp(-2 * g.dSw2 * (t - g.dPlateauTime));
    g.dPlateauTime = t;
    // The cut is relative to the plateau, as the lower one is to the loading.
    g.dUpperCutConc = (1 - dTruncateThreshold) * g.dPlateau;
    const double* c = SolverArrays().pConc;
    int grown = g.iRangeLast;
    for (int j = g.iRangeLast; j >= std::max(3, g.iRangeLast - g.nRangeMargin); --j) {
        if ((c[j] + c[j - 1] + c[j - 2]) / 3 < g.dUpperCutConc) {
            grown = g.iRangeLast + g.nRangeMargin;
            break;
        }
    }
    if (grown > g.iRangeLast) {
        if (grown > N - kRangeRows) {
            grown = N;
        }
        g.iRangeLast = grown;
        UpdateAssemblyEnd(g.iRangeLast);
    }
}

void SetUpRange() {
    LammSolverStateRecord& s = St();
    FixedGridRangeRecord& g = Rg();
    const int N = GridN();
    const double c1 = SolverArrays().pConc[1];
    g.iMaxRangeFirst = static_cast<int>(std::floor(0.95 * N));
    g.dLowerCutConc = dTruncateThreshold * c1;
    g.iRangeFirst = 1;
    g.iRangeLast = N;
    g.bLowerFixed = g.bUpperFixed = 1;
    g.bTrackRange = 0;
    g.dSw2 = SedRate();
    g.dPlateau = c1;
    g.dPlateauTime = s.dTime;
    // The range follows a boundary that leaves the plateau of a constant
    // loading, whose height is the concentration at the meniscus. A measured
    // profile has no such plateau there (after sedimentation began its
    // meniscus holds nothing, and every point would fall below the cut):
    // it is solved on the whole grid.
    if (!(bTruncateGrid && s.dSedimentation > 0 && !bModelZone && !bExpInitialDist)) {
        return;
    }
    g.bTrackRange = 1;
    g.bLowerFixed = 0;
    g.nRangeMargin = static_cast<int>(std::floor(0.1 * N));
    if (bBackDiffusionOff && !CellGeometrySelected() && !bInhomogeneousSolvent) {
        g.bUpperFixed = 0;
        g.iRangeLast = g.nRangeMargin;
        // Small grids are computed whole: the range needs room to move.
        if (g.iRangeLast < kRangeRows || g.iRangeLast > N - kRangeRows) {
            g.iRangeLast = N;
        }
        UpdateAssemblyEnd(g.iRangeLast);
    }
}

void SetMaxDt() {
    LammSolverStateRecord& s = St();
    double dt = 1000;
    if (s.dSedimentation != 0) {
        dt = 0.5 * s.dRpm * s.dRpm * s.dDiffusion / s.dSedimentation;
    }
    s.dMaxDt = std::clamp(dt, 10.0, 1000.0);
}

bool ProfileIsZero() {
    const double* c = SolverArrays().pConc;
    for (int i = 1; i <= GridN(); ++i) {
        if (c[i] > 0) {
            return false;
        }
    }
    return true;
}

// Every scan receives the zero profile: time advances in 10 s steps to the
// last scan and then straight to the end of any run-on. The step hook ends
// the solution; without a hook, after a stop, or with a hook that never ends
// it, the solution ends here.
void AdvanceZeroProfile() {
    LammSolverStateRecord& s = St();
    s.dDt = 10;
    constexpr long kMostSteps = 10000000L;
    for (long steps = 0; s.bContinue && steps < kMostSteps; ++steps) {
        if (!SolverHooks().showProgress || bAbortComputation) {
            break;
        }
        // The step hook keeps a stop pending while scans are ahead.
        s.dTime += s.bStopAtTime ? 10.0 : std::max(10.0, s.dNextScanTime - s.dTime);
        ShowStepProgress(0);
    }
    s.bContinue = 0;
}

// The local solvent of the inhomogeneous-solvent model at the start of a
// solution: its factors on the grid and the co-solute. False when either
// cannot be made: the solution cannot go on.
bool StartLocalSolvent() {
    if (!bInhomogeneousSolvent) {
        return true;
    }
    if (!InitSolventGradientFactors(SolverArrays().pRadius)) {
        return false;
    }
    return !CosoluteGradientInRun() || InitCosoluteGradient();
}

// After a step of the co-solute: the factors of its new profile and the
// sector's matrices over the range, refactored at the next step. A cell of
// another geometry keeps its own matrices, which carry no solvent factors.
void FollowDynamicGradient() {
    if (!DynamicSolventGradient() || St().bSolverFailed || CellGeometrySelected()) {
        return;
    }
    UpdateSolventGradientFactors(SolverArrays().pRadius);
    FixedGridRangeRecord& g = Rg();
    const int n = std::min(g.iRangeLast, GridN());
    if (n != g.iAssembledLast || n > g.nAssembledRows) {
        AssembleLammFE(n);
    } else {
        // The grid and so the mass matrix stay; the transport follows the
        // solvent.
        AssembleLocalSolventRows(1, n, n);
        AddOutflowTerms(n, true);
        g.bMatricesChanged = 1;
    }
    St().bReassemble = 1;
}

void EndSolution() {
    // Only a set request is cleared: workers solving side by side never
    // write the shared flag.
    if (bFullComputationalRange) {
        bFullComputationalRange = 0;
    }
    Rg().iRangeFirst = 1;
    Rg().iRangeLast = GridN();
}

}  // namespace

double TotalAmountSector() {
    const LammSolverArraysRecord& A = SolverArrays();
    const int N = GridN();
    double sum = 0;
    for (int i = 1; i <= N; ++i) {
        sum += HatIntegralRange(A.pRadius, N, i, N) * A.pConc[i];
    }
    return kSectorFactor * sum;
}

double TotalAmountGeometry() {
    const LammSolverArraysRecord& A = SolverArrays();
    const int N = GridN();
    SelectGeometryFactor(A.pRadius, N);
    double sum = 0;
    for (int i = 1; i <= N; ++i) {
        sum += HatIntegralGeom(A.pRadius, N, i) * A.pConc[i];
    }
    return kFixedGridChannelHeight * sum;
}

void SetDepletionThreshold() {
    FixedGridRangeRecord& g = Rg();
    const int N = GridN();
    const double* r = SolverArrays().pRadius;
    const double s = St().dSedimentation;
    if (s > 0) {
        g.iDepletionIndex = N;
        for (int i = 1; i <= N; ++i) {
            if (r[i] > FitRightLim) {
                g.iDepletionIndex = i;
                break;
            }
        }
    } else if (s < 0) {
        g.iDepletionIndex = 1;
        for (int i = 1; i <= N && r[i] <= FitLeftLim; ++i) {
            g.iDepletionIndex = i;
        }
    }
    g.iDepletionIndex = std::clamp(g.iDepletionIndex, 1, N);
    g.fDepletionThreshold =
        static_cast<float>(fDepletionFraction * SolverArrays().pConc[g.iDepletionIndex]);
}

bool IsDepletedAtLimit() {
    if (bModelZone || bInhomogeneousSolvent) {
        return false;
    }
    const FixedGridRangeRecord& g = Rg();
    const int i = std::clamp(g.iDepletionIndex, 1, GridN());
    return SolverArrays().pConc[i] < g.fDepletionThreshold || g.iRangeFirst > i;
}

void RunLammFE() {
    LammSolverStateRecord& s = St();
    if (bUseSpeedSteps || !SolverArrays().bArraysAllocated) {
        return;
    }
    SolverHat().fStepChange = 1;
    SolverHat().dFactoredDt = 0;
    s.bSolverFailed = 0;
    s.bDiscretizationError = 0;
    Rg().nStepRetries = 0;
    Rg().nStationarySteps = 0;
    if (GridN() < kMinGridPoints) {
        s.bDiscretizationError = 1;
        EndSolution();
        return;
    }
    Rg().iRangeFirst = 1;
    Rg().iRangeLast = GridN();
    if (ProfileIsZero()) {
        AdvanceZeroProfile();
        EndSolution();
        return;
    }
    Rg().dPlateau0 = SolverArrays().pConc[1];
    if (!StartLocalSolvent()) {
        s.bSolverFailed = 1;
        EndSolution();
        return;
    }
    const bool cosolute = CosoluteGradientInRun();
    AssembleMatrices(GridN());
    SetUpRange();
    SetMaxDt();
    SetDepletionThreshold();
    if (bModelZone) {
        s.dDt = 0.1;
    }
    bool endedEarly = false;
    CollapsedStepCount collapsed;
    while (s.bContinue) {
        // A stop, set by a key or by another worker's failure, ends the
        // solution after the step under way.
        if (s.bSolverFailed || s.bDiscretizationError || bAbortComputation) {
            break;
        }
        const double dt0 = s.dDt == 0 ? 1.0 : s.dDt;
        if (cosolute) {
            SolventGradientParams.dCosoluteTime = s.dTime;
        }
        SolverHat().fStepChange = static_cast<float>(StepLammFE());
        if (Rg().bTrackRange) {
            UpdateRangeFirst();
            UpdateRangeLast(s.dTime);
        }
        if (cosolute) {
            StepCosoluteGradient();
            FollowDynamicGradient();
        }
        if (collapsed.Count(s.dDt)) {
            s.bDiscretizationError = 1;
        }
        ShowStepProgress(SolverHat().fStepChange);
        SolverHat().fStepChange = static_cast<float>(SolverHat().fStepChange / dt0);
        if (s.bContinue && IsDepletedAtLimit()) {
            s.bContinue = 0;
            endedEarly = true;
        }
        if (EndWhenStationary(s, Rg().nStationarySteps, dt0, SolverHat().fStepChange)) {
            endedEarly = true;
        }
    }
    if (endedEarly) {
        HandLastProfileToRemainingScans();
    }
    EndSolution();
}
