/*
 * Narrows a file selection to what a load should read and tests that those files can be read,
 * without touching the loaded scans. One filter drops the program's own side files by name or
 * content, the other drops files already in the set, comparing by file identity as well as
 * spelling. The readability check then parses each remaining path and frees the result. Since the
 * scan reader writes the shared data-kind flags, a scope object puts them back afterwards.
 */
#include "data/load_selection.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

namespace {

bool SameLetters(const std::string& a, const char* b) {
    // The four-iterator form of std::equal is false for unequal lengths, so "list" does not match
    // "list2".
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) {
                          // std::tolower is undefined for negative values, which a plain char
                          // above 127 can give, hence the cast.
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// Names a box lists before it counts the rest.
constexpr std::size_t kNamesShown = 10;

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The spelling is compared first; equivalent then catches links and relative paths. With an
    // error code it returns false instead of throwing, so a missing file matches by spelling
    // alone.
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() ||
           fs::equivalent(a, b, error);
}

// Restores the data-kind flags the scan reader sets, at the end of a check.
class DataKindFlagsKept {
  public:
    // Runs on each return path, the early one for an unreadable file included.
    ~DataKindFlagsKept() {
        bAbsorbanceData = absorbance_;
        bInterferenceData = interference_;
        bIntensityData = intensity_;
        bFluorescenceData = fluorescence_;
    }

  private:
    std::uint8_t absorbance_ = bAbsorbanceData;
    std::uint8_t interference_ = bInterferenceData;
    std::uint8_t intensity_ = bIntensityData;
    std::uint8_t fluorescence_ = bFluorescenceData;
};

}  // namespace

bool IsCompanionFile(const std::string& folder, const std::string& name) {
    const std::string base = BaseOfName(name);
    const std::string extension = ExtensionOfName(name);
    for (const char* own : {"~tmppars", "sdist", "notes", "list", "ScanRms", "speedsteps"}) {
        if (SameLetters(base, own)) {
            return true;
        }
    }
    if (SameLetters(extension, ".~p") || SameLetters(extension, ".not")) {
        return true;
    }
    // Needs the full path because the content decides; it comes last so that a match by name
    // avoids the call.
    return IsListFile(WithTrailingSeparator(folder) + name);
}

std::vector<std::string> WithoutCompanionFiles(const std::string& folder,
                                               const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (!IsCompanionFile(folder, name)) {
            kept.push_back(name);
        }
    }
    return kept;
}

std::vector<std::string> WithoutLoadedScans(const std::vector<std::string>& paths) {
    // Scans sit in slots 1 to nScans, so slot 0 is skipped and nScans of 0 gives an empty list.
    const std::vector<std::string> loaded(ppFilePaths.begin() + 1,
                                          ppFilePaths.begin() + 1 + nScans);
    std::vector<std::string> kept;
    std::vector<std::string> leftOut;
    for (const std::string& path : paths) {
        const bool isLoaded =
            std::any_of(loaded.begin(), loaded.end(),
                        [&path](const std::string& scan) { return SameFile(path, scan); });
        (isLoaded ? leftOut : kept).push_back(path);
    }
    if (!leftOut.empty()) {
        std::string text = "already loaded, left out:";
        for (std::size_t k = 0; k < leftOut.size() && k < kNamesShown; ++k) {
            text += '\n';
            text += NameOfPath(leftOut[k]);
        }
        // With 13 files left out, ten are named and the last line reads "and 3 more".
        if (leftOut.size() > kNamesShown) {
            text += "\nand " + std::to_string(leftOut.size() - kNamesShown) + " more";
        }
        PlayInfoSound();
        platform::messageBox(text, "ADD FILES");
        EndSound();
    }
    return kept;
}

bool ScanFilesReadable(const std::vector<std::string>& paths, float binWidth, bool quiet,
                       std::vector<std::uint8_t>* fluorescence) {
    const DataKindFlagsKept kept;
    for (const std::string& path : paths) {
        ScanHeader header;
        int n = 0;
        float *radius = nullptr, *signal = nullptr, *third = nullptr;
        if (!ReadScanFile(path.c_str(), &header, &n, &radius, &signal, &third, nullptr, binWidth)) {
            if (!quiet) {
                ShowUnreadableFile(path);
            }
            return false;
        }
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
        free_vector(third, 1, n);
        if (fluorescence) {
            // Must be taken before the next read overwrites the flag. Entries are appended to what
            // the vector holds, and after a failure only the files before the bad one have one.
            fluorescence->push_back(bFluorescenceData);
        }
    }
    return true;
}
