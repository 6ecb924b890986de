// After every step of a global solver: the four progress lines, the scan
// profile as the scanner sees it, and the hand-over of each finished scan to
// the fits. The profile of a scan taken with simulated time resolution is
// assembled from 100 radial segments, each taken from the solution at the
// time the scanner passes it.
#include "fitting/simulation_progress.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/cosolute_scan_output.h"
#include "lamm/detection_models.h"
#include "lamm/live_plot.h"
#include "lamm/moving_hat_solver.h"
#include "lamm/reacting_block.h"
#include "numerics/grid_interpolation.h"
#include "numerics/key_polling.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"
#include "state/run_state.h"
#include "state/solvent_gradient_params.h"

namespace {

constexpr int kProgressTextLeft = 10;
constexpr int kSegments = 100;
// A segment is due within this much of its time (s).
constexpr double kTimeSlack = 1e-10;
// After the last scan the solution may run on to equilibrium until this time.
constexpr double kEquilibriumTime = 1e8;

// The scan being assembled from segments.
struct SweepState {
    int segment = 0;     // segments copied; 0 = not begun
    int lastCopied = 0;  // last grid point copied into pConcAtScan
    double offset = 0;   // time of the sweep relative to the scan's time (s)
};
SweepState gSweep;

void ResetSweep() {
    gSweep = SweepState{};
}

void DrawLine(int y, const char* text) {
    if (LammSolverState.pProgressWindow == nullptr) {
        return;
    }
    platform::mainWindow().clientCanvas()->textOut({kProgressTextLeft, y}, text);
}

double SegmentDuration() {
    const double sweep = (double(Bottom.fValue) - Meniscus.fValue) / (fScanVelocity / 60.0);
    return sweep / kSegments;
}

// Copies pConc into pConcAtScan for the grid points below the radius.
void CopyBelow(double radius) {
    const int n = LammSolverState.nAllocatedPoints;
    const LammSolverArraysRecord& a = LammSolverArrays;
    while (gSweep.lastCopied < n && a.pRadius[gSweep.lastCopied + 1] < radius) {
        ++gSweep.lastCopied;
        a.pConcAtScan[gSweep.lastCopied] = a.pConc[gSweep.lastCopied];
    }
}

// The profile of the scan due at scanTime as the scanner sees it; false while
// it is still incomplete.
bool AssembleScanProfile(double scanTime) {
    LammSolverStateRecord& state = LammSolverState;
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int n = state.nAllocatedPoints;
    if (fScanVelocity <= 0 || !bAbsorbanceData || !bSimulateTimeResolution) {
        for (int i = 1; i <= n; ++i) {
            a.pConcAtScan[i] = a.pConc[i];
        }
        return true;
    }
    const double dt = SegmentDuration();
    const double speed = fScanVelocity / 60.0;  // cm/s
    const auto scannerAt = [&](int segment) { return Meniscus.fValue + speed * segment * dt; };
    bool complete = false;
    if (gSweep.segment == 0) {
        for (int i = 1; i <= n; ++i) {
            a.pConcAtScan[i] = 0;
        }
        CopyBelow(scannerAt(1));
        gSweep.offset = (state.dTime - scanTime) + dt;
        gSweep.segment = 1;
    } else if (state.dTime >= scanTime + gSweep.offset + dt - kTimeSlack) {
        if (gSweep.segment < kSegments - 1) {
            CopyBelow(scannerAt(gSweep.segment + 1));
        } else {
            while (gSweep.lastCopied < n) {
                ++gSweep.lastCopied;
                a.pConcAtScan[gSweep.lastCopied] = a.pConc[gSweep.lastCopied];
            }
            complete = true;
        }
        gSweep.offset += dt;
        gSweep.segment += 1;
    }
    if (!complete) {
        state.dStopTime = scanTime + gSweep.offset + dt;
        state.bStopAtTime = 1;
    }
    return complete;
}

void DrawSpeciesSignal(int scan) {
    if (LammSolverState.pProgressWindow == nullptr || !bInteractiveRun || !CurrentPlots.pDataPlot) {
        return;
    }
    const auto picture = CurrentPlots.pDataPlot->MakeArraysMetafile(
        ppRadius[scan], ppComponentSignal[scan], pnPoints[scan],
        LivePlotColor(LammSolverState.iSpecies), -1, 0);
    if (!picture) {
        return;
    }
    platform::Window& window = platform::mainWindow();
    const platform::Size client = window.clientSize();
    window.clientCanvas()->play(*picture, {0, 0, client.cx, client.cy});
}

// Free A, free B and the complex of the reacting system, each as its signal
// on the radii of scan k, drawn over the data in the colours of species 2
// to 4; the species' signal row of the scan, already added into the fit,
// serves as the work row.
void DrawReactingComponents(int k) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    if (!bModelHeteroAB || !bPlotComponents || LammSolverState.pProgressWindow == nullptr ||
        !bInteractiveRun || !CurrentPlots.pDataPlot || a.pReactingBlock[1] == nullptr) {
        return;
    }
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    const struct {
        const double* c;
        double e;
    } parts[3] = {{reacting_block::FreeA(), p.fExtinctionA},
                  {reacting_block::FreeB(), p.fExtinctionB},
                  {reacting_block::Complex(), p.dExtinctionAB}};
    float* row = ppComponentSignal[k];
    platform::Window& window = platform::mainWindow();
    const platform::Size client = window.clientSize();
    for (int m = 0; m < 3; ++m) {
        InterpolateOntoGridFromDouble(pnPoints[k], ppRadius[k], row,
                                      LammSolverState.nAllocatedPoints, a.pRadius, parts[m].c);
        for (int j = 1; j <= pnPoints[k]; ++j) {
            row[j] = static_cast<float>(row[j] * parts[m].e);
        }
        const auto picture = CurrentPlots.pDataPlot->MakeArraysMetafile(
            ppRadius[k], row, pnPoints[k], LivePlotColor(m + 2), -1, 0);
        if (picture) {
            window.clientCanvas()->play(*picture, {0, 0, client.cx, client.cy});
        }
    }
}

// The finished profile of scan k into the fits or the species' grid signal.
void StoreScanSignal(int k) {
    const LammSolverStateRecord& state = LammSolverState;
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int n = state.nAllocatedPoints;
    if (!bLinearAmplitudes && !FitControl.bFitTINoise && !bFitRINoise) {
        InterpolateOntoGridFromDouble(pnPoints[k], ppRadius[k], ppComponentSignal[k], n, a.pRadius,
                                      a.pConcAtScan);
        if (AbsorbanceAveragingSimulated()) {
            AverageAbsorbanceOverWindow(pnPoints[k], fConvolutionRange, ppRadius[k],
                                        ppComponentSignal[k]);
        }
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ppFit[k][j] += ppComponentSignal[k][j];
        }
        DrawSpeciesSignal(k);
        return;
    }
    float** grid = ppSpeciesGridSignal[state.iSpecies];
    if (grid == nullptr) {
        return;
    }
    InterpolateOntoGridFromDouble(nGridPoints, pGridRadius, grid[k], n, a.pRadius, a.pConcAtScan);
    if (AbsorbanceAveragingSimulated()) {
        AverageAbsorbanceOverWindow(nGridPoints, fConvolutionRange, pGridRadius, grid[k]);
    }
}

// The co-solute's scan files go beside no data: a scan loaded from that
// folder (the data folder, or the folder of a scan added from elsewhere)
// would be replaced by the co-solute's file of its name.
bool HoldsTheData(const std::string& folder) {
    std::error_code error;
    if (!szDataFolder.empty() && std::filesystem::equivalent(folder, szDataFolder, error)) {
        return true;
    }
    for (int i = 1; i <= nScans && i < static_cast<int>(ppFilePaths.size()); ++i) {
        const std::string scanFolder = FolderOfPath(ppFilePaths[i]);
        if (!scanFolder.empty() && std::filesystem::equivalent(folder, scanFolder, error)) {
            return true;
        }
    }
    return false;
}

// The co-solute's profile at scan k, with its display option on: while no
// fit iterates, with the first species only (the co-solute is solved again
// alongside every species), and only when the present solution steps it.
// It is drawn over the data plot and, with the save option on as well,
// written under the scan's own name and extension in the co-solute's folder.
void OutputCosoluteAtScan(int k) {
    const SolventGradientParamsRecord& g = SolventGradientParams;
    const LammSolverStateRecord& state = LammSolverState;
    if (!CosoluteGradientInRun() || !g.bCosoluteInSolution || !g.bPlotCosoluteData ||
        FitControl.bFitRunning || state.iSpecies != 1) {
        return;
    }
    const LivePlot* plot =
        state.pProgressWindow != nullptr ? CurrentPlots.pDataPlot.get() : nullptr;
    std::string file;
    if (g.bSaveCosoluteData && !g.szCosoluteDataFolder.empty() &&
        !HoldsTheData(g.szCosoluteDataFolder)) {
        file = g.szCosoluteDataFolder + ppFileNames[k];
    }
    OutputCosoluteScan(plot, file, &pScanHeaders[k], g.pCosoluteGrid.data(), g.pCosoluteConc.data(),
                       g.nCosoluteGridPoints);
}

void MoveToNextScan() {
    LammSolverStateRecord& state = LammSolverState;
    if (state.iNextScan < nScans) {
        state.iNextScan += 1;
        state.dNextScanTime = SimulationScanTime(piScanOrder[state.iNextScan]);
        state.bStopAtTime = 1;
        state.dStopTime = state.dNextScanTime;
        ResetSweep();
    } else if (!bSimulateToEquilibrium) {
        state.bContinue = 0;
    } else {
        // Every scan has its profile: the solution runs on toward equilibrium
        // and ends at the end of the run-on at the latest.
        state.iNextScan = nScans + 1;
        state.dNextScanTime = kEquilibriumTime;
        state.bStopAtTime = 0;
    }
}

}  // namespace

double SimulationScanTime(int k) {
    const ScanHeader& h = pScanHeaders[k];
    return bRampRotorSpeed && !bDlsData ? h.dRecordedTime : h.dTime;
}

void DrawStepCountText() {
    char text[64];
    std::snprintf(text, sizeof text, "#it = %d   ", LammSolverState.nSteps);
    DrawLine(90, text);
}

void DrawStepSizeText() {
    char text[64];
    std::snprintf(text, sizeof text, "dt = %f sec  ", LammSolverState.dDt);
    DrawLine(70, text);
}

void DrawTimeText() {
    char text[96];
    if (bTrackTotalAmount) {
        std::snprintf(text, sizeof text, "t = %.0f sec (M=%f) ", LammSolverState.dTime,
                      LammSolverState.dTotalAmount);
    } else {
        std::snprintf(text, sizeof text, "t = %.0f sec  ", LammSolverState.dTime);
    }
    DrawLine(110, text);
}

void DrawRadiusText(float ri) {
    char text[64];
    std::snprintf(text, sizeof text, "ri=%f  ", ri);
    DrawLine(130, text);
}

void ShowSimulationProgress(double ri) {
    LammSolverStateRecord& state = LammSolverState;
    if (bInteractiveRun) {
        DrawStepCountText();
        DrawStepSizeText();
        DrawTimeText();
        DrawRadiusText(static_cast<float>(ri));
    }
    if (state.dTime < state.dNextScanTime) {
        ResetSweep();
        return;
    }
    // The reacting solver's developer monitor reads the keys itself.
    if (!bReactingMonitorKeys && KeyPressed()) {
        state.bContinue = 0;
        bAbortComputation = 1;
    }
    if (state.iNextScan > nScans) {
        state.bContinue = 0;
        return;
    }
    if (state.iNextScan < 1 || !LammSolverArrays.bArraysAllocated) {
        return;
    }
    if (bMovingHat) {
        UpdateMovingHatGrid();
    }
    const int k = piScanOrder[state.iNextScan];
    if (!AssembleScanProfile(state.dNextScanTime)) {
        return;
    }
    if (!bModelContinuous) {
        StoreScanSignal(k);
        DrawReactingComponents(k);
        OutputCosoluteAtScan(k);
    }
    MoveToNextScan();
}
