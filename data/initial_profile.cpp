/*
 * Keeps a working copy of one scan beside its untouched measurement, filled either from a file or
 * from a loaded scan. Each extension first puts back the measured values its predecessor overwrote
 * on that side, then averages measured points just inside the limit into bins and evaluates the
 * polynomial through them outward. Because bins are built from the measurement and not from the
 * working copy, repeated limit changes don't accumulate. The two sides share the working copy and
 * the marks of what each wrote, so a profile must be in place before either side is extended.
 */
#include "data/initial_profile.h"

#include <algorithm>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "data/time_base.h"
#include "numerics/arrays.h"
#include "numerics/polynomial_interpolation.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

int nInitialPoints = 0;
float* pInitialRadius = nullptr;
float* pInitialData = nullptr;
float* pInitialMeasured = nullptr;
float* pInitialThird = nullptr;
ScanHeader InitialProfileHeader;
int nInitialPolyOrder = 1;
float fInitialExtrapFactor = 1.0f;

int iLeftExtended = 0;
int iRightExtended = 0;

namespace {

// Mean radius and signal of consecutive bins of the measured profile.
struct Bins {
    // Element 0 is a placeholder, so the vectors can be handed to polint, which counts from 1.
    std::vector<float> radius{0.0f}, signal{0.0f};  // 1-based
    int Count() const { return static_cast<int>(radius.size()) - 1; }
};

// Adds the bin over measured points first..last (inclusive).
void AddBin(Bins& bins, int first, int last) {
    // Sums the measured values, never the extended ones. The callers skip this when a bin would
    // hold no points, so the count is at least 1.
    float r = 0, s = 0;
    for (int k = first; k <= last; ++k) {
        r += pInitialRadius[k];
        s += pInitialMeasured[k];
    }
    const float count = static_cast<float>(last - first + 1);
    bins.radius.push_back(r / count);
    bins.signal.push_back(s / count);
}

// Sorting brings equal radii next to each other; the placeholder at index 0 is left out. The
// interpolation divides by differences of radii, so two equal ones would mean a division by zero.
bool HasCoincidingRadii(const Bins& bins) {
    std::vector<float> radii(bins.radius.begin() + 1, bins.radius.end());
    std::sort(radii.begin(), radii.end());
    return std::adjacent_find(radii.begin(), radii.end()) != radii.end();
}

void ShowNotExtended(const char* text) {
    PlayInfoSound();
    platform::messageBox(text, "ERROR",
                         {platform::Buttons::Ok, platform::Icon::None, platform::Owner::None});
    EndSound();
}

// Bins of k points that the polynomial can pass through; false (with a
// message) when the reference region leaves them empty or their radii coincide.
bool UsableBins(const Bins& bins, int pointsPerBin) {
    if (pointsPerBin < 1) {
        ShowNotExtended(
            "too few points of the initial profile near the fitting limit - the profile is used "
            "without extrapolation");
        return false;
    }
    if (HasCoincidingRadii(bins)) {
        ShowNotExtended(
            "coinciding radii in the initial profile near the fitting limit - the profile is "
            "used without extrapolation");
        return false;
    }
    return true;
}

// The polynomial passes exactly through every bin, so its degree is the bin count less one. Values
// below the baseline are raised to it, since a steep polynomial can plunge outside its bins.
float Extrapolated(const Bins& bins, float radius) {
    float value = 0, error = 0;
    polint(bins.radius.data(), bins.signal.data(), bins.Count(), radius, &value, &error);
    return value < Baseline.fValue ? Baseline.fValue : value;
}

bool RefuseIntensityData() {
    if (!bIntensityData) {
        return false;
    }
    ShowNotExtended("initial extrapolation not implemented yet!");
    return true;
}

// A polynomial of order m needs m + 1 bins: order 1 gives two bins and a straight line. A negative
// order counts as 0, one bin and a constant.
int PolynomialPoints() {
    return std::max(nInitialPolyOrder, 0) + 1;
}

}  // namespace

// The point count gives the bounds of the arrays being released, so it is cleared only after them.
void FreeInitialProfile() {
    free_vector(pInitialRadius, 1, nInitialPoints);
    free_vector(pInitialData, 1, nInitialPoints);
    free_vector(pInitialMeasured, 1, nInitialPoints);
    free_vector(pInitialThird, 1, nInitialPoints);
    pInitialRadius = pInitialData = pInitialMeasured = pInitialThird = nullptr;
    nInitialPoints = 0;
    iLeftExtended = 0;
    iRightExtended = 0;
}

int LoadInitialProfile(TXLAWindow*, const char* path) {
    bDataChanged = 1;
    const float binWidth = LoaderBinWidth();
    if (nScans < 1) {
        platform::messageBox("please load data files first", "INITIAL PROFILE");
        return 0;
    }
    // The old profile goes before the read, so a failed read leaves none loaded.
    FreeInitialProfile();
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    if (!ReadScanFile(path, &InitialProfileHeader, &n, &radius, &signal, &third, nullptr,
                      binWidth)) {
        ShowUnreadableFile(path);
        return 0;
    }
    // A mismatch only warns; loading goes on.
    if (bCheckTimeStamps && InitialProfileHeader.bTimeChecked != pScanHeaders[1].bTimeChecked) {
        PlayErrorSound();
        platform::messageBox(
            std::string(path) + "\n time stamp correction discrepancy with previous data!",
            "LOAD ERROR");
        EndSound();
    }
    // Must precede the comparison with the earliest scan's time below, which is an exact equality.
    ApplyTimeBase(InitialProfileHeader);
    // The arrays from the reader are taken over, not copied; only the working data gets an array
    // of its own, as the extensions overwrite it.
    nInitialPoints = n;
    pInitialRadius = radius;
    pInitialMeasured = signal;
    pInitialThird = third;
    pInitialData = vector(1, n);
    std::copy(signal + 1, signal + n + 1, pInitialData + 1);

    bFirstScanIsInitialProfile = 0;
    const int earliest = piScanOrder[1];
    if (InitialProfileHeader.dTime == pScanHeaders[earliest].dTime) {
        // The profile is the earliest scan: fitted exactly, left out of the rmsd.
        bFirstScanIsInitialProfile = 1;
        for (int k = 1; k <= pnPoints[earliest]; ++k) {
            ppFit[earliest][k] = ppData[earliest][k];
            ppResiduals[earliest][k] = 0;
        }
    }
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    return 1;
}

bool CopyScanToInitialProfile(int position) {
    if (position < 1 || position > nScans) {
        return false;
    }
    const int k = piScanOrder[position];
    const int n = pnPoints[k];
    // The position is checked before this, so a refused call keeps the current profile.
    FreeInitialProfile();
    bFirstScanIsInitialProfile = 0;
    nInitialPoints = n;
    pInitialRadius = vector(1, n);
    pInitialData = vector(1, n);
    pInitialMeasured = vector(1, n);
    pInitialThird = vector(1, n);
    for (int j = 1; j <= n; ++j) {
        pInitialRadius[j] = ppRadius[k][j];
        pInitialData[j] = pInitialMeasured[j] = ppFit[k][j] = ppData[k][j];
        pInitialThird[j] = ppThirdColumn[k] ? ppThirdColumn[k][j] : 0;
    }
    InitialProfileHeader = pScanHeaders[k];
    InitialProfileHeader.nPoints = n;
    ApplyTimeBase(InitialProfileHeader);
    return true;
}

bool InitialProfileFromScan(int position) {
    if (!CopyScanToInitialProfile(position)) {
        return false;
    }
    ExtrapolateInitialProfileLeft();
    ExtrapolateInitialProfileRight();
    return true;
}

bool InitialProfileFromFirstScan() {
    if (!InitialProfileFromScan(1)) {
        return false;
    }
    // Set last, because copying the scan clears the mark.
    bFirstScanIsInitialProfile = 1;
    return true;
}

void ExtrapolateInitialProfileLeft() {
    const float limit = FitLeftLim;
    const float meniscus = Meniscus.fValue;
    // The intensity check stands last, so its message appears only when an extension would
    // otherwise be made.
    if (!(limit > meniscus) || !bExpInitialDist || nInitialPoints < 1 || RefuseIntensityData()) {
        return;
    }
    const int n = nInitialPoints;
    // Puts back what the last left extension wrote, stopping short of points the right extension
    // owns.
    for (int k = 1; k <= iLeftExtended && (iRightExtended == 0 || k < iRightExtended); ++k) {
        pInitialData[k] = pInitialMeasured[k];
    }
    iLeftExtended = 0;

    // With meniscus 6.0, limit 6.1 and factor 1, the reference region runs from 6.1 to 6.2.
    const float target = limit + (limit - meniscus) * fInitialExtrapFactor;
    int i = 1;
    while (i <= n && pInitialRadius[i] < meniscus) {
        ++i;
    }
    while (i <= n && pInitialRadius[i] < limit) {
        ++i;
    }
    int g = i;
    while (g < n && pInitialRadius[g] < target) {
        ++g;
    }
    const int order = PolynomialPoints();
    // Integer division drops leftover points at the far end. With i = 11, g = 31 and two bins,
    // each takes 10 points: 11 to 20 and 21 to 30. Zero means too few points, or no point at or
    // beyond the limit.
    const int perBin = i <= n ? (g - i) / order : 0;
    Bins bins;
    for (int b = 0; b < order && perBin > 0; ++b) {
        AddBin(bins, i + b * perBin, i + (b + 1) * perBin - 1);
    }
    if (!UsableBins(bins, perBin)) {
        return;
    }
    // Point i, the first at or beyond the limit, is replaced too, so the curve joins there on a
    // polynomial value.
    for (int k = 1; k <= i; ++k) {
        pInitialData[k] = Extrapolated(bins, pInitialRadius[k]);
    }
    // The extended part never decreases towards the limit.
    for (int k = i; k >= 2; --k) {
        if (pInitialData[k - 1] > pInitialData[k]) {
            pInitialData[k - 1] = pInitialData[k];
        }
    }
    iLeftExtended = i;
}

void ExtrapolateInitialProfileRight() {
    const float limit = FitRightLim;
    const float bottom = Bottom.fValue;
    if (!bExpInitialDist || !(limit < bottom) || nInitialPoints < 1 || RefuseIntensityData()) {
        return;
    }
    const int n = nInitialPoints;
    if (iRightExtended > 0) {
        // Starts after the left extension's last point where the two overlap, so its values
        // survive.
        for (int k = std::max(iRightExtended, iLeftExtended + 1); k <= n; ++k) {
            pInitialData[k] = pInitialMeasured[k];
        }
    }
    iRightExtended = 0;

    int i = n;
    while (i >= 1 && pInitialRadius[i] > bottom) {
        --i;
    }
    while (i >= 1 && pInitialRadius[i] > limit) {
        --i;
    }
    // The reference region is three times as wide as the gap to the bottom: limit 7.1 and bottom
    // 7.2 reach back to 6.8. The left side's adjustable factor plays no part here.
    const float target = limit - 3.0f * (bottom - limit);
    int f = i;
    while (f > 1 && pInitialRadius[f] > target) {
        --f;
    }
    const int order = PolynomialPoints();
    const int perBin = i >= 1 ? (i - f) / order : 0;
    Bins bins;
    // Counts down so that the bins come in rising radius, ending at point i. With i = 90, f = 70
    // and two bins: 71 to 80, then 81 to 90.
    for (int b = order - 1; b >= 0 && perBin > 0; --b) {
        AddBin(bins, i - (b + 1) * perBin + 1, i - b * perBin);
    }
    if (!UsableBins(bins, perBin)) {
        return;
    }
    // Runs to the last point, including those beyond the bottom. Unlike on the left, no pass
    // afterwards forces the values to be monotonic.
    for (int k = n; k >= i; --k) {
        pInitialData[k] = Extrapolated(bins, pInitialRadius[k]);
    }
    iRightExtended = i;
}
