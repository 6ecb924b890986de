// Sorting the loaded equilibrium scans to disk: the scans grouped by cell,
// wavelength (and, for files named by kind, their kind letter) and rotor
// speed; for each subset the approach to equilibrium shown and the latest
// scan, once the user accepts it, written as a new scan file named after its
// speed and wavelength, with an experiment file per group listing them for
// the sibling analysis program. Beside it: the rms difference of two scans
// and the saving of the model profile of the latest scan.
#pragma once

#include <string>
#include <vector>

// What the sort writes and where.
struct EqSortOptions {
    std::string outputPath;  // any path in the target folder; only its folder is used
    std::string blankPath;   // a blank scan subtracted at its wavelength; empty for none
    float tolerance = 5.0f;  // nm of the wavelength grouping
    bool makeXp = false;
    float density = 1.0f;
    float vbar = 0.73f;
    float extinctionA = 1.0f;
    float extinctionB = 1.0f;
    float extinctionC = 1.0f;
};

// The value a point of scan i is compared and written by: for an intensity
// file (".RI1": the second character of the extension 'i' or 'I')
// log10(third / signal) when both are positive, else 10; else the signal.
float EqComparisonValue(int i, int point);
// False for a point of an intensity file whose value is the stand-in 10.
bool EqComparisonValueValid(int i, int point);
// The comparison values of every point of scan i (1-based; element 0 unused).
std::vector<float> EqComparisonValues(int i);
bool IsIntensityFile(int i);
bool IsInterferenceFile(int i);

// The rms difference of scan a against scan b on b's radii and fitting
// window, their mean offset removed; 0 for a = b, a scan outside 1..nScans
// or b without points.
float CompareEqScans(int a, int b);

// Every group of scans (same cell, wavelength within the tolerance of its
// first scan's, and once a file name starts with 'i', 'm' or 'o' the same
// first letter), each subset of it at one rotor speed (all of it with a
// rotor-speed profile), in load order. Every scan belongs to exactly one
// group and one subset.
struct EqSubset {
    int group = 0;           // 1-based group number
    std::vector<int> scans;  // in load order, the latest included
    int latest = 0;          // the scan with the largest elapsed time
    bool kindMode = false;   // files are told apart by their kind letter
};
std::vector<EqSubset> GroupEqScans(float tolerance);

// The sort in file mode; asks for each subset, writes the accepted scans and
// the experiment files; a name already written in this sort gets "_2", "_3".
void SortEqData(const EqSortOptions& options);

// Shows the subset's approach to equilibrium (or the latest scan alone) in
// the auxiliary plot and asks whether its latest scan is accepted.
bool AskEqScanAcceptance(const EqSubset& subset);

// Writes the model signal of the last scan in time order as a scan file
// described "equilibrium"; false (said) when it cannot be written.
bool SaveEqScan(const std::string& path);
