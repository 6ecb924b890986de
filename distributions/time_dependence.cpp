// The time-dependence series: the sets, their fits from one start, the
// results kept against time, the files and the plot.
#include "distributions/time_dependence.h"

#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "fitting/fit_driver.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

int nTimeDepScansPerSet = 4;
TimeDependenceState TimeDependenceRun;

namespace {

constexpr const char* kTimeDependenceCaption = "time dependence analysis";

using Series = TimeDependenceSeries;

// What a series changes and gives back: the model parameters each set
// starts from and the user's choice of writing the temporary parameter file.
struct SeriesStart {
    ModelParamsRecord params;
    std::uint8_t saveTmpParams = 0;
};

// The position is a place in time order, not a scan number; piScanOrder translates it.
double ScanTimeAt(int position) {
    return pScanHeaders[piScanOrder[position]].dTime;
}

SeriesStart Begin(Series series) {
    // The previous plot, curve and vectors go first, because they were built on the arrays that
    // are refilled below.
    FreeTimeDependenceArrays();
    TimeDependenceRun.series = series;
    // Needs at least two scans, which both callers check beforehand.
    TimeDependenceRun.n = nScans - 1;
    // Results are numbered from 1 to n; element 0 is only there to allow that.
    TimeDependenceRun.t.assign(std::size_t(TimeDependenceRun.n) + 1, 0.0f);
    TimeDependenceRun.M.assign(std::size_t(TimeDependenceRun.n) + 1, 0.0f);
    TimeDependenceRun.s.assign(std::size_t(TimeDependenceRun.n) + 1, 0.0f);
    FitControl.fRestartTolerance = 0.001f;
    // Copied before the flag is cleared on the next line, or End would give back 0 instead of the
    // user's choice.
    const SeriesStart start{ModelParams, FitControl.bSaveTmpParams};
    FitControl.bSaveTmpParams = 0;
    bRmsdScanRange = 1;
    return start;
}

// Scans first..last (positions in time order) fitted twice from the start
// values; species 1's M (or D) and s go to result `index` at time t.
void FitSet(TXLAWindow* window, const SeriesStart& start, int first, int last, int index,
            double t) {
    // Every set starts from the saved values and not from its predecessor's result, so a poor fit
    // does not spread along the series.
    ModelParams = start.params;
    ApplyModelParams();
    iRmsdFirstScan = first;
    iRmsdLastScan = last;
    FitDiscreteModel(window);
    // ModelParams is not reset in between, so this fit goes on from what the first one left there.
    FitDiscreteModel(window);
    TimeDependenceRun.t[std::size_t(index)] = static_cast<float>(t);
    TimeDependenceRun.M[std::size_t(index)] = ModelParams.pValue[1];
    TimeDependenceRun.s[std::size_t(index)] = ModelParams.pValue[5];
}

void End(const SeriesStart& start) {
    // The results are already in the arrays, so giving the parameters back does not touch them.
    ModelParams = start.params;
    ApplyModelParams();
    // Also writes the result files, so this is where a finished series reaches the disk.
    PlotTimeDependence();
    bRmsdScanRange = 0;
    InitialProfileFromFirstScan();
    FitControl.bSaveTmpParams = start.saveTmpParams;
    PlayFitDoneSound();
}

// No separator is put in between, so this relies on CurrentFolder ending with one.
std::string ResultPath(const char* name) {
    return CurrentFolder() + name;
}

}  // namespace

bool TimeDependenceHasScans() {
    if (nScans >= 2) {
        return true;
    }
    platform::messageBox("the time dependence analysis needs at least two scans",
                         kTimeDependenceCaption);
    return false;
}

bool FitTimeDependenceIncreasingSets(TXLAWindow* window) {
    // Refused before Begin, so the results of an earlier series survive.
    if (!TimeDependenceHasScans()) {
        return false;
    }
    const SeriesStart start = Begin(Series::Increasing);
    // Set i holds scans 1 to i and is dated by its last scan: five scans give results 1 to 4.
    for (int i = 2; i <= nScans; ++i) {
        FitSet(window, start, 1, i, i - 1, ScanTimeAt(i));
    }
    End(start);
    return true;
}

bool FitTimeDependenceMovingSets(TXLAWindow* window) {
    if (!TimeDependenceHasScans()) {
        return false;
    }
    const int k = nTimeDepScansPerSet;
    // Also tested before Begin, which would discard the earlier results. The upper limit keeps k
    // within the scans that the growing sets below use.
    if (k < 1 || k > nScans) {
        platform::messageBox(
            "the number of scans per set must be from 1 to " + std::to_string(nScans),
            kTimeDependenceCaption);
        return false;
    }
    const SeriesStart start = Begin(Series::Moving);
    InitialProfileFromFirstScan();
    // The growing sets fill results 1 to k - 1 and the moving ones k to nScans - 1, together
    // exactly n. With k = 1 this loop is empty, with k = nScans the next one is.
    for (int i = 2; i <= k; ++i) {
        // A set is dated midway between its first and last scan: 100 s and 400 s give 250 s.
        FitSet(window, start, 1, i, i - 1, 0.5 * (ScanTimeAt(1) + ScanTimeAt(i)));
    }
    for (int i = 1; i <= nScans - k; ++i) {
        // The initial profile has to follow the first scan of the set before the fit runs; End
        // sets it back to the first scan of all.
        InitialProfileFromScan(i);
        FitSet(window, start, i, i + k, i + k - 1, 0.5 * (ScanTimeAt(i) + ScanTimeAt(i + k)));
    }
    End(start);
    return true;
}

void PlotTimeDependence() {
    // True before the first series and after FreeTimeDependenceArrays.
    if (TimeDependenceRun.n < 1) {
        return;
    }
    TimeDependenceRun.x = std::make_unique<CVector>();
    TimeDependenceRun.y = std::make_unique<CVector>();
    TimeDependenceRun.x->Attach(TimeDependenceRun.t.data(), TimeDependenceRun.n, 1);
    TimeDependenceRun.y->Attach(TimeDependenceRun.M.data(), TimeDependenceRun.n, 1);
    // Only M is plotted; s goes to its file alone.
    TimeDependenceRun.curve = std::make_unique<CCurve>(TimeDependenceRun.x.get(), TimeDependenceRun.y.get());
    WriteTimeDependenceFiles(TimeDependenceRun.t.data(), TimeDependenceRun.M.data(),
                             TimeDependenceRun.s.data(), TimeDependenceRun.n);
    TimeDependenceRun.plot = std::make_unique<CWINPlot>();
    const CurrentPlotsRecord& c = CurrentPlots;
    TimeDependenceRun.plot->Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
    TimeDependenceRun.plot->AddCurve(TimeDependenceRun.curve.get());
    TimeDependenceRun.plot->nSymbolSize = 8;
    TimeDependenceRun.plot->SetCurveStyle(0, 6);
    TimeDependenceRun.plot->SetXLabel("time [sec]");
    TimeDependenceRun.plot->SetYLabel("MWapp [Da]");
    TimeDependenceRun.plot->ToggleYFromZero();
    TimeDependenceRun.plot->ToggleConnectPoints();
}

bool WriteTimeDependenceFiles(float* t, float* M, float* s, int n) {
    // The kind of series comes from the shared state, not from the arguments. Separate names keep
    // the two kinds from overwriting each other, while a repeat of the same kind reuses its names.
    const bool increasing = TimeDependenceRun.series == Series::Increasing;
    const std::string mPath = ResultPath(increasing ? "MW(t).dat" : "MWdcdt.dat");
    const std::string sPath = ResultPath(increasing ? "S(t).dat" : "Sdcdt.dat");
    CVector tv, mv, sv;
    tv.Attach(t, n, 1);
    mv.Attach(M, n, 1);
    sv.Attach(s, n, 1);
    const CCurve mCurve(&tv, &mv);
    const CCurve sCurve(&tv, &sv);
    // Both results are stored before they are combined: with the calls joined by && a failed first
    // file would suppress the second.
    const bool mWritten = mCurve.Write(mPath.c_str());
    const bool sWritten = sCurve.Write(sPath.c_str());
    return mWritten && sWritten;
}

PlotMetafile DrawTimeDependencePlot() {
    // There is a plot only between the end of a series and the next FreeTimeDependenceArrays,
    // which Begin also calls.
    if (!TimeDependenceRun.plot) {
        return nullptr;
    }
    TimeDependenceRun.plot->Rescale();
    TimeDependenceRun.plot->Draw();
    return TimeDependenceRun.plot->hMetafile;
}

// Released in the reverse order of use: the plot was given the curve, the curve the vectors, and
// the vectors the arrays.
void FreeTimeDependenceArrays() {
    TimeDependenceRun.plot.reset();
    TimeDependenceRun.curve.reset();
    TimeDependenceRun.x.reset();
    TimeDependenceRun.y.reset();
    TimeDependenceRun.t.clear();
    TimeDependenceRun.M.clear();
    TimeDependenceRun.s.clear();
    // The zero count is what makes PlotTimeDependence and TimeDependenceResultsView treat the
    // series as absent.
    TimeDependenceRun.n = 0;
}

TimeDependenceResults TimeDependenceResultsView() {
    if (TimeDependenceRun.n < 1) {
        return {};
    }
    // The pointers lead into the run's own arrays, with results from element 1 on, and become
    // invalid when a new series begins or the arrays are freed.
    return {TimeDependenceRun.n, TimeDependenceRun.t.data(), TimeDependenceRun.M.data(),
            TimeDependenceRun.s.data()};
}
