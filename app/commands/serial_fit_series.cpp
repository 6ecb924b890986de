#include "app/commands/serial_fit_series.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#include "app/commands/corvane_model_settings.h"
#include "app/commands/series_stopped_text.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/corvane_export.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "distributions/distribution_integration.h"
#include "distributions/earlier_result.h"
#include "distributions/monte_carlo.h"
#include "fitting/tmp_params_file.h"
#include "numerics/ccurve.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/scope_exit.h"
#include "numerics/scoped_value.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace serial_series {

namespace {

// The confidence level of the series' Monte-Carlo statistics.
constexpr float kMonteCarloLevel = 0.68f;

bool AskValue(float* value, float def, const NumberField& field, const char* prompt) {
    return EnterCheckedFloat(&platform::mainWindow(), field, value, def, true, prompt, kCaption);
}

// The names of the limits of a range on the distribution's axis: s, or the
// decimal logarithms of the Stokes radii (in m) or diffusion coefficients
// (in cm^2/s) of a light-scattering distribution.
struct AxisNames {
    const char* low;
    const char* high;
    const char* lowPrompt;
    const char* highPrompt;
};

AxisNames RangeAxisNames() {
    if (bDlsData && bModelDlsD) {
        return {"log10 D min", "log10 D max", "log10 D min (D in cm^2/s) for integration",
                "log10 D max (D in cm^2/s) for integration"};
    }
    if (bDlsData) {
        return {"log10 Rh min", "log10 Rh max", "log10 Rh min (Rh in m) for integration",
                "log10 Rh max (Rh in m) for integration"};
    }
    return {"s min", "s max", "s min for integration", "s max for integration"};
}

// One range from its questions, each limit within the s-values or frictional
// ratios of real particles; false when any of them was cancelled.
bool AskRange(SerialRange& range, float sLow, float sHigh, bool withFf0) {
    range.fMin = fFf0Min;
    range.fMax = fFf0Max;
    const AxisNames axis = RangeAxisNames();
    return AskValue(&range.sMin, sLow, PhysicalField(axis.low, kSValueRange), axis.lowPrompt) &&
           AskValue(&range.sMax, sHigh, PhysicalField(axis.high, kSValueRange), axis.highPrompt) &&
           (!withFf0 ||
            (AskValue(&range.fMin, fFf0Min, PhysicalField("ff0 min", kFrictionalRatioRange),
                      "ff0 min for integration") &&
             AskValue(&range.fMax, fFf0Max, PhysicalField("ff0 max", kFrictionalRatioRange),
                      "ff0 max for integration")));
}

// The first and last point of the shown distribution, else 1 and 10 S.
void DistributionEnds(float* low, float* high) {
    *low = 1.0f;
    *high = 10.0f;
    if (pContiDistCurve && pContiDistCurve->Count() > 0) {
        *low = pContiDistCurve->X()->At(0);
        *high = pContiDistCurve->X()->At(pContiDistCurve->Count() - 1);
    }
}

std::string ExperimentPath(const SerialSetNames& names) {
    return names.UnderscoredPath("data", ".xp");
}

std::string ModelPath(const SerialSetNames& names) {
    return names.UnderscoredPath("from_velmor_series", ".corvane");
}

std::string MonteCarloFolder(const SerialSetNames& names) {
    return names.folder + "MCdata";
}

std::optional<std::string> ContentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

SetResultsUnderWay::SetResultsUnderWay(const SerialSetNames& names,
                                       const std::vector<std::string>& more)
    : set_(names.Path("*")), monteCarloFolder_(MonteCarloFolder(names)) {
    // The files a Run writes beside the data go to the folder the set loads
    // into, under the extension of its scans. Two are each Run's own and no
    // result of the set: "ScanRms.dat", the rms of each scan, rewritten by
    // every Run and Fit whatever set is loaded, and "sdist", the s grid a Run
    // writes from its settings and reads back only when the grid is to come
    // from that file; the grid of each set's result is in its distribution
    // file.
    const std::string data = WithTrailingSeparator(szDataFolder);
    std::vector<std::string> paths = {
        names.Path("distribution"), names.Path("ff0"),         names.Path("integrals"),
        names.Path("MCintegrals"),  names.ErrorPath(),         ExperimentPath(names),
        ModelPath(names),           ModelPath(names) + "_PAR", data + "ScanRms.dat",
        data + "sdist" + names.ext, names.TmpParamsPath()};
    for (const std::string& name : more) {
        paths.push_back(names.folder + name);
    }
    std::error_code error;
    madeMonteCarloFolder_ = !std::filesystem::exists(monteCarloFolder_, error);
    for (std::filesystem::recursive_directory_iterator it(monteCarloFolder_, error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            paths.push_back(it->path().string());
        }
    }
    for (const std::string& path : paths) {
        if (std::optional<std::string> contents = ContentsOf(path)) {
            replaced_[path] = std::move(*contents);
        } else {
            made_.push_back(path);
        }
    }
}

SetResultsUnderWay::~SetResultsUnderWay() {
    if (kept_) {
        return;
    }
    std::error_code error;
    if (madeMonteCarloFolder_) {
        std::filesystem::remove_all(monteCarloFolder_, error);
    }
    for (const std::string& path : made_) {
        std::filesystem::remove(path, error);
    }
    for (const auto& [path, contents] : replaced_) {
        if (ContentsOf(path) != contents) {
            WriteFileWhole(path, contents);
        }
    }
}

void SetResultsUnderWay::CheckWritten() const {
    if (!unwritten_.Texts().empty()) {
        throw NumericalFailure(unwritten_.Texts().front() + "\nthe results of the set " + set_ +
                               " are not written");
    }
}

SeriesUnderWay::SetBefore::SetBefore(TXLAWindow& window)
    : window(window),
      failuresBefore(std::uncaught_exceptions()),
      title(platform::mainWindow().title()) {}

SeriesUnderWay::SetBefore::~SetBefore() {
    if (std::uncaught_exceptions() == failuresBefore) {
        listCount.Keep();
        list.Keep();
        step.Keep();
        return;
    }
    set.PutBack();
    settings.PutBack(window);
    platform::mainWindow().setTitle(title);
}

void SeriesUnderWay::SetWritten(SetResultsUnderWay& results) {
    results.CheckWritten();
    results.Keep();
    if (!setWithoutStatistics_) {
        ++written_;
    }
    setWithoutStatistics_ = false;
}

void SeriesUnderWay::WithoutStatistics(const std::string& file) {
    withoutStatistics_.push_back(file);
    setWithoutStatistics_ = true;
}

std::string SeriesUnderWay::WithoutStatisticsText() const {
    if (withoutStatistics_.empty()) {
        return {};
    }
    std::string text = "Monte-Carlo statistics stopped or failed, not written:";
    for (const std::string& file : withoutStatistics_) {
        text += "\n" + file;
    }
    return text;
}

std::string SeriesUnderWay::AlsoChangedLine() const {
    const std::string changed = alsoChanged_ ? alsoChanged_() : std::string();
    return changed.empty() ? changed : "\n" + changed;
}

void SeriesUnderWay::Run(const std::function<void()>& sets) {
    try {
        sets();
    } catch (const NumericalFailure& failure) {
        const std::string missing = WithoutStatisticsText();
        const NumericalFailure stopped = SeriesStoppedBy(
            missing.empty() ? failure : NumericalFailure(failure.what() + ("\n" + missing)),
            written_);
        throw NumericalFailure(stopped.what() + AlsoChangedLine());
    }
    const std::string missing = WithoutStatisticsText();
    if (stopped_) {
        platform::messageBox(SeriesStoppedText(written_) + (missing.empty() ? "" : "\n" + missing) +
                                 AlsoChangedLine(),
                             kCaption);
    } else if (!missing.empty()) {
        platform::messageBox(missing, kCaption);
    }
}

bool AskYes(const char* question) {
    return platform::messageBox(question, kCaption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

void Say(const char* text) {
    platform::messageBox(text, kCaption, {});
}

void AskRangesAndMonteCarlo(RangePlan& plan, bool withFf0, int mcDefault) {
    if (!AskYes("with automatic integration?")) {
        return;
    }
    float low = 0, high = 0;
    DistributionEnds(&low, &high);
    // Cancel at any prompt of a range ends the ranges: the series goes on
    // with those given so far.
    SerialRange range;
    if (AskRange(range, low, high, withFf0)) {
        plan.ranges.push_back(range);
        while (int(plan.ranges.size()) < kMaxRanges && AskYes("another integration range?") &&
               AskRange(range, low, high, withFf0)) {
            plan.ranges.push_back(range);
        }
    }
    if (!AskYes("with Monte-Carlo error analysis?")) {
        return;
    }
    // Fewer than two iterations give no statistics: then none are made.
    const NumberField iterations{.name = "the number of iterations", .low = 0, .high = 100000};
    int count = mcDefault;
    if (EnterCheckedCount(&platform::mainWindow(), iterations, &count, mcDefault,
                          "# of MC iterations", kCaption) &&
        count >= 2) {
        plan.monteCarlo = true;
        plan.iterations = count;
    }
}

TimeStampCheckPause::~TimeStampCheckPause() {
    if (paused_) {
        bCheckTimeStamps = 1;
    }
}

bool TimeStampCheckPause::Ask() {
    if (!bCheckTimeStamps) {
        return true;
    }
    if (!AskYes("Need to switch off time stamp check - are all files corrected? Proceed? "
                "(Otherwise exit and do timestamp corrections first)")) {
        return false;
    }
    bCheckTimeStamps = 0;
    paused_ = true;
    return true;
}

namespace {

// After a run or fit: false when the user stopped it and the series is to
// end. Escape ends the series without a question; another key asks.
bool GoesOnAfterStop() {
    if (!bFitStoppedByUser) {
        return true;
    }
    if (bEscapePressed || AskYes("stop series?")) {
        return false;
    }
    bFitStoppedByUser = 0;
    return true;
}

}  // namespace

SetRun RunAndFitSet(TXLAWindow& window, bool fitEach) {
    window.CmShowLastFitInfo();
    // The fits shown are not the loaded set's own: the Run marks them
    // current only when it computes them, and one that ends without a
    // result puts back the mark as it is here.
    CurrentPlots.bFitCurvesValid = 0;
    window.CmRun();
    if (!GoesOnAfterStop()) {
        return SetRun::SeriesEnds;
    }
    if (!CurrentPlots.bFitCurvesValid) {
        return SetRun::WithoutResult;
    }
    if (fitEach) {
        window.CmFit();
    }
    return GoesOnAfterStop() ? SetRun::Computed : SetRun::SeriesEnds;
}

void ShowSetTitle() {
    platform::mainWindow().setTitle("SEDIMENTATION ANALYSIS -> " + ppListFiles[1] + "...");
}

std::vector<SerialRangeResult> IntegrateRanges(const RangePlan& plan, bool twoDimensional) {
    std::vector<SerialRangeResult> results;
    for (const SerialRange& range : plan.ranges) {
        SerialRangeResult r;
        if (twoDimensional) {
            f2DRangeYMin = range.fMin;
            f2DRangeYMax = range.fMax;
        }
        IntegrateDistribution(range.sMin, range.sMax, &r.c, &r.sw, &r.ctot);
        if (twoDimensional) {
            r.fw = f2DMeanFf0;
            r.Mw = f2DMeanM;
            r.Mz = f2DMassFromMeanSD;
            r.sdMz = f2DSdM;
            r.R = f2DMeanRh;
            r.sdR = f2DSdRh;
        }
        results.push_back(r);
    }
    return results;
}

namespace {

// Whether a file can be written in the folder (one that exists may still be
// read-only): a probe written and removed again at once.
bool FolderTakesFiles(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "testdir";
    if (!WriteFileWhole(probe.string(), std::string_view{})) {
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return true;
}

// The Monte-Carlo statistics of the loaded set over every range, the series
// ended afterwards; none when they did not reach every iteration asked for
// (a key stopped them) or failed: statistics over fewer iterations than
// asked would pass for the whole.
std::optional<std::vector<std::vector<float>>> MonteCarloStatistics(
    TXLAWindow& window, const std::filesystem::path& folder, const RangePlan& plan) {
    std::optional<std::vector<std::vector<float>>> stats;
    if (MonteCarloForDistributions(&window, plan.iterations, kMonteCarloLevel,
                                   (folder / "MC").string(), false) &&
        nMCIterations >= plan.iterations) {
        stats.emplace();
        for (const SerialRange& range : plan.ranges) {
            ReportMCSwConfidence(&window, range.sMin, range.sMax, kMonteCarloLevel);
            stats->emplace_back(std::begin(MCIntegralStats), std::end(MCIntegralStats));
        }
    }
    EndMonteCarlo(&window);
    return stats;
}

}  // namespace

void WriteMonteCarloIntegrals(TXLAWindow& window, SeriesUnderWay& series,
                              const SerialSetNames& names, const RangePlan& plan) {
    const std::filesystem::path folder = MonteCarloFolder(names);
    const std::string file = names.Path("MCintegrals");
    std::error_code error;
    const bool made = std::filesystem::create_directories(folder, error);
    // A folder made for the engine's files and left empty by it goes again.
    const ScopeExit emptyFolderGoes([&folder, made] {
        std::error_code ignored;
        if (made && std::filesystem::is_empty(folder, ignored)) {
            std::filesystem::remove(folder, ignored);
        }
    });
    if (!std::filesystem::is_directory(folder, error) || !FolderTakesFiles(folder)) {
        iFitErrorCode = 7;
        series.WithoutStatistics(file);
        return;
    }
    // The statistics fit the set's data themselves and leave the fits and
    // distribution of their own runs (where a key stopped them, the
    // unregularized fit and an iteration's distribution): the set's own
    // result, which its files hold, is shown again after them however they
    // ended, with its rmsd, so that a Save writes it.
    EarlierResult setsOwn(true);
    const ScopedValue rmsd(FitControl.fRmsd);
    const ScopedValue rmsdPoints(FitControl.fRmsdPoints);
    const std::optional<std::vector<std::vector<float>>> stats =
        MonteCarloStatistics(window, folder, plan);
    setsOwn.PutBack();
    if (!stats) {
        series.WithoutStatistics(file);
        return;
    }
    WriteFileWhole(file, MonteCarloIntegralsText(plan.ranges, *stats));
}

void WriteSetEndFiles(TXLAWindow& window, const SerialSetNames& names) {
    WriteSerialErrorFile(names);
    const std::string experiment = ExperimentPath(names);
    const std::string model = ModelPath(names);
    if (ExportCorvaneExperiment(&window, experiment.c_str())) {
        ExportCorvaneModelFile(&window, CurrentCorvaneModelSettings(), model.c_str(),
                               experiment.c_str());
    }
}

void AskListSetPlan(ListSetPlan& plan, bool monitored) {
    plan.fitEach = AskYes("fit each set? \n(otherwise only run will be executed in each set)");
    bSerialRestoreParams = AskYes("restore previous params if available?") ? 1 : 0;
    const bool fluorescence = bFluorescenceData != 0;
    if (bSerialRestoreParams && (fluorescence || !monitored)) {
        plan.overwriteFds = AskYes("overwrite FDS-related parameters?");
    }
    if ((bSerialRestoreParams || !monitored) && AskYes("overwrite the right fitting limit?")) {
        plan.overwriteRightLim = true;
        plan.rightLim = FitRightLim;
        AskValue(&plan.rightLim, FitRightLim, PhysicalField("the right limit", kRadiusRange),
                 "right lim position ");
    }
    if (monitored && !fluorescence) {
        plan.floatBottom = false;
    } else if (plan.overwriteFds && FluorescenceSignalOptions.bExcitationShadow) {
        plan.floatBottom = AskYes("always float bottom?");
    } else {
        plan.floatBottom = Bottom.bFloated != 0;
    }
    plan.fds = FluorescenceSignalOptions;
    plan.startParams = szTempFolder + "series_start_params";
    std::error_code error;
    std::filesystem::remove(plan.startParams, error);
    const std::string refusal = TmpParamsRefusal(szTmpParamsPath);
    if (refusal.empty() && platform::fileExists(szTmpParamsPath)) {
        platform::copyFile(szTmpParamsPath, plan.startParams);
        return;
    }
    if (!refusal.empty()) {
        Say(("the start parameters cannot be read back: " + refusal +
             "\nevery set starts from the parameters now in use")
                .c_str());
    }
    // Without a start file every set would start from the set before it.
    const std::string own = szTmpParamsPath;
    szTmpParamsPath = plan.startParams;
    TmpSaveBestParams(nullptr, false);
    szTmpParamsPath = own;
}

ListSeriesUnderWay::~ListSeriesUnderWay() {
    std::error_code error;
    if (!plan_.startParams.empty()) {
        std::filesystem::remove(plan_.startParams, error);
    }
}

bool LoadListSet(TXLAWindow& window, SeriesUnderWay& series, const std::function<bool()>& takeList,
                 const std::string& filesTag, std::optional<SetResultsUnderWay>& results,
                 const std::vector<std::string>& more) {
    const std::string folder = szDataFolder;
    const int step = nLoadEveryNth;
    if (!takeList()) {
        return false;
    }
    const SerialSetNames names = SerialSetNamesOf(ppListFiles[1], filesTag);
    results.emplace(names, more);
    series.BatchMode(true);
    const bool loaded = ReloadDataSet(&window);
    if (!loaded) {
        // The set still loaded keeps its folder and its file list.
        szDataFolder = folder;
        nLoadEveryNth = step;
    } else if (!filesTag.empty()) {
        // A set that shares its folder and extension keeps its best
        // parameters apart, where "restore previous params" finds them.
        szTmpParamsPath = names.TmpParamsPath();
    }
    RebuildFileListFromDataSet(0);
    return loaded;
}

SetRun FitListSet(TXLAWindow& window, SeriesUnderWay& series, const ListSetPlan& plan) {
    szSerialSetNote.clear();
    ShowSetTitle();
    if (!bSerialRestoreParams || !AskRestorePreviousAnalysis(&window)) {
        TmpLoadBestParams(&window, plan.startParams);
    }
    if (plan.overwriteFds) {
        FluorescenceSignalOptions = plan.fds;
    }
    if (plan.overwriteRightLim) {
        FitRightLim = plan.rightLim;
        ApplyRightFitLimit();
    }
    if (plan.floatBottom) {
        Bottom.bFloated = 1;
        ModelParams.pFloated[14] = 1;
    }
    const SetRun run = RunAndFitSet(window, plan.fitEach);
    if (run != SetRun::Computed) {
        return run;
    }
    if (!pContiDistCurve) {
        series.BatchMode(false);
        return SetRun::SeriesEnds;
    }
    return SetRun::Computed;
}

std::function<bool()> MonitoredSeriesPause = PauseAboutASecond;

bool PauseAboutASecond() {
    // Short sleeps, so that a key press ends the wait soon and the thread
    // does not spin.
    for (int slice = 0; slice < 20; ++slice) {
        if (KeyPressed()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ShowAt(int x, int y, const std::string& text) {
    if (auto canvas = platform::mainWindow().clientCanvas()) {
        canvas->textOut({x, y}, text);
    }
}

}  // namespace serial_series
