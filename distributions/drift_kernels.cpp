// Electrophoresis kernels: drift and diffusion by the fixed-grid solver, and
// the closed-form drifting front.
#include "distributions/drift_kernels.h"

#include <string>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/kernel_columns.h"
#include "fitting/simulation_progress.h"
#include "fitting/species_loop.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/lamm_ideal.h"
#include "lamm/step_function_kernel.h"
#include "numerics/key_polling.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"

namespace {

// Drift rate of the step-function kernel (cm/s) for a grid value in um/s.
constexpr double kCmPerMicrometre = 1e-4;

double ElapsedTime(int scan) {
    return pScanHeaders[scan].dTime;
}

// The step hook of the kernel solutions: the profile reached at each scan's
// time goes into that scan's column; after the last scan the solution ends.
void StoreDueScan() {
    LammSolverStateRecord& st = LammSolverState;
    if (st.dTime < st.dNextScanTime) {
        return;
    }
    if (st.iNextScan < 1 || st.iNextScan > nScans) {
        st.bContinue = 0;
        return;
    }
    const LammSolverArraysRecord& a = LammSolverArrays;
    StoreKernelScan(piScanOrder[st.iNextScan], a.pRadius, a.pConc, st.nAllocatedPoints);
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
          hooks_(GlobalSolverHooks),
          firstScan_(iFirstSimulatedScan) {
        // The column's assembly: drift v x 1e-4 cm/s on the uniform grid.
        bModelElectrophoresis = 1;
        bMovingHat = 0;
        bClaverie = 1;
        iFirstSimulatedScan = 1;
        MakeLammRadialGrid();
        GlobalSolverHooks.showProgress = [](double) { StoreDueScan(); };
    }
    ~FixedGridForKernels() {
        bMovingHat = movingHat_;
        bClaverie = claverie_;
        bModelElectrophoresis = electrophoresis_;
        GlobalSolverHooks = hooks_;
        iFirstSimulatedScan = firstScan_;
        MakeLammRadialGrid();
    }
    FixedGridForKernels(const FixedGridForKernels&) = delete;
    FixedGridForKernels& operator=(const FixedGridForKernels&) = delete;

  private:
    std::uint8_t movingHat_, claverie_, electrophoresis_;
    GlobalSolverHooksRecord hooks_;
    int firstScan_;
};

// One grid point's solution from a unit loading; false when it failed
// (said).
bool SolveDriftingSpecies(TXLAWindow* window, const GridPointSpecies& species) {
    LammSolverStateRecord& st = LammSolverState;
    for (int j = 1; j <= st.nAllocatedPoints; ++j) {
        LammSolverArrays.pConc[j] = 1;
    }
    st.dSedimentation = species.s;
    st.dDiffusion = species.D;
    st.dRpm = st.dRpmFinal = nScans >= 1 ? pScanHeaders[nScans].fRpm : 0;
    st.dAccelEndTime = 0;
    st.bAccelerating = 0;
    StartGlobalSolution(window, 0);
    st.dNextScanTime = st.dStopTime = ElapsedTime(piScanOrder[1]);
    RunLammFE();
    if (st.bSolverFailed) {
        ReportSimulationError(window, kLammSingularMatrix);
    } else if (st.bDiscretizationError) {
        ReportSimulationError(window, kLammDiscretizationError);
    }
    return !st.bSolverFailed && !st.bDiscretizationError;
}

}  // namespace

void DriftDiffusionKernelColumns(TXLAWindow* window, const std::vector<GridPointSpecies>& species,
                                 int n) {
    if (nScans < 1 || !LammSolverArrays.bArraysAllocated) {
        return;
    }
    FixedGridForKernels fixedGrid;
    for (int i = 1; i <= n; ++i) {
        iCurrentKernelComponent = i;
        if (ShowsGridPointProgress()) {
            const std::string text = GridPointProgressText(i, species[i], n);
            platform::mainWindow().clientCanvas()->textOut({10, 30}, text.c_str());
        }
        if (!SolveDriftingSpecies(window, species[i])) {
            return;
        }
        if (KeyPressed()) {
            bAbortComputation = 1;
            return;
        }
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
