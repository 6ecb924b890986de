#include "data/scan_set_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_refusal.h"
#include "data/file_list.h"
#include "data/loaded_scan_guard.h"
#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "data/scan_folders.h"
#include "data/scan_repair.h"
#include "data/speed_steps.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/preference_settings.h"

namespace {

// Value written for an absorbance that has no logarithm.
constexpr float kScanSetNoAbsorbance = 10.0f;
// Reference intensity of the pseudo-absorbance sets.
constexpr float kPseudoReference = 1000.0f;
// Radii of the cell's ends that bound the inner and outer sectors, cm.
constexpr float kCellInside = 5.8f;
constexpr float kCellOutside = 7.2f;
// Caption of the question and the boxes of a save.
constexpr const char* kSaveCaption = "SAVE";
// The longest scan description kept in front of "_modified from ".
constexpr std::size_t kLongestKeptDescription = 49;

// Points of one file to be written, 1-based (element 0 unused).
struct Points {
    std::vector<float> radius{0.0f}, signal{0.0f}, third{0.0f};
    bool withThird = false;
    int Count() const { return static_cast<int>(radius.size()) - 1; }
};

// Points first..last of scan i in the column order of its file: intensity
// scans hold the file's third column as data. Interference scans have no
// third column.
Points ScanPoints(int i, int first, int last) {
    Points p;
    const bool intensity = bIntensityData != 0;
    const float* signal = intensity ? ppThirdColumn[i] : ppData[i];
    const float* third = intensity ? ppData[i] : ppThirdColumn[i];
    p.withThird = third && pScanHeaders[i].cType != 'P';
    for (int k = first; k <= last; ++k) {
        p.radius.push_back(ppRadius[i][k]);
        p.signal.push_back(signal ? signal[k] : 0.0f);
        p.third.push_back(p.withThird ? third[k] : 0.0f);
    }
    return p;
}

bool WritePoints(const std::string& path, Points& p, const char* description,
                 const ScanHeader& header) {
    return WriteScanFile(path.c_str(), p.Count(), p.radius.data(), p.signal.data(),
                         p.withThird ? p.third.data() : nullptr, description, header.bTimeChecked,
                         &header);
}

// A single file: asked first when it is a loaded scan's file (No skips it).
// Returns false when the save is to end: the user cancelled, or the write
// failed (said in a box, the file left as it was).
bool WriteSingleFile(const std::string& path, Points& p, const char* description,
                     const ScanHeader& header) {
    switch (AskBeforeOverwritingLoadedScan(path)) {
        case LoadedScanAnswer::Skip:
            return true;
        case LoadedScanAnswer::Cancel:
            return false;
        case LoadedScanAnswer::Write:
            break;
    }
    return WritePoints(path, p, description, header);
}

// The files of a save, written together as one set: all or none.
class SetOfFiles {
  public:
    void Add(const std::string& path, Points& p, const char* description,
             const ScanHeader& header) {
        files_.push_back({path,
                          ScanFileText(p.Count(), p.radius.data(), p.signal.data(),
                                       p.withThird ? p.third.data() : nullptr, description,
                                       header.bTimeChecked, header),
                          &header});
    }
    void AddWholeScan(const std::string& path, int i, const char* description) {
        Points p = ScanPoints(i, 1, pnPoints[i]);
        Add(path, p, description, pScanHeaders[i]);
    }
    void AddOther(const std::string& path, std::string text) {
        files_.push_back({path, std::move(text), nullptr});
    }
    bool Write(const char* noun = "scan file") {
        return WriteScanFileSet(std::move(files_), {.caption = kSaveCaption, .noun = noun});
    }

  private:
    std::vector<ScanSetFile> files_;
};

// The temporary parameter file of the data set in the target folder.
void PointTmpParamsInto(const std::string& folder) {
    if (nScans < 1) {
        return;
    }
    const std::string& earliest = ppFileNames[piScanOrder[1]];
    szTmpParamsPath = bOldFilenameConvention ? folder + BaseOfName(earliest) + ".~p"
                                             : folder + "~tmppars" + ExtensionOfName(earliest);
}

// The files a save of edited scans wrote hold the loaded scans as they now
// are: they become the files the scans are read from, so that a reload
// (excluding a scan, a new radial resolution) reads the saved data rather
// than the files the edits were made on. The scans keep their names, from
// which later saves name their files.
void TakeSavedFilesAsTheScans(const std::vector<std::string>& targets) {
    for (int i = 1; i <= nScans; ++i) {
        ppFilePaths[i] = targets[i];
    }
}

// Every loaded scan whole, scan i to targets[i], as one set; nothing when
// two scans' files would be one (said).
bool WriteWholeScans(const std::vector<std::string>& targets) {
    if (RefuseOneFileForTwoScans(targets, kSaveCaption)) {
        return false;
    }
    SetOfFiles files;
    for (int i = 1; i <= nScans; ++i) {
        files.AddWholeScan(targets[i], i, nullptr);
    }
    return files.Write();
}

// Characters first..first+count-1 (0-based) of text, as far as it has them.
std::string Part(const std::string& text, std::size_t first, std::size_t count) {
    return first < text.size() ? text.substr(first, count) : std::string();
}

std::string WithFirstCharacter(const std::string& name, char c) {
    std::string changed = name;
    if (!changed.empty()) {
        changed[0] = c;
    }
    return changed;
}

// Third character of an extension that starts with its dot is 'i' or 'I'.
bool IsIntensityExtension(const std::string& extension) {
    return extension.size() >= 3 && (extension[2] == 'i' || extension[2] == 'I');
}

float LogRatio(float numerator, float denominator) {
    return numerator > 0 && denominator > 0 ? std::log10(numerator / denominator)
                                            : kScanSetNoAbsorbance;
}

void SetWaitCursor(bool on) {
    platform::mainWindow().setCursor(on ? platform::Cursor::Wait : platform::Cursor::Arrow);
}

}  // namespace

std::string RenamedScanFileName(const std::string& name, float rpm, float wavelength,
                                bool wavelengthScan) {
    const int k = static_cast<int>(std::floor(rpm * 0.001f));
    const int w = static_cast<int>(std::floor(wavelengthScan ? wavelength * 1000.0f : wavelength));
    const char first = name.empty() ? '_' : name[0];
    // The number is taken from the name without its extension, so that a
    // short name gives what it has rather than part of its extension.
    const std::string base = BaseOfName(name);
    char text[512];
    if (Part(base, 1, 3) == "cor") {
        const std::string id = Part(base, 8, 3);
        std::snprintf(text, sizeof text, wavelengthScan ? "%ccorr_%dk%04d_%s" : "%ccorr_%dk%03d_%s",
                      first, k, w, id.c_str());
    } else {
        const std::string id = Part(base, 2, 3);
        std::snprintf(text, sizeof text, wavelengthScan ? "%dk%04d_%c%s" : "%dk%03d_%c%s", k, w,
                      first, id.c_str());
    }
    return text + ExtensionOfName(name);
}

bool SaveRawDataSet(const char* path, bool edited) {
    if (RefuseDlsData() || !path || nScans < 1) {
        return false;
    }
    SetWaitCursor(true);
    const std::string folder = FolderOfPath(path);
    const std::string prefix = BaseOfName(NameOfPath(path));
    std::vector<std::string> targets(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        targets[i] = folder + prefix + ppFileNames[i];
    }
    const bool written = WriteWholeScans(targets);
    if (written) {
        PointTmpParamsInto(folder);
        if (edited) {
            TakeSavedFilesAsTheScans(targets);
        }
    }
    SetWaitCursor(false);
    return written;
}

bool SaveRawDataSetRenamed(const char* path, bool edited) {
    if (RefuseDlsData() || !path || nScans < 1) {
        return false;
    }
    SetWaitCursor(true);
    const std::string folder = FolderOfPath(path);
    std::vector<std::string> targets(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        const ScanHeader& h = pScanHeaders[i];
        targets[i] =
            folder + RenamedScanFileName(ppFileNames[i], h.fRpm, h.fWavelength, h.cType == 'W');
    }
    const bool written = WriteWholeScans(targets);
    if (written) {
        PointTmpParamsInto(folder);
        if (edited) {
            TakeSavedFilesAsTheScans(targets);
        }
    }
    SetWaitCursor(false);
    return written;
}

bool SaveModifiedScans(int scan, int point, bool overwrite) {
    if (scan < 1 || scan > nScans || point < 1 || point > pnPoints[scan] || RefuseDlsData()) {
        return false;
    }
    // The list of a load need not be in time order, nor name the loaded
    // scans at all after a load of selected files.
    RebuildFileListFromDataSet(0);
    int k = 1;
    while (piScanOrder[k] != scan) {
        ++k;
    }
    const std::string source = ppFileNames[scan];
    const std::string description = pScanHeaders[scan].szDescription;
    const std::string text = (description.size() > kLongestKeptDescription ? "" : description) +
                             "_modified from " + source;
    // The scan's own file, or a "_mod" file beside it; a "_mod" file that is
    // another loaded scan is asked about here (overwriting the scan's own
    // file was asked by the caller).
    const std::string modified = BaseOfName(source) + "_mod" + ExtensionOfName(source);
    const std::string path = overwrite ? ppFilePaths[scan] : FolderOfScan(scan) + modified;
    if (!overwrite && AskBeforeOverwritingLoadedScan(path) != LoadedScanAnswer::Write) {
        return false;
    }
    Points p = ScanPoints(scan, 1, point - 1);
    const Points after = ScanPoints(scan, point + 1, pnPoints[scan]);
    p.radius.insert(p.radius.end(), after.radius.begin() + 1, after.radius.end());
    p.signal.insert(p.signal.end(), after.signal.begin() + 1, after.signal.end());
    p.third.insert(p.third.end(), after.third.begin() + 1, after.third.end());
    if (!WritePoints(path, p, text.c_str(), pScanHeaders[scan])) {
        return false;
    }
    // The reload reads the written file in the scan's place.
    ppFileNames[scan] = NameOfPath(path);
    ppFilePaths[scan] = path;
    ppListFiles[k] = path;
    return true;
}

bool SaveAlignedScans(const char* path) {
    if (!path || nScans < 1) {
        return false;
    }
    SetWaitCursor(true);
    const std::string folder = FolderOfPath(path);
    std::vector<std::string> targets(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        const std::string& name = ppFileNames[i];
        const std::string base = bOldFilenameConvention ? BaseOfName(NameOfPath(path))
                                                        : WithFirstCharacter(BaseOfName(name), 'a');
        targets[i] = folder + base + ExtensionOfName(name);
    }
    if (RefuseOneFileForTwoScans(targets, kSaveCaption)) {
        SetWaitCursor(false);
        return false;
    }
    SetOfFiles files;
    for (int i = 1; i <= nScans; ++i) {
        Points p = ScanPoints(i, 1, pnPoints[i]);
        p.withThird = false;
        files.Add(targets[i], p, ("aligned " + ppFileNames[i]).c_str(), pScanHeaders[i]);
    }
    const bool written = files.Write();
    SetWaitCursor(false);
    return written;
}

bool SaveIntensityAsAbsorbance() {
    if (!bIntensityData) {
        return false;
    }
    // The headers as written, kept while the set is made.
    std::vector<ScanHeader> headers(pScanHeaders.begin() + 1, pScanHeaders.begin() + nScans + 1);
    SetOfFiles files;
    for (int i = 1; i <= nScans; ++i) {
        std::string extension = ExtensionOfName(ppFileNames[i]);
        if (!IsIntensityExtension(extension)) {
            break;
        }
        extension[2] = 'a';
        Points p;
        p.withThird = true;
        for (int k = 1; k <= pnPoints[i]; ++k) {
            p.radius.push_back(ppRadius[i][k]);
            p.signal.push_back(LogRatio(ppThirdColumn[i][k], ppData[i][k]));
            p.third.push_back(ppThirdColumn[i][k]);
        }
        ScanHeader& header = headers[i - 1];
        header.cType = header.cType == 'V' ? 'W' : 'R';
        files.Add(FolderOfScan(i) + BaseOfName(ppFileNames[i]) + extension, p, nullptr, header);
    }
    const bool written = files.Write();
    if (written) {
        PlayOkSound();
    }
    return written;
}

bool SaveIntensityAsPseudoAbsorbance() {
    if (!bIntensityData) {
        return false;
    }
    // The headers as written (type letter R), kept while the set is made.
    std::vector<ScanHeader> headers(pScanHeaders.begin() + 1, pScanHeaders.begin() + nScans + 1);
    for (ScanHeader& header : headers) {
        header.cType = 'R';
    }
    SetOfFiles files;
    for (const char set : {'S', 'R'}) {
        for (int i = 1; i <= nScans; ++i) {
            std::string extension = ExtensionOfName(ppFileNames[i]);
            if (!IsIntensityExtension(extension)) {
                break;
            }
            extension[2] = 'a';
            const float* intensity = set == 'S' ? ppData[i] : ppThirdColumn[i];
            Points p;
            for (int k = 1; k <= pnPoints[i]; ++k) {
                p.radius.push_back(ppRadius[i][k]);
                p.signal.push_back(LogRatio(kPseudoReference, intensity[k]));
            }
            files.Add(
                FolderOfScan(i) + WithFirstCharacter(BaseOfName(ppFileNames[i]), set) + extension,
                p, nullptr, headers[i - 1]);
        }
    }
    const bool written = files.Write();
    if (written) {
        PlayOkSound();
    }
    return written;
}

bool SixChannelCutsInside(float from, float to) {
    return nScans >= 1 && from <= to && from >= ppRadius[1][1] && to < ppRadius[1][pnPoints[1]];
}

bool Save6ChannelSubsets(float from, float to) {
    if (!SixChannelCutsInside(from, to)) {
        return false;
    }
    SetWaitCursor(true);
    SetOfFiles files;
    for (int i = 1; i <= nScans; ++i) {
        const int n = pnPoints[i];
        const float* r = ppRadius[i];
        // Both cuts need a point beyond them; a scan without one ends the cutting.
        if (from < r[1] || to >= r[n]) {
            break;
        }
        int ja = 1;
        while (r[ja] <= from) {
            ++ja;
        }
        int jb = ja;
        while (r[jb] <= to) {
            ++jb;
        }
        const std::string& name = ppFileNames[i];
        std::string description;
        const auto write = [&](char prefix, int first, int last, float alignAt) {
            if (bInterferenceData) {
                AlignInterferenceOffsets(0, alignAt);
            }
            Points p = ScanPoints(i, first, last);
            files.Add(FolderOfScan(i) + prefix + name, p, description.c_str(), pScanHeaders[i]);
        };
        if (ja >= 2) {
            description = "inner section of " + name;
            write('i', 1, ja, 0.5f * (kCellInside + from));
        }
        if (ja + (jb - ja + 1) < n) {
            write('m', ja, jb, 0.5f * (from + to));
        }
        if (jb < n) {
            write('o', jb, n, 0.5f * (to + kCellOutside));
        }
    }
    const bool written = files.Write();
    SetWaitCursor(false);
    return written;
}

bool UndoRotorStretch(float k, const char* path, bool maintainField, bool rename) {
    if (RefuseDlsData() || nScans < 1) {
        return false;
    }
    SetWaitCursor(true);
    const std::string target = path ? path : "";
    const std::string folder = target.empty() ? CurrentFolder() : FolderOfPath(target);
    const float r0 = 0.5f * (ppRadius[1][1] + ppRadius[1][pnPoints[1]]);
    // The headers as written (the speed that keeps the field), kept while
    // the set is made.
    std::vector<ScanHeader> headers(pScanHeaders.begin() + 1, pScanHeaders.begin() + nScans + 1);
    std::vector<std::string> names(nScans + 1);
    SetOfFiles files;
    for (int i = 1; i <= nScans; ++i) {
        const ScanHeader& source = pScanHeaders[i];
        const float rpmThousands = source.fRpm / 1000.0f;
        const float shift = -k * rpmThousands * rpmThousands;
        // Printed from the floating value: no conversion to an integer type,
        // which a time beyond its range would make undefined.
        char number[64];
        std::snprintf(number, sizeof number, "%.0f", std::floor(source.dRecordedTime));
        names[i] = number + ExtensionOfName(ppFileNames[i]);
        std::string description = source.szDescription;
        if (description.size() < 80) {
            char text[32];
            std::snprintf(text, sizeof text, ", shift %1.3f", static_cast<double>(shift));
            description += text;
        }
        ScanHeader& header = headers[i - 1];
        if (maintainField) {
            header.fRpm = std::floor(source.fRpm * std::sqrt(r0 / (r0 + shift)));
        }
        Points p = ScanPoints(i, 1, pnPoints[i]);
        for (int j = 1; j <= p.Count(); ++j) {
            p.radius[j] += shift;
        }
        if (bInterferenceData && nGridPoints > 0) {
            Points gridded;
            for (int j = 1; j <= nGridPoints; ++j) {
                gridded.radius.push_back(pGridRadius[j]);
            }
            gridded.signal.resize(nGridPoints + 1, 0.0f);
            InterpolateOntoGrid(nGridPoints, gridded.radius.data(), gridded.signal.data(),
                                p.Count(), p.radius.data(), p.signal.data());
            files.Add(folder + names[i], gridded, description.c_str(), header);
        } else {
            files.Add(folder + names[i], p, description.c_str(), header);
        }
    }
    std::vector<std::string> targets(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        targets[i] = folder + names[i];
    }
    if (RefuseOneFileForTwoScans(targets, kSaveCaption)) {
        SetWaitCursor(false);
        return false;
    }
    // The speed steps that keep the field go into the set with the scans; the
    // loaded profile keeps its speeds unless the whole set is written.
    const std::string speedSteps = folder + "speedsteps.txt";
    const bool correctSteps = maintainField && pSpeedProfile;
    std::vector<float> speedsBefore;
    if (correctSteps) {
        speedsBefore.assign(pSpeedProfile->pStepRpm + 1,
                            pSpeedProfile->pStepRpm + pSpeedProfile->nSteps + 1);
        if (!pSpeedProfile->CorrectRotorStretch(r0, k)) {
            SetWaitCursor(false);
            return false;
        }
        files.AddOther(speedSteps, pSpeedProfile->StepsText());
    }
    // The scans that take the new files are listed with them, in time
    // order: a list that cannot be written leaves the scans unwritten and
    // the set naming its own files.
    if (rename) {
        std::vector<std::string> listed(1);
        for (int p = 1; p <= nScans; ++p) {
            listed.push_back(folder + names[piScanOrder[p]]);
        }
        CorrectedListFile list = CorrectedFileList(listed, nScans);
        files.AddOther(list.path, std::move(list.text));
    }
    const bool written = files.Write(correctSteps || rename ? "file" : "scan file");
    if (correctSteps) {
        if (written) {
            pSpeedProfile->SetFileName(speedSteps.c_str());
        } else {
            std::copy(speedsBefore.begin(), speedsBefore.end(), pSpeedProfile->pStepRpm + 1);
        }
    }
    if (written) {
        PointTmpParamsInto(folder);
    }
    if (written && rename) {
        for (int i = 1; i <= nScans; ++i) {
            ppFileNames[i] = names[i];
            ppFilePaths[i] = folder + names[i];
        }
    }
    SetWaitCursor(false);
    return written;
}

bool SubtractNoiseFileFromEqData(const char* input, const char* output) {
    if (!FitControl.bFitTINoise || RefuseDlsData() || !input || !output || nGridPoints < 1) {
        return false;
    }
    const std::uint8_t intensity = bIntensityData, absorbance = bAbsorbanceData,
                       interference = bInterferenceData;
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    const int read = ReadScanFile(input, &header, &n, &radius, &signal, &third, nullptr, 0);
    bIntensityData = intensity;
    bAbsorbanceData = absorbance;
    bInterferenceData = interference;
    if (!read) {
        PlayInfoSound();
        platform::messageBox(input, "LOAD ERROR");
        EndSound();
        return false;
    }
    if (bIntensityData) {
        for (int k = 1; k <= n; ++k) {
            if (signal[k] > 0 && third[k] > 0) {
                signal[k] = std::log10(third[k] / signal[k]);
            }
        }
    }
    std::vector<float> noise(nGridPoints + 1), interpolated(n + 1);
    for (int j = 1; j <= nGridPoints; ++j) {
        noise[j] = pTINoise[j] + pTINoiseRemoved[j];
    }
    InterpolateOntoGrid(n, radius, interpolated.data(), nGridPoints, pGridRadius, noise.data());
    const float left = pGridRadius[iGridFitFirst], right = pGridRadius[iGridFitLast];
    Points kept;
    for (int k = 1; k <= n; ++k) {
        if (radius[k] >= left && radius[k] <= right) {
            kept.radius.push_back(radius[k]);
            kept.signal.push_back(signal[k] - interpolated[k]);
        }
    }
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    free_vector(third, 1, n);
    // A scan without a point inside the fit range gives no file.
    if (kept.Count() < 1) {
        PlayInfoSound();
        platform::messageBox(std::string("no point of ") + input +
                                 " lies inside the fitting limits - nothing written",
                             "ERROR");
        EndSound();
        return false;
    }
    header.bTimeChecked = 1;
    return WriteSingleFile(output, kept, "time-independent noise corrected file ", header);
}
