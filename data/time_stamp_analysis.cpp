// The survey of time-check marks and the comparison of recorded elapsed times
// with file write times.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/time_stamp_files.h"
#include "data/time_stamps.h"
#include "numerics/error_box.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

// A recorded span shorter than this gives no usable factor.
constexpr double kShortestRecordedSpan = 60.0;
// A scan whose file time lies further than this from the projection of its
// recorded time is an outlier.
constexpr double kOutlierSeconds = 60.0;

// The length is bounded by the array, so a description that fills it without a terminating null is
// still read correctly. The view points into the header, which must outlive it.
std::string_view Description(const ScanHeader& header) {
    return {header.szDescription, strnlen(header.szDescription, sizeof header.szDescription)};
}

// Position counts in time order from 1, as the file list does; piScanOrder turns it into the
// scan's index.
double RecordedTime(int position) {
    return pScanHeaders[piScanOrder[position]].dRecordedTime;
}

// The discrepancy compares the raw spans, while the residual is taken after the recorded span was
// scaled by the factor. A steady clock error therefore gives growing discrepancies but small
// residuals.
std::string ScanLine(int i, double fileSeconds, double deltaFile, double deltaRecorded,
                     double residual) {
    return FormatText(
        "t%d = %s, \tdelta-t(%d-1) = %.1f sec, \t%.1f elapsed time "
        "difference recorded in file; "
        "discrepancy = %.1f; [residual from OS projection = %f]\n",
        i, FileDateText(fileSeconds).c_str(), i, deltaFile, deltaRecorded,
        deltaFile - deltaRecorded, residual);
}

// "timestampanalysis" with the folder and extension of the earliest scan file.
std::string ReportPath(const std::string& earliest) {
    const std::filesystem::path path(earliest);
    return (path.parent_path() / ("timestampanalysis" + path.extension().string())).string();
}

// The analysis over the file list, which holds the scans in time order.
double AnalyseFileList(bool show, int* failed) {
    const int n = nScans;
    double first = 0, last = 0;
    // The list must pair one to one with the scans, since position i is used for both the file and
    // the recorded time.
    if (nListFiles != n || !ScanFileWriteSeconds(ppListFiles[1], &first) ||
        !ScanFileWriteSeconds(ppListFiles[n], &last)) {
        *failed = 1;
        return 1.0;
    }
    const double fileSpan = last - first;
    const double recordedSpan = RecordedTime(n) - RecordedTime(1);
    // File span 11000 s over recorded span 10000 s gives 1.1. The limit also keeps zero and
    // negative recorded spans out of the division; 0 then stands for no usable factor.
    const double factor = recordedSpan >= kShortestRecordedSpan ? fileSpan / recordedSpan : 0.0;

    std::string report = FormatText("t1 = %s\n", FileDateText(first).c_str());
    int outliers = 0;
    // The first and last scans define the factor, so their residuals are zero by construction and
    // they are not tested as outliers. Every file between them is still read when the factor is 0,
    // so an unreadable one fails the analysis.
    for (int i = 2; i < n; ++i) {
        double seconds = 0;
        if (!ScanFileWriteSeconds(ppListFiles[i], &seconds)) {
            *failed = 1;
            return 1.0;
        }
        if (factor > 0) {
            const double deltaFile = seconds - first;
            const double deltaRecorded = RecordedTime(i) - RecordedTime(1);
            // With factor 1.1, a scan recorded 5000 s after the first is projected to 5500 s; a
            // file time of 5400 s leaves a residual of 100 s, an outlier.
            const double residual = factor * deltaRecorded - deltaFile;
            if (std::fabs(residual) > kOutlierSeconds) {
                ++outliers;
                report += FormatText("OUTLIER %s: ", ppListFiles[i].c_str());
            }
            report += ScanLine(i, seconds, deltaFile, deltaRecorded, residual);
        }
    }
    // At or below the threshold the collected text is dropped and only the factor is returned.
    if (factor > dTimestampThreshold) {
        report += ScanLine(n, last, fileSpan, recordedSpan, factor * recordedSpan - fileSpan);
        if (outliers > 0) {
            report += FormatText(
                "\n\n--> attention - found %d files with odd time stamp (see above)", outliers);
        }
        report += FormatText(
            "\n\n--> correction factor (delta-file "
            "timestamp/delta-recorded time) = %f",
            factor);
        const std::string path = ReportPath(std::string(ppListFiles[1]));
        const platform::WriteResult result = platform::replaceFileWhole(path, report + "\n");
        if (!result) {
            SayWriteFailed(FormatText("\n\aAttention: could not open %s", path.c_str()), "Error",
                           result);
            *failed = 1;
            return 1.0;
        }
        if (show) {
            platform::openTextFile(path);
        }
    }
    return factor;
}

}  // namespace

bool SurveyTimeStampTags(int* mixed) {
    *mixed = 0;
    if (nScans <= 0) {
        return true;
    }
    if (bFluorescenceData && dTimestampThreshold > 1.001) {
        return true;
    }
    bool firstMarked = false;
    bool nothingToDo = false;
    // A single scan takes the first branch only, so the result stays false even when it is marked.
    // An unmarked last scan does not count as mixed; it just leaves work to do.
    for (int i = 1; i <= nScans; ++i) {
        const bool marked = HasTimeCheckMark(Description(pScanHeaders[piScanOrder[i]]));
        if (i == 1) {
            firstMarked = marked;
        } else if (i == nScans) {
            nothingToDo = firstMarked && marked;
        } else if (firstMarked && !marked) {
            *mixed = 1;
        }
    }
    return nothingToDo;
}

// Callers must look at *failed before using the result, as 1.0 can also be a measured factor. The
// file list is gone on return, after a failure too, so later users rebuild it.
double WriteTimeStampAnalysis(bool show, int* failed) {
    *failed = 0;
    if (nScans <= 1) {
        return 1.0;
    }
    bDataChanged = 1;
    RebuildFileListFromDataSet(0);
    const double factor = AnalyseFileList(show, failed);
    FreeFileList();
    return factor;
}
