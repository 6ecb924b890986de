// The state of the global finite-element Lamm solvers: the species and rotor
// inputs the simulation driver fills, the time, step and failure state the
// solvers keep, their shared work arrays (allocated by lamm/lamm_arrays.h)
// and the construction state of the radial grid. The solvers own no data of
// their own; everything they share lives here.
#pragma once

#include <cstdint>

class TXLAWindow;
class CCurve;
class CVector;

struct LammSolverStateRecord {
    double dDiffusion = 0;      // D of the species being solved (cm^2/s)
    double dSedimentation = 0;  // s of the species being solved (S); negative floats
    double dRpm = 0;            // rotor speed in effect; follows the ramp while accelerating
    double dRpmFinal = 0;       // set rotor speed of the run
    double dAccelEndTime = 0;   // end of the acceleration (s); below 10 s none is simulated
    double dMaxDtAccel = 1.0;   // largest step during the acceleration (s)
    double dAccelRate = 0;      // rpm/s
    std::uint8_t bAccelerating = 0;
    int nGridPoints = 1000;    // N, the number of radial grid points
    int nGridSize = 1000;      // the "default FE grid size" option
    int nAllocatedPoints = 0;  // N of the last allocation
    float fBoundaryWidth = 0;  // diffusional boundary width (cm) for the automatic grid size
    int iSpecies = 0;          // 1-based species being solved
    int iNextScan = 0;         // position, in time order, of the next scan to reach
    double dNextScanTime = 0;  // its time (s)
    double dTotalAmount = 0;   // amount in the sector while bTrackTotalAmount is set
    double dTime = 0;          // simulation time (s)
    double dDt = 1.0;          // time step (s)
    double dInitialDt = 1.0;   // first step of every solution (s)
    int bContinue = 1;         // the time loop runs while set
    double dStopTime = 0;      // a step must not pass it while bStopAtTime is set
    int bStopAtTime = 0;
    int bReassemble = 1;       // the matrices must be rebuilt before the next step
    int nSteps = 0;            // accepted steps of the current solution
    double dMaxDcOverC = 1.0;  // the "max dc/c" option
    // Step control: largest accepted change of a step (the fixed step in s
    // while bFixedTimeStep is set), the change below which a step grows, the
    // change aimed at, the factor of shortening and lengthening, and the
    // weight of the proportional step. Every solver start sets the first
    // three from dMaxDcOverC (1, 0.05 and 0.2 times it).
    double dStepTolerance = 1.0;
    double dStepGrowBelow = 0.1;
    double dStepTarget = 0.5;
    double dStepFactor = 2.0;
    double dStepBlend = 1.0;
    double dStationaryChange = 1e-6;  // relative change per second that counts as stationary
    int bSolverFailed = 0;            // a singular system or a blow-up at the lower edge
    double dMaxDt = 1000.0;           // largest step for the current species (s)
    int bDiscretizationError = 0;     // the step control failed
    // The simulation errors already shown in the current fit, one bit per
    // result code of the solver; the fit driver clears it when a fit starts.
    std::uint8_t bSimErrorShown = 0;
    // Every failed solution reported (a failure code of the solver: the
    // arrays, the step control, a singular matrix, refused settings, a too
    // slow acceleration), counted from start-up: a simulation that finds the
    // count grown while it ran has no result to show.
    int nFailedSolutions = 0;
    TXLAWindow* pProgressWindow = nullptr;  // window of the progress texts
    std::uint8_t bFaxenApproximation = 0;   // approximate boundaries instead of Lamm solutions
    float fFrictionalRatio = 0;             // f/f0 of the current species
    float fLoadFraction = 0;                // fraction of the loading of the current species
};
extern LammSolverStateRecord LammSolverState;

// The work arrays of the global solvers, each [1..N] (N + 1 doubles, index 0
// unused), N = nAllocatedPoints. Row i of a tridiagonal matrix holds the
// sub-diagonal entry (times point i - 1), the diagonal and the super-diagonal
// entry (times point i + 1).
struct LammSolverArraysRecord {
    int bArraysAllocated = 0;
    // Inhomogeneous-solvent factors, kept by the solvent model itself.
    double* pViscosityFactor = nullptr;
    double* pBuoyancyFactor = nullptr;
    double* pConcAtScan = nullptr;  // the profile as a moving scanner sees it
    double* pConc = nullptr;        // c(r) at the new time level
    double* pConc2 = nullptr;       // the predicted profile (17th array of the association block)
    double* pRadius = nullptr;      // the radial grid (cm)
    double* pConcOld = nullptr;     // c(r) at the old time level
    double* pRhs = nullptr;
    double* pSpare = nullptr;
    double* pSysSub = nullptr;  // implicit matrix M - dt/2 K
    double* pSysDiag = nullptr;
    double* pSysSup = nullptr;
    double* pGamma = nullptr;   // elimination factors of the last factorization
    double* pPivot = nullptr;   // its pivots
    double* pRhsSub = nullptr;  // explicit matrix M + dt/2 K
    double* pRhsDiag = nullptr;
    double* pRhsSup = nullptr;
    double* pOpSub = nullptr;  // transport matrix K
    double* pOpDiag = nullptr;
    double* pOpSup = nullptr;
    double* pMassSub = nullptr;  // r-weighted mass matrix M
    double* pMassDiag = nullptr;
    double* pMassSup = nullptr;
    // The blocks of particular models, each [1..count] arrays of N + 1
    // doubles carved from one allocation: the moving hat (17 arrays, the
    // tenth is its reference grid pHatGrid), the reacting system (34) and the
    // association models (17).
    static constexpr int kHatArrays = 17;
    static constexpr int kReactingArrays = 34;
    static constexpr int kAssocArrays = 17;
    double* pHatBlock[kHatArrays + 1] = {};
    double* pReactingBlock[kReactingArrays + 1] = {};
    double* pAssocBlock[kAssocArrays + 1] = {};
    double* pHatGrid = nullptr;
    // Mass-tracking display of the moving-hat solver, made while
    // bTrackTotalAmount is set.
    CVector* pMassCurveX = nullptr;
    CVector* pMassCurveY = nullptr;
    CCurve* pMassCurve = nullptr;
};
extern LammSolverArraysRecord LammSolverArrays;

// Construction state of the radial grid.
struct LammGridShapeRecord {
    // The next grid is uniform up to dRefineRadius with spacing dRefineStep
    // and grows beyond it; set only while RegridLammTowardBottom allocates.
    std::uint8_t bBottomRefined = 0;
    double dRefineRadius = 0;
    double dRefineStep = 0;
    std::uint8_t bNonUniformGrid = 0;  // the last grid built is not uniform
};
extern LammGridShapeRecord LammGridShape;

extern int bTrackTotalAmount;  // the solvers keep dTotalAmount (the reacting solver sets it)
// Back-diffusion from the bottom cannot reach the fit window for the species
// being solved: the pile-up at the bottom is not simulated.
extern std::uint8_t bBackDiffusionOff;
// Relative level below which the fixed-grid solver counts the fitting edge
// as depleted.
extern float fDepletionFraction;
// The simulation driver asks the fixed-grid solver to compute the whole grid
// for one species (a frictional ratio below 0.5); the solver clears it when
// its solution ends.
extern std::uint8_t bFullComputationalRange;
// A small negative meniscus value is mirrored into the next point, keeping
// the amount; set by the simulation driver for its last retry of a failed
// solution.
extern std::uint8_t bFixNegativeMeniscusConc;
