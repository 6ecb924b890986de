// Sorting fluorescence scans to disk: copies of the scans in the folder
// "sorted" beside them, each with an extension naming its detector
// setting ("00012.FI1_A_PMV500_r2_g3" for A00012.FI1 at 500 V, range 2,
// gain 3), optionally within a time window, thinned to a target number per
// setting and without weak or noisy scans, with one list file per setting.
// The file-name tables that collect the sets also build the serial fit's
// list.
#pragma once

#include <string>
#include <vector>

#include "data/scan_header.h"

class TXLAWindow;

// The caption of the sort's questions and boxes.
inline constexpr const char* kFluorescenceSortCaption = "SORT FLUORESCENCE AUC DATA";

inline constexpr int nMaxFileNameTableKeys = 1000;
inline constexpr int nMaxFileNameTables = 1000;
inline constexpr int iMaxFileNameTableSize = 1000;

// Keys [1..nFileNameTableKeys]; tables, counts and the time (s) of the path
// added last, [1..nMaxFileNameTables] while the tables exist (empty vectors
// otherwise); nFileNameTables sets in use.
extern std::vector<std::string> ppFileNameTableKeys;
extern int nFileNameTableKeys;
extern std::vector<std::vector<std::string>> pppFileNameTables;
extern int nFileNameTables;
extern std::vector<int> piFileNameTableCount;
extern std::vector<float> pfFileNameTableLastTime;

void InitFileNameTableKeys();
void FreeFileNameTableKeys();
// Index of the key, appended when new; 0 when the list is full.
int FindOrAddFileNameTableKey(const std::string& key);
void InitFileNameTables();
void FreeFileNameTables();
// Adds the path to the set of the key when t > tMin and, for a set that has
// members already, t lies more than spacing after the last member and below
// tMax.
void AddToFileNameTable(const std::string& path, const std::string& key, float t, float tMin,
                        float spacing, float tMax);
// The list file of one set: "list" with the set's extension beside its
// first member, naming its folder and its members.
struct FileNameTableList {
    int table = 0;
    std::string path;
    std::string text;
};
std::vector<FileNameTableList> FileNameTableLists();
// Writes the list file of every set; pathOut, when given, receives the path
// written last.
void WriteFileNameTableLists(TXLAWindow* window, std::string* pathOut);

// The name of the sorted copy of a scan file name with the scan's header.
std::string SortedFluorescenceName(const std::string& name, const ScanHeader& header);

// Walks the data folder (the loaded scans' folder) and copies every readable
// F scan named A0... or B0... whose cell is not excludedCell and, with
// excludeWeak, whose points from rMin to rMax have a signal of at least
// minSignal and a noise of at most maxNoise. With makeLists and target > 0
// the copies between tMin and tMax, target per setting at most, are listed.
// The copies and lists are written as one set, all or none (a failure said
// under kFluorescenceSortCaption, every file then as it was); the folder
// "sorted" is made only for copies that are written. A walk that meets a
// scan it cannot read ends there and writes nothing (its box, caption "LOAD
// ERROR", names the scan and says so). False then, when the set could not be
// written, or when the data are not fluorescence data.
bool SortFluorescenceFilesWithLists(TXLAWindow* window, bool makeLists, float tMin, float tMax,
                                    int target, int excludedCell, bool excludeWeak, float rMin,
                                    float rMax, float minSignal, float maxNoise);
// Copies the loaded scans in time order, each into "sorted" in its own
// file's folder (FolderOfScan), as one set: all of them or, where one cannot
// be written (said under kFluorescenceSortCaption), none. True when every
// copy is written; a folder "sorted" made for copies that were not written
// goes again.
bool SortFluorescenceFiles(TXLAWindow* window);
