// The working state of the default finite-element scheme of CLammIdeal: the
// tridiagonal matrices of the Crank-Nicolson step with the factors of its
// implicit matrix, the active range of the grid that the steps solve, the
// plateau above it, and the step control.
//
// Arrays are 1-based (index 0 unused) and sized nGrid + 1 when a run starts,
// so that the steps themselves allocate nothing. Row i of a tridiagonal matrix
// holds its entries (i, i-1), (i, i) and (i, i+1) in Lower, Diag and Upper.
#pragma once

#include <cstdint>
#include <vector>

struct LammMainSchemeState {
    // Mass matrix M(i,j) = int phi_i phi_j r dr.
    std::vector<double> pMassLower, pMassDiag, pMassUpper;
    // Transport matrix A = s w^2 B - D K (with the outflow terms when on).
    std::vector<double> pStiffLower, pStiffDiag, pStiffUpper;
    // M - dt/2 A (implicit side) and M + dt/2 A (explicit side).
    std::vector<double> pLhsLower, pLhsDiag, pLhsUpper;
    std::vector<double> pRhsLower, pRhsDiag, pRhsUpper;
    // Elimination factors and pivots of M - dt/2 A, kept for reuse.
    std::vector<double> pTridagGam, pTridagBet;
    std::vector<double> pRhs;      // (M + dt/2 A) c_old
    std::vector<double> pConcOld;  // the profile at the start of the step
    // The weight int phi_i r dr of every node of the run's grid, for the
    // amount the profile holds.
    std::vector<double> pNodeWeights;

    int iMatrixLast = 0;     // last row of M and A; it has the end form
    int iAssembledLast = 0;  // last row of the most recent full build
    std::uint8_t bMatricesChanged = 0;
    double fMatrixDt = 0;  // step length the step matrices were built for
    int bRebuildStepMatrices = 0;
    double fOmega2SNow = 0;  // s w^2 (1/s) at the current rotor speed

    // Active range: the steps solve rows iActiveFirst - 1 (or 1) to iActiveLast.
    int iActiveFirst = 1;
    int iActiveLast = 0;
    std::uint8_t bRangeActive = 0;
    std::uint8_t bFirstFixed = 1;
    int iActiveFirstCap = 0;  // the largest lower end
    int nActiveLastStep = 0;  // growth step of the upper end
    // Concentration below which a region counts as depleted; the default
    // scheme sets it at its start, the concentration-dependent scheme reads it.
    double fDepletionLevel = 1e-6;
    double fInitialMeniscusConc = 0;
    // The profile's absolute amount (AbsoluteAmount) when the run started.
    double fStartAmount = 0;
    double fPlateau = 0;  // plateau concentration at fPlateauTime
    double fPlateauTime = 0;
    double fPlateauLevel = 0;  // below it the top of the active range is no longer at plateau

    // End-of-run test: the grid point the material leaves last and its level.
    int iFitEdge = 1;
    float fFitEdgeLevel = 0;

    int nStepRetries = 0;        // forced step reductions within the current step
    double fPrevDt = 0;          // step length before its last change
    std::uint8_t bRetrying = 0;  // the last retries of Solve are running
    double fMass = 0;            // total amount, kept while bShowMass is on
    // Every scan of the run has been produced; no scan is produced again.
    std::uint8_t bScansComplete = 0;
};
