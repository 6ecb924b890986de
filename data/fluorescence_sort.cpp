#include "data/fluorescence_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/loaded_scan_guard.h"
#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "data/scan_folders.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"

std::vector<std::string> ppFileNameTableKeys;
int nFileNameTableKeys = 0;
std::vector<std::vector<std::string>> pppFileNameTables;
int nFileNameTables = 0;
std::vector<int> piFileNameTableCount;
std::vector<float> pfFileNameTableLastTime;

namespace {

// Progress texts go into the window at x 50, y 50 + line.
void DrawLine(TXLAWindow* window, int line, const std::string& text) {
    if (!window) {
        return;
    }
    if (auto canvas = platform::mainWindow().clientCanvas()) {
        canvas->textOut({50, 50 + line}, text);
    }
}

// The bytes of a scan file to copy into the set of sorted copies; false
// (said under the sort's caption) when it cannot be read.
bool ReadCopy(const std::string& source, std::string& bytes) {
    std::ifstream in(source, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        SayWriteRefused("could not copy " + source + ": it cannot be read - nothing sorted",
                        kFluorescenceSortCaption, platform::Icon::Exclamation);
        return false;
    }
    return true;
}

// Writes the sorted copies (and the lists, where made) as one set, all or
// none: an existing copy of a name is replaced without a question, as a sort
// run again replaces its own copies; a loaded scan's file is asked about. A
// failure is said under the sort's caption and leaves every file as it was.
bool WriteSorted(std::vector<ScanSetFile> files) {
    return WriteScanFileSet(std::move(files),
                            {.caption = kFluorescenceSortCaption,
                             .noun = "sorted copy",
                             .ask = [](const std::vector<std::string>&) { return true; }});
}

// The folder "sorted" for the copies, made when it is missing; one that
// cannot be made (a data folder the program may not write in) is said with
// the system's reason. The folders made are kept in `made`.
bool MakeSortedFolder(const std::string& sorted, std::vector<std::string>& made) {
    std::error_code error;
    if (std::filesystem::is_directory(sorted, error)) {
        return true;
    }
    std::error_code notMade;
    std::filesystem::create_directories(sorted, notMade);
    if (std::filesystem::is_directory(sorted, error)) {
        made.push_back(sorted);
        return true;
    }
    SayWriteRefused(
        "could not make the folder " + sorted + ": " + notMade.message() + " - nothing sorted",
        kFluorescenceSortCaption, platform::Icon::Exclamation);
    return false;
}

// The copies written as one set into their folders, made first; a sort that
// writes nothing leaves no folder it made behind.
bool WriteSortedInto(const std::vector<std::string>& folders, std::vector<ScanSetFile> files) {
    std::vector<std::string> made;
    bool written = std::all_of(folders.begin(), folders.end(), [&made](const std::string& folder) {
        return MakeSortedFolder(folder, made);
    });
    written = written && WriteSorted(std::move(files));
    if (!written) {
        for (const std::string& folder : made) {
            std::error_code error;
            if (std::filesystem::is_empty(folder, error) && !error) {
                std::filesystem::remove(folder, error);
            }
        }
    }
    return written;
}

bool IsSortableName(const std::string& name) {
    const std::string extension = ExtensionOfName(name);
    return name.size() >= 2 && (name[0] == 'A' || name[0] == 'B') && name[1] == '0' &&
           extension.size() >= 2 && extension[1] == 'F';
}

// Every point from the first at or beyond rMin while within rMax (the last
// point not examined) is strong enough and quiet enough.
bool PassesSignalWindow(int n, const float* radius, const float* signal, const float* noise,
                        float rMin, float rMax, float minSignal, float maxNoise) {
    int k = 1;
    while (k <= n && radius[k] < rMin) {
        ++k;
    }
    for (; k < n && radius[k] <= rMax; ++k) {
        if (signal[k] < minSignal || noise[k] > maxNoise) {
            return false;
        }
    }
    return true;
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

void InitFileNameTableKeys() {
    ppFileNameTableKeys.assign(1, std::string());
    nFileNameTableKeys = 0;
}

void FreeFileNameTableKeys() {
    ppFileNameTableKeys.clear();
    nFileNameTableKeys = 0;
}

int FindOrAddFileNameTableKey(const std::string& key) {
    if (ppFileNameTableKeys.empty()) {
        InitFileNameTableKeys();
    }
    for (int k = 1; k <= nFileNameTableKeys; ++k) {
        if (ppFileNameTableKeys[k] == key) {
            return k;
        }
    }
    if (nFileNameTableKeys >= nMaxFileNameTableKeys) {
        return 0;
    }
    ppFileNameTableKeys.push_back(key);
    return ++nFileNameTableKeys;
}

void InitFileNameTables() {
    pppFileNameTables.assign(nMaxFileNameTables + 1, {});
    piFileNameTableCount.assign(nMaxFileNameTables + 1, 0);
    pfFileNameTableLastTime.assign(nMaxFileNameTables + 1, 0.0f);
    nFileNameTables = 0;
}

void FreeFileNameTables() {
    pppFileNameTables.clear();
    piFileNameTableCount.clear();
    pfFileNameTableLastTime.clear();
    nFileNameTables = 0;
}

void AddToFileNameTable(const std::string& path, const std::string& key, float t, float tMin,
                        float spacing, float tMax) {
    if (!(t > tMin)) {
        return;
    }
    if (pppFileNameTables.empty()) {
        InitFileNameTables();
    }
    const int k = FindOrAddFileNameTableKey(key);
    if (k == 0) {
        ErrorBox("\n\aAttention: too many file name table keys", 0);
        return;
    }
    if (piFileNameTableCount[k] > 0) {
        if (t <= pfFileNameTableLastTime[k] + spacing || t >= tMax) {
            return;
        }
    } else {
        ++nFileNameTables;
    }
    if (nFileNameTables == nMaxFileNameTables) {
        ErrorBox(
            "\n\aAttention: the files name more keys than the sorting keeps tables for; "
            "sort fewer files at once",
            0);
        return;
    }
    if (piFileNameTableCount[k] >= iMaxFileNameTableSize) {
        ErrorBox(
            "\n\aAttention: a key names more files than its table holds; sort fewer files "
            "at once",
            0);
        return;
    }
    pppFileNameTables[k].push_back(path);
    ++piFileNameTableCount[k];
    pfFileNameTableLastTime[k] = t;
}

std::vector<FileNameTableList> FileNameTableLists() {
    std::vector<FileNameTableList> lists;
    const int tables = std::min(nFileNameTables, static_cast<int>(pppFileNameTables.size()) - 1);
    for (int k = 1; k <= tables; ++k) {
        if (pppFileNameTables[k].empty()) {
            continue;
        }
        const std::string& first = pppFileNameTables[k].front();
        const std::string folder = FolderOfPath(first);
        const std::string folderLine =
            folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
        FileNameTableList list{k, folder + "list" + ExtensionOfName(NameOfPath(first)),
                               "newformat n=1\n" + folderLine + "\n"};
        for (const std::string& member : pppFileNameTables[k]) {
            list.text += NameOfPath(member) + "\n";
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

void WriteFileNameTableLists(TXLAWindow* window, std::string* pathOut) {
    for (const FileNameTableList& list : FileNameTableLists()) {
        const platform::WriteResult result = platform::replaceFileWhole(list.path, list.text);
        if (!result) {
            SayWriteFailed("\n\aAttention: could not open " + list.path, "Error", result);
            return;
        }
        DrawLine(window, list.table, list.path);
        if (pathOut) {
            *pathOut = list.path;
        }
    }
}

std::string SortedFluorescenceName(const std::string& name, const ScanHeader& header) {
    const std::string base = BaseOfName(name);
    char extension[256];
    std::snprintf(extension, sizeof extension, "%s_%c_PMV%d_r%d_g%d", ExtensionOfName(name).c_str(),
                  name.empty() ? '_' : name[0], static_cast<int>(std::floor(header.fVoltage)),
                  header.iRange, header.iGain);
    return (base.size() > 1 ? base.substr(1) : std::string()) + extension;
}

bool SortFluorescenceFilesWithLists(TXLAWindow* window, bool makeLists, float tMin, float tMax,
                                    int target, int excludedCell, bool excludeWeak, float rMin,
                                    float rMax, float minSignal, float maxNoise) {
    if (!bFluorescenceData || nScans < 1) {
        return false;
    }
    const std::string dataFolder = WithTrailingSeparator(szDataFolder);
    const bool lists = makeLists && target > 0;
    float spacing = 0;
    if (lists) {
        FreeFileNameTableKeys();
        FreeFileNameTables();
        spacing = (tMax - tMin) / static_cast<float>(target);
    }
    const std::string sorted = dataFolder + "sorted/";
    const std::uint8_t absorbance = bAbsorbanceData, interference = bInterferenceData,
                       intensity = bIntensityData, fluorescence = bFluorescenceData;
    bool readAll = true;
    bool copied = true;
    // The copies, written as one set once the walk has found them all; the
    // headers their file times come from.
    std::vector<ScanSetFile> copies;
    std::deque<ScanHeader> headers;
    std::uintmax_t reference = 0;
    bool first = true;
    for (const std::string& name : platform::listFolder(dataFolder, "*.*")) {
        const std::string path = dataFolder + name;
        if (std::filesystem::is_directory(path)) {
            continue;
        }
        const std::uintmax_t size = SizeOf(path);
        if (first) {
            reference = size;
            first = false;
        }
        if (2 * size <= reference || !IsSortableName(name)) {
            continue;
        }
        ScanHeader header;
        int n = 0;
        float *radius = nullptr, *signal = nullptr, *third = nullptr;
        if (!ReadScanFile(path.c_str(), &header, &n, &radius, &signal, &third, nullptr, 0)) {
            // An unreadable scan ends the walk: the sort is all or nothing,
            // and its box says which scan it was and that nothing was written.
            PlayInfoSound();
            platform::messageBox(path +
                                     "\nthis scan cannot be read: nothing was sorted, no copy "
                                     "and no list was written into " +
                                     sorted,
                                 "LOAD ERROR");
            EndSound();
            readAll = false;
            break;
        }
        const bool weak = excludeWeak && !PassesSignalWindow(n, radius, signal, third, rMin, rMax,
                                                             minSignal, maxNoise);
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
        free_vector(third, 1, n);
        if (header.iCell == excludedCell || weak) {
            continue;
        }
        const std::string newName = SortedFluorescenceName(name, header);
        const std::string newPath = sorted + newName;
        DrawLine(window, header.iCell, newPath);
        headers.push_back(header);
        copies.push_back({newPath, {}, &headers.back()});
        if (!ReadCopy(path, copies.back().text)) {
            copied = false;
            break;
        }
        if (lists) {
            AddToFileNameTable(newPath, ExtensionOfName(newName), static_cast<float>(header.dTime),
                               tMin, spacing, tMax);
        }
    }
    bAbsorbanceData = absorbance;
    bInterferenceData = interference;
    bIntensityData = intensity;
    bFluorescenceData = fluorescence;
    // The lists are written with the copies they name, or nothing at all.
    std::vector<FileNameTableList> listed;
    if (lists && readAll) {
        listed = FileNameTableLists();
        for (const FileNameTableList& list : listed) {
            copies.push_back({list.path, list.text, nullptr});
        }
    }
    if (lists) {
        FreeFileNameTableKeys();
        FreeFileNameTables();
    }
    if (!readAll || !copied || !WriteSortedInto({sorted}, std::move(copies))) {
        return false;
    }
    if (lists) {
        for (const FileNameTableList& list : listed) {
            DrawLine(window, list.table, list.path);
        }
        DrawLine(window, static_cast<int>(listed.size()), "all done          ");
    }
    return true;
}

bool SortFluorescenceFiles(TXLAWindow* window) {
    if (!bFluorescenceData || nScans < 1) {
        return false;
    }
    std::vector<ScanSetFile> copies;
    std::vector<std::string> folders;
    for (int p = 1; p <= nScans; ++p) {
        const int i = piScanOrder[p];
        // Scans of one name from two runs' folders each go into their own
        // folder's "sorted": in one, the second copy would replace the first.
        const std::string sorted = FolderOfScan(i) + "sorted/";
        if (std::find(folders.begin(), folders.end(), sorted) == folders.end()) {
            folders.push_back(sorted);
        }
        const std::string newPath =
            sorted + SortedFluorescenceName(ppFileNames[i], pScanHeaders[i]);
        DrawLine(window, pScanHeaders[i].iCell, newPath);
        copies.push_back({newPath, {}, &pScanHeaders[i]});
        if (!ReadCopy(ppFilePaths[i], copies.back().text)) {
            return false;
        }
    }
    return WriteSortedInto(folders, std::move(copies));
}
