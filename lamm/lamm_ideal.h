// CLammIdeal: the Lamm equation of one sedimenting species in a sector-shaped
// cell, solved for the concentration profile at the time of every requested
// scan and sampled at the radii of those scans.
//
// A caller constructs a solver, calls the settings operations (ideal model,
// geometry and species, optionally the acceleration check, output, numerical
// control, then the optional ones), calls Solve and reads its output rows.
// For a list of species one template is prepared so, and every worker copies
// it with CopySettings and sets its own species with SetSpecies.
//
// Output: with the common radii, Solve overwrites the caller's row of every
// scan it produces. With per-scan radii, each scan is sampled into the
// solver's own work row at that scan's radii, the signal factors are applied
// there, and the row is added into the caller's row, so that several species
// sum up in one output.
//
// The settings are the public record LammSettings; the members below are the
// run state and the arrays the solver owns.
#pragma once

#include <cstdint>
#include <string>

#include "lamm/cosolute_profile.h"
#include "lamm/cosolute_settings.h"
#include "lamm/lamm_main_scheme_state.h"
#include "lamm/lamm_settings.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/nonideal_settings.h"

class CRotorSpeedProfile;

// Result codes of CLammIdeal::Solve.
enum LammResult : int {
    kLammSolved = 0,
    kLammGridAllocationFailed = 1,  // also the co-solute's own grid
    kLammDiscretizationError = 2,
    kLammSingularMatrix = 3,
    kLammInvalidSettings = 4,  // explained by the solver's own error boxes
    kLammSlowAcceleration = 5,
};

class CLammIdeal : public LammSettings,
                   public LammCosoluteSettings,
                   public LammNonidealSettings,
                   public LammMainSchemeState {
  public:
    CLammIdeal();
    ~CLammIdeal();
    CLammIdeal(const CLammIdeal&) = delete;
    CLammIdeal& operator=(const CLammIdeal&) = delete;

    // --- settings (lamm_ideal.cpp) ----------------------------------------------
    void SetIdealModel();
    void SetGeometryAndSpecies(double s, double D, double meniscus, double bottom, double c0,
                               float fitLimitA, float fitLimitB);
    void SetOutput(TXLAWindow* window, LivePlot* plot, ScanHeader* headers, float** out,
                   float* radii, int nPoints, float** scanRadii, int* scanPoints, bool showProgress,
                   int* order, int nScans, int solutionIndex, bool noText, bool noText2,
                   bool scanningDelay, float scanRate, bool finiteAperture, float apertureWidth,
                   bool signalOptions);
    void SetSpecies(double s, double D, float** out, float* radii, int nPoints, float** scanRadii,
                    int* scanPoints);
    void SetNumericalControl(int minPoints, int maxPoints, float gridFactor, bool forceSteep,
                             double steepThreshold, bool steepTest, bool spreadingGrid,
                             bool autoGrid, float frictionalRatio, bool rotorAcceleration,
                             bool fixedStep, int showMass, double steadyTolerance, double frameS,
                             bool frameFollowsSpecies, bool runPastLastScan, bool autoScheme,
                             double tolerance, double low, double high, double toleranceSetting,
                             int fixedPoints, int spare, bool altScheme, bool mainScheme,
                             float stopLevel, double rangeThreshold, bool movingRange,
                             double stepRelaxation, double stepFactor, double switchS,
                             double switchSSpread);
    void SetSolvent(double temperature, double vbar, double density, double viscosity);
    void SetStartTime(double t);
    void SetMaxTimeStep(double dt);
    void DisableAccelerationCheck();
    void SetTimeOffset(float firstRadius);
    void SetRadialMagnificationGradient(bool on, float value);
    void SetSignalTimeDrift(bool on, bool linear, float linearRatePerHour, bool exponential,
                            float ratePerHour, float level);
    void SetRadialConvolution(bool on, float width, float range);
    void SetExcitationShadow(bool on, float coneRadius);
    void SetInhomogeneousSolvent(bool on, bool spare, bool compressible, bool linearGradient,
                                 double compressibility, float vbarSolvated, float viscosity,
                                 float density, float vbar, float vbarRho, float bufferDensity,
                                 float second, float bufferViscosity, float fourth,
                                 double densityMeniscus, double densityBottom,
                                 double viscosityMeniscus, double viscosityBottom);
    // The concentration-dependent model (nonideal_model.cpp): one species with
    // s0 (1 - ks c), D0 (1 + kD c), or n components (1-based tables) sharing
    // that dependence on their total; ks = +-10^p1 / p3, kD = +-10^p2 / p3.
    void SetNonidealModel(bool ideal, bool optionA, bool nonidealScheme, bool optionB,
                          bool componentMode, int n, const double* c, const double* sTable,
                          const double* dTable, const double* weights, float p1, float p2, bool f1,
                          bool f2, double p3, double s, double D, double c0);
    // The sedimenting co-solute (cosolute_run.cpp); the coefficient tables
    // are 1-based. With the concentration-dependent co-solute model its two
    // coefficient files are read at once.
    void SetSedimentingCosolute(bool inhomogeneous, bool sedimentingCosolute,
                                bool addWaterCompressibility, double cosoluteS, double cosoluteD,
                                bool coComponent, int gridPoints, bool layerRepair,
                                bool cosoluteNonideal, double cosoluteLoading, bool writeFiles,
                                bool showProfile, double compressibility, const char* comp2Path,
                                bool cosoluteCsCl, const char* sFile, const char* dFile,
                                const double* viscosityCoeffs, int nViscosity,
                                const double* densityCoeffs, int nDensity);
    // Copies every setting of a template into this freshly constructed solver;
    // the copy borrows the template's output description and scan order.
    void CopySettings(const CLammIdeal& tmpl);

    // --- loading (lamm_loading.cpp) -------------------------------------------------
    void SetZoneLoading(bool on, float lamellaWidth, bool inverted);
    // False (nothing stored) in component mode, without arrays, or when the
    // profile does not cover meniscus..bottom.
    bool SetInitialProfile(int n, const float* radii, const float* conc);
    // Fills pConc on the grid with the loading state of the cell.
    void SetInitialConcentration();
    // 1 where the layering puts solution at grid point i, 0 where it puts
    // none (always 1 without layers).
    double LoadingFraction(int i) const;

    // --- rotor speed and scheme choice (lamm_rotor_speed.cpp) ---------------------
    void SetRotorSpeedProfile(CRotorSpeedProfile* profile, int, int);
    // Loads a schedule of n steps (1-based arrays). A schedule with a step whose
    // acceleration is 0 or not finite, or without steps, is refused: it is not
    // loaded, a box says why, and Solve refuses until a valid one is loaded.
    bool SetSpeedSchedule(int n, const float* start, const float* rpm, const float* accel,
                          int checkMode);
    void InitRotorSpeed();
    double ScheduledRotorSpeed(double t) const;
    double RotorSpeedForStep(double t, double dt);
    void AdvanceSpeedStep(double t);
    // True when time t lies within rounding of an event time.
    bool LandsOn(double t, double eventTime) const;
    bool SpeedNeverDrops(double t) const;
    void ChooseScheme();
    void ChooseFirstAccelStep();
    // Sets fMaxDt, the bound on the step length of a run.
    void SetStepLengthBound();

    // --- radial grid (lamm_grid.cpp) ------------------------------------------------
    void ChooseGridSize();
    bool AllocateGrid();
    void FreeGrid();
    bool ResizeGrid(int n);
    int BuildSpreadingGrid(float rL);
    void LayOutGrid();
    bool SteepEquilibriumGradient(double s, double D) const;
    bool SteepGradientAtFinalSpeed(double t, double rpm, double s, double D) const;
    bool NeglectSmallDiffusion();

    // --- solve (lamm_solve.cpp) ---------------------------------------------------
    // Solves, or gives up (NumericalFailure with the refusal's text, two lines
    // for a refused geometry) when the settings cannot be solved: a special
    // geometry, a refused geometry or species, output, model, discretization,
    // speed schedule or concentration dependence.
    int Solve();
    // True, after the box "too slow rotor acceleration" and with
    // bAbortComputation set, when the acceleration model is checked and the
    // first scan's estimated acceleration is too slow to simulate the start
    // from rest faithfully.
    bool RefuseSlowAcceleration() const;
    int SolveWithDiffusion();
    void SolveWithoutDiffusion();
    void SolveStatic();

    // --- output and signal factors (lamm_output.cpp, lamm_convolution.cpp) --------
    // Samples the grid profile for the scan at position iNextScan at time t;
    // true when the scan is complete and its row written.
    bool SampleScan(double t);
    // While a scan is assembled in pieces: the time at which its next piece is due.
    double NextPieceTime() const;
    // The row of scan i that the solver writes: the caller's row with common
    // radii, the solver's work row with per-scan radii.
    float* ScanRow(int scan) const;
    float* ScanRadii(int scan) const;
    int ScanPoints(int scan) const;
    // Applies the signal factors to every scan row (when any is on) and, with
    // per-scan radii, adds the work rows into the caller's rows.
    void FinishOutput();
    void AverageOverAperture(int n, float width, const double* r, double* values) const;
    void AverageOverApertureFloat(int n, float width, const float* r, float* values) const;
    bool SignalTimeFactors(double t, int n, const float* radii, double rpm, double s);
    void ApplyExcitationShadow(float* row, const float* radii, int n, float bottom,
                               float coneRadius) const;
    void CheckUniformRadii();
    void BuildConvolutionKernel();
    void ConvolveRadially(float* row, const float* radii, int n, float width, float range,
                          float meniscus, float bottom) const;

    // --- finite-element integrals (lamm_fe_integrals.cpp) -------------------------
    // Closed forms over the grid ending at node L (capped at nGrid); indices
    // outside 1..L give 0. B and B_VQ take the differentiated hat first.
    double NodeWeight(int i, int L) const;                    // int phi_i r dr
    double MassIntegral(int i, int j, int L) const;           // int phi_i phi_j r dr
    double DiffusionIntegral(int i, int j, int L) const;      // int phi_i' phi_j' r dr
    double SedimentationIntegral(int i, int j, int L) const;  // int phi_i' phi_j r^2 dr
    // The same with the local viscosity factor V and buoyancy factor Q,
    // linear inside every element, on the given radii.
    double SolventDiffusionIntegral(int i, int j, const double* radii, int L) const;
    double SolventSedimentationIntegral(int i, int j, const double* radii, int L) const;
    // Outflow terms of the last node: r_L V_L / (r_L - r_{L-1}) and V_L Q_L r_L^2.
    double SolventOutflowDiffusion(const double* radii, int L) const;
    double SolventOutflowSedimentation(const double* radii, int L) const;
    // On the uniform grid (spacing from meniscus and bottom), not truncated.
    double UniformSpacing() const;
    double UniformMassIntegral(int i, int j) const;
    double UniformDiffusionIntegral3(int i, int j, int k) const;      // phi_i' phi_j' phi_k r
    double UniformSedimentationIntegral3(int i, int j, int k) const;  // phi_i' phi_j phi_k r^2

    // --- matrices and Crank-Nicolson step (lamm_cn_matrices.cpp) -------------------
    void AllocateSchemeArrays();
    double CurrentOmega2S() const;
    void AssembleMatrices(int last);
    void MoveMatrixEnd(int last);
    void BuildStepMatrices(double dt, int last);
    void MultiplyTridiagonal(const double* lower, const double* diag, const double* upper,
                             const double* x, double* out, int n) const;
    // Factors and solves over the active range, keeping the factors; a zero
    // pivot is reported in a box and sets bSingularMatrix.
    void Tridag(const double* lower, const double* diag, const double* upper, const double* rhs,
                double* out, int n);
    // A zero pivot of a step's system: sets bSingularMatrix and shows its box
    // once in a solve, however many of the solve's attempts meet one.
    void ReportSingularPivot(TridiagonalResult result);
    void SolveStepMatrix(const double* lower, const double* rhs, double* out, int n) const;
    void CrankNicolsonStep(double dt);

    // --- default scheme (lamm_main_scheme.cpp) -------------------------------------
    void RunMainScheme();
    double MainStep();
    void AdvanceTime();
    double StepChange();
    // The step length after a step of this change: shorter when it is
    // repeated, longer when the change was small.
    void ReduceStepLength(double change);
    void GrowStepLength(double change);
    void RepairMeniscus();
    int UpdateActiveFirst();
    int UpdateActiveLast(double t);
    void SetFitEdgeLevel();
    bool FitRangeDepleted();
    // The amount of material in the cell (the 2 degree sector of 1.2 cm path).
    double TotalAmount() const;
    // The sum over the grid of the node weights times |c|: the amount of a
    // profile whose negative values counted as positive.
    double AbsoluteAmount() const;
    // True when the absolute amount has grown far beyond the amount the run
    // started with, which no cell can hold: material only leaves it.
    bool AmountBeyondLoading() const;

    // --- time-loop hand-over, progress, diagnostics ---------------------------------
    // A key pressed on the window thread; on a worker, the stop flag set.
    bool PollInterrupt() const;
    // As PollInterrupt, once in kStepsBetweenPolls steps: between scans a
    // run of many short steps (a species of large s) still ends on a key. A
    // worker looks at the stop flag after every step.
    bool PollInterruptBetweenScans();
    double ScanElapsedTime(int position) const;
    void ShowProgressText(int x, int y) const;
    void ShowIterationText(double progress) const;
    void DrawLiveScan(int scan) const;
    void DebugLog(const char* text);

    // --- co-solute profile (cosolute_run.cpp) ---------------------------------------
    void LoadCosoluteCoefficients();
    // Starts the profile for a run; false when its grid cannot be made.
    bool InitCosolute();
    // Advances it from fStepStartTime to fTime; a zero pivot sets bSingularMatrix.
    void AdvanceCosolute();
    // The effective rotor speed of the interval t0..t1 (changes no state).
    double CosoluteIntervalRpm(double t0, double t1) const;
    // Draws and writes the co-solute profile after scan `scan` is produced.
    void CosoluteScanOutput(int scan);

    // --- local solvent factors (lamm_solvent_factors.cpp) ---------------------------
    void InitSolventFactors(const double* radii);
    // From the co-solute profile at the given radii of the grid.
    void UpdateSolventFactors(const double* radii);
    double MeanSolventFactor(double s) const;
    void CompressedDensity(double* out, const double* radii, double rho0, double kappa) const;
    double CosoluteViscosity(double c) const;
    double CosoluteDensity(double c) const;

    // --- run state ----------------------------------------------------------------------
    double* pOutputConc = nullptr;  // [1..nGrid] profile assembled for output
    double* pConc = nullptr;        // [1..nGrid] the profile being advanced
    double* pRadius = nullptr;      // [1..nGrid] the radial grid
    int nGrid = 0;
    int bGridAllocated = 0;
    int nAllocatedGrid = 0;  // the size the grid arrays were allocated for
    std::uint8_t bOwnScanOrder = 0;
    std::uint8_t bOutputSet = 0;

    double fTime = 0;
    double fStepStartTime = 0;
    int iNextScan = 1;
    double fNextScanTime = 0;
    int bRunning = 0;
    std::uint8_t bInterrupted = 0;
    std::uint8_t bInWorkerThread = 0;
    int nStepsSincePoll = 0;  // steps since the last poll between scans
    int nIterations = 0;
    double fStepDt = 0;
    double fDt = 1.0;
    double fMaxDt = 1000;
    int bHitOutputTime = 0;
    double fNextOutputTime = 0;
    int bSingularMatrix = 0;
    int bSingularPivotShown = 0;  // the zero-pivot box was shown in this solve
    int bDiscretizationError = 0;
    std::uint8_t bSteadyStop = 0;

    // Rotor state of a run.
    double fRpm = 0;
    double fAccelRate = 0;
    double fAccelDuration = 0;
    double fFirstAccelStep = 10;
    std::uint8_t bAccelerating = 0;
    double fOmega2S = 0;
    int iSpeedStep = 1;
    std::uint8_t bAtPlateau = 0;
    std::uint8_t bFinalPlateau = 0;
    double* pStepStart = nullptr;  // [1..nSpeedSteps], owned
    double* pStepRampEnd = nullptr;
    double* pStepRpm = nullptr;
    double* pStepAccel = nullptr;

    // Grid choice.
    std::uint8_t CLbShutOffBackDiffusion = 0;
    std::uint8_t bNonUniformGrid = 0;
    std::uint8_t bSpreadingGridOn = 0;
    double fSpreadFrom = 0;
    double fSpreadSpacing = 0;
    float fGridPointsGeometric = 0;
    float fGridPointsUniform = 0;
    float fSpreadRadius = 0;
    std::uint8_t bLastFixed = 1;
    std::uint8_t bHoldFullRange = 0;

    // Measured initial profile, owned.
    std::uint8_t bInitialProfile = 0;
    double* pInitialProfileConc = nullptr;
    double* pInitialProfileRadius = nullptr;
    int nInitialProfile = 0;

    // Scanning-delay assembly of the scan being sampled.
    std::uint8_t bScanPending = 0;
    double fScanDuration = 0;
    int nScanPiecesDone = 0;
    int iLastCopied = 0;
    double fScanElapsed = 0;

    // Signal factors and the convolution kernel (for the common radii), owned.
    double* pSignalFactors = nullptr;  // [1..nSignalFactors]
    int nSignalFactors = 0;
    std::uint8_t bSignalFactorsValid = 0;
    float* pConvolutionKernel = nullptr;  // [1..nConvolutionKernel]
    int nConvolutionKernel = 0;

    // Work rows for per-scan radii, owned: [1..nScanWorkRows][1..nScanWorkPoints].
    float** ppScanWork = nullptr;
    int nScanWorkRows = 0;
    int nScanWorkPoints = 0;

    // Local solvent factors, owned [1..nLocalFactors].
    double* pViscosityFactor = nullptr;
    double* pBuoyancyFactor = nullptr;
    double* pSolventDensity = nullptr;
    double* pCosoluteGridConc = nullptr;
    int nLocalFactors = 0;
    // Polynomials of the co-solute solution's viscosity and density, owned.
    double* pViscosityCoeffs = nullptr;
    int nViscosityCoeffs = 0;
    double* pDensityCoeffs = nullptr;
    int nDensityCoeffs = 0;

    // The co-solute profile of the run, and whether it could not be made.
    CosoluteProfile cosolute;
    std::uint8_t bCosoluteFailed = 0;

    // Diagnostics log of this solver.
    std::string szDebugPath;
    std::string szDebugHeader;
    std::uint8_t bDebugFileCreated = 0;

  private:
    void FreeSchedule();
    void FreeInitialProfile();
    void FreeScanWork();
    void FreeSolventFactors();
    void AllocateScanWork();
    void ApplySignalFactorsToScan(int scan);
    int FailureCode() const;
    // The explanation of settings that cannot be solved, in the order of the
    // checks; empty when they can.
    std::string SettingsRefusal() const;
    int SolveWithRetries();
    bool RunFailed() const;
    void RetryWithDiffusion();
    void FillUnproducedScans();
    void SetMatrixRow(int i, int L, double omega2s);
    void AddBottomOutflow(int L, double omega2s);
    void RepairLowerEnd();
    bool ProfileEmpty() const;
    void StartActiveRange();
    void ClipStepToSpeedEvents(bool& clipped);
    void ClipStepToOutputTime();
    void BoundStepLength(bool countShortest);
    void SpreadToNeighbours(int j);
    // The matrices of the active range at a new rotor speed.
    void RebuildMatricesForSpeed();
    bool ProgressShown() const;
    void WriteDebugText(const char* text);
};

// Called by a scheme after every step: shows the progress, produces the scan
// whose time is reached and decides when the run ends.
void CLEachIterationOutput(CLammIdeal* lamm, double progress);
// The schemes as entries of the scheme table.
void LammRunMainScheme(CLammIdeal& lamm);
void LammRunAltScheme(CLammIdeal& lamm);
void LammRunNonidealScheme(CLammIdeal& lamm);

// The sharp-boundary profile of a species without diffusion at radii[1..n]
// into out[1..n], for a scan at time t with rotor speed rpm and integral w2t.
void CLLammNoDiffvec(CLammIdeal* lamm, float c0, double t, double rpm, double w2t,
                     const float* radii, float* out, int n);
