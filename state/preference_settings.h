// The user settings kept in the preference file "velmorparams.ini", with
// their built-in defaults, and the other switches of the main window's
// preference and diagnostics commands. The analyses of several subsystems
// read them; the preference file and the commands write them.
#pragma once

#include <cstdint>

// Radial resolution of the common grid in cm (entry 1).
extern float fRadialResolution;
// Refresh the residuals bitmap, residuals plot, data plot and distribution
// plot while a fit runs (entries 2 to 5).
extern std::uint8_t bUpdateBitmapDuringFit;
extern std::uint8_t bUpdateResidPlotDuringFit;
extern std::uint8_t bUpdateDataPlotDuringFit;
extern std::uint8_t bUpdateDistPlotDuringFit;
// Scan colours as a temperature ramp by time (entry 7).
extern std::uint8_t bScanColorFromTime;
// Wizard and information messages (entry 8).
extern std::uint8_t bWizardMessages;
// Regularization of the distributions: exactly one is set (entry 9).
extern std::uint8_t bRegMaxEnt;
extern std::uint8_t bRegTikhonov;
extern std::uint8_t bRegShowBoth;
// c(s) integration ranges taken from the integration-range file (entry 10).
extern std::uint8_t bIntegrRangesFromFile;
// Normal equations on several threads, and how many (entry 11).
extern std::uint8_t bUseMultipleThreads;
extern int nNEQThreads;
// The fit settings and results that the simulators, optimizers, parameter
// dialogs and displays share; the optimizer choice is entry 12 (exactly one
// of bAlgSimplex, bAlgAnnealing, bAlgML is set). Never reset: the counters
// and rmsd fields are cleared by each optimizer at its start.
struct FitControlRecord {
    double dMLLambda = 0;       // Marquardt-Levenberg damping of the current step
    double dMLChisq = 0;        // sum of squared residuals of the accepted ML parameters
    double dMLTestRmsd = 0;     // rmsd of the latest ML trial simulation
    double dMLPoints = 0;       // data points of that trial
    std::uint8_t bFitVbar = 0;  // float vbar (only with the inhomogeneous solvent)
    // The ranges within which the fits may vary the bottom and the meniscus (cm).
    float fBottomMax = 7.3f;
    float fBottomMin = 7.1f;
    float fMeniscusMax = 6.6f;
    float fMeniscusMin = 5.8f;
    std::uint8_t bParamsAsM = 1;          // species by molar mass; 0 = by diffusion coefficient
    std::uint8_t bFitTINoise = 0;         // time-invariant noise is solved with every simulation
    std::uint8_t bSaveTmpParams = 1;      // the optimizers write the temporary parameter file
    std::uint8_t bFitRunning = 0;         // an optimizer is iterating: simulations stay quiet
    float fSimplexRandomization = 0.01f;  // relative spread of the start simplex
    float fRestartTolerance = 0.01f;      // relative change that ends the simplex restarts
    std::uint8_t bStopFit = 0;            // the user asked the running fit to stop
    float fRmsd = 0;                      // rmsd of the last CalculateRmsd
    float fRmsdStart = 0;                 // rmsd when the fit started
    float fRmsdBest = 0;                  // lowest rmsd shown during the fit
    int nFitSteps = 0;                    // simulations in the current optimizer pass
    int nFitSims = 0;                     // simulations since the fit started
    int nFitRounds = 0;                   // optimizer passes
    std::uint8_t bAlgSimplex = 1;
    std::uint8_t bAlgAnnealing = 0;
    std::uint8_t bAlgML = 0;
    int nAnnealItersPerT = 500;            // simplex iterations per annealing temperature
    float fAnnealTmax = 2.0f;              // starting annealing temperature
    std::uint8_t bAnnealFinalSimplex = 0;  // finish an annealing run with a simplex fit
    std::uint8_t bAnnealFinalML = 1;       // ... or with a Marquardt-Levenberg fit
    int nAnnealTemperatures = 10;
    float fAnnealT = 2.0f;               // current annealing temperature; 0 after a run
    float fRmsdPoints = 0;               // data points behind fRmsd
    float fGridMeniscus = 0;             // meniscus at the first grid build of a fit (cm)
    float fGridBottom = 0;               // bottom at that build (cm)
    std::uint8_t bSimplexCollapsed = 0;  // the last simplex run ended collapsed
    // The simplex restarts of the last fit ended at their limit of runs
    // without two successive runs agreeing.
    std::uint8_t bRestartLimitReached = 0;
    // The last Fit ended at a stop request (a key, or a simulation that gave
    // up) before it converged: the values it left are the best it had found.
    // Set by the objective that turns the request into bStopFit; cleared as
    // the next Fit or Run starts.
    std::uint8_t bFitStopped = 0;
    int iAnnealSeed = -3;  // state of the annealing random generator
};
extern FitControlRecord FitControl;
// Suppress the baseline correlation in maximum-entropy regularization (entry 13).
extern std::uint8_t bSuppressBaselineCorrMaxEnt;
// Threads of the Lamm-equation solutions (entry 14).
extern int nLammThreads;
// Least time in seconds between two plot refreshes during a fit (entry 15).
extern float fMaxUpdateInterval;
// Load light-scattering data as g(2)-1 (entry 16).
extern std::uint8_t bAlwaysLoadG2;
// Check recorded elapsed times against the files' time stamps, and the
// correction factor above which a time is corrected (entries 17 and 18).
extern std::uint8_t bCheckTimeStamps;
extern double dTimestampThreshold;
// Propagate the residuals' error to sw in the integration ranges (entry 19).
extern std::uint8_t bErrorPropagationSw;

// Temporary parameter and notes files are named after the data file.
extern std::uint8_t bOldFilenameConvention;
// Diagnostics written to log files, and the switches of the Lamm solver's
// own logs that follow it.
extern std::uint8_t bDiagnosticsOutput;
extern std::uint8_t bLammDiagnostics;
extern std::uint8_t bThreadDiagnostics;
// The distribution run writes its normal equations and solution to files.
extern std::uint8_t bExportMatrices;
