// The time-stamp check of a loaded data set and the corrected copies of its
// scan files.
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "data/time_stamp_files.h"
#include "data/time_stamps.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "state/preference_settings.h"

namespace {

// A factor at or below this means the files gave no usable time stamps.
constexpr double kLeastMeasuredFactor = 0.1;

bool AskTimeStampYesNo(const char* question) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(question, "CHECK TIME STAMP", style) == platform::IdYes;
}

std::string CopyPath(const std::string& source) {
    const std::filesystem::path path(source);
    return (path.parent_path() / ("tcorr_" + path.filename().string())).string();
}

// Writes the corrected copies of the scans as one set, all or none, with the
// list rebuilt from the data set. Only when all were written do the scan
// headers take the corrected times and the file list name the copies;
// otherwise the failure is reported, no copy is written, and the data set
// and the list stay as they were.
bool WriteCorrectedCopies(double factor, bool manual) {
    RebuildFileListFromDataSet(0);
    const std::string mark = manual ? FormatText("[TIMESTAMP CORRECTED %f (manual)]", factor)
                                    : FormatText("[TIMESTAMP CORRECTED %f]", factor);
    std::vector<std::string> copies(nScans + 1);
    std::vector<ScanHeader> corrected(nScans + 1);
    std::vector<ScanSetFile> files;
    for (int i = 1; i <= nScans; ++i) {
        const int j = piScanOrder[i];
        ScanHeader header = pScanHeaders[j];
        header.dTime *= factor;
        header.dRecordedTime *= factor;
        header.dReferenceTime *= factor;
        header.dW2t *= factor;
        header.bTimeChecked = 1;
        const std::string description =
            mark + std::string(header.szDescription,
                               strnlen(header.szDescription, sizeof header.szDescription));
        // The loader exchanged the signal and third column of intensity scans;
        // exchanging them back keeps the copy's columns in the source's order.
        float* signal = bIntensityData ? ppThirdColumn[j] : ppData[j];
        const float* third = bIntensityData ? ppData[j] : ppThirdColumn[j];
        copies[i] = CopyPath(ppListFiles[i]);
        corrected[i] = header;
        files.push_back({copies[i],
                         ScanFileText(pnPoints[j], ppRadius[j], signal, third, description.c_str(),
                                      1, corrected[i]),
                         &corrected[i]});
    }
    if (!WriteScanFileSet(std::move(files), {.caption = "CHECK TIME STAMP", .everyFile = true})) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        pScanHeaders[piScanOrder[i]] = corrected[i];
        ppListFiles[i] = copies[i];
    }
    WriteCorrectedFileList();
    return true;
}

}  // namespace

bool CheckTimeStamps(bool* cancelled) {
    if (cancelled != nullptr) {
        *cancelled = false;
    }
    if (bEquilibriumData) {
        for (int j = 1; j <= nScans; ++j) {
            pScanHeaders[j].bTimeChecked = 1;
        }
        return false;
    }
    int mixed = 0;
    const bool nothingToDo = SurveyTimeStampTags(&mixed);
    if (mixed) {
        ErrorBox("Attention: some scans time corrected, others not", 0);
        return false;
    }
    if (nothingToDo) {
        return false;
    }
    int failed = 0;
    double factor = WriteTimeStampAnalysis(true, &failed);
    if (failed) {
        return false;  // already reported; unread time stamps give no factor to
                       // apply
    }
    bool manual = false;
    if (!(factor > kLeastMeasuredFactor)) {
        if (!AskTimeStampYesNo("Attention: no time stamp information available - enter "
                               "manually (version# >= "
                               "6)?")) {
            return false;
        }
        float entered = 1.0f;
        if (!EnterFloat(&entered, 1.0f, true, "time dilation factor", "CHECK TIME STAMP")) {
            if (cancelled != nullptr) {
                *cancelled = true;
            }
            return false;
        }
        factor = entered;
        manual = true;
    }
    if (!(factor > dTimestampThreshold)) {
        return false;
    }
    if (!bLoadingMultiSpeed && !AskTimeStampYesNo("save corrected files and reload?")) {
        return false;
    }
    return WriteCorrectedCopies(factor, manual);
}
