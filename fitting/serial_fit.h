// The steps that every series of fits takes for each data set: the text of
// a recorded numerical failure, the test for a saturated detector, the names
// of the files a set leaves beside its data and the writing of those files.
#pragma once

#include <string>
#include <vector>

// The text written to a set's "error.txt" for a code of iFitErrorCode.
std::string SerialFitErrorText(int code);

// Whether any scan's signal, at its first point with radius strictly between
// 6.9 and 7.0 cm, exceeds what the detector can measure: 1.8 for absorbance,
// 3900 for fluorescence and other intensity data. False without scans and
// for interference data.
bool IsSignalMaxedOut();

// Where a set's result files go: the folder of its first scan file (with its
// trailing separator) and that file's extension with its dot, as is (".RA1")
// and with the dot made an underscore ("_RA1"); and the tag that tells the
// set's files from those of another set of the series with the same folder
// and extension, put before the extension (empty when no other set shares
// them).
struct SerialSetNames {
    std::string folder;
    std::string ext;
    std::string extUnderscore;
    std::string tag;
    // "distribution" gives folder + "distribution" + tag + ".RA1".
    std::string Path(const std::string& base) const { return folder + base + tag + ext; }
    // "data" and ".xp" give folder + "data" + tag + "_RA1.xp".
    std::string UnderscoredPath(const std::string& base, const std::string& extension) const {
        return folder + base + tag + extUnderscore + extension;
    }
    // The set's notes and error: folder + "error" + tag + ".txt".
    std::string ErrorPath() const { return folder + "error" + tag + ".txt"; }
    // The set's best parameters, which "restore previous params" reads back
    // as the set's own earlier analysis: folder + "~tmppars" + tag + ".RA1",
    // the name a load of the set gives them where the tag is empty.
    std::string TmpParamsPath() const { return folder + "~tmppars" + tag + ext; }
};
SerialSetNames SerialSetNamesOf(const std::string& firstScanPath, const std::string& tag = {});

// One integration range of a series (S; f/f0 for the two-dimensional
// models) and what integrating the set's distribution over it gave.
struct SerialRange {
    float sMin = 0, sMax = 0;
    float fMin = 0, fMax = 0;
};
struct SerialRangeResult {
    float c = 0, sw = 0, ctot = 0;
    // Two-dimensional models only.
    float fw = 0, Mw = 0, Mz = 0, sdMz = 0, R = 0, sdR = 0;
};

// The integrals file of a series by cell or folder: one header line and a row
// per range, with the two-dimensional columns when twoDimensional is set.
std::string CellSeriesIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<SerialRangeResult>& results,
                                    bool twoDimensional);

// The Monte-Carlo file of a set: header and a row per range of smin, smax
// and the eight statistics of sw and c (mean, sd, lower, upper limit).
std::string MonteCarloIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<std::vector<float>>& stats);

// The series by list files. Its summary and each set's integrals file start
// with this header.
inline constexpr const char* kListSeriesHeader =
    "smin, smax, c(in range), c(tot), sw(in range), Mwavg(in range), rmsd, rmsd/ctot(%)\n";
// A set's integrals file: the header and per range s min, s max, c, ctot,
// sw, the molar mass of sw, the rmsd and the rmsd in percent of ctot.
std::string ListSeriesIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<SerialRangeResult>& results, float rmsd);
// A set's part of the summary: "#n - list: ", then a line per range (or
// "no integrations").
std::string ListSeriesSummaryEntry(int number, const std::string& list,
                                   const std::vector<SerialRange>& ranges,
                                   const std::vector<SerialRangeResult>& results, float rmsd);
// The line of one range in the summary.
std::string ListSeriesRangeLine(const SerialRange& range, const SerialRangeResult& result,
                                float rmsd);
// A set's line of the id-sw file: the list, then c, sw and the molar mass of
// sw per range.
std::string IdSwEntry(const std::string& list, const std::vector<SerialRangeResult>& results);
// A saturated set's summary and id-sw entries: zeros for each range.
std::string MaxedOutSummaryEntry(const std::string& list);
std::string MaxedOutIdSwEntry(const std::string& list, std::size_t ranges);
// The fluorescence detection options in use, as a summary line (empty when
// none is).
std::string FluorescenceOptionsSummaryLine();

// Writes the shown distribution ("distribution" X, a line "%e %e" a point)
// and the frictional ratio ("ff0" X) of the set. NoDistribution when there
// is none to write; NotWritten when a file could not be written (said; in a
// series recorded as the write failure's code).
enum class SerialDistributionFiles { Written, NoDistribution, NotWritten };
SerialDistributionFiles WriteSerialDistributionFiles(const SerialSetNames& names);

// Why the current set of a series did not start as asked (a parameter file
// that could not be read back); empty when it did. Written into the set's
// error file, and cleared when that is written.
extern std::string szSerialSetNote;

// Writes "error.txt" with szSerialSetNote and the text of iFitErrorCode,
// when the set has either.
void WriteSerialErrorFile(const SerialSetNames& names);
