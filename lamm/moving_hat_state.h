// The moving frame of the hat-grid solvers: the reference grid whose inner
// nodes travel with a frame sedimenting at dSGrid, the matrices in reference
// coordinates, the whole-period schedule and the end-row values at the new
// time level. The fixed-grid solver keeps its step-change figure and the step
// of its last factorization here too. One global record, filled by the
// solvers; its arrays are the moving-hat block of the work arrays.
#pragma once

#include <cstdint>

struct MovingHatStateRecord {
    // [1..N] arrays of the moving-hat block (lamm/global_solver_arrays.h).
    double* pStiffSub = nullptr;  // stiffness K on the reference grid
    double* pStiffDiag = nullptr;
    double* pStiffSup = nullptr;
    double* pSedSub = nullptr;  // sedimentation S = w^2 s ∫ x^2 phi_i' phi_j
    double* pSedDiag = nullptr;
    double* pSedSup = nullptr;
    double* pFrameSub = nullptr;  // frame transport C
    double* pFrameDiag = nullptr;
    double* pFrameSup = nullptr;
    double* pHatGrid = nullptr;   // reference grid x; physical r = x e^(k tau)
    double* pNewOpSub = nullptr;  // operator at the new time level (the pSys storage)
    double* pNewOpDiag = nullptr;
    double* pNewOpSup = nullptr;
    double* pPeriodRhsSub = nullptr;  // explicit matrix of a whole-period step
    double* pPeriodRhsDiag = nullptr;
    double* pPeriodRhsSup = nullptr;
    double* pPeriodSysSub = nullptr;  // implicit matrix of a whole-period step
    double* pPeriodSysDiag = nullptr;
    double* pPeriodSysSup = nullptr;
    double* pPeriodGamma = nullptr;  // its elimination factors (pivots in pPivot)
    double dEndWeight[11] = {};      // [1..10] r-weighted end integrals of a grid shift
    double dEndAmount = 0;           // amount in the end elements at the last shift
    double dNewEndValue[4] = {};     // new values of nodes N-1, N, 1, 2 at the last shift
    double dHatDt = 0;               // step (s)
    double dCellRatio = 0;           // b/m
    double dHatT0 = 0;               // time (s) at which the current period began
    double dHatRatio = 0;            // (b/m)^(1/(N-1))
    double dHatPeriod = 0;           // time (s) the frame takes to move by one ratio
    double dHatScale = 1;            // e^(k tau) of the last placement of the end nodes
    double dOmega2S = 0;             // w^2 s of the species (1/s)
    double dHatRate = 0;             // k = w^2 dSGrid (1/s)
    // Entries (1,1), (1,2), (2,1), (2,2), (N-1,N-1), (N-1,N), (N,N-1), (N,N)
    // of M, K, S and C at the new time level of a step.
    double dEndMassNew[8] = {};
    double dEndStiffNew[8] = {};
    double dEndSedNew[8] = {};
    double dEndFrameNew[8] = {};
    std::uint8_t bWholePeriodMode = 0;
    std::uint8_t bCompletePeriod = 0;
    std::uint8_t bPeriodBoundary = 0;
    std::uint8_t bStartUp = 0;
    std::uint8_t bWholePeriodStep = 0;
    std::uint8_t bFirstStep = 0;
    double dFactoredDt = 0;  // step of the fixed-grid solver's last factorization
    float fStepChange = 1;   // last step's figure over its length
    int nTolHalvings = 0;
    double dSavedEnds[2] = {};
};
extern MovingHatStateRecord MovingHatState;
