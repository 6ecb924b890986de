// Integration ranges taken from a file: the user picks a two-column file of
// s-min / s-max pairs, whose path is kept in "integratrangefile.txt" in the
// settings folder; with the ranges switched on (menu 644, preference entry
// 10) the integration button integrates every listed range, writes the
// report to "integrals.dat" in the data folder, opens it and copies a table
// of the results.
#pragma once

#include <string>
#include <vector>

class TXLAWindow;

struct IntegrationRange {
    float sMin = 0.0f;
    float sMax = 0.0f;
};

// The range file as read from szIntegrRangeFile, and its ranges (s in S).
extern std::string szIntegrRangeDataFile;
extern std::vector<IntegrationRange> ppIntegrRanges;
extern bool bIntegrRangesLoaded;

// Reads the path kept in szIntegrRangeFile (its first line, at most 259
// characters) and the range file it names: every line with two numbers is a
// range, blank lines are passed over. Without the pointer file: false,
// silently. A range file without a pair is said ("could not load
// distribution ranges from file %s", caption "SET INTEGRATION RANGE"); lines
// without a pair beside valid ones are left out and named in one box.
// Returns bIntegrRangesLoaded.
bool LoadIntegrationRanges();
// The open dialog for a range file, starting in the folder of the current
// one; a chosen path is kept in szIntegrRangeFile and loaded. Refused when
// the path could not be kept or the file holds no range (both said).
enum class RangeFileChoice { Loaded, NotChosen, Refused };
RangeFileChoice SelectIntegrationRangeFile();

// One listed range's results.
struct ListedRangeResult {
    float sMin = 0.0f;
    float sMax = 0.0f;
    float c = 0.0f;
    float percentOfFirst = 0.0f;  // 100 c / c of range 1; 0 when that is not positive
    float sw = 0.0f;
};
// Integrates every loaded range in order (each pair taken low to high, so a
// reversed pair gives the same positive area) and writes the report text.
std::vector<ListedRangeResult> IntegrateRanges(const std::vector<IntegrationRange>& ranges,
                                               const std::string& rangeFile, std::string& report);
// With ranges from a file switched on and readable: integrates them, writes
// "integrals.dat" in the data folder, opens it and copies the table (s-min,
// s-max, c, % of range 1, sw). False when switched off, unreadable, or the
// report could not be written ("could not open file %s for writing", caption
// "ERROR"; no table then).
bool IntegrateListedRanges(TXLAWindow& window);
