// The steps the scan loaders share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TXLAWindow;

// Reads the scan file at path into slot i of the allocated data set (name taken
// from the path, which the slot keeps as its file), with its fit, component and
// residual arrays and plot objects. False when the file cannot be read; the
// slot is then left empty.
bool ReadScanIntoSet(int i, const std::string& path, float binWidth);

// Builds the plot views of slot i's arrays (radius, data, fit, residuals and,
// with withThird, the third column) and the curves over them.
void AttachScanViews(int i, bool withThird);

// Reports a file that cannot be read: its path and why it could not be read
// (missing, a list file, empty, no scan header) in a box captioned
// "LOAD ERROR".
void ShowUnreadableFile(const std::string& path);
// Reports a selection of several files that were all list files.
void ShowNoScanFiles();
// Reports a selection of more than kMaxScansPerLoad scans.
void ShowTooManyScans();

// True when interference files (extension beginning with 'I') are mixed with
// others among the names; then bMixedTypes is set and "mixed data types"
// shown.
bool ShowMixedTypes(const std::vector<std::string>& names);
// The same for the loaded set, which is then freed.
bool RefuseMixedTypes();

// The temporary parameter and sdist paths from the data folder and the last
// scan's extension, the notes path from the first scan's.
void SetCompanionPaths();
// The solution temperature and RT from the last scan loaded.
void SetTemperatureFromScans();
// Meniscus, bottom and fitting limits that are 0 get their defaults from
// scan 1 (the bottom under the electrophoresis model: meniscus + column
// length); the variation ranges of meniscus and bottom are reset.
void SetMeniscusBottomDefaults();
// piScanOrder sorted by dTime, equal times keeping their order.
void SortScansByTime();
// Sorts order[1..n] ascending by time(order[k]) with an exchange sort that
// swaps an out-of-order neighbouring pair and then steps back one place, so
// that equal times keep their order.
template <typename Time>
void SortOrderByTime(std::vector<int>& order, int n, Time time) {
    int k = 1;
    while (k < n) {
        if (time(order[k]) > time(order[k + 1])) {
            std::swap(order[k], order[k + 1]);
            if (k > 1) {
                --k;
            }
        } else {
            ++k;
        }
    }
}
// Defaults that depend on the kind of data: a floated baseline, what the
// optics call for, histogram curves.
void SetDataKindDefaults(TXLAWindow* window);
// What the optical system of the loaded scans calls for, on the model in
// place: the noise fits interference scans and the equilibrium exponential
// model take (with the noise buttons), and the signal per concentration.
void SetWhatTheOpticsCallFor(TXLAWindow* window);

// The signal of the loaded scans as their files say it (interference or
// absorbance), taken when the scans are read.
class ScanSignalRead {
  public:
    ScanSignalRead();
    // Sets the signal flags as read, for the model in place: the equilibrium
    // exponential model reads interference scans as absorbance scans. True
    // when the interference flag changed (the common grid then follows it).
    bool ReadForTheModel() const;

  private:
    std::uint8_t interference_;
    std::uint8_t absorbance_;
};
