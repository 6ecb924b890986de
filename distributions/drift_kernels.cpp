// Electrophoresis kernels: drift and diffusion by the fixed-grid solver, and
// the closed-form drifting front.
#include "distributions/drift_kernels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/kernel_columns.h"
#include "fitting/simulation_progress.h"
#include "fitting/species_loop.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_threads.h"
#include "lamm/solver_context.h"
#include "lamm/step_function_kernel.h"
#include "numerics/first_failure.h"
#include "numerics/key_polling.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

// Drift rate of the step-function kernel (cm/s) for a grid value in um/s.
constexpr double kCmPerMicrometre = 1e-4;

double ElapsedTime(int scan) {
    return pScanHeaders[scan].dTime;
}

// The step hook of the kernel solutions: the profile reached at each scan's
// time goes into that scan's column of the component; after the last scan
// the solution ends.
void StoreDueScan(int component) {
    LammSolverStateRecord& st = SolverState();
    if (st.dTime < st.dNextScanTime) {
        return;
    }
    if (st.iNextScan < 1 || st.iNextScan > nScans) {
        st.bContinue = 0;
        return;
    }
    const LammSolverArraysRecord& a = SolverArrays();
    StoreKernelColumn(component, piScanOrder[st.iNextScan], a.pRadius, a.pConc,
                      st.nAllocatedPoints);
    if (st.iNextScan < nScans) {
        st.iNextScan += 1;
        st.dNextScanTime = st.dStopTime = ElapsedTime(piScanOrder[st.iNextScan]);
        st.bStopAtTime = 1;
    } else {
        st.bContinue = 0;
    }
}

// Puts back the solver choices, the step hook and the grid the kernels
// changed, however the columns end.
class FixedGridForKernels {
  public:
    FixedGridForKernels()
        : movingHat_(bMovingHat),
          claverie_(bClaverie),
          electrophoresis_(bModelElectrophoresis),
          truncate_(bTruncateGrid),
          hooks_(GlobalSolverHooks),
          firstScan_(iFirstSimulatedScan) {
        // The column's assembly: drift v x 1e-4 cm/s on the uniform grid.
        bModelElectrophoresis = 1;
        bMovingHat = 0;
        bClaverie = 1;
        // The whole column is computed: near the meniscus the drift leaves
        // a diffusing tail, not the sector's depleted region, and a range
        // cut there fails the solution.
        bTruncateGrid = 0;
        iFirstSimulatedScan = 1;
        MakeLammRadialGrid();
    }
    ~FixedGridForKernels() {
        bMovingHat = movingHat_;
        bClaverie = claverie_;
        bModelElectrophoresis = electrophoresis_;
        bTruncateGrid = truncate_;
        GlobalSolverHooks = hooks_;
        iFirstSimulatedScan = firstScan_;
        MakeLammRadialGrid();
    }
    FixedGridForKernels(const FixedGridForKernels&) = delete;
    FixedGridForKernels& operator=(const FixedGridForKernels&) = delete;

  private:
    std::uint8_t movingHat_, claverie_, electrophoresis_, truncate_;
    GlobalSolverHooksRecord hooks_;
    int firstScan_;
};

// One grid point's solution from a unit loading on the calling thread's
// solver, its columns stored by the step hook; 0, or the code of the
// failure. Every point starts from the same state, so that a point's
// columns do not depend on the points solved before it or on the thread.
int SolveDriftingSpecies(const GridPointSpecies& species) {
    LammSolverStateRecord& st = SolverState();
    for (int j = 1; j <= st.nAllocatedPoints; ++j) {
        SolverArrays().pConc[j] = 1;
    }
    st.dSedimentation = species.s;
    st.dDiffusion = species.D;
    st.dRpm = st.dRpmFinal = nScans >= 1 ? pScanHeaders[nScans].fRpm : 0;
    st.dAccelEndTime = 0;
    st.bAccelerating = 0;
    StartSolverClock(0);
    st.dNextScanTime = st.dStopTime = ElapsedTime(piScanOrder[1]);
    RunLammFE();
    if (st.bSolverFailed) {
        return kLammSingularMatrix;
    }
    return st.bDiscretizationError ? kLammDiscretizationError : 0;
}

// The points one after the other on the window thread's solver, with the
// progress text of each; a failure (said) or a key press ends the columns
// and sets bAbortComputation.
void SolvePointsInTurn(TXLAWindow* window, const std::vector<GridPointSpecies>& species, int n) {
    int component = 0;
    GlobalSolverHooks.showProgress = [&component](double) { StoreDueScan(component); };
    for (int i = 1; i <= n; ++i) {
        iCurrentKernelComponent = component = i;
        if (ShowsGridPointProgress()) {
            const std::string text = GridPointProgressText(i, species[i], n);
            platform::mainWindow().clientCanvas()->textOut({10, 30}, text.c_str());
        }
        if (const int code = SolveDriftingSpecies(species[i])) {
            ReportSimulationError(window, code);
            bAbortComputation = 1;
            return;
        }
        if (KeyPressed()) {
            bAbortComputation = 1;
            return;
        }
    }
}

// Worker k of `workers` solves the points k, k + workers, ... on a solver of
// its own: the window thread's state, the same grid in arrays of its own,
// and a step hook that stores its own columns. The first failure ends its
// share and the others' (bAbortComputation); its code goes into
// failures[i], or what it threw passes on.
void SolveShare(int k, int workers, const std::vector<double>& radius,
                const std::vector<GridPointSpecies>& species, int n, std::vector<int>& failures,
                const LammSolverStateRecord& state, const LammGridShapeRecord& gridShape) {
    OwnSolver solver(state, gridShape);
    if (!solver.Allocated()) {
        failures[k] = kLammDiscretizationError;
        bAbortComputation = 1;
        return;
    }
    std::copy(radius.begin(), radius.end(), SolverArrays().pRadius);
    int component = 0;
    SolverHooks().showProgress = [&component](double) { StoreDueScan(component); };
    for (int i = k; i <= n && !bAbortComputation; i += workers) {
        component = i;
        int code = 0;
        StopWorkersOnFailure([&] { code = SolveDriftingSpecies(species[i]); });
        if (code != 0) {
            failures[i] = code;
            bAbortComputation = 1;
        }
    }
}

// The points shared among nLammThreads workers, the window thread polling
// the keyboard meanwhile (after a stop too, until every worker has seen it);
// the first failure in point order is said.
void SolvePointsOnWorkers(TXLAWindow* window, const std::vector<GridPointSpecies>& species, int n,
                          int workers) {
    // Taken before the workers start: the state and grid they all copy.
    LammSolverStateRecord state = LammSolverState;
    state.nGridPoints = state.nAllocatedPoints;
    const LammGridShapeRecord gridShape = LammGridShape;
    const double* r = LammSolverArrays.pRadius;
    const std::vector<double> radius(r, r + state.nAllocatedPoints + 1);
    std::vector<int> failures(std::size_t(n) + 1, 0);
    RunOnLammWorkers(
        workers,
        [&](int k) { SolveShare(k, workers, radius, species, n, failures, state, gridShape); },
        [] {
            if (KeyPressed()) {
                bAbortComputation = 1;
            }
        });
    for (const int code : failures) {
        if (code != 0) {
            ReportSimulationError(window, code);
            return;
        }
    }
}

}  // namespace

void DriftDiffusionKernelColumns(TXLAWindow* window, const std::vector<GridPointSpecies>& species,
                                 int n) {
    if (nScans < 1 || !LammSolverArrays.bArraysAllocated) {
        return;
    }
    FixedGridForKernels fixedGrid;
    const int workers = std::min(nLammThreads, n);
    if (workers > 1) {
        SolvePointsOnWorkers(window, species, n, workers);
    } else {
        SolvePointsInTurn(window, species, n);
    }
}

void DriftStepKernelColumns(const std::vector<GridPointSpecies>& species, int n) {
    for (int i = 1; i <= n; ++i) {
        iCurrentKernelComponent = i;
        dStepRate = species[i].s * kCmPerMicrometre;
        for (int scan = 1; scan <= nScans; ++scan) {
            StepKernelScan(scan, ElapsedTime(scan));
        }
    }
}
