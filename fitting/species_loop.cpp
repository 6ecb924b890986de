// The species loop of the global solvers and the preparation before it.
#include "fitting/species_loop.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/load_hooks.h"
#include "data/speed_steps.h"
#include "fitting/discrete_simulation.h"
#include "fitting/dls_species.h"
#include "fitting/equilibrium_kernels.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/association_solver.h"
#include "lamm/detection_models.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_support.h"
#include "lamm/hat_grid_solver.h"
#include "lamm/lamm_ideal.h"
#include "lamm/moving_hat_solver.h"
#include "lamm/reacting_solver.h"
#include "lamm/solvent_gradient_factors.h"
#include "lamm/solver_context.h"
#include "lamm/step_function_kernel.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"
#include "numerics/scoped_value.h"
#include "platform/ui.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"
#include "state/run_state.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

RetryGridsRecord RetryGrids;

namespace {

constexpr int kSpecies = DiscreteSpeciesRecord::kSpecies;
// Acceleration phases shorter than this (s) are not simulated.
constexpr double kShortestRamp = 10;
// The reference rotor speed of the automatic algorithm's threshold.
constexpr double kReferenceRpm = 30000;
// 2R in erg/(mol K), as in the reduced buoyant molar mass of the grid.
constexpr double kTwoRGrid = 1.6628944e8;
constexpr double kGasConstant = 8.31451e7;
// The smallest grid the solvers' matrices are defined on; the options take
// any size.
constexpr int kMinSolverGridPoints = 4;

// The grid size the current slot asked for, which a refused resize may not
// have given it.
int slotGridPoints = 0;

LammSolverStateRecord& St() {
    return SolverState();
}

const ScanHeader& FirstScan() {
    return pScanHeaders[piScanOrder[1]];
}
const ScanHeader& LastScan() {
    return pScanHeaders[piScanOrder[nScans]];
}

double ScanTime(int k) {
    const ScanHeader& h = pScanHeaders[k];
    return bRampRotorSpeed && !bDlsData ? h.dRecordedTime : h.dTime;
}

bool ArraysReady() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (!a.bArraysAllocated) {
        AllocLammArrays();
    } else {
        if (St().nGridPoints != St().nAllocatedPoints) {
            ResizeLammGrid(St().nGridPoints);
        }
        if (bMovingHat && a.pHatBlock[1] == nullptr) {
            ResizeLammGrid(St().nGridPoints);
        }
        if (a.bArraysAllocated && std::fabs(a.pRadius[1] - Meniscus.fValue) > 1e-5) {
            MakeLammRadialGrid();
        }
    }
    return a.bArraysAllocated != 0;
}

double StartTime();

// The earliest scan becomes the measured initial profile when none is
// stored. The simulation starts at the profile's time: the scans up to it
// (the profile's own scan among them) cannot be simulated, and each keeps its
// data as its fit; iFirstSimulatedScan is the first scan after it.
void PrepareInitialProfile() {
    if (!bExpInitialDist) {
        bFirstScanIsInitialProfile = 0;
        iFirstSimulatedScan = 1;
        return;
    }
    // Extended beyond the fitting limits as every placement of the limits
    // extends a stored profile, so that the first Run starts from what the
    // next ones do.
    if (nInitialPoints == 0) {
        InitialProfileFromScan(1);
        bFirstScanIsInitialProfile = 1;
    }
    const double start = StartTime();
    iFirstSimulatedScan = bFirstScanIsInitialProfile ? 2 : 1;
    while (iFirstSimulatedScan <= nScans && ScanTime(piScanOrder[iFirstSimulatedScan]) <= start) {
        ++iFirstSimulatedScan;
    }
    for (int p = 1; p < iFirstSimulatedScan; ++p) {
        const int k = piScanOrder[p];
        std::copy(ppData[k] + 1, ppData[k] + pnPoints[k] + 1, ppFit[k] + 1);
    }
}

void ClearSimulatedFits() {
    for (int p = iFirstSimulatedScan; p <= nScans; ++p) {
        const int k = piScanOrder[p];
        std::fill(ppFit[k] + 1, ppFit[k] + pnPoints[k] + 1, 0.0f);
    }
}

void PrepareRamp() {
    LammSolverStateRecord& s = St();
    if (bDlsData) {
        return;
    }
    // The set speed of the run, which also compresses the solvent of the
    // static gradient, with or without the ramp.
    s.dRpmFinal = LastScan().fRpm;
    if (!bRampRotorSpeed) {
        return;
    }
    s.bAccelerating = 1;
    s.dAccelEndTime = FirstScan().dEstAccelDuration;
    s.dAccelRate = FirstScan().dEstAcceleration;
    s.dMaxDtAccel = 10;
    if (s.dAccelEndTime < kShortestRamp) {
        s.dAccelEndTime = 0;
        s.bAccelerating = 0;
        s.dRpm = s.dRpmFinal;
    }
}

double AlgorithmThreshold(bool zoneCounts) {
    const bool optimized =
        bOptimizeGridSpacing && bAutoDynamicGridSize && (!zoneCounts || !bModelZone);
    const double base = optimized ? fAutoAlgorithmSOptimized : fAutoAlgorithmS;
    const double ratio = LastScan().fRpm / kReferenceRpm;
    return base / (ratio * ratio);
}

void UseFixedGrid() {
    bClaverie = 1;
    bFixedTimeStep = 0;
    bMovingHat = 0;
}

void UseMovingHat() {
    bMovingHat = 1;
    bClaverie = 0;
}

// The automatic choice for a sedimentation coefficient s (S): the fixed grid
// below the threshold, the moving hat otherwise. Every switch the choice
// stands for is set each time, whatever an earlier Run or slot left, so that
// the solver follows from the data and the model alone.
void ApplyAlgorithmChoice(double s, double threshold) {
    if (std::fabs(s) < threshold) {
        UseFixedGrid();
    } else {
        UseMovingHat();
        bAutoSGrid = 1;
    }
}

void ChooseAlgorithm(double s) {
    // The cells that are not sectors are assembled on the fixed grid only.
    if (!bAutoFEAlgorithm || bDlsData || bEquilibriumData || CellGeometrySelected()) {
        return;
    }
    ApplyAlgorithmChoice(s, AlgorithmThreshold(true));
    ResizeLammGrid(St().nGridPoints);
}

int LimitGridSize(double n) {
    const double limited = std::max<double>(std::min<double>(n, nGridUpperLimit), nGridLowerLimit);
    return static_cast<int>(std::floor(limited));
}

// The smallest geometric grid, at most `from` points, whose first spacing
// stays within the target (or the lower limit).
int GeometricGridSize(int from, double target) {
    const double m = Meniscus.fValue;
    const double q = double(Bottom.fValue) / m;
    int n = from;
    while (n > nGridLowerLimit) {
        if (target < m * (std::pow(q, 1.5 / (n - 1)) - std::pow(q, 0.5 / (n - 1)))) {
            return n + 1;
        }
        n -= 1;
    }
    return n;
}

// The grid of species i from the width of its diffusing boundary when it
// reaches the fitting window.
void ChooseGridSize(int i, double s, double D) {
    LammSolverStateRecord& st = St();
    RetryGrids = RetryGridsRecord{st.nGridPoints, st.nGridPoints, 0};
    slotGridPoints = st.nGridSize;
    if (!bAutoDynamicGridSize || bDlsData || bEquilibriumData || bModelZone ||
        DiscreteSpecies.pMOrD[i] <= 0) {
        ResizeLammGrid(st.nGridSize);
        RetryGrids.nUniform = RetryGrids.nGeometric = st.nGridSize;
        return;
    }
    const SolutionParamsRecord& sol = SolutionParams;
    const float M =
        MFromSandD(static_cast<float>(s), static_cast<float>(D), LastScan().fTemperature);
    const float sphere = SphereFrictionCoefficient(M, sol.fVbar);
    st.fFrictionalRatio = sphere > 0 ? FrictionCoefficientFromMandS(M, static_cast<float>(s),
                                                                    sol.fVbar, sol.fBufferDensity) /
                                           sphere
                                     : 0.0f;
    if (st.fFrictionalRatio < 0.5f) {
        bBackDiffusionOff = 0;
        bFullComputationalRange = 1;
        st.nGridPoints = st.nGridSize;
        ResizeLammGrid(st.nGridSize);
        RetryGrids.nUniform = RetryGrids.nGeometric = st.nGridSize;
        return;
    }
    bFullComputationalRange = 0;
    bBackDiffusionOff = IsBackDiffusionNegligible(s, D);
    st.dRpm = LastScan().fRpm;
    const double omega = st.dRpm * 2 * M_PI / 60;
    const double w = omega * omega * std::fabs(s) * 1e-13;
    dStepRate = w;
    const double m = Meniscus.fValue, b = Bottom.fValue;
    const int first = piScanOrder[1];
    float rL = ppRadius[first][std::clamp(piFitFirst[first], 1, pnPoints[first])];
    rL = std::max(rL, static_cast<float>(m + 0.001));
    const double alpha = FirstScan().dEstAcceleration * 2 * M_PI / 60;
    const double ta = FirstScan().dEstAccelDuration;
    const double xa = std::fabs(s) * 1e-13 * alpha * alpha * m * ta * ta * ta / 3;
    double tb = 0;
    if (rL - m <= xa) {
        tb = (rL - m) / (w * rL);
    } else {
        tb = (rL - xa - m) / (w * rL) + ta;
    }
    const double sigma = std::max(std::sqrt(D * tb), 0.001);
    st.fBoundaryWidth = static_cast<float>(sigma);
    // Without sedimentation the boundary never arrives: the coarsest grid.
    const double uniform =
        std::isfinite(sigma) ? std::floor((b - m) * fPointsPerSigma / sigma) : 0.0;
    const int nUniform = static_cast<int>(std::min(uniform, 1e7));
    const int nGeometric =
        GeometricGridSize(std::min(nUniform, nGridUpperLimit), sigma / fPointsPerSigma);
    st.nGridPoints = LimitGridSize(bMovingHat ? nGeometric : nUniform);
    slotGridPoints = st.nGridPoints;
    if (bClaverie && bOptimizeGridSpacing && bBackDiffusionOff && !bModelZone) {
        RegridLammTowardBottom(rL);
    } else {
        ResizeLammGrid(st.nGridPoints);
    }
    RetryGrids = RetryGridsRecord{nUniform, nGeometric, rL};
}

void LimitAccelerationStep(double s) {
    if (bRampRotorSpeed && bClaverie && !bAutoFEAlgorithm && !bDlsData && !bEquilibriumData &&
        std::fabs(s) > AlgorithmThreshold(false)) {
        St().dMaxDtAccel = 1;
    }
}

// The constant loading on the solver grid; a zone holds it from the first
// grid radius over the lamella width (inverted: beyond it).
void LoadConstantProfile(float loading) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = St().nAllocatedPoints;
    const double edge = a.pRadius[1] + LamellaWidth.fValue;
    for (int i = 1; i <= N; ++i) {
        double c = loading;
        if (bModelZone) {
            const bool inZone = a.pRadius[i] <= edge;
            c = (inZone != (bInvertedZoneLoading != 0)) ? loading : 0.0;
        }
        a.pConc[i] = c;
    }
}

void LoadInitialProfile(float fraction) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = St().nAllocatedPoints;
    InterpolateOntoGridToDouble(N, a.pRadius, a.pConc, nInitialPoints, pInitialRadius,
                                pInitialData);
    for (int i = 1; i <= N; ++i) {
        const double c = a.pConc[i] - Baseline.fValue;
        a.pConc[i] = c < 0 ? 0 : c * fraction;
    }
}

void SetUpProfile(float loading, float fraction) {
    if (bExpInitialDist) {
        LoadInitialProfile(fraction);
    } else if (bConstantInitialDist && !bDlsData && !bEquilibriumData) {
        LoadConstantProfile(loading);
    }
}

// Adds a species signal on the radii of scan k into its fit.
void AddToFit(int k) {
    for (int j = 1; j <= pnPoints[k]; ++j) {
        ppFit[k][j] += ppComponentSignal[k][j];
    }
}

void ConstantSpecies(int i, float loading) {
    bConstantSignalSpecies = 1;
    const bool grid = NeedsSpeciesGridSignals();
    const LammSolverArraysRecord& a = LammSolverArrays;
    for (int k = 1; k <= nScans; ++k) {
        std::fill(ppComponentSignal[k] + 1, ppComponentSignal[k] + pnPoints[k] + 1, loading);
        AddToFit(k);
        if (grid && ppSpeciesGridSignal[i] != nullptr) {
            InterpolateOntoGridFromDouble(nGridPoints, pGridRadius, ppSpeciesGridSignal[i][k],
                                          St().nAllocatedPoints, a.pRadius, a.pConc);
        }
    }
}

void SetStepRate(double s) {
    St().dRpm = LastScan().fRpm;
    const double omega = St().dRpm * 2 * M_PI / 60;
    dStepRate = omega * omega * s * 1e-13;
    dStepSpeciesS = s;
}

// A closed-form signal for every scan: on the common grid when the linear
// part needs it, else on the scan's radii added into its fit.
template <typename Profile>
void ClosedFormSpecies(int i, Profile profile) {
    const bool grid = NeedsSpeciesGridSignals();
    for (int k = 1; k <= nScans; ++k) {
        if (grid) {
            if (ppSpeciesGridSignal[i] != nullptr) {
                profile(ScanTime(k), pGridRadius, ppSpeciesGridSignal[i][k], nGridPoints);
            }
        } else {
            profile(ScanTime(k), ppRadius[k], ppComponentSignal[k], pnPoints[k]);
            AddToFit(k);
        }
    }
}

double StartTime() {
    double start = 0;
    if (bExpInitialDist) {
        start = InitialProfileHeader.dTime;
    }
    if (bStartTimeOffset) {
        start = fStartTime;
    }
    return start;
}

void StartAcceleration() {
    LammSolverStateRecord& s = St();
    if (bRampRotorSpeed && !bDlsData) {
        s.bAccelerating = 1;
        if (s.dAccelEndTime < kShortestRamp) {
            s.bAccelerating = 0;
        }
    }
}

bool Failed() {
    return St().bSolverFailed || St().bDiscretizationError;
}

// Slot 1 of a model whose first component interacts: its s and D follow
// its local concentration.
bool InteractingSlot() {
    return St().iSpecies == 1 && bNonidealComponent1;
}

// The interacting first component by the hat-grid solver, as a nonideal
// species with the slot's s and D and the component's log ks and log kD;
// afterwards the plain work arrays again.
void SolveInteractingComponent() {
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = static_cast<float>(St().dSedimentation);
    p.fDiff1 = static_cast<float>(St().dDiffusion);
    p.fLogKs = ExtraSlot20.fValue;
    p.fLogKd = ExtraSlot21.fValue;
    {
        // Cleared again however the solve ends: a numerical failure passes
        // on to the window, and the fit text, Parameters and the saved
        // parameter file read the flag as the selected model.
        const ScopedValue nonideal(bModelNonidealSingle, std::uint8_t{1});
        RunLammAdaptive();
        UpdateMovingHatGrid();
    }
    ResizeLammGrid(St().nGridPoints);
}

void SolveOnce() {
    if (bUseSpeedSteps) {
        platform::messageBox("Cannot account for variable rotor speed in this model!",
                             "ERROR in simulation");
        return;
    }
    if (InteractingSlot()) {
        SolveInteractingComponent();
        return;
    }
    if (CellGeometrySelected()) {
        RunLammFE();
    } else if (bMovingHat) {
        RunLammMovingHat();
        UpdateMovingHatGrid();
    } else if (bClaverie) {
        RunLammFE();
    }
}

// The failed attempt's signals come out of the fits again: only the scans
// it reached.
void RemoveFailedAttempt(int reachedUpTo) {
    if (bModelContinuous || NeedsSpeciesGridSignals()) {
        return;
    }
    for (int p = iFirstSimulatedScan; p <= std::min(reachedUpTo, nScans); ++p) {
        const int k = piScanOrder[p];
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ppFit[k][j] -= ppComponentSignal[k][j];
        }
    }
}

// The position of the last scan the solution stored.
int LastScanReached() {
    return St().iNextScan - 1;
}

void Retry(TXLAWindow* window, float loading, double start) {
    RemoveFailedAttempt(LastScanReached());
    LoadConstantProfile(loading);
    LammSolverStateRecord& s = St();
    if (bRampRotorSpeed) {
        if (s.dAccelEndTime < kShortestRamp) {
            s.dAccelEndTime = 0;
            s.bAccelerating = 0;
        } else {
            s.bAccelerating = 1;
        }
    }
    StartGlobalSolution(window, start);
    SolveOnce();
}

void RetryFailedSolution(TXLAWindow* window, double s, double D, float loading, double start) {
    const std::uint8_t truncate = bTruncateGrid;
    bTruncateGrid = 0;
    Retry(window, loading, start);
    // The moving hat knows no cell geometry: those models retry on the
    // fixed grid only.
    if (Failed() && bClaverie && !CellGeometrySelected()) {
        UseMovingHat();
        St().nGridPoints = LimitGridSize(RetryGrids.nGeometric);
        ResizeLammGrid(St().nGridPoints);
        Retry(window, loading, start);
        UseFixedGrid();
        St().nGridPoints = RetryGrids.nUniform;
        if (bOptimizeGridSpacing && IsBackDiffusionNegligible(s, D) && !bModelZone &&
            RetryGrids.fRefineRadius > 0) {
            RegridLammTowardBottom(RetryGrids.fRefineRadius);
        } else {
            St().nGridPoints = LimitGridSize(St().nGridPoints);
            ResizeLammGrid(St().nGridPoints);
        }
    }
    if (Failed()) {
        bFixNegativeMeniscusConc = 1;
        Retry(window, loading, start);
        bFixNegativeMeniscusConc = 0;
    }
    bTruncateGrid = truncate;
}

void ReportFailure(TXLAWindow* window) {
    if (St().bSolverFailed) {
        ReportSimulationError(window, kLammSingularMatrix);
    }
    if (St().bDiscretizationError) {
        ReportSimulationError(window, kLammDiscretizationError);
    }
}

// A model simulated here with less than it needs: the user is told, and the
// simulation goes on.
void WarnAndGoOn(const char* text) {
    platform::messageBox(text, "SIMULATION", {.icon = platform::Icon::Exclamation});
}

void LammSpecies(TXLAWindow* window, double s, double D, float loading) {
    LammSolverStateRecord& st = St();
    // Too small a grid is refused by the arrays, which keep the last one: a
    // discretization error, as the solvers give for three points.
    if (slotGridPoints < kMinSolverGridPoints) {
        ReportSimulationError(window, kLammDiscretizationError);
        return;
    }
    bBackDiffusionOff = IsBackDiffusionNegligible(s, D);
    if (!bBackDiffusionOff && bConstantInitialDist && !bModelZone && s > 0 && D > 0) {
        const double T = LastScan().fTemperature + 273.15;
        const double omega = LastScan().fRpm * 2 * M_PI / 60;
        CompressLammGridNearBottom(omega * omega / (T * kTwoRGrid) *
                                   (T * 1e-13 * s * kGasConstant / D));
    }
    st.dRpm = LastScan().fRpm;
    const double start = StartTime();
    StartGlobalSolution(window, start);
    StartAcceleration();
    SolveOnce();
    // The interacting component's arrays are gone after its attempt: it is
    // not retried.
    if (!bExpInitialDist && bConstantInitialDist && !bDlsData && !bEquilibriumData && Failed() &&
        !InteractingSlot()) {
        RetryFailedSolution(window, s, D, loading, start);
    }
    if (bMovingHat) {
        UpdateMovingHatGrid();
    }
    ReportFailure(window);
}

void EquilibriumSpecies(int i, double s, float loading) {
    const double mOrD = DiscreteSpecies.pMOrD[i];
    double Mb = 0;
    if (FitControl.bParamsAsM) {
        Mb = (1 - SolutionParams.fVRho) * mOrD;
    } else if (mOrD != 0) {
        Mb = std::fabs(s) * 1e-6 * fRT / mOrD;
    }
    CalculateEqKernels(Mb, loading);
}

void SolveSlot(TXLAWindow* window, int i, float loading, float fraction) {
    if (bDlsData) {
        // Correlation terms in closed form: no grid, profile or solver.
        fSpeciesLoading[i] = loading;
        bConstantSignalSpecies = 0;
        DlsSpeciesSignal(i, loading);
        return;
    }
    LammSolverStateRecord& st = St();
    const double s = DiscreteSpecies.pS[i];
    const double D = SpeciesDiffusion(i);
    const double mOrD = DiscreteSpecies.pMOrD[i];
    ChooseGridSize(i, s, D);
    LimitAccelerationStep(s);
    st.fLoadFraction = fraction;
    fSpeciesLoading[i] = loading;
    if (InteractingSlot()) {
        // The arrays of the nonideal solver for this slot.
        const ScopedValue nonideal(bModelNonidealSingle, std::uint8_t{1});
        ResizeLammGrid(st.nGridPoints);
    }
    SetUpProfile(loading, fraction);
    if (s == 0 && mOrD == 0) {
        ConstantSpecies(i, loading);
        return;
    }
    if (mOrD == 0 && bConstantInitialDist && !bEquilibriumData) {
        // The step moves with the compressed solvent; the co-solute's gradient
        // has no closed form, so the step runs as in a uniform solvent.
        if (bInhomogeneousSolvent && !StaticSolventGradient()) {
            WarnAndGoOn("D = 0 or s = 0 models are not implemented yet for inhomogeneous solvent");
        }
        SetStepRate(s);
        ClosedFormSpecies(i, [loading](double t, float* r, float* out, int n) {
            StepFunctionKernel(loading, t, r, out, n);
        });
        return;
    }
    bConstantSignalSpecies = 0;
    st.dDiffusion = D;
    st.dSedimentation = s;
    if (st.bFaxenApproximation) {
        SetStepRate(s);
        const float w2s = static_cast<float>(dStepRate);
        ClosedFormSpecies(i, [loading, w2s, D](double t, float* r, float* out, int n) {
            FaxenBoundaryProfile(loading, t, r, out, n, w2s, static_cast<float>(D),
                                 Meniscus.fValue);
        });
    } else if (bEquilibriumData) {
        EquilibriumSpecies(i, s, loading);
    } else {
        LammSpecies(window, s, D, loading);
    }
}

void RunSpeciesLoop(TXLAWindow* window) {
    float loadings[kSpecies + 1];
    float fractions[kSpecies + 1];
    SpeciesLoadings(loadings, fractions);
    St().fLoadFraction = 1;
    bAbortComputation = 0;
    // A species of constant signal belongs to the run that solved it: the
    // linear fits of a later run must not take a loading fixed for it.
    bConstantSignalSpecies = 0;
    for (int i = 1; i <= kSpecies && !bAbortComputation; ++i) {
        St().iSpecies = i;
        if (IsBufferSlot(i)) {
            SolveBufferSlot(window);
            continue;
        }
        ChooseAlgorithm(DiscreteSpecies.pS[i]);
        if (!DiscreteSpecies.pPresent[i]) {
            fSpeciesLoading[i] = 0;
            continue;
        }
        // The interacting first component steps on the moving frame, whatever
        // solver the others take; theirs comes back however the slot ends
        // (a numerical failure passes on to the window).
        if (i == 1 && bNonidealComponent1 && !bMovingHat) {
            const ScopedValue movingHat(bMovingHat);
            const ScopedValue claverie(bClaverie);
            const ScopedValue fixedTimeStep(bFixedTimeStep);
            UseMovingHat();
            SolveSlot(window, i, loadings[i], fractions[i]);
        } else {
            SolveSlot(window, i, loadings[i], fractions[i]);
        }
        St().pProgressWindow = nullptr;
    }
}

bool OligomerSeries() {
    return bModelSelfAssoc124 || bModelSelfAssoc148;
}

// D (cm^2/s) of a component's species from its entry: D in 1e-7 cm^2/s, or
// its molar mass M with s (M not positive counts as 1e-10).
double EntryToDiffusion(double entry, double s) {
    if (!FitControl.bParamsAsM) {
        return std::fabs(entry * 1e-7);
    }
    const double M = entry > 0 ? entry : 1e-10;
    return std::fabs(s * 1e-13 * fRT / ((1 - SolutionParams.fVRho) * M));
}

// The component's s of the automatic algorithm choice: the monomer's, or
// for the nonideal component its s at half the loading.
double ComponentAlgorithmS() {
    const AssociationParamsRecord& p = AssocParams;
    if (bModelNonidealSingle && !ModelIsSelfAssociating()) {
        return p.fSed1 / (1 + 0.5 * p.fLoadConc * std::pow(10.0, p.fLogKs));
    }
    return OligomerSeries() ? p.fOligoSed[0] : p.fSed1;
}

// The component's solver, and fresh arrays for it: the solution of a Run
// starts from nothing an earlier Run left in them.
void ChooseComponentAlgorithm() {
    if (bAutoFEAlgorithm) {
        ApplyAlgorithmChoice(ComponentAlgorithmS(), AlgorithmThreshold(false));
    }
    ResizeLammGrid(St().nGridPoints);
}

// The entered M or D of the component's species as D in cm^2/s for the run.
void ConvertComponentDiffusion() {
    AssociationParamsRecord& p = AssocParams;
    if (OligomerSeries()) {
        for (int j = 0; j < 3; ++j) {
            p.fOligoMassOrDiff[j] =
                static_cast<float>(EntryToDiffusion(p.fOligoMassOrDiff[j], p.fOligoSed[j]));
        }
        p.fSed1 = p.fOligoSed[0];
        p.fSed2 = p.fOligoSed[1];
        return;
    }
    p.fDiff1 = static_cast<float>(EntryToDiffusion(p.fDiff1, p.fSed1));
    if (ModelIsSelfAssociating()) {
        p.fDiff2 = static_cast<float>(EntryToDiffusion(p.fDiff2, p.fSed2));
    }
}

// With the equilibrium simulation the solution ran on past the last scan:
// its final profile becomes that scan's fit. A failed or stopped run-on
// leaves the last scan's own profile.
void StoreEquilibriumProfile() {
    if (!bSimulateToEquilibrium || Failed() || bAbortComputation) {
        return;
    }
    const int k = piScanOrder[nScans];
    const LammSolverArraysRecord& a = LammSolverArrays;
    InterpolateOntoGridFromDouble(pnPoints[k], ppRadius[k], ppFit[k], St().nAllocatedPoints,
                                  a.pRadius, a.pConc);
}

void SolveComponent(TXLAWindow* window) {
    LammSolverStateRecord& st = St();
    st.dRpm = LastScan().fRpm;
    ConvertComponentDiffusion();
    StartGlobalSolution(window, StartTime());
    StartAcceleration();
    st.dMaxDt = 500;
    if (OligomerSeries() || !bMovingHat) {
        RunLammAssoc();
    } else {
        RunLammAdaptive();
    }
    if (bMovingHat) {
        UpdateMovingHatGrid();
    }
    ReportFailure(window);
    StoreEquilibriumProfile();
}

// The entered M or D of A, B and AB as D in cm^2/s for the run; as a mass,
// AB's is MA + MB.
void ConvertReactingDiffusion() {
    ReactingSystemParamsRecord& p = ReactingSystemParams;
    p.fMassOrDiffA = static_cast<float>(EntryToDiffusion(p.fMassOrDiffA, p.fSedA));
    p.fMassOrDiffB = static_cast<float>(EntryToDiffusion(p.fMassOrDiffB, p.fSedB));
    p.fMassOrDiffAB = static_cast<float>(EntryToDiffusion(p.fMassOrDiffAB, p.fSedAB));
}

// ready, or false after saying that a grid too small for the solver's
// arrays is a discretization error.
bool ReadyOrReported(TXLAWindow* window, bool ready) {
    if (!ready && St().nGridPoints < kMinLammGridPoints) {
        ReportSimulationError(window, kLammDiscretizationError);
    }
    return ready;
}

// The fits of the last simulation go, and an interactive run shows it.
void ClearFitsForSimulation(TXLAWindow* window) {
    ClearSimulatedFits();
    if (bInteractiveRun) {
        CallHook(SimulationHooks.requestRedraw, window);
    }
}

// One component that carries the whole loading.
void LoadOneComponent() {
    bConstantSignalSpecies = 0;
    St().iSpecies = 1;
    St().fLoadFraction = 1;
    fSpeciesLoading[1] = 1;
}

// The work arrays with the reacting block, which arrays made for another
// model lack.
bool ReactingArraysReady() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (a.bArraysAllocated && a.pReactingBlock[1] == nullptr) {
        ResizeLammGrid(St().nGridPoints);
    }
    return ArraysReady() && a.pReactingBlock[1] != nullptr;
}

}  // namespace

bool SimulateReactingSystem(TXLAWindow* window) {
    if (bEquilibriumData) {
        WarnAndGoOn("not implemented yet for sed eq data");
    }
    if (!ReadyOrReported(window, ReactingArraysReady())) {
        return false;
    }
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    // The solution starts from the loading mixture, never from a measured
    // profile.
    const std::uint8_t measured = bExpInitialDist;
    bExpInitialDist = 0;
    PrepareInitialProfile();
    const double start = StartTime();
    bExpInitialDist = measured;
    ClearFitsForSimulation(window);
    bBackDiffusionOff = 0;
    LoadOneComponent();
    // The run takes D in cm^2/s; the entries stay as they were.
    const ReactingSystemParamsRecord entered = ReactingSystemParams;
    ConvertReactingDiffusion();
    St().dRpm = LastScan().fRpm;
    StartGlobalSolution(window, start);
    RunLammReacting();
    ReactingSystemParams = entered;
    ReportFailure(window);
    StoreEquilibriumProfile();
    St().pProgressWindow = nullptr;
    return true;
}

bool SimulateInteractingComponent(TXLAWindow* window) {
    if (bInhomogeneousSolvent) {
        WarnAndGoOn("this model is not implemented yet for inhomogeneous solvent");
    }
    if (bEquilibriumData) {
        WarnAndGoOn("not implemented yet for sed eq data");
    }
    if (!ReadyOrReported(window, ArraysReady())) {
        return false;
    }
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    PrepareInitialProfile();
    ClearFitsForSimulation(window);
    PrepareRamp();
    bBackDiffusionOff = 0;
    LoadOneComponent();
    ChooseComponentAlgorithm();
    // Unlike a species of the loop, the component is solved on equilibrium
    // data too, and so starts from its loading there as well: left alone, the
    // grid would hold whatever the last solution left in it.
    if (bExpInitialDist) {
        LoadInitialProfile(1);
    } else if (bConstantInitialDist) {
        LoadConstantProfile(AssocParams.fLoadConc);
    }
    SolveComponent(window);
    St().pProgressWindow = nullptr;
    return true;
}

void StartGlobalSolution(TXLAWindow* window, double start) {
    // The co-solute belongs to this solution only once its solver starts it.
    SolventGradientParams.bCosoluteInSolution = 0;
    StartSolverClock(start);
    bAbortComputation = 0;
    St().pProgressWindow = window;
}

void StartSolverClock(double start) {
    LammSolverStateRecord& s = St();
    s.bContinue = 1;
    s.nSteps = 0;
    s.dTime = start;
    s.iNextScan = iFirstSimulatedScan;
    // With no scan after the measured profile there is nothing to solve.
    if (s.iNextScan > nScans) {
        s.bContinue = 0;
        s.dNextScanTime = start;
    } else {
        s.dNextScanTime = ScanTime(piScanOrder[s.iNextScan]);
    }
    s.bStopAtTime = 1;
    s.dStopTime = s.dNextScanTime;
    s.dDt = s.dInitialDt;
    s.dStepTolerance = s.dMaxDcOverC;
    s.dStepGrowBelow = 0.05 * s.dMaxDcOverC;
    s.dStepTarget = 0.2 * s.dMaxDcOverC;
}

bool SimulateSpeciesGlobally(TXLAWindow* window) {
    if (!bDlsData && !ReadyOrReported(window, ArraysReady())) {
        return false;
    }
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    PrepareInitialProfile();
    ClearFitsForSimulation(window);
    if (NeedsSpeciesGridSignals()) {
        EnsureSpeciesGridArrays();
    }
    PrepareRamp();
    bBackDiffusionOff = 0;
    RunSpeciesLoop(window);
    return true;
}
