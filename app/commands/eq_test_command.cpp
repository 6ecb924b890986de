// "Test Approach to Equilibrium" (645): the loaded scans grouped into series,
// the user's choice of series and compared ranges, the rmsd of every scan
// against the latest one plotted against time in place of the data plots,
// and the result files. While the test is on, Run and Fit run it again on
// the reloaded data; a load, a model command, the parameters dialog and Esc
// close it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "equilibrium/eq_sort.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/eq_test_plots.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/auxiliary_plots.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"

namespace {

constexpr const char* kEqTestCommandCaption = "EQ TEST";
constexpr int kFewestComparedPoints = 3;

bool AskEqTestYesNo(const char* text) {
    return platform::messageBox(text, kEqTestCommandCaption,
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

bool KeepGoingAutomatically() {
    return bRealtimeUpdate && RealtimeWatch.bKeepGoing;
}

int Krpm(int scan) {
    return static_cast<int>(pScanHeaders[scan].fRpm / 1000.0f);
}

// The latest scan of the series over the whole plot area, its compared
// range highlighted by the paint.
void ShowSeries(TXLAWindow& window, int k) {
    const EqSeries& s = EqTestSeries.series[static_cast<std::size_t>(k)];
    const int latest = s.Latest();
    const int n = pnPoints[latest];
    FreeAuxiliaryDisplay();
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    float* x = set.NewArray(n);
    float* y = set.NewArray(n);
    for (int p = 1; p <= n; ++p) {
        x[p] = ppRadius[latest][p];
        y[p] = EqComparisonValue(latest, p);
    }
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pAuxiliaryPlot;
    plot.Place(CurrentPlots.iPlotTop, CurrentPlots.iPlotLeft, CurrentPlots.iPlotBottom,
               CurrentPlots.iPlotRight);
    plot.SetXLabel("radius");
    plot.SetYLabel("signal");
    pAuxiliaryCurve = set.NewCurve(set.View(x, n), set.View(y, n));
    plot.AddCurve(pAuxiliaryCurve);
    plot.SetCurveStyle(0, -1);
    plot.SetCurveColor(0, platform::rgb(0, 0, 0));
    plot.AutoScale();
    bEqTestHighlight = 1;
    iEqTestSeries = k;
    window.RequestRedraw();
}

// Asks for new radial limits of the series; true when both were entered and
// leave at least a few points, which then become its compared range.
bool AskNewLimits(EqSeries& s) {
    const int latest = s.Latest();
    const float* r = ppRadius[latest];
    float rMin = r[std::clamp(s.first, 1, pnPoints[latest])];
    float rMax = r[std::clamp(s.last, 1, pnPoints[latest])];
    constexpr NumberField minField = PhysicalField("r-min", kRadiusRange);
    constexpr NumberField maxField = PhysicalField("r-max", kRadiusRange);
    if (!EnterCheckedFloat(nullptr, minField, &rMin, rMin, true, "r-min:", kEqTestCommandCaption) ||
        !EnterCheckedFloat(nullptr, maxField, &rMax, rMax, true, "r-max:", kEqTestCommandCaption)) {
        return false;
    }
    if (rMin > rMax) {
        std::swap(rMin, rMax);
    }
    int first = 0, last = 0;
    for (int p = 1; p <= pnPoints[latest]; ++p) {
        if (first == 0 && r[p] > rMin) {
            first = p;
        }
        if (r[p] < rMax) {
            last = p;
        }
    }
    if (first == 0 || last - first + 1 < kFewestComparedPoints) {
        return true;  // too few points: asked again, the range kept
    }
    s.first = first;
    s.last = last;
    return true;
}

// One pass over the series: excluded ones are left out, the others shown
// with their compared range and asked about.
void ChooseEqTestSeries(TXLAWindow& window) {
    EqTestSeriesTable& table = EqTestSeries;
    FillEqSeriesRanges();
    for (int k = 0; k < table.nSeries(); ++k) {
        EqSeries& s = table.series[static_cast<std::size_t>(k)];
        const int first = s.scans.front();
        if (IsExcludedEqSeries(first)) {
            s.bIncluded = 0;
            continue;
        }
        if (KeepGoingAutomatically()) {
            continue;
        }
        const ScanHeader& h = pScanHeaders[first];
        bool accepted = false;
        while (!accepted) {
            ShowSeries(window, k);
            if (!table.bEqSeriesOneCell && !IsIncludedEqSeries(first)) {
                char question[200];
                std::snprintf(question, sizeof question,
                              "cell %d, %.0f nm, %d krpm\nInclude this (cell/wl) series in "
                              "time-course plot?",
                              h.iCell, h.fWavelength, Krpm(first));
                if (!AskEqTestYesNo(question)) {
                    table.excluded.push_back({h.iCell, h.fWavelength});
                    s.bIncluded = 0;
                    break;
                }
            }
            PlayInfoSound();
            char question[200];
            std::snprintf(question, sizeof question,
                          "accept radial limits for comparison of %d krpm series? \n(otherwise "
                          "set new ones to exclude region or artifacts)",
                          Krpm(first));
            accepted = AskEqTestYesNo(question) || !AskNewLimits(s);
        }
        if (accepted) {
            s.bIncluded = 1;
            table.includedPairs.push_back({h.iCell, h.fWavelength});
        }
    }
    bEqTestHighlight = 0;
    if (!KeepGoingAutomatically()) {
        window.FreeAuxiliaryPlots();
    }
    window.RequestRedraw();
}

// False when the user cancelled the save dialog.
bool OfferToSaveEqTest(TXLAWindow& window) {
    if (KeepGoingAutomatically() || !AskEqTestYesNo("save approach to equilibrium data?")) {
        return true;
    }
    std::string path =
        WithTrailingSeparator(FolderOfPath(szTmpParamsPath)) + "approach_to_eq_test.txt";
    if (!window.SaveFileDialog(path, "save approach to equilibrium data", "txt")) {
        return false;
    }
    SaveEqTestFiles(path);
    return true;
}

}  // namespace

bool RunEqTest(TXLAWindow& window) {
    if (!bEqTestPlotsActive || bRealtimeUpdate) {
        BuildEqTestPlots();
    }
    const int before = EqTestSeries.nSeries();
    SortIntoEqSeries();
    if (EqTestSeries.nSeries() != before) {
        ChooseEqTestSeries(window);
        BuildEqTestPlots();
    }
    FillEqSeriesRanges();
    if (!ComputeEqTestResults()) {
        ErrorBox("error in equilibrium test function", 0);
        return true;
    }
    const bool zoomed = nZoomLevel > 0;
    FillEqTestPlots(zoomed, fZoomXMin[nZoomLevel], fZoomXMax[nZoomLevel], fZoomYMin[nZoomLevel],
                    fZoomYMax[nZoomLevel]);
    bRunResultWithoutFits = 1;
    window.RequestRedraw();
    return OfferToSaveEqTest(window);
}

void CloseEqTest(TXLAWindow& window) {
    if (!bEqTestPlotsActive) {
        return;
    }
    FreeEqTestArrays();
    DeleteEqTestPlots();
    BuildDataPlots();
    UpdateResiduals(true);
    UpdateResidualHistogram();
    RedrawDataPlot(true);
    bEqTestMode = 0;
    window.RequestRedraw();
}

void TXLAWindow::CmTestApproachToEquilibrium() {
    EqTestSeries.excluded.clear();
    EqTestSeries.includedPairs.clear();
    const int before = bEqTestPlotsActive ? EqTestSeries.nSeries() : 0;
    SortIntoEqSeries();
    for (EqSeries& s : EqTestSeries.series) {
        s.first = s.last = 0;
    }
    FillEqSeriesRanges();
    if (EqTestSeries.nSeries() != before) {
        ChooseEqTestSeries(*this);
        BuildEqTestPlots();
    }
    bEqTestMode = 1;
    nZoomLevel = 0;
    // A Cancel of the save dialog ends the command with the test shown.
    const bool goOn = RunEqTest(*this);
    RequestRedraw();
    if (goOn && AskEqTestYesNo("realtime update?")) {
        CmRealtimeUpdate();
    }
}

void InstallEqTestHooks(TXLAWindow& window) {
    RunEngines.runEqTest = [](TXLAWindow* w) { RunEqTest(*w); };
    LoadCommandHooks.endEqTestDisplay = [](TXLAWindow* w) { CloseEqTest(*w); };
    ModelResetHooks.closeEqTest = [&window] { CloseEqTest(window); };
}
