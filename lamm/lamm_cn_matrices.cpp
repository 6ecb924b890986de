// The matrices of the default scheme and its Crank-Nicolson step
//   (M - dt/2 A) c_new = (M + dt/2 A) c_old
// for M dc/dt = A c, the weak form of the Lamm equation with the hat
// functions and the sector weight r: M the mass matrix, A = s w^2 B - D K the
// transport matrix (zero flux at both ends unless the outflow condition lets
// material leave where it accumulates).
//
// The matrices cover the active rows only; their last row has the end form
// and follows the upper end of the active range. The factors of the implicit
// matrix are kept while the step length and the matrices stay unchanged, so
// that such a step costs one multiplication and two substitution sweeps.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/lamm_tridiag.h"
#include "numerics/error_box.h"

namespace {

void Fill(std::vector<double>& v, int n) {
    v.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

}  // namespace

void CLammIdeal::AllocateSchemeArrays() {
    for (std::vector<double>* v :
         {&pMassLower, &pMassDiag, &pMassUpper, &pStiffLower, &pStiffDiag, &pStiffUpper, &pLhsLower,
          &pLhsDiag, &pLhsUpper, &pRhsLower, &pRhsDiag, &pRhsUpper, &pTridagGam, &pTridagBet, &pRhs,
          &pConcOld}) {
        Fill(*v, nGrid);
    }
}

double CLammIdeal::CurrentOmega2S() const {
    const double omega = fRpm * 2 * M_PI / 60;
    return omega * omega * fS * 1e-13;
}

void CLammIdeal::SetMatrixRow(int i, int L, double omega2s) {
    double mass[3] = {0, 0, 0};  // entries (i, i-1), (i, i), (i, i+1)
    double sed[3] = {0, 0, 0};
    double diff[3] = {0, 0, 0};
    if (i <= L) {
        if (bNonUniformGrid) {
            for (int k = 0; k < 3; ++k) {
                mass[k] = MassIntegral(i, i - 1 + k, L);
                sed[k] = SedimentationIntegral(i, i - 1 + k, L);
                diff[k] = DiffusionIntegral(i, i - 1 + k, L);
            }
        } else {
            const double h = UniformSpacing();
            const double r = pRadius[i];
            if (i > 1) {
                mass[0] = (h / 6) * (r - h / 2);
                sed[0] = r * r / 2 - 2 * h * r / 3 + h * h / 4;
                diff[0] = -(r - h / 2) / h;
            }
            if (i < L) {
                mass[2] = (h / 6) * (r + h / 2);
                sed[2] = -(r * r / 2 + 2 * h * r / 3 + h * h / 4);
                diff[2] = -(r + h / 2) / h;
            }
            if (i == 1) {
                mass[1] = (h / 3) * (r + h / 4);
                sed[1] = -(r * r / 2 + h * r / 3 + h * h / 12);
                diff[1] = (r + h / 2) / h;
            } else if (i == L) {
                mass[1] = (h / 3) * (r - h / 4);
                sed[1] = r * r / 2 - h * r / 3 + h * h / 12;
                diff[1] = (r - h / 2) / h;
            } else {
                mass[1] = (2.0 / 3.0) * h * r;
                sed[1] = -(2.0 / 3.0) * h * r;
                diff[1] = 2 * r / h;
            }
        }
        if (bInhomogeneousSolvent) {
            for (int k = 0; k < 3; ++k) {
                sed[k] = SolventSedimentationIntegral(i, i - 1 + k, pRadius, L);
                diff[k] = SolventDiffusionIntegral(i, i - 1 + k, pRadius, L);
            }
        }
    }
    pMassLower[i] = mass[0];
    pMassDiag[i] = mass[1];
    pMassUpper[i] = mass[2];
    pStiffLower[i] = omega2s * sed[0] - fD * diff[0];
    pStiffDiag[i] = omega2s * sed[1] - fD * diff[1];
    pStiffUpper[i] = omega2s * sed[2] - fD * diff[2];
}

void CLammIdeal::AddBottomOutflow(int L, double omega2s) {
    const double r = pRadius[L];
    if (bInhomogeneousSolvent) {
        const double diffusion = fD * SolventOutflowDiffusion(pRadius, L);
        pStiffLower[L] += diffusion;
        pStiffDiag[L] -= diffusion + omega2s * SolventOutflowSedimentation(pRadius, L);
        return;
    }
    const double delta = bNonUniformGrid ? r - pRadius[L - 1] : UniformSpacing();
    pStiffLower[L] += fD * r / delta;
    pStiffDiag[L] -= fD * r / delta + omega2s * r * r;
}

void CLammIdeal::AssembleMatrices(int last) {
    const double omega2s = CurrentOmega2S();
    if (bRotorAcceleration || bSpeedSchedule) {
        fOmega2SNow = omega2s;
        if (bSteepTest && SteepGradientAtFinalSpeed(fTime, fRpm, fS, fD)) {
            CLbShutOffBackDiffusion = 1;
        }
    }
    const int L = std::min(last, nGrid);
    for (int i = 1; i <= L; ++i) {
        SetMatrixRow(i, L, omega2s);
    }
    if (CLbShutOffBackDiffusion) {
        if (fS > 0) {
            AddBottomOutflow(L, omega2s);
        } else if (fS < 0 && bInhomogeneousSolvent) {
            ErrorBox(
                "shutting off back-diffusion at the bottom cannot be simulated for "
                "flotation in an inhomogeneous solvent: switch it off in the Lamm equation "
                "options",
                0);
        } else if (fS < 0) {
            const double r = pRadius[1];
            const double delta = bNonUniformGrid ? pRadius[2] - r : UniformSpacing();
            pStiffUpper[1] += fD * r / delta;
            pStiffDiag[1] += omega2s * r * r - fD * r / delta;
        }
    }
    iMatrixLast = L;
    iAssembledLast = L;
    bMatricesChanged = 1;
}

void CLammIdeal::MoveMatrixEnd(int last) {
    const int a = iMatrixLast;
    const int L = std::min(last, nGrid);
    if (last == a) {
        return;
    }
    bMatricesChanged = 1;
    if (last > iAssembledLast) {
        AssembleMatrices(last);
        return;
    }
    // Only the rows around the old and the new end change; the interior rows
    // do not depend on where the grid is cut.
    const double omega2s = CurrentOmega2S();
    for (int i : {a - 1, a, L - 1, L}) {
        if (i >= 1) {
            SetMatrixRow(i, L, omega2s);
        }
    }
    if (CLbShutOffBackDiffusion && fS > 0) {
        AddBottomOutflow(L, omega2s);
    }
    iMatrixLast = L;
}

void CLammIdeal::BuildStepMatrices(double dt, int last) {
    const int n = std::min(last, nGrid);
    const double half = dt / 2;
    for (int i = 1; i <= n; ++i) {
        pLhsLower[i] = pMassLower[i] - half * pStiffLower[i];
        pLhsDiag[i] = pMassDiag[i] - half * pStiffDiag[i];
        pLhsUpper[i] = pMassUpper[i] - half * pStiffUpper[i];
        pRhsLower[i] = pMassLower[i] + half * pStiffLower[i];
        pRhsDiag[i] = pMassDiag[i] + half * pStiffDiag[i];
        pRhsUpper[i] = pMassUpper[i] + half * pStiffUpper[i];
    }
}

void CLammIdeal::MultiplyTridiagonal(const double* lower, const double* diag, const double* upper,
                                     const double* x, double* out, int n) const {
    const int F = iActiveFirst;
    int start = 2;
    if (F > 3) {
        for (int i = 1; i <= F - 2; ++i) {
            out[i] = 0;
        }
        start = F - 1;
    } else {
        out[1] = diag[1] * x[1] + upper[1] * x[2];
    }
    for (int i = start; i < n; ++i) {
        out[i] = lower[i] * x[i - 1] + diag[i] * x[i] + upper[i] * x[i + 1];
    }
    out[n] = lower[n] * x[n - 1] + diag[n] * x[n];
}

void CLammIdeal::Tridag(const double* lower, const double* diag, const double* upper,
                        const double* rhs, double* out, int n) {
    const TridiagonalResult result = TridiagonalFactorSolve(
        lower, diag, upper, rhs, out, pTridagGam.data(), pTridagBet.data(), n, iActiveFirst);
    if (result == kTridiagonalSolved) {
        return;
    }
    ReportSingularPivot(result);
}

void CLammIdeal::ReportSingularPivot(TridiagonalResult result) {
    if (!bSingularPivotShown) {
        ShowTridiagonalFailure(result);
        bSingularPivotShown = 1;
    }
    bSingularMatrix = 1;
}

void CLammIdeal::SolveStepMatrix(const double* lower, const double* rhs, double* out, int n) const {
    TridiagonalResolve(lower, rhs, out, pTridagGam.data(), pTridagBet.data(), n, iActiveFirst);
}

void CLammIdeal::RepairLowerEnd() {
    // Near the depleted region the solve starts from a zero below the active
    // range, which can make the first values alternate around their mean. An
    // alternating window is replaced by a rising ramp of the same sum; a
    // window that rises smoothly is left as it is; a window whose mean is
    // negative cannot be repaired and fails the step.
    const int F = iActiveFirst;
    double* c = pConc;
    const double a = (c[F - 1] + c[F] + c[F + 1] + c[F + 2] + c[F + 3]) * 0.2;
    if (!(10 * fDepletionLevel > a)) {
        return;
    }
    if (a < 0) {
        bSingularMatrix = 1;
        return;
    }
    if ((c[F - 1] - a) * (c[F] - a) < 0 && (c[F] - a) * (c[F + 1] - a) != 0) {
        static constexpr double kRamp[5] = {5, 10, 20, 40, 60};
        for (int k = 0; k < 5; ++k) {
            c[F - 1 + k] = a * kRamp[k] / 27;
        }
    }
}

void CLammIdeal::CrankNicolsonStep(double dt) {
    const int F = iActiveFirst;
    const int n = iActiveLast;
    if ((bRotorAcceleration || bSpeedSchedule) && bAccelerating) {
        fRpm = RotorSpeedForStep(fTime, dt);
        AssembleMatrices(n);
    }
    if (n != iMatrixLast) {
        MoveMatrixEnd(n);
    }
    if (dt != fMatrixDt || bRebuildStepMatrices || bAccelerating || bMatricesChanged) {
        bRebuildStepMatrices = 0;
        fMatrixDt = dt;
        BuildStepMatrices(dt, n);
        MultiplyTridiagonal(pRhsLower.data(), pRhsDiag.data(), pRhsUpper.data(), pConcOld.data(),
                            pRhs.data(), n);
        Tridag(pLhsLower.data(), pLhsDiag.data(), pLhsUpper.data(), pRhs.data(), pConc, n);
        bMatricesChanged = 0;
        if (bSingularMatrix) {
            // The kept factors are incomplete: the next step must factor anew.
            fMatrixDt = 0;
        }
    } else {
        MultiplyTridiagonal(pRhsLower.data(), pRhsDiag.data(), pRhsUpper.data(), pConcOld.data(),
                            pRhs.data(), n);
        SolveStepMatrix(pLhsLower.data(), pRhs.data(), pConc, n);
    }
    if (F > 3 && !bSingularMatrix) {
        RepairLowerEnd();
    }
    if (bSingularMatrix) {
        for (int i = F > 3 ? F - 2 : 1; i <= n; ++i) {
            pConc[i] = pConcOld[i];
        }
        return;
    }
    if (n < nGrid) {
        const double plateau = fPlateau * std::exp(-2 * fOmega2SNow * dt);
        for (int i = n + 1; i <= nGrid; ++i) {
            pConc[i] = plateau;
        }
    }
}
