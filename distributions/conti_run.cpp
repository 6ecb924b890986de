// The continuous-distribution run: its checks, the grid and species, the
// kernel list, the normal equations with their progress line, the
// regularization and the finishing step.
#include "distributions/conti_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "distributions/conti_fit_values.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/dls_kernel_columns.h"
#include "distributions/drift_kernels.h"
#include "distributions/equilibrium_kernel_columns.h"
#include "distributions/grid_arrays.h"
#include "distributions/grid_species.h"
#include "distributions/kernel_columns.h"
#include "distributions/kernel_inputs.h"
#include "distributions/maxent_prior.h"
#include "distributions/maxent_regularization.h"
#include "distributions/neq_export.h"
#include "distributions/neq_progress.h"
#include "distributions/neq_selection.h"
#include "distributions/neq_single_thread.h"
#include "distributions/nnls.h"
#include "distributions/tikhonov_regularization.h"
#include "distributions/work_blocks.h"
#include "distributions/worm_chain_table.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_threads.h"
#include "numerics/sound_cues.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/progress_line.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

std::uint8_t bContiKernelsStale = 1;

namespace {

void writeLog(TXLAWindow* window, const char* text) {
    if (bDiagnosticsOutput) {
        CallHook(LoadHooks.writeDebugLog, window, std::string(text));
    }
}

// A progress text of the run, unless a fit runs.
void drawText(int y, const char* text) {
    if (!FitControl.bFitRunning) {
        platform::mainWindow().clientCanvas()->textOut({10, y}, text);
    }
}

int unknownCount() {
    return ModelIsTwoDimensional() ? n2DComponents : nKernelComponents;
}

// The models whose kernels are the Lamm solutions of sedimenting species on
// the scans: those the data can tell apart only where boundaries move.
bool sedimentingKernels() {
    return !bModelLsGStar && !bModelLsgStarPlusDiscrete && !bModelHybrid && !bDlsData &&
           !bModelContiV && !bEquilibriumData && !bContiForwardSimulation;
}

// Species none of whose boundaries moves within the fitting limits have
// kernels that differ by little more than rounding: every non-negative
// solve meets its limit of passes, and a run takes minutes to show nothing
// the data can tell. False (after the box, under the caption of the command
// refused) for such species.
bool boundariesMove(const std::vector<GridPointSpecies>& species, int n, const char* caption) {
    const MovingBoundaryLimits moving = ComputeMovingBoundaryLimits();
    if (!moving.found || n < 1) {
        return true;
    }
    float low = float(species[1].s), high = low;
    for (int i = 1; i <= n; ++i) {
        const float s = float(species[i].s);
        if (s >= moving.sediments || s <= moving.floats) {
            return true;
        }
        low = std::min(low, s);
        high = std::max(high, s);
    }
    char text[400];
    std::snprintf(text, sizeof text,
                  "no boundary of the sedimentation coefficients %.4fS to %.4fS moves within the "
                  "fitting limits\n(by the last scan, only s above %.4fS or below %.4fS "
                  "reach them)\nwiden the range of species or move the fitting limits",
                  double(low), double(high), double(moving.sediments), double(moving.floats));
    platform::messageBox(text, caption);
    return false;
}

// False (after the box) at the first species beyond the observable range, and
// when no species has a boundary that moves within the fitting limits.
bool speciesObservable(const std::vector<GridPointSpecies>& species, int n, const char* caption) {
    for (int i = 1; i <= n; ++i) {
        if (species[i].s > fMaxObservableS) {
            char text[400];
            std::snprintf(text, sizeof text,
                          "sedimentation coefficient #%d (%.3fS) is exceeding maximum observable "
                          "s-values (%.3fS)\nfor given rotor speed, time of first scan, and outer "
                          "data limit\nload earlier scans or reduce maximal size of species",
                          i, species[i].s, double(fMaxObservableS));
            platform::messageBox(text, "MAXIMUM OBSERVABLE S");
            return false;
        }
    }
    return boundariesMove(species, n, caption);
}

// The species of a run's grid as the run checks them; the runs inside a fit
// or a series were checked as it started.
bool runSpeciesObservable(const std::vector<GridPointSpecies>& species, int n) {
    return !sedimentingKernels() || bContiInnerRun || speciesObservable(species, n, "RUN");
}

bool lammArraysReady() {
    LammSolverArraysRecord& arrays = LammSolverArrays;
    if (!arrays.bArraysAllocated) {
        AllocLammArrays();
    } else if (LammSolverState.nGridPoints != LammSolverState.nAllocatedPoints) {
        ResizeLammGrid(LammSolverState.nGridPoints);
    }
    return arrays.bArraysAllocated != 0;
}

// After the kernels stopped: the stop is said when a key made it (a solver
// that failed has said so in its own box and stopped the other points), the
// kernel block released and the stop flag cleared. No fit of the run is
// shown as its result.
void stopDuringKernels(TXLAWindow* window) {
    const LammSolverStateRecord& state = LammSolverState;
    if (state.bDiscretizationError || state.bSolverFailed) {
        bRealtimeStop = 1;
    } else {
        SayRunStopped(bContiInnerRun != 0);
    }
    if (!bContiInnerRun) {
        if (bInteractiveRun) {
            CallHook(SimulationHooks.requestRedraw, window);
        }
        FreeKernelArrays(unknownCount());
    }
    bAbortComputation = 0;
}

// After a key stopped the normal equations or the regularization: nothing of
// the run is shown as its result (the fits are not marked as its own); the
// blocks of a one-dimensional model are released, and equations cut short
// are not kept for the next run. The stop flag is cleared.
void stopAfterKernels(TXLAWindow* window, bool equationsComplete) {
    if (!equationsComplete) {
        bContiKernelsStale = 1;
    }
    if (!bContiInnerRun) {
        if (!ModelIsTwoDimensional()) {
            FreeKernelArrays(nKernelComponents);
            FreeNormalEquations(nKernelComponents);
        }
        if (bInteractiveRun) {
            CallHook(SimulationHooks.requestRedraw, window);
        }
    }
    bAbortComputation = 0;
}

// An inner run works in the blocks of the run that started it; after that
// run's finish released them there is nothing to work in. Said in a box.
bool innerRunBlocksReady() {
    if (!bContiInnerRun || (ContiKernel != nullptr && pNormalEquationsBlock != nullptr)) {
        return true;
    }
    platform::messageBox(
        "the distribution's work arrays are gone: run the continuous model again first", "ERROR");
    return false;
}

// The progress line of one phase, drawn on a canvas held for the phase.
class PhaseProgress {
  public:
    PhaseProgress() : canvas_(platform::mainWindow().clientCanvas()) { line_.SetBluePen(); }
    void Place() {
        line_.Place(platform::mainWindow(), 10, 65);
        pNEQProgressLine = &line_;
        pNEQProgressCanvas = canvas_.get();
    }
    ~PhaseProgress() {
        pNEQProgressLine = nullptr;
        pNEQProgressCanvas = nullptr;
        line_.Hide(platform::mainWindow());
    }
    PhaseProgress(const PhaseProgress&) = delete;
    PhaseProgress& operator=(const PhaseProgress&) = delete;

  private:
    std::unique_ptr<platform::Canvas> canvas_;
    CProgressLine line_;
};

void regularize() {
    if (ModelIsTwoDimensional()) {
        TikhonovRegularization();
    } else if (bRegShowBoth) {
        TikhonovRegularization();
        for (int i = 1; i <= nKernelComponents; ++i) {
            pContiSolution2[i] = pContiSolution[i];
        }
        MaxEntRegularization();
    } else if (bRegMaxEnt) {
        MaxEntRegularization();
    } else {
        TikhonovRegularization();
    }
}

// The fits from the distribution already held in ContiArrays[1], on the
// kernels laid out on the scans' radii.
void forwardSimulation() {
    const int n = nKernelComponents;
    for (int j = 1; j <= n; ++j) {
        pContiSolution[j] = ContiArrays[1][j];
        ContiArrays[2][j] = 0;
        pContiSolution2[j] = 0;
    }
    // The kernels hold the first scan's points; a scan with more keeps the
    // rest of its fit.
    const int kernelPoints = pnPoints[1];
    for (int p = 1; p <= nScans; ++p) {
        const int s = piScanOrder[p];
        for (int k = 1; k <= std::min(pnPoints[s], kernelPoints); ++k) {
            double fit = 0;
            for (int j = 1; j <= n; ++j) {
                fit += pContiSolution[j] * ContiKernel[j][s][k];
            }
            ppFit[s][k] = float(fit);
        }
    }
    SolutionToDistribution();
    FreeKernelArrays(n);
    FreeNormalEquations(n);
    RedrawDistributionPlot();
    CallHook(SimulationHooks.transformFitForNonlinearDetection);
}

// The light-scattering kernels: the correlation term of every grid point
// with unit amplitude. False when the data are not g(1).
bool lightScatteringKernels(const std::vector<GridPointSpecies>& species, int n) {
    for (int i = 1; i <= n; ++i) {
        iCurrentKernelComponent = i;
        if (ShowsGridPointProgress()) {
            drawText(50, GridPointProgressText(i, species[i], n).c_str());
        }
        // The time course computes the columns of the window's average only.
        const bool ok = bModelDlsRhTime
                            ? DLSKernelColumn(species[i].D, 1.0, iSubsetFirst, iSubsetLast)
                            : DLSKernel(species[i].D, 1.0);
        if (!ok) {
            return false;
        }
    }
    return true;
}

void setSolverChoiceAfterRun() {
    bClaverie = 1;
    bAutoFEAlgorithm = 1;
    bMovingHat = 0;
    bFixedTimeStep = 0;
}

}  // namespace

const char* ContiRunRefusal() {
    if (bAltScanFormat && !bModelContiV && !bModelElectroLsgV) {
        return "not implemented for electrophoresis data";
    }
    if (bDlsData && !bModelDlsRh && !bModelDlsD && !bModelDlsRhTime) {
        return "not implemented for light-scattering data";
    }
    if (bModelContiSDiscreteFromEst) {
        return "no kernels can be computed for this model: no distribution";
    }
    return nullptr;
}

bool ContiGridSpeciesObservable(const char* caption) {
    if (!sedimentingKernels()) {
        return true;
    }
    ComputeMaxObservableS();
    const int n = unknownCount();
    std::vector<GridPointSpecies> species;
    return AssignGridSpecies(n, species) && speciesObservable(species, n, caption);
}

void WarnOfSedEqLimits() {
    if (bEquilibriumData && (bModelLsGStar || bModelHybrid || bModelLsgStarPlusDiscrete)) {
        platform::messageBox("not implemented for sed eq data", "EQUILIBRIUM DATA",
                             {.icon = platform::Icon::Exclamation});
    }
}

void RegularizeContiRun(TXLAWindow* window) {
    nRegComponents = nKernelComponents;
    const bool fixed = bFixedBufferComponent && !ModelIsTwoDimensional();
    const bool logged = !bContiInnerRun || bFinalFitRun || bMonteCarloRunning;
    double savedPrior = 0;
    if (fixed && pMaxEntPrior != nullptr) {
        savedPrior = pMaxEntPrior[1];
        for (int i = 1; i < nKernelComponents; ++i) {
            pMaxEntPrior[i] = pMaxEntPrior[i + 1];
        }
    }
    if (fixed) {
        nRegComponents = nKernelComponents - 1;
    }
    if (logged && !ModelIsTwoDimensional()) {
        writeLog(window, "\nStarting Regularization");
    }
    regularize();
    if (logged && !ModelIsTwoDimensional()) {
        writeLog(window, " --> DONE");
    }
    if (fixed) {
        for (int i = nKernelComponents; i >= 2; --i) {
            pContiSolution[i] = pContiSolution[i - 1];
            if (bRegShowBoth) {
                pContiSolution2[i] = pContiSolution2[i - 1];
            }
        }
        pContiSolution[1] = dFixedBufferAmplitude;
        if (bRegShowBoth) {
            pContiSolution2[1] = dFixedBufferAmplitude;
        }
        if (pMaxEntPrior != nullptr) {
            for (int i = nKernelComponents; i >= 2; --i) {
                pMaxEntPrior[i] = pMaxEntPrior[i - 1];
            }
            pMaxEntPrior[1] = savedPrior;
        }
    }
}

bool ContiKernelsNeedRebuild() {
    if (bContiInnerRun) {
        return true;
    }
    if (!ModelIsTwoDimensional()) {
        bContiKernelsStale = 1;
        return true;
    }
    const Grid2DSettings now{fContiResolution, n2DComponents, fFf0Count, fContiMin,
                             fContiMax,        fFf0Min,       fFf0Max};
    bContiKernelsStale = bDataChanged || !(now == SavedGrid2DSettings) ||
                         !(CurrentKernelInputs() == KeptKernelInputs) || ContiKernel == nullptr ||
                         pNormalEquationsBlock == nullptr;
    return bContiKernelsStale != 0;
}

void RunSVContiSedList(TXLAWindow* window, int n, const double* s, const double* D,
                       const double* vbar) {
    writeLog(window, "\nEnter RunSVContiSedList");
    LammSolverStateRecord& state = LammSolverState;
    state.pProgressWindow = window;
    state.bDiscretizationError = 0;
    state.bSolverFailed = 0;
    float* radii = pGridRadius;
    int points = nGridPoints;
    if (bContiForwardSimulation && nScans >= 1) {
        radii = ppRadius[1];
        points = pnPoints[1];
    }
    CLammIdeal tmpl;
    PrepareLammSolver(tmpl, n >= 1 ? s[1] : 0, n >= 1 ? D[1] : 0, 1.0f, [&](CLammIdeal& solver) {
        // The workers draw nothing: no live plot, no progress texts.
        solver.SetOutput(window, nullptr, pScanHeaders.data(), nullptr, radii, points, nullptr,
                         nullptr, false, piScanOrder.data(), nScans, 1, true, true,
                         bSimulateTimeResolution, fScanVelocity, bSimulateRadialResolution,
                         fConvolutionRange, bAbsorbanceData);
    });
    const int result =
        CLRunMTList(&tmpl, n, s, D, vbar, ContiKernel, radii, points, nullptr, nullptr);
    writeLog(window, " --> done with sims");
    writeLog(window, " --> pLammSolutions deleted");
    ReportSimulationError(window, result);
    if (BufferSedParams.bBufferMismatchOn && SimulationHooks.simulateBufferSignal) {
        // Component 1 is the buffer: its kernel is the buffer signal of unit
        // amplitude, whose amplitude the regularization solves (or holds).
        iCurrentKernelComponent = 1;
        const double signal = BufferSedParams.dBufferSignal;
        BufferSedParams.dBufferSignal = 1.0;
        SimulationHooks.simulateBufferSignal(window);
        BufferSedParams.dBufferSignal = signal;
    }
    writeLog(window, " --> OUT");
}

void TwoDimensionalSolutionToArrays() {
    for (int k = 1; k <= n2DComponents; ++k) {
        p2DValues[k] = float(pContiSolution[k]);
    }
    for (int j = 1; j <= nKernelComponents; ++j) {
        double sum = 0;
        for (int m = 1; m <= fFf0Count; ++m) {
            const int k = j + nKernelComponents * (m - 1);
            if (k <= n2DComponents) {
                sum += p2DValues[k];
            }
        }
        ContiArrays[1][j] = float(sum);
    }
}

void ContiSolutionToArrays() {
    if (ModelIsTwoDimensional()) {
        TwoDimensionalSolutionToArrays();
        return;
    }
    for (int j = 1; j <= nKernelComponents; ++j) {
        ContiArrays[1][j] = float(pContiSolution[j]);
        ContiArrays[2][j] = float(pContiSolution2[j]);
    }
}

void FinishContiRun(TXLAWindow* window) {
    CalculateppAFit();
    CallHook(SimulationHooks.reapplyNonlinearDetection, false);
    ContiSolutionToArrays();
    if (bExportMatrices) {
        ExportContiSolution();
    }
    SolutionToDistribution();
    if (ModelIsTwoDimensional()) {
        bContiKernelsStale = 0;
        KeptKernelInputs = CurrentKernelInputs();
    } else {
        FreeKernelArrays(nKernelComponents);
        FreeNormalEquations(nKernelComponents);
    }
    CurrentPlots.bFitCurvesValid = 1;
    RedrawDistributionPlot();
    if (bInteractiveRun) {
        CallHook(SimulationHooks.requestRedraw, window);
    }
    if (bModelWormlike) {
        WriteWormChainMofSTable();
    }
}

void RunContiSed(TXLAWindow* window) {
    writeLog(window, "\nEntering RunContiSed");
    bLastRunMsTable = bModelContiSMsTable;
    if (bModelContiSMsTable && bCofMTransformed) {
        ShowDistributionPlot();
        bCofMTransformed = 0;
    }
    if (!bMovingHat) {
        bMovingHat = 1;
        bClaverie = 0;
    }
    if (nScans < 1) {
        return;
    }
    if (!bDlsData && (Meniscus.fValue == 0 || Bottom.fValue == 0)) {
        RefuseWithoutMeniscusAndBottom();
        return;
    }
    if (const char* refusal = ContiRunRefusal()) {
        platform::messageBox(refusal, kContiRunRefusalCaption);
        return;
    }
    if (!bContiInnerRun) {
        WarnOfSedEqLimits();
    }
    CallHook(SimulationHooks.reapplyNonlinearDetection, true);
    // Every early end from here on shows the data again as the user chose.
    const auto endEarly = [] { CallHook(SimulationHooks.reapplyNonlinearDetection, false); };
    ReplaceUnsetFitLimits();
    if (!bContiInnerRun) {
        ApplyModelParams();
        drawText(30, "allocating memory space...    ");
    }
    if (!bContiForwardSimulation) {
        ComputeMaxObservableS();
    }
    if (!bContiInnerRun && !bContiForwardSimulation) {
        if (ModelIsTwoDimensional() && !ContiKernelsNeedRebuild()) {
            // The kernels and equations of the last run serve again; only
            // the prior may have changed.
            MakeMaxEntPrior();
        } else if (!SetupContiGrid()) {
            endEarly();
            return;
        }
    }
    if (bContiInnerRun) {
        if (!innerRunBlocksReady()) {
            endEarly();
            return;
        }
        bContiKernelsStale = 1;
    }
    if (!bDlsData && !lammArraysReady()) {
        endEarly();
        return;
    }
    // The new distribution is shown as computed, not transformed.
    bDistributionTransformed = 0;
    bDistributionInStokesRadii = 0;
    const int n = unknownCount();
    const bool computeKernels = !ModelIsTwoDimensional() || bContiKernelsStale;
    if (computeKernels) {
        std::vector<GridPointSpecies> species;
        if (!AssignGridSpecies(n, species) || !runSpeciesObservable(species, n)) {
            // The block set up for this grid holds no kernel computed: no
            // later run may take it for the kernels of its grid.
            if (!bContiInnerRun) {
                FreeKernelArrays(n);
            }
            endEarly();
            return;
        }
        bAbortComputation = 0;
        // The solver failures of these kernels, told from a key's stop.
        LammSolverState.bDiscretizationError = 0;
        LammSolverState.bSolverFailed = 0;
        if (bDlsData) {
            if (!lightScatteringKernels(species, n)) {
                FreeKernelArrays(n);
                endEarly();
                return;
            }
        } else if (bEquilibriumData) {
            EquilibriumKernelColumns(species, n);
        } else if (bModelContiV) {
            DriftDiffusionKernelColumns(window, species, n);
        } else if (bModelElectroLsgV) {
            // Fronts moving linearly from the meniscus, not the sector's
            // sedimenting boundaries of the other ls-g*(s) kinds.
            DriftStepKernelColumns(species, n);
        } else {
            std::vector<double> s(std::size_t(n) + 1), D(s.size()), vbar(s.size());
            for (int i = 1; i <= n; ++i) {
                s[i] = species[i].s;
                D[i] = species[i].D;
                vbar[i] = species[i].vbar;
            }
            RunSVContiSedList(window, n, s.data(), D.data(), vbar.data());
        }
        if (bAbortComputation) {
            stopDuringKernels(window);
            endEarly();
            return;
        }
        writeLog(window, "\n RunContiSed loop and sims done");
    }
    bool equationsStopped = false;
    if (computeKernels) {
        if (!FitControl.bFitRunning) {
            writeLog(window, "\n RunContiSed normal equations output start");
            drawText(50, "calculating normal equations (hit any key to interrupt)...");
            writeLog(window, "-end.");
        }
        if (bContiForwardSimulation && !ModelIsTwoDimensional()) {
            forwardSimulation();
            CurrentPlots.bFitCurvesValid = 1;
            return;
        }
        writeLog(window, "\n RunContiSed starting normal equations");
        bAbortComputation = 0;
        bool formed = false;
        {
            PhaseProgress progress;
            drawText(50, "calculating normal equations");
            progress.Place();
            formed = CalcNormalEquationsOfRun(window);
        }
        writeLog(window, "\n normal equations done");
        if (!formed) {
            endEarly();
            return;
        }
        equationsStopped = bAbortComputation != 0;
    }
    bool stopped = equationsStopped;
    {
        drawText(70, "calculating distribution, adjusting variance ratio  ");
        PhaseProgress progress;
        progress.Place();
        if (!stopped) {
            RegularizeContiRun(window);
            stopped = bAbortComputation != 0;
        }
        if (stopped) {
            SayRunStopped(bContiInnerRun != 0);
        }
    }
    writeLog(window, "\n RunContiSed cleanup start");
    if (stopped) {
        stopAfterKernels(window, !equationsStopped);
        endEarly();
    } else if (!bContiInnerRun) {
        FinishContiRun(window);
    }
    setSolverChoiceAfterRun();
    writeLog(window, " --> cleanup done.");
}
