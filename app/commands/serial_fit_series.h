// The pieces the series of fits share: their questions, the run and fit of a
// loaded set, the integration ranges and Monte-Carlo statistics of its
// distribution, and the files each set leaves for the sibling program.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/parked_model_settings.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/set_before_loads.h"
#include "fitting/serial_fit.h"
#include "numerics/scoped_value.h"
#include "numerics/write_failure.h"
#include "state/fluorescence_options.h"
#include "state/serial_fit.h"

class TXLAWindow;

namespace serial_series {

inline constexpr const char* kCaption = "SERIALIZE FIT";

class SetResultsUnderWay;

// A series of fits under way, from before its questions to its end however it
// ends (a set whose failure the window refuses included): batch mode and the
// restore request come back as they were, so that later commands ask their
// questions and show their boxes again. A series that a failure ends gives
// back the set loaded before it, as it was (names, scans, fits), with its
// parameters, file list and title; the results of the sets it completed
// stay. A series that a key stops, or that ends, leaves the set under way
// (its last) loaded, for the user to look at.
class SeriesUnderWay {
  public:
    explicit SeriesUnderWay(TXLAWindow& window) : before_(window) {}

    // A key stopped the series.
    void Stopped() { stopped_ = true; }
    // The results of one more set were written, and stay; a write of the
    // set that failed ends the series (SetResultsUnderWay::CheckWritten). A
    // set without its Monte-Carlo statistics is not counted as written whole.
    void SetWritten(SetResultsUnderWay& results);
    // The set under way has no Monte-Carlo statistics (a key stopped them,
    // or they failed): the series' box at its end names its missing file.
    void WithoutStatistics(const std::string& file);
    // The sets from here on run in batch mode, or (a set without a
    // distribution) outside it; the mode before the series comes back at
    // its end.
    void BatchMode(bool on) { batchMode_.Set(on ? 1 : 0); }
    // Files of the series' own beyond the sets' (a summary of all sets):
    // `changed` tells, when the series ends, what the series wrote into
    // them, empty when it wrote nothing.
    void AlsoChanged(std::function<std::string()> changed) { alsoChanged_ = std::move(changed); }
    // Runs the sets: a numerical failure that ends the series passes on to
    // the window with the count of the sets written, so that its one box
    // says both; a stop is said in one box with that count. Both end with
    // what else the series changed.
    void Run(const std::function<void()>& sets);

  private:
    // Given back after batch mode, so that the window paints the set.
    struct SetBefore {
        explicit SetBefore(TXLAWindow& window);
        ~SetBefore();
        SetBefore(const SetBefore&) = delete;
        SetBefore& operator=(const SetBefore&) = delete;

        TXLAWindow& window;
        const int failuresBefore;
        const ParkedModelSettings settings;
        SetBeforeLoads set;
        ScopedValue<int> listCount{nListFiles};
        ScopedValue<std::vector<std::string>> list{ppListFiles};
        ScopedValue<int> step{nLoadEveryNth};
        const std::string title;
    };
    SetBefore before_;
    ScopedValue<std::uint8_t> batchMode_{bBatchMode};
    ScopedValue<std::uint8_t> restoreRequest_{bSerialRestoreParams};
    // A note of a set that did not reach its error file (a stop or failure
    // before it) is no note of the next series' first set.
    ScopedValue<std::string> setNote_{szSerialSetNote};
    // The box's line naming the sets without Monte-Carlo statistics; empty
    // when every set has them.
    std::string WithoutStatisticsText() const;

    // What the series changed besides its sets' files, as the last line of
    // its box (with its line break); empty when nothing.
    std::string AlsoChangedLine() const;

    std::function<std::string()> alsoChanged_;
    int written_ = 0;
    bool stopped_ = false;
    std::vector<std::string> withoutStatistics_;
    bool setWithoutStatistics_ = false;
};

// A Yes/No question captioned "SERIALIZE FIT"; true on Yes.
bool AskYes(const char* question);
// A note captioned "SERIALIZE FIT" with an OK button.
void Say(const char* text);

// Integration ranges (at most kMaxRanges) and the Monte-Carlo statistics
// asked for at the start of a series.
inline constexpr int kMaxRanges = 10;
struct RangePlan {
    std::vector<SerialRange> ranges;
    bool monteCarlo = false;
    int iterations = 0;
};
// "with automatic integration?" with its range questions (f/f0 limits too
// when withFf0), then "with Monte-Carlo error analysis?" with the count
// (default mcDefault; a count of 1 or less switches it off).
void AskRangesAndMonteCarlo(RangePlan& plan, bool withFf0, int mcDefault);

// While a series runs the time-stamp check is off: Ask asks to switch it off
// when it is on (false: the user declined, the command ends); the check is
// switched on again when the pause ends.
class TimeStampCheckPause {
  public:
    TimeStampCheckPause() = default;
    ~TimeStampCheckPause();
    TimeStampCheckPause(const TimeStampCheckPause&) = delete;
    TimeStampCheckPause& operator=(const TimeStampCheckPause&) = delete;
    bool Ask();

  private:
    bool paused_ = false;
};

// The window's title names the loaded set: "SEDIMENTATION ANALYSIS -> " and
// the first name of the file list.
void ShowSetTitle();

// How a set's Run and Fit ended: with the set's own result; without one (the
// Run was refused, or a key stopped it and the series goes on), when what is
// shown is the result put back from before, the previous set's, and nothing
// is written for the set; or with the series to end.
enum class SetRun { Computed, WithoutResult, SeriesEnds };

// The last fit's information shown, then the run and, with fitEach and a
// result of the Run, the fit of the loaded set. After a run or fit the user
// stopped, "stop series?" (not asked when Escape stopped it): SeriesEnds
// when the series is to end.
SetRun RunAndFitSet(TXLAWindow& window, bool fitEach);

// The set's distribution integrated over every range of the plan.
std::vector<SerialRangeResult> IntegrateRanges(const RangePlan& plan, bool twoDimensional);
// The Monte-Carlo statistics of the set over every range, written to
// "MCintegrals" X; the engine's files go to the folder "MCdata" of the set
// (failure to make it or to write in it: error code 7, no statistics), which
// is removed again when it was made for them and they left it empty. Statistics that did not
// reach every iteration asked for (a key stopped them) or failed are not
// written: the series is told the set is without them. However they end, the
// set's own result (distribution, fits, rmsd) is shown after them.
void WriteMonteCarloIntegrals(TXLAWindow& window, SeriesUnderWay& series,
                              const SerialSetNames& names, const RangePlan& plan);
// The error file when a failure was recorded, then the experiment file
// ("data" X_ ".xp") and the model file ("from_velmor_series" X_
// ".corvane") for the sibling program.
void WriteSetEndFiles(TXLAWindow& window, const SerialSetNames& names);

// One set of a series from before its load to its last result file: a set
// the series does not count as written (one that does not load, one whose
// Run ends without a result of its own, one a key or a numerical failure
// stops on its way, in its Run or Fit, its integration or its Monte-Carlo
// statistics) leaves nothing: of its files (its results, the Monte-Carlo
// folder, its parameter file and the files every Run writes beside the
// data) those it made go, and those it replaced (an earlier series' or an
// earlier set's of the same folder and extension, the user's own analysis)
// come back, so that the series' box, which names it among the sets with
// nothing written, tells the truth. `more` names result files of the
// series' own in the set's folder. Made before the set loads, since a load
// runs the set.
class SetResultsUnderWay {
  public:
    explicit SetResultsUnderWay(const SerialSetNames& names,
                                const std::vector<std::string>& more = {});
    ~SetResultsUnderWay();
    SetResultsUnderWay(const SetResultsUnderWay&) = delete;
    SetResultsUnderWay& operator=(const SetResultsUnderWay&) = delete;

    // A file of the set that could not be written (a folder gone read-only,
    // a full disk) ends the series with a NumericalFailure naming it and the
    // set: results that are not whole are not counted as written, and what
    // was written of them goes.
    void CheckWritten() const;
    // The series counts the set as written: its files stay.
    void Keep() { kept_ = true; }

  private:
    std::string set_;
    UnwrittenFiles unwritten_;
    std::string monteCarloFolder_;
    bool madeMonteCarloFolder_ = false;
    std::map<std::string, std::string> replaced_;
    std::vector<std::string> made_;
    bool kept_ = false;
};

// What the questions of a series by list files settle for every set, and
// the settings each set starts from.
struct ListSetPlan {
    bool fitEach = false;
    bool overwriteFds = false;
    bool overwriteRightLim = false;
    float rightLim = 0;
    bool floatBottom = false;
    // The fluorescence options and the parameter file of the set the series
    // started from.
    FluorescenceSignalOptionsRecord fds;
    std::string startParams;
};
// "fit each set?", "restore previous params if available?" (kept in
// bSerialRestoreParams) and, after Yes to it, "overwrite FDS-related
// parameters?"; "overwrite the right fitting limit?" with its position; the bottom rule.
// The monitored series asks the fluorescence question only for fluorescence
// data and the right limit only after Yes to restoring, and floats the bottom
// only for fluorescence data. Then the settings of the loaded set are
// remembered: its fluorescence options, and a copy of its parameter file,
// since the series' own fits may rewrite that file. A parameter file that
// cannot be read back is said (the file, line and value); then, as without
// one, the parameters now in use are written as the start of every set.
void AskListSetPlan(ListSetPlan& plan, bool monitored);
// A series by list files under way, made before its questions: besides batch
// mode, the restore request and the set's note, on every way out the
// fluorescence options of its start come back and the copy of the start
// parameters is removed.
class ListSeriesUnderWay {
  public:
    ListSeriesUnderWay(TXLAWindow& window, const ListSetPlan& plan)
        : plan_(plan), series_(window) {}
    ~ListSeriesUnderWay();
    ListSeriesUnderWay(const ListSeriesUnderWay&) = delete;
    ListSeriesUnderWay& operator=(const ListSeriesUnderWay&) = delete;
    SeriesUnderWay& Series() { return series_; }

  private:
    const ListSetPlan& plan_;
    SeriesUnderWay series_;
    ScopedValue<FluorescenceSignalOptionsRecord> fds_{FluorescenceSignalOptions};
};

// Makes a set's scans the file list (`takeList`: a list file read into it,
// or the scans put there without a file) and loads them in batch mode, with
// `results` watching the set from before its load (its result files named
// with `filesTag`, SerialSetNames; `more` as there); false when `takeList`
// fails or the scans do not load: the set loaded before then stays, with its
// folder and file list.
bool LoadListSet(TXLAWindow& window, SeriesUnderWay& series, const std::function<bool()>& takeList,
                 const std::string& filesTag, std::optional<SetResultsUnderWay>& results,
                 const std::vector<std::string>& more = {});
// A loaded set of a series by list files: its title, its own previous
// parameters when restoring is on and they exist (a file that cannot be read
// back is named in the set's error file), else those the series started
// with; the remembered fluorescence options, right fitting limit and
// floated bottom as the plan says; then run and fit. SeriesEnds when the
// user stopped it, or the set's Run computed no distribution although it
// ended with a result (batch mode is then off); WithoutResult for a set
// whose Run ended without one.
SetRun FitListSet(TXLAWindow& window, SeriesUnderWay& series, const ListSetPlan& plan);

// The pause between two looks for the file of sets of a monitored series:
// about a second, ended early by a key press; true when a key was pressed
// (the search then gives up). Tests put their own in its place.
extern std::function<bool()> MonitoredSeriesPause;
bool PauseAboutASecond();

// Text drawn into the main window at a pixel position.
void ShowAt(int x, int y, const std::string& text);

}  // namespace serial_series
