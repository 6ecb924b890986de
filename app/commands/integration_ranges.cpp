// Integration ranges from a file, and the command that switches them on and
// off (644) (app/commands/integration_ranges.h).
#include "app/commands/integration_ranges.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/clipboard_columns.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "distributions/distribution_integration.h"
#include "numerics/formatted_text.h"
#include "numerics/refused_value.h"
#include "numerics/sound_cues.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "state/preference_settings.h"

// Path taken from the pointer file at the last load. It is set even when that file then yields no
// ranges, so the messages can name it, and its folder is where the next file dialog starts.
std::string szIntegrRangeDataFile;
// Replaced as a whole once the pointer file has been read. A load that fails on the pointer file
// leaves the former list here, so bIntegrRangesLoaded, not the size of this list, tells whether
// the last load succeeded.
std::vector<IntegrationRange> ppIntegrRanges;
bool bIntegrRangesLoaded = false;

namespace {

// The pointer file holds one path of at most this many characters.
constexpr std::size_t kMaxPathLength = 259;

// The pairs of a range file, and the numbers of the lines that hold none
// ("3, 7"), which are left out.
struct RangeRows {
    // Kept in file order, which matters because IntegrateRanges measures the others against the
    // first.
    std::vector<IntegrationRange> ranges;
    std::string leftOut;
};

// The first two words of a line as a pair; false when the line holds fewer
// than two words or one that is not a finite number.
bool ParsePair(const std::string& line, IntegrationRange& pair) {
    // Words after the second are ignored, and the two values are not compared, so a pair written
    // high to low passes. The output is assigned only when both words are numbers; on failure it
    // stays as it was.
    std::string_view rest = line;
    float values[2] = {0, 0};
    for (float& value : values) {
        const std::string_view word = FirstWord(rest);
        const FieldNumber number = ReadFieldNumber(word);
        if (!number.why().empty()) {
            return false;
        }
        value = static_cast<float>(number.value);
        // The word is a view into rest, so the distance from the start of rest to the word's end
        // includes leading blanks: with two blanks before 1.5, five characters are dropped and the
        // search goes on behind the number.
        rest.remove_prefix(static_cast<std::size_t>(word.data() + word.size() - rest.data()));
    }
    pair = {values[0], values[1]};
    return true;
}

// Every line with a pair is a range, blank lines are passed over, any other
// line is left out; a file that cannot be read gives no ranges.
RangeRows ReadRangeRows(const std::string& path) {
    RangeRows rows;
    const TextFile file = ReadTextFile(path);
    const std::vector<std::string_view> lines = TextLines(file.text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string line(lines[k]);
        // Blank lines are counted too, so the number is the line's place in the file, starting at
        // 1.
        const std::string number = std::to_string(k + 1);
        if (FirstWord(line).empty()) {
            continue;
        }
        IntegrationRange pair;
        if (ParsePair(line, pair)) {
            rows.ranges.push_back(pair);
        } else {
            // The separator goes before each number but the first. LoadIntegrationRanges looks for
            // this comma to choose between singular and plural, so the two must change together.
            rows.leftOut += (rows.leftOut.empty() ? "" : ", ") + number;
        }
    }
    return rows;
}

}  // namespace

// Works in two steps: the pointer file gives a path, and the file at that path gives the ranges.
// IntegrateListedRanges calls this at each integration, so edits to the range file take effect
// without selecting it again.
bool LoadIntegrationRanges() {
    const TextFile pointer = ReadTextFile(szIntegrRangeFile);
    // This failure shows no message, unlike a range file that gives no ranges.
    if (!pointer.read()) {
        bIntegrRangesLoaded = false;
        return false;
    }
    const std::vector<std::string_view> pointerLines = TextLines(pointer.text);
    // Only the first line counts. The test for no lines is needed because front() on an empty
    // vector is undefined.
    const std::string path(pointerLines.empty() ? std::string_view() : pointerLines.front());
    szIntegrRangeDataFile = path.substr(0, kMaxPathLength);
    const RangeRows read = ReadRangeRows(szIntegrRangeDataFile);
    ppIntegrRanges = read.ranges;
    bIntegrRangesLoaded = !ppIntegrRanges.empty();
    if (!bIntegrRangesLoaded) {
        platform::messageBox(FormattedText("could not load distribution ranges from file %s",
                                           szIntegrRangeDataFile.c_str()),
                             "SET INTEGRATION RANGE", {.owner = platform::Owner::None});
    } else if (!read.leftOut.empty()) {
        const bool several = read.leftOut.find(',') != std::string::npos;
        platform::messageBox(
            FormattedText(several ? "%s: lines %s hold no s-min/s-max pair and are left out"
                                  : "%s: line %s holds no s-min/s-max pair and is left out",
                          szIntegrRangeDataFile.c_str(), read.leftOut.c_str()),
            "SET INTEGRATION RANGE", {.owner = platform::Owner::None});
    }
    return bIntegrRangesLoaded;
}

// The choice is stored in the pointer file and then loaded through it, so the immediate load takes
// the same route as later ones. Leaving the dialog without a file changes neither the pointer file
// nor the ranges.
RangeFileChoice SelectIntegrationRangeFile() {
    platform::FileDialogSpec spec;
    spec.title = "Select 2 col file with s-min/s-max pairs";
    spec.filters = {{"dat files (*.dat*)", "*.dat*"}, {"All Files (*.*)", "*.*"}};
    spec.initialFolder = FolderOfPath(szIntegrRangeDataFile);
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return RangeFileChoice::NotChosen;
    }
    // Must come before the load, which finds its path in the pointer file. A chosen file that then
    // yields no ranges remains named there.
    if (!WriteFileWhole(szIntegrRangeFile, chosen.paths.front())) {
        return RangeFileChoice::Refused;
    }
    return LoadIntegrationRanges() ? RangeFileChoice::Loaded : RangeFileChoice::Refused;
}

// Returns one result per range in the order given, and replaces the text in report. Percentages
// refer to the first range, not to the whole distribution: areas of 0.8 and 0.2 give 100 and 25.
std::vector<ListedRangeResult> IntegrateRanges(const std::vector<IntegrationRange>& ranges,
                                               const std::string& rangeFile, std::string& report) {
    std::vector<ListedRangeResult> results;
    report = FormattedText("automatic integration limits are switched on, using file %s:\n",
                           rangeFile.c_str());
    float first = 0.0f;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        ListedRangeResult r;
        // The limits are kept and reported as written in the file; only the integration call sorts
        // them.
        r.sMin = ranges[i].sMin;
        r.sMax = ranges[i].sMax;
        report +=
            FormattedText("%d: from %.2fS to %0.2fS\n", static_cast<int>(i + 1), r.sMin, r.sMax);
        float total = 0.0f;
        // A pair written high to low is the same range.
        IntegrateDistribution(std::min(r.sMin, r.sMax), std::max(r.sMin, r.sMax), &r.c, &r.sw,
                              &total);
        if (i == 0) {
            first = r.c;
            report += FormattedText(
                "\t c = %.4f (this is considered total for following %% amounts), "
                "sw = %.3f\n",
                r.c, r.sw);
        } else if (first > 0.0f) {
            report += FormattedText("\t c = %.4f (%.2f%% of c in range #1), sw = %.3f\n", r.c,
                                    100.0f * r.c / first, r.sw);
        } else {
            report += FormattedText("\t c = %.4f, sw = %.3f\n", r.c, r.sw);
        }
        // For the first range the reference has just been set to its own area, so this gives 100,
        // or 0 when that area is not positive.
        r.percentOfFirst = first > 0.0f ? 100.0f * r.c / first : 0.0f;
        results.push_back(r);
    }
    return results;
}

// True means the report was written and the clipboard filled. False covers three cases: the option
// is off, no ranges could be loaded, or the report could not be written; the last returns before
// the clipboard is touched.
bool IntegrateListedRanges(TXLAWindow&) {
    if (!bIntegrRangesFromFile || !LoadIntegrationRanges()) {
        return false;
    }
    std::string report;
    const std::vector<ListedRangeResult> results =
        IntegrateRanges(ppIntegrRanges, szIntegrRangeDataFile, report);
    const std::string path = WithTrailingSeparator(szDataFolder) + "integrals.dat";
    // The report replaces the whole file, so integrals.dat holds the latest run only.
    const platform::WriteResult written = platform::replaceFileWhole(path, report + " ");
    if (!written.ok) {
        PlayErrorSound();
        SayWriteFailed(FormattedText("could not open file %s for writing", path.c_str()), "ERROR",
                       written);
        return false;
    }
    platform::openTextFile(path);
    const int n = static_cast<int>(results.size());
    // One row more than there are results, because the clipboard copy counts rows from 1 and row 0
    // stays padding.
    std::vector<std::vector<float>> columns(5, std::vector<float>(n + 1, 0.0f));
    for (int k = 1; k <= n; ++k) {
        const ListedRangeResult& r = results[k - 1];
        columns[0][k] = r.sMin;
        columns[1][k] = r.sMax;
        columns[2][k] = r.c;
        columns[3][k] = r.percentOfFirst;
        columns[4][k] = r.sw;
    }
    // The first column is passed on its own and the other four sit at indices 1 to 4, hence the
    // null at 0. The row reads lower limit, upper limit, area, percentage of the first range, sw.
    const float* rest[] = {nullptr, columns[1].data(), columns[2].data(), columns[3].data(),
                           columns[4].data()};
    CopyColumnsToClipboard(columns[0].data(), rest, 1, n, 4);
    return true;
}

// Toggles the option. When switching on, the flag and the menu check are set only after a file has
// loaded, so a cancelled or refused choice leaves the option off.
void TXLAWindow::CmUseIntegrationRangesFile() {
    platform::Window& frame = platform::mainWindow();
    if (bIntegrRangesFromFile) {
        bIntegrRangesFromFile = 0;
        frame.checkItem(644, false);
        // The option is already off for this run whatever the answer; Yes only stores it as the
        // default as well.
        if (platform::messageBox("switching off integration range from file - \nsave as default "
                                 "setting?",
                                 "SET PREFERENCE",
                                 {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
            SetProgramPreference(10, 0);
        }
    } else {
        // A Cancel in the file dialog ends the command without a word; a
        // file that was refused has been said with its name already.
        const RangeFileChoice choice = SelectIntegrationRangeFile();
        if (choice == RangeFileChoice::NotChosen) {
            return;
        }
        if (choice == RangeFileChoice::Refused) {
            PlayErrorSound();
            return;
        }
        bIntegrRangesFromFile = 1;
        frame.checkItem(644, true);
        if (platform::messageBox(
                FormattedText("switching on integration range from file \n%s \n - save "
                              "as default setting?",
                              szIntegrRangeDataFile.c_str()),
                "SET PREFERENCE", {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
            SetProgramPreference(10, 1);
        }
    }
    // Reached after switching either way, also when saving as default was declined.
    PlayOkSound();
}
