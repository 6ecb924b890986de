// The time course of light-scattering sizes: the records of a light-scattering
// load grouped into consecutive time windows of fDlsTimeWindow minutes, the
// correlation functions of each window averaged into record 1, and one size
// distribution computed for every average; the distributions are written
// against time into "radii.dat", "times.dat" and "sizes.dat" in the current
// folder.
#pragma once

#include <vector>

class TXLAWindow;

// The records of one window, as positions of piScanOrder: first..last, or
// record first alone when last is below it (a window after a gap, whose
// last stays at the window before). midTime is the mean of the two records'
// recorded times.
struct DlsTimeWindow {
    int first;
    int last;
    double midTime;
};

// The windows of records with the recorded times [1..n] (in time order) for a
// window of the given seconds: a window ends at the first record at or after
// its nominal end, the first at 1.5 windows, each further one window later;
// the windows are counted from the first record's time, so that times of
// day group as times from 0. Record 1 holds the averages and is in none.
std::vector<DlsTimeWindow> DlsTimeWindows(const std::vector<double>& times, double seconds);

// One distribution for the records iSubsetFirst..iSubsetLast as an inner run,
// its fit and its distribution values. False without running when the fit
// stop flag is set, and when it is set after the run.
bool RunContiSedSubset(TXLAWindow* window);

// The time course of the loaded light-scattering records; with one record a
// plain distribution run. False when the grid cannot be set up. A key between
// windows pauses after the next window; while paused "r" goes on without
// pausing, space goes on to the next window, "s" stops (the later windows
// keep their values and the files are still written).
bool RunTimeResolvedDLS(TXLAWindow* window);
