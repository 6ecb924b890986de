#include "app/window/preference_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "app/commands/integration_ranges.h"
#include "app/window/program_paths.h"
#include "numerics/cvector.h"
#include "numerics/refused_value.h"
#include "numerics/sound_cues.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"
#include "state/preference_settings.h"

namespace {

// The folder of the preference file, ending in '/'.
std::string PreferenceFolder() {
    const std::size_t slash = szPrefsFile.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : szPrefsFile.substr(0, slash + 1);
}

// The entries of the file in order: the number of each line's first word,
// blank lines skipped, up to the first line that begins with a word of text.
// Empty, with why (naming the file, and the line and value where there is
// one), when the file cannot be read, holds no number, or a line whose first
// word is neither text nor a finite number.
std::vector<float> ReadEntries(std::string& why) {
    std::error_code error;
    if (std::filesystem::is_directory(szPrefsFile, error)) {
        why = szPrefsFile + " is a folder";
        return {};
    }
    const TextFile file = ReadTextFile(szPrefsFile);
    if (!file.read()) {
        why = file.whyWithPath(szPrefsFile);
        return {};
    }
    std::vector<float> entries;
    const std::vector<std::string_view> lines = TextLines(file.text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (FirstWord(line).empty()) {
            continue;
        }
        const std::string_view word = FirstWord(line);
        const FieldNumber value = ReadFieldNumber(word);
        if (value.isWord && !entries.empty()) {
            return entries;
        }
        if (!value.why().empty()) {
            // A number as written; a line that is none, whole.
            why = RefusedValueText(szPrefsFile, static_cast<int>(k) + 1,
                                   value.isNumber ? word : line, value.why());
            return {};
        }
        entries.push_back(static_cast<float>(value.value));
    }
    if (entries.empty()) {
        why = szPrefsFile + " holds no number";
    }
    return entries;
}

bool AskPreference(const char* question) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(question, "SET PREFERENCE", style) == platform::IdYes;
}

// A thread count from the file: its integer part, at least one thread.
int ThreadCount(float value) {
    return value >= 1.0f ? static_cast<int>(std::min(value, 1024.0f)) : 1;
}

void SelectRegularization(float value) {
    if (value == 1.0f || value == 2.0f || value == 3.0f) {
        bRegMaxEnt = value == 1.0f;
        bRegTikhonov = value == 2.0f;
        bRegShowBoth = value == 3.0f;
    }
}

int SelectedFitAlgorithm() {
    if (FitControl.bAlgSimplex) {
        return 1;
    }
    return FitControl.bAlgAnnealing ? 2 : 3;
}

// Selects the fit algorithm of the entry; true when that changed the choice.
bool SelectFitAlgorithm(float value) {
    if (value != 1.0f && value != 2.0f && value != 3.0f) {
        return false;
    }
    const bool wasSelectedAlone =
        SelectedFitAlgorithm() == static_cast<int>(value) &&
        FitControl.bAlgSimplex + FitControl.bAlgAnnealing + FitControl.bAlgML == 1;
    FitControl.bAlgSimplex = value == 1.0f;
    FitControl.bAlgAnnealing = value == 2.0f;
    FitControl.bAlgML = value == 3.0f;
    return !wasSelectedAlone;
}

// The largest threshold entry the file takes: a correction factor of 10001,
// far beyond any clock drift, and well inside the range of an int.
constexpr double kLargestThresholdEntry = 1e9;

// The threshold's digits floor((threshold - 1) x 100000) as an int, held
// inside the entry's range so that no threshold makes the conversion
// undefined.
int ThresholdDigits(double sign) {
    const double digits = std::floor(sign * (dTimestampThreshold - 1.0) * 100000.0);
    if (!(digits > -kLargestThresholdEntry)) {
        return static_cast<int>(-kLargestThresholdEntry);
    }
    return static_cast<int>(std::min(digits, kLargestThresholdEntry));
}

// Entry 17: the check switch written with the threshold's digits. Its sign
// always follows the switch, also for thresholds close to or below 1.
int TimestampCheckEntry() {
    if (bCheckTimeStamps) {
        return std::max(1, ThresholdDigits(1.0));
    }
    return std::min(0, ThresholdDigits(-1.0));
}

int TimestampThresholdEntry() {
    return ThresholdDigits(1.0);
}

std::string FolderAndNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos && dot >= nameStart) {
        return std::string(path.substr(0, dot));
    }
    return std::string(path);
}

// The 19 entries (and entry 20 once set) as the file holds them.
void PrintPreferences(std::FILE* file) {
    const auto flag = [&](std::uint8_t on) { std::fputs(on ? "1\n" : "0\n", file); };
    std::fprintf(file, "%.4f\n", fRadialResolution);
    flag(bUpdateBitmapDuringFit);
    flag(bUpdateResidPlotDuringFit);
    flag(bUpdateDataPlotDuringFit);
    flag(bUpdateDistPlotDuringFit);
    flag(bPlaySounds);
    flag(bScanColorFromTime);
    flag(bWizardMessages);
    std::fputs(bRegMaxEnt ? "1\n" : bRegTikhonov ? "2\n" : "3\n", file);
    flag(bIntegrRangesFromFile);
    std::fprintf(file, "%d\n", bUseMultipleThreads ? nNEQThreads : 0);
    std::fprintf(file, "%d\n", SelectedFitAlgorithm());
    flag(bSuppressBaselineCorrMaxEnt);
    std::fprintf(file, "%d\n", nLammThreads);
    std::fprintf(file, "%.1f\n", fMaxUpdateInterval);
    flag(bAlwaysLoadG2);
    std::fprintf(file, "%d\n", TimestampCheckEntry());
    std::fprintf(file, "%d\n", TimestampThresholdEntry());
    flag(bErrorPropagationSw);
    if (bSiblingMissingNoted) {
        flag(bSiblingMissingNoted);
    }
}

}  // namespace

bool ReadProgramPreferences() {
    std::error_code error;
    if (!std::filesystem::exists(szPrefsFile, error)) {
        return false;
    }
    std::string why;
    const std::vector<float> entries = ReadEntries(why);
    if (entries.empty()) {
        // Said once: the file stays as it is until a setting is saved, which
        // then replaces it whole.
        platform::messageBox(
            "the preference file could not be read: " + why + "\nthe default settings are used",
            "SET PREFERENCE",
            {.buttons = platform::Buttons::Ok, .icon = platform::Icon::Exclamation});
        return false;
    }
    const auto has = [&](int k) { return static_cast<int>(entries.size()) >= k; };
    const auto entry = [&](int k) { return entries[static_cast<std::size_t>(k - 1)]; };
    bool rewrite = !has(kPreferenceEntries);

    if (has(1)) {
        // Only a resolution that is no length is refused; finer ones than
        // 0.001 cm are taken (the loaders then bin nothing).
        if (entry(1) > 0 && std::isfinite(entry(1))) {
            fRadialResolution = entry(1);
        }
    } else {
        fRadialResolution = 0.001f;
    }
    bUpdateBitmapDuringFit =
        has(2) ? entry(2) > 0 : AskPreference("update residuals bitmap during fit?");
    bUpdateResidPlotDuringFit =
        has(3) ? entry(3) > 0 : AskPreference("update residuals plot during fit?");
    bUpdateDataPlotDuringFit = has(4) && entry(4) > 0;
    bUpdateDistPlotDuringFit = has(5) && entry(5) > 0;
    bPlaySounds = has(6) && entry(6) > 0;
    bScanColorFromTime = !has(7) || entry(7) > 0;
    bWizardMessages = !has(8) || entry(8) > 0;
    if (has(9)) {
        SelectRegularization(entry(9));
    }
    bIntegrRangesFromFile = has(10) && entry(10) > 0;
    if (bIntegrRangesFromFile) {
        LoadIntegrationRanges();
    }
    if (!has(11)) {
        bUseMultipleThreads = 1;
        nNEQThreads = 2;
    } else {
        bUseMultipleThreads = entry(11) > 0;
        nNEQThreads = bUseMultipleThreads ? ThreadCount(entry(11)) : 1;
    }
    if (has(12) && SelectFitAlgorithm(entry(12))) {
        rewrite = true;
    }
    bSuppressBaselineCorrMaxEnt = !has(13) || entry(13) > 0;
    nLammThreads = !has(14) ? 2 : entry(14) > 0 ? ThreadCount(entry(14)) : 1;
    fMaxUpdateInterval = has(15) && entry(15) > 0 ? entry(15) : 1.0f;
    bAlwaysLoadG2 = has(16) && entry(16) > 0;
    bCheckTimeStamps = !has(17) || entry(17) > 0;
    // A threshold entry that is not a number or lies beyond the entry's
    // range is refused: the threshold stays as it was.
    if (has(18) && std::fabs(entry(18)) <= kLargestThresholdEntry) {
        dTimestampThreshold = entry(18) * 0.00001 + 1.0;
    }
    bErrorPropagationSw = has(19) && entry(19) > 0;
    bSiblingMissingNoted = has(kSiblingNoteEntry) && entry(kSiblingNoteEntry) > 0;

    // A folder that takes no file was said at start-up; the file is not
    // written again into it.
    if (rewrite && FolderProblem(PreferenceFolder()).empty()) {
        PlayOkSound();
        SaveProgramPreferences();
    }
    return true;
}

bool SaveProgramPreferences() {
    const platform::WriteResult result =
        platform::replaceFileWhole(szPrefsFile, [](std::FILE* file) { PrintPreferences(file); });
    if (!result) {
        const std::string folder = PreferenceFolder();
        // A folder that takes no file is said with the folder's reason (the
        // file's own would be that it is missing), naming the file.
        if (const std::string problem = FolderProblem(folder); !problem.empty()) {
            SaySettingsFolderProblem(szPrefsFile, problem);
            return false;
        }
        SayWriteFailed("could not write to disk into directory " + folder +
                           " \nPlease generate directory or make write-accessible\n" + szPrefsFile,
                       "ERROR", result, platform::Icon::Stop);
    }
    return result.ok;
}

bool SetProgramPreference(int k, int value) {
    if (k < 1) {
        return false;
    }
    if (const std::string problem = FolderProblem(PreferenceFolder()); !problem.empty()) {
        SaySettingsFolderProblem(szPrefsFile, problem);
        return false;
    }
    std::string why;
    std::error_code error;
    std::vector<float> entries =
        std::filesystem::exists(szPrefsFile, error) ? ReadEntries(why) : std::vector<float>();
    // A file that is missing, unreadable or short is replaced whole by the
    // settings, which every caller has set to the value it stores.
    if (static_cast<int>(entries.size()) < k) {
        return SaveProgramPreferences();
    }
    entries[static_cast<std::size_t>(k - 1)] = static_cast<float>(value);
    CVector vector(static_cast<std::uint32_t>(entries.size()));
    std::copy(entries.begin(), entries.end(), vector.Data());
    return vector.Write(szPrefsFile.c_str());
}

void SaveLastDataDirectory(std::string_view path) {
    WriteFileWhole(szLastFolderFile, FolderAndNameOf(path));
}

bool ReadLastDataDirectory(std::string& folder) {
    const TextFile file = ReadTextFile(szLastFolderFile);
    if (!file.read()) {
        return false;
    }
    const std::vector<std::string_view> lines = TextLines(file.text);
    const std::string line(lines.empty() ? std::string_view() : lines.front());
    const std::size_t slash = line.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : line.substr(0, slash + 1);
    return true;
}
