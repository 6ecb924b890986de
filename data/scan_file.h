// Instrument scan files: one radial (or wavelength) scan of one cell per text
// file. A description line, a header line "type cell temperature rpm time w2t
// wavelength replicates", then one row per point: radius (the wavelength in W
// and V scans), signal and a third column (standard deviation, or the second
// intensity of intensity scans). A line that begins with 0 ends the rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/scan_header.h"

// Reader options.
extern std::uint8_t bExcludeSpikes;  // drop isolated spikes of absorbance and fluorescence scans
extern float fSpikeThreshold;        // spike level of R and W scans (absorbance)
extern float fFluoSpikeThreshold;    // spike level of F scans
extern std::uint8_t bNColumns;       // n-column layout: nDataColumns values per row,
extern int nDataColumns;             // the first the radius, the second the signal

// The kind of the last scan file read. F scans set absorbance as well.
extern std::uint8_t bAbsorbanceData;    // R, W (and F)
extern std::uint8_t bInterferenceData;  // P
extern std::uint8_t bIntensityData;     // I, V
extern std::uint8_t bFluorescenceData;  // F

// Whether the letter is one of the scan types the reader knows (R, W, I, V,
// P, F): a scan file is read and written only with one of them.
bool IsScanTypeLetter(char c);

// Whether a description carries "[TIMESTAMP CORRECTED" or "[T OK]": the
// scan's time stamps have been checked.
bool HasTimeCheckMark(std::string_view description);

// Reads one scan file into the header and new 1-based arrays [1..*nPoints]
// of radius, signal and (when third is given) third column, which the caller
// frees with free_vector(array, 1, *nPoints). timeChecked, when given,
// receives the header's bTimeChecked. With binWidth > 0 neighbouring rows
// closer than binWidth are averaged into one point. Returns 1 on success; 0
// when an argument is missing, the file cannot be read or holds a NUL byte,
// its header line does not start with a known type letter, a row does not
// hold the layout's number of values (the n columns set, two in P scans,
// three in the others), a radius is not above 0 or does not lie beyond the
// one of the row before, or no point remains; the outputs are then untouched
// (the header may be partly filled). Rows at radius 0 after the data of R, W
// and P scans read without n columns are padding and left out. The header's
// values are read from the header line alone. A byte-order mark at the start
// is skipped, and a last row without a line end is read. Sets the data-kind
// flags.
int ReadScanFile(const char* path, ScanHeader* header, int* nPoints, float** radius, float** signal,
                 float** third, std::uint8_t* timeChecked, float binWidth);
// Why the last ReadScanFile on this thread refused its file for a value that
// cannot be a measurement: "line <n>: <value> is not a finite number" (any
// value of the header line or of the first three columns) or "... lies
// outside <range>" (a speed outside 0 to 1e6 rpm, a time beyond 1e9 s, a
// w^2t beyond 1e20) or "line <n>: <value> holds a NUL byte"; for a row of
// another number of values "line <n>: <row> holds <k> values, not ...", for
// radii out of order "line <n>: <radius> does not lie beyond ..." (or "is no
// radius" for one not above 0); empty when it refused for another reason or
// read the file.
std::string ScanFileRefusal();

// The number of values the first row of a scan file holds: the columns of
// its rows. 0 when the file cannot be read or holds no row.
int ScanFileColumns(const char* path);

// Writes points 1..n of the arrays with the header's values. comment replaces
// the header's description when given; timeChecked (or a mark in either
// text) makes the description start with "[T OK]". Radius and signal values
// of magnitude below 1e-30 are set to 0 in the caller's arrays and written as
// 0. The written file keeps the header's file times when bFileTimesValid.
// W and V scans go to WriteWavelengthScan, the others to WriteRadialScan.
// The file is replaced whole or left as it was; a failure is said in a box
// ("Attention: could not open <path>" with the system's reason). A type
// letter the reader does not know (a header that holds no scan, such as a
// light-scattering record's) is refused in a box and nothing is written:
// such a file could not be loaded again. Returns whether the file was
// written.
bool WriteScanFile(const char* path, int n, float* radius, float* signal, const float* third,
                   const char* comment, std::uint8_t timeChecked, const ScanHeader* header);

// The text WriteScanFile writes for these values (setting tiny values to 0 in
// the arrays as it does), for a caller that writes the file as one of a set.
// Empty when the arrays are missing or the header's type letter is none the
// reader knows.
std::string ScanFileText(int n, float* radius, float* signal, const float* third,
                         const char* comment, std::uint8_t timeChecked, const ScanHeader& header);

// The writers behind WriteScanFile, for callers that hold no header. third
// may be null: scans other than P then get a third column of 0. P scans always
// get two columns, radius and signal, the two the reader reads.
bool WriteRadialScan(const char* path, int n, float* radius, float* signal, const float* third,
                     const char* description, std::uint8_t timeChecked, FileTime creation,
                     FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                     int cell, float temperature, long rpm, long time, float w2t, int wavelength,
                     int replicates);
bool WriteWavelengthScan(const char* path, int n, float* radius, float* signal, const float* third,
                         const char* description, std::uint8_t timeChecked, FileTime creation,
                         FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                         int cell, float temperature, long rpm, long time, float w2t,
                         float wavelength, int replicates);
