// "Serialize Fit by list.* File" (904): the c(s) analysis set up for the
// loaded data repeated on the set of every list file "list.*" in its folder,
// each set once however many lists name it. Each set starts from the
// parameters of the loaded set (or its own previous ones), is run and
// fitted, and leaves its distribution, integrals and the sibling program's
// files beside its data, named by its list file where another set's scans
// share their folder and extension; the series keeps a summary of the
// integrals of all sets ("summary.txt", "idswsig.txt"), rewritten after each.
#include <optional>
#include <string>
#include <vector>

#include "app/commands/serial_fit_series.h"
#include "app/commands/serial_skipped_sets.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/time_stamp_files.h"
#include "fitting/serial_fit.h"
#include "fitting/serial_list_sets.h"
#include "numerics/escape_key.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

// The summary and id-sw texts of the series, rewritten whole after each set
// that adds to them. A series that added nothing (stopped before its first
// set, or with no set that loaded) leaves the summaries of an earlier series
// as they were.
struct ListSeriesSummary {
    std::string summaryPath, idSwPath;
    std::string summary = kListSeriesHeader;
    std::string idSw;
    bool written = false;

    void Write() {
        const bool summaryWritten = WriteFileWhole(summaryPath, summary);
        const bool idSwWritten = WriteFileWhole(idSwPath, idSw);
        written = written || summaryWritten || idSwWritten;
    }
    // What the series wrote into the summaries, for the box that says how
    // it ended; empty when it wrote nothing there.
    std::string ChangedText() const {
        return written ? "the summaries " + summaryPath + " and " + idSwPath +
                             " were rewritten with the sets of this series"
                       : std::string();
    }
};

// What the series does with a fitted set's distribution.
struct ListSeriesPlan {
    serial_series::ListSetPlan set;
    bool pylix = false;
    serial_series::RangePlan ranges;
};

// The results of a fitted set written beside its data and added to the
// summary.
void FinishListSet(TXLAWindow& window, serial_series::SeriesUnderWay& series,
                   const ListSeriesPlan& plan, int number, const ListSeriesSet& set,
                   ListSeriesSummary& summary) {
    const std::string& list = set.list;
    const SerialSetNames names = SerialSetNamesOf(ppListFiles[1], set.filesTag);
    WriteSerialDistributionFiles(names);
    if (plan.pylix) {
        window.CmPylixDistributionPlot();
        window.CmPylixDataFitResidualsPlot();
    }
    const std::vector<SerialRange>& ranges = plan.ranges.ranges;
    const float rmsd = FitControl.fRmsd;
    std::vector<SerialRangeResult> results;
    if (!ranges.empty()) {
        results = serial_series::IntegrateRanges(plan.ranges, false);
        WriteFileWhole(names.Path("integrals"), ListSeriesIntegralsText(ranges, results, rmsd));
        if (plan.ranges.monteCarlo) {
            serial_series::WriteMonteCarloIntegrals(window, series, names, plan.ranges);
        }
    }
    serial_series::WriteSetEndFiles(window, names);
    summary.summary += ListSeriesSummaryEntry(number, list, ranges, results, rmsd);
    summary.idSw += IdSwEntry(list, results);
    if (!ranges.empty()) {
        serial_series::ShowAt(300, 200, FormatText("#%d: result from %s: ", number, list.c_str()));
        std::string last = ListSeriesRangeLine(ranges.back(), results.back(), rmsd);
        last.pop_back();
        serial_series::ShowAt(300, 220, last);
    }
    summary.summary += FluorescenceOptionsSummaryLine();
}

// The questions and the sets of the series, under way in batch mode.
void RunListSeries(TXLAWindow& window, serial_series::SeriesUnderWay& series, ListSeriesPlan& plan,
                   ListSeriesSummary& summary, SerialSkippedSets& skipped) {
    {
        const ModalMessage modal(window);
        serial_series::AskListSetPlan(plan.set, false);
        plan.pylix = serial_series::AskYes("PYLIX dfr and c(s)?");
        serial_series::AskRangesAndMonteCarlo(plan.ranges, false, 500);
    }
    RebuildFileListFromDataSet(0);
    // The set's own folder, where its companion files are: scans added from
    // another folder do not take the series' files there.
    const std::string folder = WithTrailingSeparator(szDataFolder);
    summary.summaryPath = folder + "summary.txt";
    summary.idSwPath = folder + "idswsig.txt";
    const std::vector<ListSeriesSet> sets =
        ListSeriesSets(folder, platform::listFolder(folder, "list.*"));
    // Escape ends the series after the set under way, whichever computation
    // took the key.
    bEscapePressed = 0;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (EscapePressedSinceLastLook()) {
            series.Stopped();
            break;
        }
        const int number = static_cast<int>(k) + 1;
        const std::string& list = sets[k].list;
        serial_series::ShowAt(300, 240, FormatText("#%d: next %s", number, list.c_str()));
        std::optional<serial_series::SetResultsUnderWay> results;
        if (!serial_series::LoadListSet(
                window, series, [&list] { return LoadListFile(list); }, sets[k].filesTag,
                results)) {
            // The set loaded before stays; nothing is written for this one.
            skipped.Add(list);
            continue;
        }
        if (IsSignalMaxedOut()) {
            summary.summary += MaxedOutSummaryEntry(list);
            summary.idSw += MaxedOutIdSwEntry(list, plan.ranges.ranges.size());
            summary.Write();
            continue;
        }
        iFitErrorCode = 0;
        if (nScans < 1) {
            break;
        }
        const serial_series::SetRun run = serial_series::FitListSet(window, series, plan.set);
        if (run == serial_series::SetRun::WithoutResult) {
            // What is shown is the previous set's result: nothing is
            // written or summed up for this one.
            skipped.AddWithoutResult(list);
            continue;
        }
        if (run == serial_series::SetRun::SeriesEnds) {
            if (bFitStoppedByUser) {
                series.Stopped();
            }
            break;
        }
        FinishListSet(window, series, plan, number, sets[k], summary);
        summary.Write();
        series.SetWritten(*results);
    }
}

}  // namespace

void TXLAWindow::CmSerializeFitByListFile() {
    if (!bModelContinuousInS && !bModelContiSPlusDiscrete) {
        serial_series::Say(
            "currently only implemented for c(s) distribution analysis (please switch first)");
        return;
    }
    // A stop left from an earlier fit must not end the series after its first set.
    bFitStoppedByUser = 0;
    ListSeriesPlan plan;
    ListSeriesSummary summary;
    SerialSkippedSets skipped;
    {
        serial_series::ListSeriesUnderWay series(*this, plan.set);
        series.Series().AlsoChanged([&summary] { return summary.ChangedText(); });
        series.Series().Run([&] { RunListSeries(*this, series.Series(), plan, summary, skipped); });
    }
    skipped.Say();
    if (summary.written) {
        platform::openTextFile(summary.summaryPath);
    }
}
