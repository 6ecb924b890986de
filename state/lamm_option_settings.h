// The Lamm-equation options: the numerical control of the Lamm solutions read
// by the simulation driver, the solvers and the per-species solver objects,
// with their defaults before any preference file is read. The options dialog
// and the Lamm preference file edit them. Three options live with the records
// they belong to: the grid size and "max dc/c" in LammSolverState
// (state/lamm_solver_state.h), the simplex tolerance in FitControl, the
// initial condition in state/model_params.h, and the speed-step switch with
// the rotor-speed profile (data/speed_steps.h).
#pragma once

#include <cstdint>

// With the automatic algorithm, species with |s| below fAutoAlgorithmS x
// (30000/rpm)^2 go to the fixed grid, the others to the moving hat;
// fAutoAlgorithmSOptimized replaces it while the grid spacing is optimized
// with the automatic grid size.
extern float fAutoAlgorithmS;
extern float fAutoAlgorithmSOptimized;
// Back-diffusion from the bottom is shut off for species whose equilibrium
// concentration at the right fitting limit stays below this level.
extern std::uint8_t bShutOffBackDiffusion;
extern double dBackDiffusionLevel;
// The grid size follows the boundary spread: fPointsPerSigma points per
// spread, within nGridLowerLimit..nGridUpperLimit.
extern std::uint8_t bAutoDynamicGridSize;
extern float fPointsPerSigma;
extern int nGridUpperLimit;
extern int nGridLowerLimit;
// Time base "times from w^2t": each scan's time in use is its w^2t / omega^2.
// bRampRotorSpeed is its complement: recorded times, acceleration simulated.
extern std::uint8_t bTimesFromW2t;
extern std::uint8_t bRampRotorSpeed;
// The per-species solver refuses a too slow rotor acceleration.
extern std::uint8_t bCheckRotorAcceleration;
// Algorithm: chosen per species (bAutoFEAlgorithm), else the fixed-grid
// (bClaverie) or the moving-hat (bMovingHat) finite elements.
extern std::uint8_t bAutoFEAlgorithm;
extern std::uint8_t bClaverie;
extern std::uint8_t bMovingHat;
extern std::uint8_t bFixedTimeStep;  // fixed simulation time step
// The moving grid's sedimentation coefficient (S), unless chosen by the run.
extern std::uint8_t bAutoSGrid;
extern double dSGrid;
extern std::uint8_t bOptimizeGridSpacing;  // growing spacing of the fixed grid
// The fixed-grid solver drops grid regions below this relative concentration.
extern std::uint8_t bTruncateGrid;
extern double dTruncateThreshold;
// A scan's radial points are simulated at the times the scanner passes them,
// moving at fScanVelocity (cm/min).
extern std::uint8_t bSimulateTimeResolution;
extern float fScanVelocity;
// Absorbance is averaged in transmission over fConvolutionRange (cm).
extern std::uint8_t bSimulateRadialResolution;
extern float fConvolutionRange;
// Kept with the rotor-speed profile: diffusion is shut off at this multiple
// of the grid distance in variable-speed runs.
extern double dDiffusionShutOffFactor;
