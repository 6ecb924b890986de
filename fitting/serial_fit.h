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
// and with the dot made an underscore ("_RA1").
struct SerialSetNames {
    std::string folder;
    std::string ext;
    std::string extUnderscore;
    std::string Path(const std::string& base) const { return folder + base + ext; }
};
SerialSetNames SerialSetNamesOf(const std::string& firstScanPath);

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

// Writes the shown distribution ("distribution" X, a line "%e %e" a point)
// and the frictional ratio ("ff0" X) of the set. Returns false when there is
// no distribution to write; a failed write is said (in a series: recorded).
bool WriteSerialDistributionFiles(const SerialSetNames& names);

// Writes "error.txt" with the text of iFitErrorCode when a failure was
// recorded for the set.
void WriteSerialErrorFile(const SerialSetNames& names);
