// The steps the scan loaders share.
#pragma once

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
// The same defaults with the bottom at the end of scan 1 whatever the model
// chosen, the variation ranges left as they are: the cell of the scans
// themselves, which the models that work in a cell of their own give back
// when they are left.
void SetScansCellDefaults();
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
// Defaults of a new set of scans: a floated baseline, histogram curves.
void SetDataKindDefaults();
// What the scans read call for on the analysis in place, once the analysis
// of their kind is there and their files are read, in one place for every
// load of scans: the scans' times on the analysis' time base (from w^2t or
// as recorded) and their time order, the constant initial condition for
// intensity data, the signal as the model reads it, for a new set what the
// optics call for (for scans added to a set only the signal per
// concentration: the noise choices are the set's), the check of the cell as
// the clamp of its limits will leave it (GiveRefusedCellTheLoadDefaults),
// and the common grid with the fitting limits clamped to the scans. The
// same step follows an analysis restored from a saved parameter file over
// the loaded scans, whose noise choices are the analysis' own.
enum class ScansRead { NewSet, AddedToTheSet, AnalysisRestored };
void SetWhatTheScansCallFor(TXLAWindow* window, ScansRead read);
// What the optical system of the loaded scans calls for, on the model in
// place: the noise fits interference scans and the equilibrium exponential
// model take (with the noise buttons), and the signal per concentration.
void SetWhatTheOpticsCallFor(TXLAWindow* window);

// The signal flags of the scans just read (interference or absorbance, as
// their files say) as the model in place reads them: the equilibrium
// exponential model reads interference scans as absorbance scans.
void ReadTheSignalForTheModel();
