// The EQ TEST: the loaded scans grouped into series (same cell, wavelength
// and rotor speed, in time order with the latest scan last), and in every
// series each scan compared with the latest one by the rms difference of
// their profiles after removal of the mean offset, against the time before
// the latest scan. A series whose difference has fallen to the noise has
// reached equilibrium. This file holds the series table, the comparison and
// the results; the questions and the plots in the main window are the
// window's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One series and its results. Arrays of results are 1-based (element 0
// unused) so that plots view them without copying.
struct EqSeries {
    std::vector<int> scans;  // scan numbers in time order, the latest last
    int first = 0;           // compared range: point indexes into the latest scan
    int last = 0;
    std::uint8_t bIncluded = 1;      // takes part in the time-course plot and the files
    std::uint8_t bCurrentSpeed = 0;  // runs at the current rotor speed
    float fLastRmsd = 0.0f;          // rmsd of the last two scans
    // Per compared scan k = 1..n-1: hours before the latest scan (<= 0),
    // recorded time in hours, rmsd against the latest scan.
    std::vector<float> timeDifference, recordedHours, rmsd;
    // The difference of the last two scans over the compared range.
    std::vector<float> differenceRadius, differenceValue;
    // The latest scan over the compared range: radius minus the mean radius
    // and the signal relative to its mean and range.
    std::vector<float> radiusOffset, relativeSignal;

    int Latest() const { return scans.empty() ? 0 : scans.back(); }
    bool Computed() const { return scans.size() >= 2; }
};

// A (cell, wavelength) pair the user excluded or already included.
struct EqCellWavelength {
    int cell = 0;
    float wavelength = 0.0f;
};

// A file extension of the series (one per cell) and the smallest file
// number among the loaded scans with it.
struct EqSeriesExtension {
    std::string extension;  // with its dot, as ".ra1"
    int firstNumber = 0;
};

struct EqTestSeriesTable {
    std::vector<EqSeries> series;  // nSeries = size
    std::vector<EqSeriesExtension> extensions;
    std::vector<EqCellWavelength> excluded;
    std::vector<EqCellWavelength> includedPairs;
    double dTopRpm = 0.0;   // speed of the last series (0 with a rotor-speed profile)
    double dNextRpm = 0.0;  // the next lower distinct speed
    std::uint8_t bEqSeriesOneCell = 1;
    // Number of series the results were computed for; -1 when none.
    int resultsFor = -1;

    int nSeries() const { return static_cast<int>(series.size()); }
};

extern EqTestSeriesTable EqTestSeries;
// The EQ TEST plots stand in the main window's plot areas.
extern std::uint8_t bEqTestPlotsActive;

// Groups the loaded scans into series (wavelength tolerance 5 nm), orders
// them by speed (unless a rotor-speed profile is in use), marks those at the
// current speed, lists the extensions, sets the include flags from the
// exclusion list and finds the top speeds. Compared ranges are left at 0.
// Returns the number of series.
int SortIntoEqSeries();

// Exchanges the scan lists of two series (0-based).
void SwapEqSeries(int a, int b);

// The scan's cell equals a listed cell and its wavelength lies less than 5 nm
// from the listed wavelength.
bool IsExcludedEqSeries(int scan);
bool IsIncludedEqSeries(int scan);

// The integer the base name of the scan's file spells (0 when none).
int ScanFileNumber(int scan);
// The extension of the scan's file with its dot ("" without one).
std::string ScanFileExtension(int scan);

// The rms difference of scan a against the reference scan b over the points
// first..last of b (clamped to b), a interpolated onto b's radii and the mean
// offset removed; 0 for a = b, a scan outside 1..nScans, b without points
// or an empty range. With difference arrays given, each offset-corrected
// difference is appended with b's radius.
float ScanPairRmsd(int a, int b, int first, int last, std::vector<float>* radius = nullptr,
                   std::vector<float>* difference = nullptr);

// Fills the compared range of every series from the fitting limits of its
// latest scan where it is 0.
void FillEqSeriesRanges();

// Computes the results of every series with at least two scans. False when
// the results were made for another number of series (nothing computed).
bool ComputeEqTestResults();

// Forgets the series and their results (the lists of the user's choices stay).
void FreeEqTestArrays();

// Writes one file per included computed series, named after path with
// "_<series number>" appended to its base name: per compared scan the
// recorded time (h), the time to the latest scan (h) and the rmsd. Stops at
// the first file that cannot be written, said as every writer says it (the
// file and the system's reason; in batch mode the write failure's code);
// returns the number of files written.
int SaveEqTestFiles(const std::string& path);
