// The discrete-species simulation driver. The non-interacting species are
// solved one after another, each by its own per-species solver, which adds
// the species' signal of every scan into the fits (or writes it into the
// species' grid signal when the linear part needs those). Then the linear
// part, the nonlinear-detection epilogue and the intensity conversion run
// once each, and the fits are marked current: only when every solution
// succeeded.
#include "fitting/discrete_simulation.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "fitting/dls_kernel.h"
#include "fitting/dls_species.h"
#include "fitting/local_solvent_setup.h"
#include "fitting/model_params_transfer.h"
#include "fitting/several_nonideal_species.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "fitting/species_loop.h"
#include "lamm/detection_models.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/lamm_ideal.h"
#include "numerics/error_box.h"
#include "numerics/scope_exit.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

SimulationHooksRecord SimulationHooks;

namespace {

constexpr int kSimulationSpecies = DiscreteSpeciesRecord::kSpecies;
// ln 10: intensity I = I0 10^-A.
constexpr double kLn10 = 2.30258509;

int FirstPresentSpecies() {
    for (int i = 1; i <= kSimulationSpecies; ++i) {
        if (DiscreteSpecies.pPresent[i]) {
            return i;
        }
    }
    return 0;
}

void RequestRedraw(TXLAWindow* window) {
    CallHook(SimulationHooks.requestRedraw, window);
}

// The nonlinear-detection transform of the fits, and of the data again as
// the user chose to show them.
void DetectionEpilogue() {
    CallHook(SimulationHooks.transformFitForNonlinearDetection);
    CallHook(SimulationHooks.reapplyNonlinearDetection, false);
}

void ClearFits() {
    for (int k = 1; k <= nScans; ++k) {
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ppFit[k][j] = 0;
        }
    }
}

void SetFluorescenceModels(CLammIdeal& lamm) {
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (f.bMagnificationGradient) {
        lamm.SetRadialMagnificationGradient(true, f.fMagnificationFactor);
    }
    if (f.bSignalDrift) {
        lamm.SetSignalTimeDrift(true, f.bLinearDrift, f.fLinearDriftPerHour, f.bExpDrift,
                                f.fExpRatePerHour, f.fExpLevel);
    }
    if (f.bExcitationShadow) {
        lamm.SetExcitationShadow(true, f.fShadowConeRadius);
    }
    if (f.bRadialConvolution) {
        lamm.SetRadialConvolution(true, f.fConvolutionWidth, f.fConvolutionRange);
    }
}

}  // namespace

void RefuseWithoutMeniscusAndBottom() {
    platform::messageBox("set Meniscus and Bottom first", "MENISCUS AND BOTTOM");
}

bool MeniscusAndBottomSet() {
    return Meniscus.fValue != 0 && Bottom.fValue != 0;
}

bool NeedsSpeciesGridSignals() {
    return bLinearAmplitudes || FitControl.bFitTINoise || bFitRINoise;
}

bool FitsLinearPart() {
    return NeedsSpeciesGridSignals() || bLinearBaseline;
}

void ReplaceUnsetFitLimits() {
    if (FitLeftLim == 0) {
        FitLeftLim = Meniscus.fValue;
        ApplyLeftFitLimit();
    }
    if (FitRightLim == 0) {
        FitRightLim = Bottom.fValue;
        ApplyRightFitLimit();
    }
}

void EnsureSpeciesGridArrays() {
    for (int i = 1; i <= kSimulationSpecies; ++i) {
        if (DiscreteSpecies.pPresent[i] && ppSpeciesGridSignal[i] == nullptr) {
            AllocComponentGridArrays();
            return;
        }
    }
}

void PrepareLammSolver(CLammIdeal& lamm, double s, double D, float loading,
                       const std::function<void(CLammIdeal&)>& setOutput,
                       const std::function<void(CLammIdeal&)>& setNonidealModel) {
    LammSolverStateRecord& state = LammSolverState;
    lamm.SetIdealModel();
    lamm.SetGeometryAndSpecies(s, D, Meniscus.fValue, Bottom.fValue, loading, FitLeftLim,
                               FitRightLim);
    if (!bCheckRotorAcceleration) {
        lamm.DisableAccelerationCheck();
    }
    setOutput(lamm);
    lamm.SetNumericalControl(
        nGridLowerLimit, nGridUpperLimit, fPointsPerSigma, false, dBackDiffusionLevel,
        bShutOffBackDiffusion, bOptimizeGridSpacing, bAutoDynamicGridSize, 1.0f, bRampRotorSpeed,
        bFixedTimeStep, bTrackTotalAmount, state.dStationaryChange, dSGrid, bAutoSGrid,
        bSimulateToEquilibrium, bAutoFEAlgorithm, state.dStepTolerance, state.dStepGrowBelow,
        state.dStepTarget, state.dMaxDcOverC, state.nGridSize, state.nAllocatedPoints, bMovingHat,
        bClaverie, fDepletionFraction, dTruncateThreshold, bTruncateGrid, state.dStepBlend,
        state.dStepFactor, fAutoAlgorithmS, fAutoAlgorithmSOptimized);
    if (setNonidealModel) {
        // The concentration-dependent model takes the place of the zone
        // loading and the solvent.
        setNonidealModel(lamm);
    } else {
        if (bModelZone) {
            lamm.SetZoneLoading(true, LamellaWidth.fValue, bInvertedZoneLoading);
        }
        // The solution constants keep the temperature in kelvin; the solver
        // takes degrees Celsius.
        lamm.SetSolvent(SolutionParams.fTemperature - 273.15, SolutionParams.fVbar,
                        SolutionParams.fBufferDensity, SolutionParams.fRelViscosity);
        SetLocalSolvent(lamm);
    }
    if (bStartTimeOffset) {
        lamm.SetStartTime(fStartTime);
    }
    if (bUseSpeedSteps && pSpeedProfile != nullptr) {
        lamm.SetRotorSpeedProfile(pSpeedProfile, 0, 0);
    }
    if (bAbsorbanceData && bSimulateTimeResolution && fScanVelocity > 0) {
        lamm.SetTimeOffset(ppRadius[1][1]);
    }
    SetFluorescenceModels(lamm);
}

bool SolveDiscreteSpecies(TXLAWindow* window, int i, float loading, bool gridSignals,
                          const std::function<void(CLammIdeal&)>& setNonidealModel) {
    LammSolverStateRecord& state = LammSolverState;
    state.pProgressWindow = window;
    state.bDiscretizationError = 0;
    state.bSolverFailed = 0;

    CLammIdeal lamm;
    PrepareLammSolver(
        lamm, state.dSedimentation, state.dDiffusion, loading,
        [&](CLammIdeal& solver) {
            LivePlot* livePlot = CurrentPlots.pDataPlot.get();
            if (gridSignals) {
                solver.SetOutput(
                    state.pProgressWindow, livePlot, pScanHeaders.data(), ppSpeciesGridSignal[i],
                    pGridRadius, nGridPoints, nullptr, nullptr, bInteractiveRun, piScanOrder.data(),
                    nScans, i, FitControl.bFitRunning, false, bSimulateTimeResolution,
                    fScanVelocity, bSimulateRadialResolution, fConvolutionRange, bAbsorbanceData);
            } else {
                // Each scan's own radii: the solver adds the species
                // into the fits.
                solver.SetOutput(window, livePlot, pScanHeaders.data(), ppFit.data(), nullptr, 0,
                                 ppRadius.data(), pnPoints.data(), bInteractiveRun,
                                 piScanOrder.data(), nScans, i, FitControl.bFitRunning, false,
                                 bSimulateTimeResolution, fScanVelocity, bSimulateRadialResolution,
                                 fConvolutionRange, bAbsorbanceData);
            }
        },
        setNonidealModel);
    ReportSimulationError(window, lamm.Solve());
    return !lamm.bInterrupted;
}

namespace {

// I = I0 10^-A with I0 the scan's reference intensity.
void ConvertFitsToIntensity() {
    if (!bIntensityData) {
        return;
    }
    for (int k = iFirstSimulatedScan; k <= nScans; ++k) {
        if (ppThirdColumn[k] == nullptr) {
            continue;
        }
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ppFit[k][j] = static_cast<float>(std::exp(-kLn10 * ppFit[k][j]) * ppThirdColumn[k][j]);
        }
    }
}

// The failures the solvers report while a simulation runs (each said in its
// box as it is reported): a simulation that saw one has no result.
class FailuresSince {
  public:
    bool Any() const { return LammSolverState.nFailedSolutions != start_; }

  private:
    int start_ = LammSolverState.nFailedSolutions;
};

// A simulation that did not finish: its fits are no result, only the
// epilogue runs on them and they are not marked current, so that a Run
// gives back the fits it found.
void EndUnfinished() {
    DetectionEpilogue();
    CurrentPlots.bFitCurvesValid = 0;
}

// The linear part, the epilogue, the intensity conversion, and the fits
// marked current; true then. A solution that failed since `failures` began,
// or a linear part this build cannot solve, leaves the fits unfinished: no
// linear part is solved on what the solvers left (its loadings, baseline and
// noise would be fitted to missing species), and the fits are not current.
bool FinishRun(TXLAWindow* window, const FailuresSince& failures) {
    const bool onlyBaseline =
        !FitControl.bFitTINoise && !bLinearBaseline && !bLinearAmplitudes && !bFitRINoise;
    if (failures.Any() || (!onlyBaseline && !SimulationHooks.fitLinearPart)) {
        EndUnfinished();
        return false;
    }
    if (onlyBaseline) {
        AddBaseline();
    } else {
        SimulationHooks.fitLinearPart(window);
    }
    DetectionEpilogue();
    ConvertFitsToIntensity();
    CurrentPlots.bFitCurvesValid = 1;
    if (bInteractiveRun) {
        RequestRedraw(window);
    }
    return true;
}

}  // namespace

double SpeciesDiffusion(int i) {
    const double s = DiscreteSpecies.pS[i];
    double D = DiscreteSpecies.pMOrD[i] * 1e-7;
    if (FitControl.bParamsAsM) {
        const double M = DiscreteSpecies.pMOrD[i] > 0 ? DiscreteSpecies.pMOrD[i] : 1e-10;
        D = s * 1e-13 * fRT / ((1 - SolutionParams.fVRho) * M);
    }
    return std::fabs(D);
}

bool IsBufferSlot(int i) {
    return i == kSimulationSpecies && BufferSedParams.bBufferMismatchOn;
}

void SolveBufferSlot(TXLAWindow* window) {
    BufferSedParamsRecord& b = BufferSedParams;
    DiscreteSpecies.pPresent[kSimulationSpecies] = 1;
    float& amplitude = DiscreteSpecies.pSpeciesConc[kSimulationSpecies];
    if (bLinearAmplitudes) {
        amplitude = 1;
    }
    b.dBufferSignal = std::fabs(amplitude);
    b.dSignalSign = amplitude < 0 ? -1.0 : 1.0;
    b.bExcessInSample = amplitude >= 0;
    b.bExcessInReference = amplitude < 0;
    fSpeciesLoading[kSimulationSpecies] = amplitude;
    CallHook(SimulationHooks.simulateBufferSignal, window);
}

namespace {

// The loadings a pass after the first simulates with, in place of unit
// loadings (see RepeatAtFittedLoadings); none outside those passes.
const float* pCorrectionLoadings = nullptr;

// The loading of every present species from the concentration parameters,
// negative ones as 0, and each one's share of the total.
void LoadingsFromParameters(float loadings[5], float fractions[5]) {
    for (int i = 0; i <= kSimulationSpecies; ++i) {
        loadings[i] = 0;
        fractions[i] = 0;
    }
    const int k0 = FirstPresentSpecies();
    if (k0 == 0) {
        return;
    }
    const float total = DiscreteSpecies.pSpeciesConc[k0];
    float others = 0;
    for (int i = k0 + 1; i <= kSimulationSpecies; ++i) {
        if (IsBufferSlot(i)) {
            continue;
        }
        if (DiscreteSpecies.pPresent[i]) {
            others += DiscreteSpecies.pSpeciesConc[i];
            fractions[i] = DiscreteSpecies.pSpeciesConc[i];
        }
    }
    fractions[k0] = 1 - others;
    for (int i = k0; i <= kSimulationSpecies; ++i) {
        if (DiscreteSpecies.pPresent[i] && !IsBufferSlot(i)) {
            loadings[i] = std::max(fractions[i] * total, 0.0f);
        }
    }
}

bool Simulated(int i) {
    return DiscreteSpecies.pPresent[i] && !IsBufferSlot(i);
}

// Passes after the first, and the relative change of every loading below
// which the loadings hold.
constexpr int kLoadingPasses = 4;
constexpr float kLoadingsHold = 1e-4f;

}  // namespace

void SpeciesLoadings(float loadings[5], float fractions[5]) {
    LoadingsFromParameters(loadings, fractions);
    if (!bLinearAmplitudes) {
        return;
    }
    for (int i = 1; i <= kSimulationSpecies; ++i) {
        if (Simulated(i)) {
            loadings[i] = pCorrectionLoadings != nullptr ? pCorrectionLoadings[i] : 1.0f;
        }
    }
}

void RepeatAtFittedLoadings(const std::function<bool()>& simulate) {
    if (!bLinearAmplitudes || !AbsorbanceAveragingSimulated()) {
        return;
    }
    float simulated[kSimulationSpecies + 1];
    std::fill(simulated, simulated + kSimulationSpecies + 1, 1.0f);
    // A stop asked for during a pass ends the passes.
    for (int pass = 1; pass <= kLoadingPasses && !bAbortComputation; ++pass) {
        float fitted[kSimulationSpecies + 1];
        float fractions[kSimulationSpecies + 1];
        LoadingsFromParameters(fitted, fractions);
        bool hold = true;
        for (int i = 1; i <= kSimulationSpecies; ++i) {
            if (!Simulated(i)) {
                continue;
            }
            // A species the fit left out keeps a shape at loading 1.
            if (fitted[i] == 0) {
                fitted[i] = 1;
            }
            hold = hold && std::fabs(fitted[i] - simulated[i]) <= kLoadingsHold * simulated[i];
        }
        if (hold) {
            return;
        }
        bool done = false;
        {
            // The loadings of this pass are gone when it ends, however it
            // ends: a pass that gives up leaves no pointer to them.
            pCorrectionLoadings = fitted;
            const ScopeExit forget([] { pCorrectionLoadings = nullptr; });
            done = simulate();
        }
        if (!done) {
            return;
        }
        std::copy(fitted, fitted + kSimulationSpecies + 1, simulated);
    }
}

void NormalizeSpeciesKernels(int n, const int* species) {
    if (!bModelDiscreteSpecies) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        const int s = species[k];
        float** grid = ppSpeciesGridSignal[s];
        if (grid == nullptr) {
            continue;
        }
        const float loading = fSpeciesLoading[s];
        for (int scan = 1; scan <= nScans; ++scan) {
            for (int j = 1; j <= nGridPoints; ++j) {
                grid[scan][j] = loading == 0 ? 0.0f : grid[scan][j] / loading;
            }
        }
    }
}

void AmplitudesToFractions() {
    if (!bModelDiscreteSpecies) {
        return;
    }
    const int k0 = FirstPresentSpecies();
    if (k0 == 0) {
        return;
    }
    float total = 0;
    for (int i = k0; i <= kSimulationSpecies; ++i) {
        if (DiscreteSpecies.pPresent[i] && !IsBufferSlot(i)) {
            total += DiscreteSpecies.pSpeciesConc[i];
        }
    }
    DiscreteSpecies.pSpeciesConc[k0] = total;
    ModelParams.pValue[8 + k0] = total;
    for (int i = k0 + 1; i <= kSimulationSpecies; ++i) {
        if (!DiscreteSpecies.pPresent[i] || IsBufferSlot(i)) {
            continue;
        }
        float& c = DiscreteSpecies.pSpeciesConc[i];
        c = total == 0 ? 0.0f : c / total;
        ModelParams.pValue[8 + i] = c;
    }
}

void AddBaseline() {
    for (int position = iFirstSimulatedScan; position <= nScans; ++position) {
        const int k = piScanOrder[position];
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ppFit[k][j] += Baseline.fValue;
        }
    }
}

namespace {

// One pass of the per-species solvers over every species, and the linear
// part; false when the pass did not finish (a stop or a failed solution).
bool SimulateEverySpecies(TXLAWindow* window) {
    const FailuresSince failures;
    iFirstSimulatedScan = 1;
    ClearFits();
    if (bInteractiveRun) {
        RequestRedraw(window);
    }
    const bool gridSignals = NeedsSpeciesGridSignals();
    if (gridSignals) {
        EnsureSpeciesGridArrays();
    }
    float loadings[kSimulationSpecies + 1];
    float fractions[kSimulationSpecies + 1];
    SpeciesLoadings(loadings, fractions);
    LammSolverStateRecord& state = LammSolverState;
    state.fLoadFraction = 1;
    bAbortComputation = 0;
    // The per-species solvers have no species of constant signal; one that
    // an earlier run of the species loop solved fixes no loading here.
    bConstantSignalSpecies = 0;
    bool stoppedByKey = false;
    for (int i = 1; i <= kSimulationSpecies && !bAbortComputation; ++i) {
        state.iSpecies = i;
        if (IsBufferSlot(i)) {
            SolveBufferSlot(window);
            continue;
        }
        if (bModelNonidealMultiple) {
            // Slot 1 carries every species of the nonideal model; the
            // concentrations of slots 2 and 3 hold its log10 ks and kd.
            if (i == 1) {
                SolveSeveralNonidealSpecies(window, gridSignals);
            } else {
                fSpeciesLoading[i] = 0;
            }
            continue;
        }
        if (!DiscreteSpecies.pPresent[i]) {
            fSpeciesLoading[i] = 0;
            continue;
        }
        state.dSedimentation = DiscreteSpecies.pS[i];
        state.dDiffusion = SpeciesDiffusion(i);
        state.fLoadFraction = fractions[i];
        fSpeciesLoading[i] = loadings[i];
        stoppedByKey = !SolveDiscreteSpecies(window, i, loadings[i], gridSignals);
    }
    // A Run stopped by a key has no result: the species it did not solve are
    // missing from the fits, which are not marked current (only the epilogue
    // runs, as after a refusal); the stop flag stays set for the command
    // that says it. A fit ends on the stop with the best values it found.
    if (stoppedByKey && !FitControl.bFitRunning) {
        EndUnfinished();
        return false;
    }
    return FinishRun(window, failures);
}

}  // namespace

bool RunLammIdealSim(TXLAWindow* window) {
    if (nScans < 1) {
        return false;
    }
    if (!MeniscusAndBottomSet()) {
        RefuseWithoutMeniscusAndBottom();
        return false;
    }
    CallHook(SimulationHooks.reapplyNonlinearDetection, true);
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    if (SimulateEverySpecies(window)) {
        RepeatAtFittedLoadings([window] { return SimulateEverySpecies(window); });
    }
    return true;
}

namespace {

// The several nonideal species by their per-species solver, which finishes
// the fits itself. Light-scattering data have no radii to sediment along;
// equilibrium data are simulated after a warning, as the associating
// component is.
void RunSeveralNonidealSpecies(TXLAWindow* window) {
    if (bDlsData) {
        platform::messageBox("this model is not implemented for DLS data", "ERROR");
    } else {
        if (bEquilibriumData) {
            platform::messageBox("not implemented yet for sed eq data", "EQUILIBRIUM DATA",
                                 {.icon = platform::Icon::Exclamation});
        }
        if (RunLammIdealSim(window)) {
            return;
        }
    }
    DetectionEpilogue();
}

}  // namespace

void RunDiscreteSed(TXLAWindow* window) {
    if (nScans < 1) {
        return;
    }
    CallHook(SimulationHooks.reapplyNonlinearDetection, true);
    // The per-species solver knows only the sector and the Lamm solution:
    // the other cells and the approximate boundaries take the species loop.
    const bool nonInteractingSpecies =
        bModelDiscreteSpecies && !bNonidealComponent1 && !bDlsData && !bEquilibriumData &&
        !bExpInitialDist && !CellGeometrySelected() && !LammSolverState.bFaxenApproximation;
    if (bModelNonidealMultiple) {
        RunSeveralNonidealSpecies(window);
        return;
    }
    if (nonInteractingSpecies) {
        // The per-species run finishes the fits itself; after a refusal only
        // the epilogue runs, so that nothing unsimulated is marked current.
        if (!RunLammIdealSim(window)) {
            DetectionEpilogue();
        }
        return;
    }
    if (!bDlsData && !MeniscusAndBottomSet()) {
        RefuseWithoutMeniscusAndBottom();
        DetectionEpilogue();
        return;
    }
    // Equilibrium data, a measured initial profile and an interacting first
    // component: the global solvers.
    if (bModelDiscreteSpecies && !bDlsData) {
        const FailuresSince failures;
        if (!SimulateSpeciesGlobally(window)) {
            DetectionEpilogue();
        } else if (FinishRun(window, failures)) {
            // A pass refused before it simulated leaves the last pass's
            // finished fits as they are.
            RepeatAtFittedLoadings([window] {
                const FailuresSince passFailures;
                return SimulateSpeciesGlobally(window) && FinishRun(window, passFailures);
            });
        }
        return;
    }
    if (bModelDiscreteSpecies && bDlsData) {
        // The species are correlation terms of g(1); g(2)-1 values would be
        // fitted as if they were g(1) and give twice the true D.
        const FailuresSince failures;
        if (!DlsMeasurementsAreFieldAcf()) {
            ErrorBox(kDiscreteNoFieldAcfText, 0);
        } else if (SimulateSpeciesGlobally(window)) {
            FinishRun(window, failures);
            return;
        }
        DetectionEpilogue();
        return;
    }
    if (bModelHeteroAB && !bDlsData) {
        const FailuresSince failures;
        if (SimulateReactingSystem(window)) {
            FinishRun(window, failures);
        } else {
            DetectionEpilogue();
        }
        return;
    }
    if (ModelIsSelfAssociating() || bModelNonidealSingle) {
        const FailuresSince failures;
        if (SimulateInteractingComponent(window)) {
            FinishRun(window, failures);
        } else {
            DetectionEpilogue();
        }
        return;
    }
    // The other extended models are not part of this build: the fits stay
    // as they are and are not marked current.
    DetectionEpilogue();
}
