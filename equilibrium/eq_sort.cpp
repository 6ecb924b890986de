// Grouping, comparing and writing equilibrium scans (see equilibrium/eq_sort.h).
#include "equilibrium/eq_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <set>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "equilibrium/eq_experiment_file.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/mstar_hooks.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/one_based_copy.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"

namespace {

// Stands in for the logarithm where a reading is not positive. As it is also a possible number,
// EqComparisonValueValid is the way to tell the two apart.
constexpr float kInvalidIntensity = 10.0f;
constexpr const char* kEqSortCaption = "EQ Test";

// The character of the file's extension at the given place after the dot.
char ExtensionChar(int i, std::size_t place) {
    // For "scan.ri3" place 1 is 'r' and place 2 is 'i'. A name without a dot, or with too short an
    // extension, gives '\0', which matches none of the kinds tested.
    const std::string& name = ppFileNames[i];
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot + place < name.size() ? name[dot + place] : '\0';
}

std::string Extension(int i) {
    const std::string& name = ppFileNames[i];
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

char KindLetter(int i) {
    return ppFileNames[i].empty() ? '\0' : ppFileNames[i][0];
}

bool KindLetterSwitchesKindMode(char c) {
    return c == 'i' || c == 'm' || c == 'o';
}

float IntensityValue(float signal, float third) {
    // Readings of 1000 in the third column and 100 in the signal give log10(10) = 1. Both must be
    // positive, or the division or the logarithm would have no finite result.
    return signal > 0.0f && third > 0.0f ? std::log10(third / signal) : kInvalidIntensity;
}

// The fitting window of scan i: its indices, or the whole scan where unset.
std::pair<int, int> Window(int i) {
    // Only the upper end is clamped to the number of points, so the window can come out empty;
    // ShowLatestScan allows for that by limiting its count to 0 or more.
    const int first = piFitFirst[i] > 0 ? piFitFirst[i] : 1;
    const int last = piFitLast[i] > 0 ? std::min(piFitLast[i], pnPoints[i]) : pnPoints[i];
    return {first, last};
}

void RequestSortRedraw() {
    if (MstarHooks.requestRedraw) {
        MstarHooks.requestRedraw();
    }
}

// A new auxiliary plot over the main plot area with the curve x against y
// (1-based, n points), drawn in the given style.
void ShowAuxiliaryCurve(const std::vector<float>& x, const std::vector<float>& y, int n,
                        const char* xText, const char* yText, int style) {
    // Drops the previous plot and its curves before the shared curve set is filled again.
    FreeAuxiliaryDisplay();
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    float* xs = set.NewArray(n);
    float* ys = set.NewArray(n);
    // Copied into arrays of the curve set because the plot is still shown after the caller's
    // vectors are gone. Element 0 is skipped, so both vectors need n + 1 elements.
    std::copy(x.begin() + 1, x.begin() + 1 + n, xs + 1);
    std::copy(y.begin() + 1, y.begin() + 1 + n, ys + 1);
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pAuxiliaryPlot;
    plot.Place(CurrentPlots.iPlotTop, CurrentPlots.iPlotLeft, CurrentPlots.iPlotBottom,
               CurrentPlots.iPlotRight);
    plot.SetXLabel(xText);
    plot.SetYLabel(yText);
    pAuxiliaryCurve = set.NewCurve(set.View(xs, n), set.View(ys, n));
    plot.AddCurve(pAuxiliaryCurve);
    plot.SetCurveStyle(0, style);
    plot.nSymbolSize = 10;
    plot.AutoScale();
    RequestSortRedraw();
    PlayInfoSound();
}

void ShowLatestScan(int latest) {
    const auto [first, last] = Window(latest);
    const int n = std::max(last - first + 1, 0);
    std::vector<float> x(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<float> y(x.size(), 0.0f);
    for (int k = 1; k <= n; ++k) {
        x[k] = ppRadius[latest][first + k - 1];
        // Takes the comparison value and not the raw data, so an intensity scan is shown in the
        // converted form in which it is written.
        y[k] = EqComparisonValue(latest, first + k - 1);
    }
    ShowAuxiliaryCurve(x, y, n, "radius", "signal", -1);
}

bool Ask(const char* form, int latest) {
    char text[200];
    // The form must hold exactly two floating-point conversions, the wavelength first and the
    // rotor speed second.
    std::snprintf(text, sizeof text, form, pScanHeaders[latest].fWavelength,
                  pScanHeaders[latest].fRpm);
    return platform::messageBox(text, kEqSortCaption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// The blank of the sort: its wavelength, radii and values (intensity
// values converted).
struct Blank {
    bool loaded = false;
    float wavelength = 0.0f;
    std::vector<float> radius;
    std::vector<float> value;
};

// Returns an unloaded blank for an empty path or a failed read; the sort then goes on and writes
// its scans without subtraction.
Blank ReadBlank(const std::string& path) {
    Blank blank;
    if (path.empty()) {
        return blank;
    }
    // Reading sets the data-kind flags of the loaded set: keep them.
    const std::uint8_t kinds[] = {bAbsorbanceData, bInterferenceData, bIntensityData,
                                  bFluorescenceData};
    ScanHeader header;
    int n = 0;
    float* r = nullptr;
    float* s = nullptr;
    float* t = nullptr;
    const bool read = ReadScanFile(path.c_str(), &header, &n, &r, &s, &t, nullptr, 0.0f) == 1;
    // Must be taken before the flags are put back, since it tells the kind of the blank just read
    // and not that of the loaded set.
    const bool intensity = bIntensityData != 0;
    bAbsorbanceData = kinds[0];
    bInterferenceData = kinds[1];
    bIntensityData = kinds[2];
    bFluorescenceData = kinds[3];
    if (!read) {
        ErrorBox("LOAD ERROR in blank", 0);
        return blank;
    }
    blank.loaded = true;
    blank.wavelength = header.fWavelength;
    // Elements 0 to n are copied, which keeps the 1-based indexing; the number of points is
    // therefore the size less one.
    blank.radius.assign(r, r + n + 1);
    blank.value.assign(s, s + n + 1);
    if (intensity) {
        for (int k = 1; k <= n; ++k) {
            if (s[k] > 0.0f && t[k] > 0.0f) {
                blank.value[k] = std::log10(t[k] / s[k]);
            }
        }
    }
    // The reader's three arrays belong to this function and are released once their contents are
    // copied.
    free_vector(r, 1, n);
    free_vector(s, 1, n);
    free_vector(t, 1, n);
    return blank;
}

// The name of the latest scan of a subset, unique among the names written.
std::string SubsetFileName(const EqSubset& subset, int first, bool kindMode,
                           std::set<std::string>& written) {
    const int latest = subset.latest;
    // Whole thousands, rounded down: 9900 rpm is named 9k. Subsets at 9000 and 9900 rpm therefore
    // get the same base name and are told apart by the counter below.
    const int krpm = static_cast<int>(std::floor(0.001 * pScanHeaders[latest].fRpm));
    char base[120];
    // The kind letter and wavelength come from the group's first scan, the speed and extension
    // from the subset's latest. Kind 'm' at 10000 rpm and 280 nm gives "m_eq10k_280".
    if (kindMode) {
        std::snprintf(base, sizeof base, "%c_eq%dk_%.0f", KindLetter(first), krpm,
                      pScanHeaders[first].fWavelength);
    } else {
        std::snprintf(base, sizeof base, "eq%dk_%.0f", krpm, pScanHeaders[first].fWavelength);
    }
    std::string extension = Extension(latest);
    if (IsIntensityFile(latest) && extension.size() > 2) {
        // The values are written converted, so the extension changes with them: ".ri3" becomes
        // ".ra3".
        extension[2] = 'a';
    }
    std::string name = base + extension;
    // A second "eq10k_280.ra1" becomes "eq10k_280_2.ra1", the next "_3". Only names given out in
    // this sort are checked, not the files already in the folder.
    for (int copy = 2; written.count(name) != 0; ++copy) {
        name = std::string(base) + "_" + std::to_string(copy) + extension;
    }
    // Entered before the file is written, so the name stays taken even when the write fails.
    written.insert(name);
    return name;
}

// Writes the latest scan of the subset under the name; false when it could
// not be written (said by the writer).
bool WriteLatest(const EqSubset& subset, int first, const std::string& path, const Blank& blank,
                 float tolerance) {
    const int latest = subset.latest;
    const int n = pnPoints[latest];
    std::vector<float> radius = CopyFromFirst(ppRadius[latest], n);
    std::vector<float> values = EqComparisonValues(latest);
    const bool intensity = IsIntensityFile(latest);
    // An intensity file keeps its third column (held as the data).
    std::vector<float> third;
    if (intensity) {
        third = CopyFromFirst(ppData[latest], n);
    }
    // The blank counts only when its wavelength lies within the grouping tolerance of the group's
    // first scan; otherwise the values are written as they are.
    if (blank.loaded && std::fabs(blank.wavelength - pScanHeaders[first].fWavelength) < tolerance) {
        std::vector<float> onGrid(values.size(), 0.0f);
        // The blank has its own radii, so it is interpolated onto those of the scan before the two
        // are subtracted point by point.
        InterpolateOntoGrid(n, radius.data(), onGrid.data(),
                            static_cast<int>(blank.radius.size()) - 1, blank.radius.data(),
                            blank.value.data());
        for (int k = 1; k <= n; ++k) {
            values[k] -= onGrid[k];
        }
    }
    ScanHeader header = pScanHeaders[latest];
    if (intensity) {
        // The type letter follows the conversion: 'I' becomes 'R' and 'V' becomes 'W', while other
        // letters are kept. Only the local copy of the header changes, not the loaded scan.
        header.cType = header.cType == 'I' ? 'R' : header.cType == 'V' ? 'W' : header.cType;
    }
    return WriteScanFile(path.c_str(), n, radius.data(), values.data(),
                         third.empty() ? nullptr : third.data(), ppFileNames[latest].c_str(), 1,
                         &header);
}

}  // namespace

bool IsIntensityFile(int i) {
    const char c = ExtensionChar(i, 2);
    return c == 'i' || c == 'I';
}

bool IsInterferenceFile(int i) {
    const char c = ExtensionChar(i, 2);
    return c == 'p' || c == 'P';
}

bool EqComparisonValueValid(int i, int point) {
    if (!IsIntensityFile(i)) {
        return true;
    }
    // A missing third column reads as 0 and so makes the point invalid. The test matches the
    // condition in IntensityValue, and the two must be changed together.
    const float signal = ppThirdColumn[i] ? ppThirdColumn[i][point] : 0.0f;
    return signal > 0.0f && ppData[i][point] > 0.0f;
}

float EqComparisonValue(int i, int point) {
    if (IsIntensityFile(i)) {
        // The loader keeps an intensity file's third column as the data and
        // its signal column as the third column.
        const float signal = ppThirdColumn[i] ? ppThirdColumn[i][point] : 0.0f;
        return IntensityValue(signal, ppData[i][point]);
    }
    return ppData[i][point];
}

std::vector<float> EqComparisonValues(int i) {
    std::vector<float> values(static_cast<std::size_t>(pnPoints[i]) + 1, 0.0f);
    for (int k = 1; k <= pnPoints[i]; ++k) {
        values[k] = EqComparisonValue(i, k);
    }
    return values;
}

float CompareEqScans(int a, int b) {
    // Only b is checked, and it also supplies the window; a must already be a valid scan index.
    if (b < 1 || b > nScans) {
        return 0.0f;
    }
    const auto [first, last] = Window(b);
    return ScanPairRmsd(a, b, first, last);
}

// Works in two stages: scans are first gathered into groups by cell, wavelength and, in kind mode,
// kind letter, then each group is split into subsets of equal speed. Subsets of one group stand
// next to each other in the result, which SortEqData relies on.
std::vector<EqSubset> GroupEqScans(float tolerance) {
    std::vector<EqSubset> subsets;
    std::vector<bool> grouped(static_cast<std::size_t>(nScans) + 1, false);
    bool kindMode = false;
    int group = 0;
    const float profileSpeed = nScans > 0 ? pScanHeaders[nScans].fRpm : 0.0f;
    for (int i = 1; i <= nScans; ++i) {
        // Evaluated before grouped scans are skipped, so every scan's letter counts. Once on, the
        // mode stays on for later groups, while groups formed earlier keep the mode they were
        // formed with.
        kindMode = kindMode || KindLetterSwitchesKindMode(KindLetter(i));
        if (grouped[i]) {
            continue;
        }
        ++group;
        const ScanHeader& hi = pScanHeaders[i];
        std::vector<int> members;
        for (int j = i; j <= nScans; ++j) {
            const ScanHeader& hj = pScanHeaders[j];
            // Wavelengths are compared with the group's first scan, not with the previous member.
            // With a tolerance of 2, scans at 280 and 281.5 nm join, but 283 nm starts a new
            // group.
            if (!grouped[j] && hj.iCell == hi.iCell &&
                (!kindMode || KindLetter(j) == KindLetter(i)) &&
                std::fabs(hj.fWavelength - hi.fWavelength) < tolerance) {
                members.push_back(j);
                grouped[j] = true;
            }
        }
        std::vector<bool> placed(members.size(), false);
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (placed[m]) {
                continue;
            }
            // With speed steps in use the header speeds are not compared at all, so the whole
            // group forms one subset.
            const float speed = bUseSpeedSteps ? profileSpeed : pScanHeaders[members[m]].fRpm;
            EqSubset subset;
            subset.group = group;
            subset.kindMode = kindMode;
            // Starts below zero so that a scan at time 0 can become the latest.
            double latestTime = -1.0;
            for (std::size_t k = m; k < members.size(); ++k) {
                const int scan = members[k];
                if (placed[k] || (!bUseSpeedSteps && pScanHeaders[scan].fRpm != speed)) {
                    continue;
                }
                placed[k] = true;
                subset.scans.push_back(scan);
                // Times are compared in whole seconds and a tie keeps the scan found first: of
                // 100.2 and 100.9 s the one with the lower index stays the latest.
                const double t = std::trunc(pScanHeaders[scan].dTime);
                if (t > latestTime) {
                    latestTime = t;
                    subset.latest = scan;
                }
            }
            subsets.push_back(std::move(subset));
        }
    }
    return subsets;
}

// A subset of several scans takes two questions, first on the approach to equilibrium and then on
// the scan itself; a no to either leaves the subset out. A single scan has nothing to be compared
// with and gets only the second kind.
bool AskEqScanAcceptance(const EqSubset& subset) {
    const int latest = subset.latest;
    if (subset.scans.size() == 1) {
        ShowLatestScan(latest);
        return Ask(
            "accept EQ scan at %.0f nm and %.0f rpm to be included? (no time-course "
            "available)",
            latest);
    }
    std::vector<int> others;
    std::copy_if(subset.scans.begin(), subset.scans.end(), std::back_inserter(others),
                 [&](int s) { return s != latest; });
    // Sorted so that the connected curve runs forward in time; scans of equal time keep their
    // order in the subset.
    std::stable_sort(others.begin(), others.end(),
                     [](int a, int b) { return pScanHeaders[a].dTime < pScanHeaders[b].dTime; });
    const int n = static_cast<int>(others.size());
    std::vector<float> time(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<float> rmsd(time.size(), 0.0f);
    for (int k = 1; k <= n; ++k) {
        time[k] = static_cast<float>(pScanHeaders[others[k - 1]].dTime);
        // Each earlier scan is compared with the latest over the latest's fitting window, so a
        // curve falling towards 0 shows the approach to it.
        rmsd[k] = CompareEqScans(others[k - 1], latest);
    }
    ShowAuxiliaryCurve(time, rmsd, n, "elapsed time (sec)", "rmsd difference", 6);
    pAuxiliaryPlot->ToggleConnectPoints();
    if (!Ask("was equilibrium attained at %.0f nm and %.0f rpm?", latest)) {
        return false;
    }
    ShowLatestScan(latest);
    return Ask("accept EQ scan at %.0f nm and %.0f rpm to be included? ", latest);
}

void SortEqData(const EqSortOptions& options) {
    // Only the folder of the output path is used; the file names are built from the scans.
    const std::filesystem::path folder = std::filesystem::path(options.outputPath).parent_path();
    const Blank blank = ReadBlank(options.blankPath);
    const std::vector<EqSubset> subsets = GroupEqScans(options.tolerance);
    std::set<std::string> written;
    std::size_t at = 0;
    while (at < subsets.size()) {
        const int group = subsets[at].group;
        // The group's first scan leads its first subset, so its cell, wavelength and kind letter
        // stand for the whole group.
        const int first = subsets[at].scans.front();
        EqExperimentGroup xp;
        xp.folder = folder.string();
        xp.cell = pScanHeaders[first].iCell;
        xp.wavelength = pScanHeaders[first].fWavelength;
        const bool kindMode = subsets[at].kindMode;
        xp.kind = kindMode ? KindLetter(first) : '\0';
        // This inner loop is what advances the position, and it runs at least once per group, so
        // the outer loop comes to an end.
        for (; at < subsets.size() && subsets[at].group == group; ++at) {
            const EqSubset& subset = subsets[at];
            if (!AskEqScanAcceptance(subset)) {
                continue;
            }
            const std::string name = SubsetFileName(subset, first, kindMode, written);
            if (WriteLatest(subset, first, (folder / name).string(), blank, options.tolerance)) {
                // Listed only after a successful write, so the experiment file names no scan that
                // was declined or could not be written.
                xp.files.push_back(name);
                xp.lastIsInterference = IsInterferenceFile(subset.latest);
            }
        }
        if (options.makeXp && !xp.files.empty()) {
            WriteEqExperimentFile(xp, options);
        }
    }
    RequestSortRedraw();
}

bool SaveEqScan(const std::string& path) {
    // Takes the last scan in the scan order, so at least one scan must be loaded.
    const int s = piScanOrder[nScans];
    const int n = pnPoints[s];
    std::vector<float> radius = CopyFromFirst(ppRadius[s], n);
    // The values written are those of the fitted curve, not the measured data, under a copy of the
    // scan's own header.
    std::vector<float> fit = CopyFromFirst(ppFit[s], n);
    const ScanHeader header = pScanHeaders[s];
    return WriteScanFile(path.c_str(), n, radius.data(), fit.data(), nullptr, "equilibrium",
                         header.bTimeChecked, &header);
}
