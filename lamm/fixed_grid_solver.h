// The fixed-grid finite-element solver of one species: linear elements on
// the solver grid, Crank-Nicolson steps whose length follows the relative
// change of the solution, and a computational range that drops the depleted
// region near the meniscus and (with back-diffusion shut off) the plateau
// beyond the boundary. It reads the species, rotor and step state of
// LammSolverState, works on LammSolverArrays and hands every accepted step to
// the step hook (lamm/global_solver_hooks.h), which stores the scans.
#pragma once

#include <cstdint>

// The computational range and the depletion test of the current solution.
struct FixedGridRangeRecord {
    int iRangeFirst = 1;  // computed grid indices [iRangeFirst, iRangeLast]
    int iRangeLast = 0;
    // The range follows the solution; kept after the solution for the fit's
    // progress text, cleared by the Run command.
    std::uint8_t bTrackRange = 0;
    std::uint8_t bLowerFixed = 1;
    std::uint8_t bUpperFixed = 1;
    int iMaxRangeFirst = 0;    // floor(0.95 N)
    int nRangeMargin = 0;      // floor(0.1 N)
    double dLowerCutConc = 0;  // below it a region counts as depleted
    double dPlateau0 = 0;      // meniscus concentration at the start
    double dPlateau = 0;       // plateau at dPlateauTime
    double dPlateauTime = 0;
    double dUpperCutConc = 0;
    double dSw2 = 0;         // w^2 s (1/s)
    int iAssembledLast = 0;  // last row of the assembled matrices
    int nAssembledRows = 0;  // rows built by the last full assembly
    std::uint8_t bMatricesChanged = 0;
    int nStepRetries = 0;
    double dPrevDt = 0;
    int nStationarySteps = 0;
    float fDepletionThreshold = 0;
    int iDepletionIndex = 1;
};
extern FixedGridRangeRecord FixedGridRange;

// Solves from dTime until the step hook ends the solution, the species is
// depleted at the fitting limit, the solution is stationary, the stop flag
// is set (by a key or a worker's failure) or a step fails (bSolverFailed,
// bDiscretizationError; steps that collapse below 1e-12 s are one).
// Nothing with speed steps in use or without the work arrays; a grid under
// four points is a discretization error.
void RunLammFE();

// The depletion test point of the current species and grid: for
// sedimentation the first point beyond the right fitting limit, for
// flotation the last at or inside the left one; its level is
// fDepletionFraction of its present value.
void SetDepletionThreshold();
// The test point has fallen below its level, or lies below the fixed-grid
// solver's computational range; never for zone models. Outside RunLammFE the
// range starts at point 1.
bool IsDepletedAtLimit();

// The amount in a 1.2 cm high sector of 2 degrees, from the current profile.
double TotalAmountSector();
// The amount in a 1.2 cm high channel of the selected cell geometry, whose
// relative width weights it.
double TotalAmountGeometry();
