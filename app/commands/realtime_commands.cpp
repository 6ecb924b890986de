// "Realtime Update of Files" (540), "Stop Realtime Update" (541) and the
// window's timer that drives the update (see app/commands/realtime_watch.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/realtime_watch.h"
#include "app/dialogs/yes_no_question.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "equilibrium/eq_test.h"
#include "numerics/key_polling.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/time_of_day.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"

// Shared by the command that starts the watch, the timer that continues it and the command that
// ends it.
RealtimeWatchState RealtimeWatch;

namespace {

constexpr const char* kRealtimeCaption = "REALTIME MODE";
constexpr const char* kEqTestCaption = "EQ TEST";
constexpr int kEqTestFilesPerLoad = 1000;
constexpr int kHighestCell = 8;
constexpr float kTemperatureDrift = 1.0f;  // degrees C

// Five past nine and seven seconds gives "09h:05:07".
std::string Clock(const platform::TimeOfDay& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02dh:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

// The extension of every cell 1-8 built from the first one's (its cell digit
// replaced).
std::vector<std::string> OtherCellExtensions(const std::vector<EqSeriesExtension>& known) {
    std::vector<std::string> others;
    if (known.empty() || known.front().extension.size() < 3) {
        return others;
    }
    // The cell digit is taken to be the fourth character. If "abc1" and "abc3" are known, the
    // result is "abc2" and "abc4" to "abc8". An empty list, or a first extension shorter than
    // three characters, gives none.
    const std::string stem = known.front().extension.substr(0, 3);
    for (int c = 1; c <= kHighestCell; ++c) {
        const std::string extension = stem + std::to_string(c);
        const bool listed =
            std::any_of(known.begin(), known.end(),
                        [&](const EqSeriesExtension& e) { return e.extension == extension; });
        if (!listed) {
            others.push_back(extension);
        }
    }
    return others;
}

// Looks for numbered files beyond those known; true when there are more.
bool ProbeNewScanFiles() {
    // The last and known numbers mean different things in the two modes: a file number in the
    // normal mode, a count of files in the EQ TEST mode. CmRealtimeUpdate must start them with the
    // same meaning.
    RealtimeWatchState& w = RealtimeWatch;
    w.newFiles.clear();
    if (!bEqTestMode) {
        const std::string extension = ScanFileExtension(piScanOrder[1]);
        w.newFiles = w.probe.Walk(szDataFolder, extension, w.firstNumber);
        // The last number follows from the count, which relies on the files being numbered without
        // a gap: 12 files from number 5 on end at 16. Without files the known number stays, so
        // nothing counts as new.
        w.lastNumber = w.newFiles.empty() ? w.knownNumber
                                          : w.firstNumber + static_cast<int>(w.newFiles.size()) - 1;
    } else {
        for (const EqSeriesExtension& e : EqTestSeries.extensions) {
            const auto found = w.probe.Walk(szDataFolder, e.extension, e.firstNumber);
            w.newFiles.insert(w.newFiles.end(), found.begin(), found.end());
        }
        if (w.bAllCells) {
            // Extensions already in the series are left out, as they were walked above from their
            // own first number; walking them again would count their files twice.
            for (const std::string& extension : OtherCellExtensions(EqTestSeries.extensions)) {
                const auto found = w.probe.Walk(szDataFolder, extension, 1);
                w.newFiles.insert(w.newFiles.end(), found.begin(), found.end());
            }
        }
        w.lastNumber = static_cast<int>(w.newFiles.size());
    }
    if (w.lastNumber > w.knownNumber) {
        // The known number moves up here, before the files are loaded, so the same files are
        // reported as new only once.
        w.knownNumber = w.lastNumber;
        return true;
    }
    return false;
}

// The files to load: every one in the EQ TEST mode; else every n-th so that
// at most the files per load are read, and the newest always.
FileSelection BuildRealtimeFileList(int step) {
    const std::vector<std::string>& files = RealtimeWatch.newFiles;
    FileSelection selection;
    selection.first = WithTrailingSeparator(szDataFolder);
    for (std::size_t k = 0; k < files.size(); k += static_cast<std::size_t>(step)) {
        selection.names.push_back(NameOfPath(files[k]));
    }
    // The newest file is added only if the steps missed it. Ten files with step 4 take indices 0,
    // 4 and 8, and then 9; nine files end on index 8 by themselves and get no duplicate. The step
    // must be at least 1.
    if (!files.empty() && (files.size() - 1) % static_cast<std::size_t>(step) != 0) {
        selection.names.push_back(NameOfPath(files.back()));
    }
    return selection;
}

}  // namespace

// True only after a successful load. False means either nothing to load or a failed load; the
// failure also sets bInterrupted, which is how EvTimer tells the two apart.
bool TXLAWindow::ReloadIfNewFiles() {
    RealtimeWatchState& w = RealtimeWatch;
    bool found = ProbeNewScanFiles();
    // A changed distribution range calls for another run even without new files, so the files are
    // loaded again.
    if (!bEqTestMode && w.bRangeAdjusted) {
        found = true;
    }
    if (!found || w.newFiles.empty()) {
        return false;
    }
    int step = 1;
    if (!bEqTestMode) {
        const int span = w.lastNumber - w.firstNumber;
        // The division rounds up: a span of 99 with 20 files per load gives (99 + 19) / 20 = 5. A
        // span of 0 would give 0, which the maximum lifts to 1.
        step = std::max(1, (span + w.filesPerLoad - 1) / w.filesPerLoad);
    }
    const FileSelection selection = BuildRealtimeFileList(step);
    // The list is thinned already: the loader takes every name of it.
    nLoadEveryNth = 1;
    const LoadResult result = LoadAllData(this, selection);
    // The step used for the list is left in the setting, not the value it had before the call.
    nLoadEveryNth = step;
    if (result != LoadResult::Loaded) {
        w.bInterrupted = 1;
        return false;
    }
    return true;
}

// Each scan is compared with the first one in display order, not with its neighbour, so a slow
// drift is noticed too. From 20.0 degrees a scan at 21.0 warns and one at 20.5 does not. The
// warning is given once per watch.
void TXLAWindow::CheckTemperatureDrift() {
    RealtimeWatchState& w = RealtimeWatch;
    if (w.bTemperatureWarned || nScans < 2) {
        return;
    }
    const float first = pScanHeaders[piScanOrder[1]].fTemperature;
    for (int i = 2; i <= nScans; ++i) {
        if (std::fabs(pScanHeaders[piScanOrder[i]].fTemperature - first) >= kTemperatureDrift) {
            platform::messageBox(
                "temperature fluctuations > 1 C, convection likely, restarting run should be "
                "considered",
                "REALTIME UPDATE");
            w.bTemperatureWarned = 1;
            return;
        }
    }
}

void TXLAWindow::AdjustRealtimeDistributionRange() {
    RealtimeWatchState& w = RealtimeWatch;
    if (w.bNoAutoRange || bModelVanHoldeWeischet || !bModelContinuous) {
        return;
    }
    // The result is kept for the next timer tick: while it is 1, ReloadIfNewFiles loads again and
    // the model is run with the new range.
    w.bRangeAdjusted = AutoAdjustDistributionRange() ? 1 : 0;
}

void TXLAWindow::CmRealtimeUpdate() {
    if (nScans < 1) {
        return;
    }
    // Every update Runs the model chosen: a model the Run refuses on these
    // data is said before any question.
    constexpr const char* kCommand = "Realtime Update of Files";
    if (!SelectedModelRunsOnLoadedData(kCommand)) {
        return;
    }
    // The pointer is null when the test does not apply, so only a continuous model outside the EQ
    // TEST mode can be refused here.
    if (const char* refusal = bModelContinuous && !bEqTestMode ? ContiRunRefusal() : nullptr) {
        SayCannotAct(kCommand, refusal);
        return;
    }
    RealtimeWatchState& w = RealtimeWatch;
    if (bEqTestMode) {
        w.filesPerLoad = kEqTestFilesPerLoad;
        w.bKeepGoing = AskYesNo(
            "keep going automatically with using default fitting limits for all new series?",
            kEqTestCaption);
        w.bAllCells = AskYesNo("load data from all cells?", kEqTestCaption);
    } else {
        const NumberField field{.name = "maximal total number of files", .low = 1, .high = 1e9};
        // A Cancel returns before the menu mark, the cursor, the update flag or the timer are
        // touched, so no watch has to be undone.
        if (!EnterCheckedCount(&platform::mainWindow(), field, &w.filesPerLoad, w.filesPerLoad,
                               "maximal total number of files to load at once", kRealtimeCaption)) {
            return;
        }
    }
    platform::Window& frame = platform::mainWindow();
    frame.checkItem(540, true);
    frame.setCursor(platform::Cursor::Wait);
    if (!bEqTestMode) {
        // The command is a toggle, so it is called only when the readout is off;
        // CmStopRealtimeUpdate makes the opposite test.
        if (!bMouseReadout) {
            CmToggleMouseReadout();
        }
        if (bModelContinuous) {
            // The flag is the reverse of the question: Yes stores 0.
            w.bNoAutoRange = AskYesNo("auto adjust distribution range?", kRealtimeCaption) ? 0 : 1;
        }
    }
    w.probe.Forget();
    w.newFiles.clear();
    bRealtimeUpdate = 1;
    bRealtimeStop = 0;
    w.bRangeAdjusted = 0;
    if (!bEqTestMode) {
        // The watch starts as if only the first scan's file were known. With files 1 to 40 in the
        // folder, 40 is above 1 and the first check loads them; with file 1 alone nothing is
        // reloaded.
        w.firstNumber = w.knownNumber = w.lastNumber = ScanFileNumber(piScanOrder[1]);
        w.bTemperatureWarned = 0;
    } else {
        int total = 0;
        for (const EqSeries& s : EqTestSeries.series) {
            total += static_cast<int>(s.scans.size());
        }
        // Here the known number is the count of scans in the series, to be compared with the count
        // of files found.
        w.knownNumber = w.lastNumber = total;
        // Marking the warning as given keeps the temperature check silent in this mode.
        w.bTemperatureWarned = 1;
    }
    w.lastChanged = platform::localTimeOfDay();
    ReloadIfNewFiles();
    // The run follows whether or not anything was reloaded, so the data already loaded are fitted
    // at once.
    CmRun();
    if (!bEqTestMode) {
        CmSubtractAllNoise();
        CheckTemperatureDrift();
        AdjustRealtimeDistributionRange();
        bKeepDistZoom = 0;
    }
    // The stop and interrupt flags are cleared after the first run and before the timer starts;
    // one left set would end the watch at its first tick.
    bRealtimeStop = 0;
    w.bInterrupted = 0;
    bKeyInterrupt = 0;
    w.bStopping = 0;
    frame.setCursor(platform::Cursor::Arrow);
    frame.setTimer(RealtimeWatchState::kTimerId, w.interval);
}

// Serves both the menu and the timer's own ending. The timer goes first, and the file list and the
// probe are emptied so that a later watch starts afresh.
void TXLAWindow::CmStopRealtimeUpdate() {
    platform::Window& frame = platform::mainWindow();
    frame.killTimer(RealtimeWatchState::kTimerId);
    bRealtimeUpdate = 0;
    RealtimeWatch.newFiles.clear();
    RealtimeWatch.probe.Forget();
    if (bMouseReadout) {
        CmToggleMouseReadout();
    }
    frame.setCursor(platform::Cursor::Arrow);
    frame.checkItem(540, false);
}

void TXLAWindow::EvTimer(const platform::Message& message) {
    // The code of the message is the timer's id, which the other overload checks.
    EvTimer(message.code);
}

void TXLAWindow::EvTimer(int id) {
    RealtimeWatchState& w = RealtimeWatch;
    // bStopping keeps a tick that arrives while the closing message is up from starting another
    // update or a second message.
    if (!bRealtimeUpdate || w.bStopping || id != RealtimeWatchState::kTimerId) {
        return;
    }
    const platform::TimeOfDay now = platform::localTimeOfDay();
    if (bRealtimeStop) {
        w.bInterrupted = 1;
    }
    if (!w.bInterrupted) {
        if (ReloadIfNewFiles()) {
            w.lastChanged = now;
            CmRun();
            PlayOkSound();
            if (!w.bInterrupted && !bEqTestMode) {
                CmSubtractAllNoise();
                CheckTemperatureDrift();
                if (bModelContinuous) {
                    AdjustRealtimeDistributionRange();
                    // The new run draws the distribution afresh, so a zoom that is to be kept is
                    // applied again, after the range was adjusted.
                    if (bKeepDistZoom) {
                        ZoomDistributionPlot(fDistZoomMin, fDistZoomMax);
                    }
                }
            }
        } else if (!w.bInterrupted) {
            // Reached only when there was nothing to load; a failed load has set bInterrupted and
            // goes straight on to the ending below.
            platform::mainWindow().invalidate(true);
            if (!bEqTestMode) {
                CmShowLastFitInfo();
            }
        }
        w.status1 = "IN REALTIME UPDATE MODE. PRESS ANY KEY TO INTERRUPT.";
        // The time was taken at the start of the tick, so after a reload both clocks show the same
        // time, however long the run took.
        w.status2 =
            "Last changed at " + Clock(w.lastChanged) + ", last checked at " + Clock(now) + ".";
        if (MainWindowKeyPressed(&platform::mainWindow())) {
            w.bInterrupted = 1;
        }
    }
    // The stop flag is looked at again because it may have been set since the start of this tick,
    // for example during a long run.
    if (bRealtimeStop) {
        w.bInterrupted = 1;
    }
    if (w.bInterrupted) {
        // A stop request, a key and a failed load all end here with the same message. bStopping
        // has to be set before the box opens, and it stays set until the next start clears it.
        w.bStopping = 1;
        PlayOkSound();
        platform::messageBox("realtime update stopped by user interrupt", "REALTIME UPDATE");
        CmStopRealtimeUpdate();
    }
}
