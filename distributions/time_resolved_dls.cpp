// The time course of light-scattering sizes, window by window.
#include "distributions/time_resolved_dls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_hooks.h"
#include "data/time_stamp_files.h"
#include "distributions/conti_fit_values.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "numerics/cvector.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "numerics/matrix_file.h"
#include "numerics/scoped_value.h"
#include "numerics/write_failure.h"
#include "platform/replace_file.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

// How long a paused time course waits between two looks at the keyboard.
constexpr double kPausePoll = 0.02;

// Records whose points all lie on one lag axis are their own common-grid
// rows (each as long as the record); otherwise the grid rows are separate
// and all nGridPoints long.
bool GridIsTheData() {
    return ppGridData[1] == ppData[1];
}

// The rows of record 1, which hold each window's average and its fit while
// the course runs and go back afterwards, however the course ends: the data
// plot then shows record 1's own data again.
struct RecordOne {
    std::vector<float> data;
    std::vector<float> onGrid;
    std::vector<float> fit;
    RecordOne() {
        data.assign(ppData[1] + 1, ppData[1] + 1 + pnPoints[1]);
        fit.assign(ppFit[1] + 1, ppFit[1] + 1 + pnPoints[1]);
        if (!GridIsTheData()) {
            onGrid.assign(ppGridData[1] + 1, ppGridData[1] + 1 + nGridPoints);
        }
    }
    ~RecordOne() {
        std::copy(data.begin(), data.end(), ppData[1] + 1);
        std::copy(fit.begin(), fit.end(), ppFit[1] + 1);
        std::copy(onGrid.begin(), onGrid.end(), ppGridData[1] + 1);
        RedrawDataPlot(false);
    }
    // The value of record r at point j of its row (record 1 from the copy).
    float Data(int r, int j) const { return r == 1 ? data[std::size_t(j - 1)] : ppData[r][j]; }
    float OnGrid(int r, int k) const {
        return r == 1 ? onGrid[std::size_t(k - 1)] : ppGridData[r][k];
    }
};

// The records of a window, as stored indexes: record first alone when last
// is below it.
std::vector<int> WindowRecords(const DlsTimeWindow& window) {
    std::vector<int> records;
    for (int p = window.first; p <= std::max(window.first, window.last); ++p) {
        records.push_back(piScanOrder[p]);
    }
    return records;
}

// Record 1 becomes the mean of the window's records, point by point over the
// records whose rows reach the point (rows may differ in length).
void AverageIntoRecordOne(const DlsTimeWindow& window, const RecordOne& kept) {
    const std::vector<int> records = WindowRecords(window);
    for (int j = 1; j <= pnPoints[1]; ++j) {
        double sum = 0;
        int count = 0;
        for (const int r : records) {
            if (j <= pnPoints[r]) {
                sum += kept.Data(r, j);
                ++count;
            }
        }
        ppData[1][j] = count > 0 ? float(sum / count) : kept.Data(1, j);
    }
    if (GridIsTheData()) {
        return;
    }
    for (int k = 1; k <= nGridPoints; ++k) {
        double sum = 0;
        for (const int r : records) {
            sum += kept.OnGrid(r, k);
        }
        ppGridData[1][k] = float(sum / double(records.size()));
    }
}

void StopCourse() {
    bRealtimeStop = 1;
    bFitStoppedByUser = 1;
    FitControl.bStopFit = 1;
}

// While the course waits after a window, the main window may paint it: the
// window's average in record 1 with its fit, the only fit there is, and the
// window's distribution. The plots' fit state is the course's again after.
class WindowShownWhileWaiting {
  public:
    WindowShownWhileWaiting(TXLAWindow* window, const std::string& keys)
        : window_(window), fitCurvesValid_(CurrentPlots.bFitCurvesValid) {
        CurrentPlots.bFitCurvesValid = 1;
        CurrentPlots.iSoleFittedRecord = 1;
        RedrawDataPlot(false);
        CallHook(SimulationHooks.runWaitsForUser, window_, keys);
    }
    ~WindowShownWhileWaiting() {
        CallHook(SimulationHooks.runWaitsForUser, window_, std::string());
        CurrentPlots.iSoleFittedRecord = 0;
        CurrentPlots.bFitCurvesValid = fitCurvesValid_;
    }
    WindowShownWhileWaiting(const WindowShownWhileWaiting&) = delete;
    WindowShownWhileWaiting& operator=(const WindowShownWhileWaiting&) = delete;

  private:
    TXLAWindow* window_;
    std::uint8_t fitCurvesValid_;
};

// The keys after window `number` of `count`: while paused, shows the window
// with the keys named in its status text and waits for "r" (go on, no more
// pausing), "s" or Escape (stop) or space (the next window, then pause
// again); without the pause Escape stops and any other key asks for a pause
// after the next window.
void KeysAfterWindow(TXLAWindow* window, bool& pause, std::size_t number, std::size_t count) {
    platform::Window* main = &platform::mainWindow();
    if (!pause) {
        pause = ReadKeyEcho(main) != -1;
        if (bEscapePressed) {
            bEscapePressed = 0;
            pause = false;
            StopCourse();
        }
        return;
    }
    const WindowShownWhileWaiting shown(
        window, FormatText("time window %zu of %zu done - press space for the next window, "
                           "r to run on without pausing, s or Esc to stop",
                           number, count));
    for (;;) {
        const int key = ReadKeyEcho(main);
        if (key == 'r') {
            pause = false;
            return;
        }
        if (key == 's' || bEscapePressed) {
            bEscapePressed = 0;
            pause = false;
            StopCourse();
            return;
        }
        if (key == ' ') {
            return;
        }
        WaitSeconds(kPausePoll);
    }
}

// Where a course stopped: in (whole = false) or after (true) its window
// numbered `window` (from 1); 0 when it ran to its end.
struct CourseStop {
    std::size_t window = 0;
    bool whole = false;
};

// What the course's files hold when the windows computed could not be
// written: the failure, and that every file is as it was.
std::string CourseNotWritten(const std::string& failure) {
    return failure + "\nradii.dat, times.dat and sizes.dat are as they were";
}

// One box says where the course stopped and what its files hold: the windows
// computed, or, where they could not be written (unwritten names the
// failure), the files as they were (a series in batch mode is told by its
// stop flag, and by the write-failure code).
void SayCourseStopped(const CourseStop& stop, std::size_t computed, std::size_t count,
                      const std::string& unwritten) {
    std::string text = FormatText("time course stopped %s time window %zu of %zu: ",
                                  stop.whole ? "after" : "during", stop.window, count);
    if (!unwritten.empty()) {
        SayWriteRefused(text +
                            FormatText("the %zu window%s computed could not be written - ",
                                       computed, computed == 1 ? "" : "s") +
                            CourseNotWritten(unwritten),
                        "RUN", platform::Icon::Exclamation);
        return;
    }
    if (bBatchMode) {
        return;
    }
    text += computed == 0 ? std::string(
                                "no window was computed, radii.dat, times.dat and sizes.dat are "
                                "as they were")
                          : FormatText("times.dat and sizes.dat hold the %zu window%s computed",
                                       computed, computed == 1 ? "" : "s");
    platform::messageBox(text, "RUN", {.icon = platform::Icon::Information});
}

// The three files as one set: all of them replaced, or none, so that they
// never mix two courses. Empty when written, else the failure ("could not
// write <file>: <reason>").
std::string WriteCourse(const std::vector<DlsTimeWindow>& windows,
                        const std::vector<std::vector<float>>& sizes) {
    const std::string folder = CurrentFolder();
    const int n = nKernelComponents;
    CVector radii{std::uint32_t(n)};
    std::copy(ContiArrays[0] + 1, ContiArrays[0] + 1 + n, radii.Data());
    CVector times{std::uint32_t(windows.size())};
    for (std::size_t w = 0; w < windows.size(); ++w) {
        const double t = windows[w].midTime;
        times.Data()[w] = std::fabs(t) < 1e-30 ? 0.0f : float(t);
    }
    std::vector<float*> rows(windows.size() + 1, nullptr);
    std::vector<std::vector<float>> padded(sizes.size());
    for (std::size_t w = 0; w < sizes.size(); ++w) {
        padded[w].assign(1, 0.0f);
        padded[w].insert(padded[w].end(), sizes[w].begin(), sizes[w].end());
        rows[w + 1] = padded[w].data();
    }
    std::string failed;
    const platform::WriteResult result = platform::replaceFilesTogether(
        {{folder + "radii.dat", radii.FileText()},
         {folder + "times.dat", times.FileText()},
         {folder + "sizes.dat", MatrixFileText(rows.data(), 1, int(sizes.size()), 1, n)}},
        &failed);
    return result ? std::string() : "could not write " + failed + ": " + result.reason;
}

}  // namespace

std::vector<DlsTimeWindow> DlsTimeWindows(const std::vector<double>& times, double seconds) {
    const int n = int(times.size()) - 1;
    std::vector<DlsTimeWindow> windows;
    if (n < 2) {
        return windows;
    }
    const auto since = [&](int p) { return times[std::size_t(p)] - times[1]; };
    int count = 1;
    double end = 1.5 * seconds;
    for (int p = 1; p <= n; ++p) {
        if (since(p) > end) {
            ++count;
            end += seconds;
        }
    }
    int first = 2;
    int last = 2;
    for (int w = 1; w <= count; ++w) {
        if (w > 1) {
            first = last + 1;
        }
        if (first > n) {
            first = last = n;
        } else {
            while ((w + 0.5) * seconds > since(last) && last < n) {
                ++last;
            }
        }
        windows.push_back(
            {first, last, (times[std::size_t(first)] + times[std::size_t(last)]) / 2});
    }
    return windows;
}

bool RunContiSedSubset(TXLAWindow* window) {
    if (FitControl.bStopFit) {
        return false;
    }
    {
        const ScopedValue inner(bContiInnerRun, std::uint8_t{1});
        RunContiSed(window);
    }
    CalculateWindowFit();
    for (int j = 1; j <= nKernelComponents; ++j) {
        ContiArrays[1][j] = float(pContiSolution[j]);
    }
    SolutionToDistribution();
    return !FitControl.bStopFit;
}

bool RunTimeResolvedDLS(TXLAWindow* window) {
    if (nScans <= 1) {
        iSubsetFirst = iSubsetLast = 1;
        RunContiSed(window);
        return true;
    }
    const ScopedValue interactive(bInteractiveRun, std::uint8_t{1});
    // Each window's run fits its baseline into the parameters: the course's
    // result is the last window's, and a course that fails on the way gives
    // back the values it started from.
    ScopedValue<FitParam> baseline(Baseline);
    ScopedValue<ModelParamsRecord> params(ModelParams);
    bool pause = true;
    if (!SetupContiGrid()) {
        return false;
    }
    FitControl.bStopFit = 0;
    std::vector<double> times(std::size_t(nScans) + 1);
    for (int p = 1; p <= nScans; ++p) {
        times[std::size_t(p)] = pDlsHeaders[std::size_t(piScanOrder[p])].dTime;
    }
    const std::vector<DlsTimeWindow> windows = DlsTimeWindows(times, 60.0 * fDlsTimeWindow);
    // The distributions of the windows computed whole; a stop ends the
    // course with them, and no window is written that was not computed.
    std::vector<std::vector<float>> sizes;
    CourseStop stop;
    // Why the windows computed are not in the files; empty once written.
    std::string unwritten;
    iSubsetFirst = iSubsetLast = 1;
    {
        const RecordOne kept;
        bEscapePressed = 0;
        for (std::size_t n = 0; n < windows.size() && !FitControl.bStopFit; ++n) {
            const DlsTimeWindow& w = windows[n];
            iWindowFirst = w.first;
            iWindowLast = w.last;
            AverageIntoRecordOne(w, kept);
            // A key during the window's run stops the course; the run marks
            // it in bRealtimeStop (and may clear the abort flag itself).
            const std::uint8_t stoppedBefore = bRealtimeStop;
            bRealtimeStop = 0;
            RunContiSedSubset(window);
            const bool keyDuringRun = bRealtimeStop || bAbortComputation;
            bRealtimeStop = stoppedBefore;
            if (keyDuringRun) {
                bAbortComputation = 0;
                StopCourse();
                stop = {n + 1, false};
                break;
            }
            sizes.emplace_back(ContiArrays[1] + 1, ContiArrays[1] + 1 + nKernelComponents);
            RedrawDistributionPlot();
            KeysAfterWindow(window, pause, n + 1, windows.size());
            if (FitControl.bStopFit) {
                stop = {n + 1, true};
            }
        }
        FitControl.bStopFit = 0;
        if (!sizes.empty()) {
            unwritten = WriteCourse(
                {windows.begin(), windows.begin() + std::ptrdiff_t(sizes.size())}, sizes);
        }
    }
    if (stop.window > 0) {
        SayCourseStopped(stop, sizes.size(), windows.size(), unwritten);
    } else if (!unwritten.empty()) {
        SayWriteRefused("the time course could not be written - " + CourseNotWritten(unwritten),
                        "RUN", platform::Icon::Exclamation);
    }
    FreeKernelArrays(nKernelComponents);
    FreeNormalEquations(nKernelComponents);
    // The fits were those of the windows' averages in record 1, which holds
    // its own data and fit again: the course fitted no record.
    CurrentPlots.bFitCurvesValid = 0;
    if (sizes.empty()) {
        // Stopped before its first window: no result, the one shown before
        // stays.
        bRunEndedWithoutResult = 1;
        CallHook(SimulationHooks.requestRedraw, window);
        return true;
    }
    RedrawDistributionPlot();
    baseline.Keep();
    params.Keep();
    bRunResultWithoutFits = 1;
    CallHook(SimulationHooks.requestRedraw, window);
    return true;
}
