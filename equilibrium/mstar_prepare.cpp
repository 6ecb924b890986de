// The working copies of the M* display and the re-creation of its arrays.
#include <algorithm>
#include <cmath>
#include <utility>

#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_plots.h"
#include "equilibrium/mstar_state.h"
#include "platform/ui.h"
#include "state/model_params.h"

namespace {

// Spacing of the points added between the data and meniscus or bottom, cm.
constexpr float kStep = 0.001f;
// Points of the extrapolation curves and the baseline line.
constexpr int kMstarPrepareCurvePoints = 100;

constexpr const char* kMissingDataText =
    "ERROR:  Data Range Must Include Meniscus and Bottom for c(M) smoothing of MSTAR\n"
    "(manually edit the data file and append a few 'data points' beyond the desired bottom "
    "radius)";

// Smallest p >= 1 with first - p * step <= meniscus, in single precision.
int PrependCount(float first, float meniscus) {
    // The division may round either way, so the search starts one below the floor and steps up
    // using the same expression CopyScan uses for the radii; the first added point then really
    // reaches the meniscus. From 6.0 to 5.9955 cm the quotient is about 4.5, the search starts at
    // 3 and ends at 5.
    int p = std::max(1, static_cast<int>(std::floor((first - meniscus) / kStep)) - 1);
    while (first - static_cast<float>(p) * kStep > meniscus) {
        ++p;
    }
    return p;
}

// Smallest q >= 1 with last + q * step >= bottom, in single precision.
int AppendCount(float last, float bottom) {
    // Mirrors PrependCount. From 7.1 to 7.1025 cm the quotient is about 2.5, so the search starts
    // at 1 and ends at 3.
    int q = std::max(1, static_cast<int>(std::floor((bottom - last) / kStep)) - 1);
    while (last + static_cast<float>(q) * kStep < bottom) {
        ++q;
    }
    return q;
}

// Every table gets nScans + 1 rows so that scans can be indexed from 1. The rows of the working
// copies stay empty here, because their lengths are known only once CopyScan has counted the added
// points.
void SizeTables() {
    const std::size_t scans = static_cast<std::size_t>(nScans) + 1;
    for (std::vector<int>* table : {&pnMstarPoints, &pnMstarPrepended, &piMstarFirst, &piMstarLast,
                                    &piMstarMeniscus, &piMstarBottom}) {
        table->assign(scans, 0);
    }
    for (std::vector<float>* results : {&pMstarK, &pMstarA0, &pMstarMwavg, &pMstarMlin}) {
        results->assign(scans, 0.0f);
    }
    const std::vector<float> curve(kMstarPrepareCurvePoints + 1, 0.0f);
    for (MstarArrays* curves : {&ppBaselineCurveX, &ppBaselineCurveY, &ppMeniscusExtrapR,
                                &ppMeniscusExtrapS, &ppBottomExtrapR, &ppBottomExtrapM}) {
        curves->assign(scans, curve);
    }
    // Three floats hold two points and the unused element 0; the Mwavg marker below has a single
    // point and needs two.
    ppA0MarkerX.assign(scans, std::vector<float>(3, 0.0f));
    ppA0MarkerY.assign(scans, std::vector<float>(3, 0.0f));
    ppMwavgMarkerX.assign(scans, std::vector<float>(2, 0.0f));
    ppMwavgMarkerY.assign(scans, std::vector<float>(2, 0.0f));
    for (MstarArrays* copies : {&ppMstarRadius, &ppMstarSignal, &ppMstarFit, &ppMstarCellSignal}) {
        copies->assign(scans, {});
    }
}

// ResizeMstarArrays and FreeMstarData both walk this list, so a derived array entered here is
// sized and released with the others.
MstarArrays* const kDerivedArrays[] = {
    &ppMstar,       &ppMstarOfFit, &ppRSquared, &ppConc,     &ppLnc,       &ppConcSmoothed,
    &ppLncSmoothed, &ppLncLine,    &ppLncOfFit, &ppMwappLnc, &ppMwappDcDr, &ppMwappOfFit,
};

// The points scan i needs before its first (p) and after its last (q) to
// reach the meniscus and the bottom.
std::pair<int, int> ExtensionOfScan(int i, float rm, float rb) {
    const int loaded = pnPoints[i];
    const float* r = ppRadius[i];
    int p = 0;
    int q = 0;
    // A scan without points has no r[1] to extend from and gets no added points.
    if (loaded >= 1) {
        // A meniscus that is not set (0) is not extended to.
        if (rm > 0.0f && rm < r[1]) {
            p = PrependCount(r[1], rm);
        }
        if (r[loaded] < rb) {
            q = AppendCount(r[loaded], rb);
        }
    }
    return {p, q};
}

// Copies scan i into its working copy, extended towards meniscus and
// bottom; false when c(M) smoothing needs points the data do not have.
bool CopyScan(int i, float rm, float rb) {
    const int loaded = pnPoints[i];
    const float* r = ppRadius[i];
    const auto [p, q] = ExtensionOfScan(i, rm, rb);
    // Added points have no fitted value, so smoothing accepts only scans that already reach both
    // ends. The refusal comes before anything of this scan is written.
    if (bCofMSmoothing && (p > 0 || q > 0)) {
        return false;
    }
    const int n = p + loaded + q;
    std::vector<float>& radius = ppMstarRadius[i];
    std::vector<float>& signal = ppMstarSignal[i];
    std::vector<float>& fit = ppMstarFit[i];
    radius.assign(n + 1, 0.0f);
    signal.assign(n + 1, 0.0f);
    fit.assign(n + 1, 0.0f);
    for (int j = 1; j <= p; ++j) {
        // Keeps the radii ascending up to the first loaded one: with p = 5 the added points run
        // from r[1] - 0.005 to r[1] - 0.001.
        radius[j] = r[1] - static_cast<float>(p - j + 1) * kStep;
    }
    for (int k = 1; k <= loaded; ++k) {
        radius[p + k] = r[k];
        signal[p + k] = ppData[i][k];
        // Points on the meniscus or the bottom keep their fitted value, whereas the cell signal
        // below leaves out both ends.
        if (bCofMSmoothing && ppFit[i] && r[k] >= Meniscus.fValue && r[k] <= Bottom.fValue) {
            fit[p + k] = ppFit[i][k];
        }
    }
    for (int j = 1; j <= q; ++j) {
        radius[p + loaded + j] = r[loaded] + static_cast<float>(j) * kStep;
    }
    std::vector<float>& cell = ppMstarCellSignal[i];
    cell.assign(n + 1, 0.0f);
    for (int j = 1; j <= n; ++j) {
        if (radius[j] > rm && radius[j] < rb) {
            cell[j] = signal[j];
        }
    }
    pnMstarPoints[i] = n;
    pnMstarPrepended[i] = p;
    return true;
}

}  // namespace

// Copies each scan, places its fitting window, and sizes the derived arrays once all lengths are
// known. Results computed earlier are lost, so they have to be calculated again afterwards.
bool PrepareMstarData() {
    // Tables already sized for this number of scans are reused, and the flag records that their
    // contents are being replaced. After FreeMstarData the size is 0, so the tables are built
    // anew.
    if (static_cast<int>(pnMstarPoints.size()) == nScans + 1) {
        bMstarPointsChanged = 1;
    } else {
        SizeTables();
    }
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    for (int i = 1; i <= nScans; ++i) {
        if (!CopyScan(i, rm, rb)) {
            SayMstarDataMissCell();
            SwitchOffCofMSmoothing();
            return false;
        }
        // Has to follow CopyScan, which has just set the point counts this reads.
        SetMstarWindowIndices(i);
    }
    ResizeMstarArrays();
    return true;
}

// Uses the same extension counts as CopyScan but changes nothing and ignores the smoothing flag,
// so it can be asked beforehand. Scans without points do not make it false.
bool MstarScansReachMeniscusAndBottom() {
    for (int i = 1; i <= nScans; ++i) {
        const auto [p, q] = ExtensionOfScan(i, Meniscus.fValue, Bottom.fValue);
        if (p > 0 || q > 0) {
            return false;
        }
    }
    return true;
}

void SayMstarDataMissCell() {
    platform::messageBox(kMissingDataText, "MISSING DATA",
                         platform::BoxStyle{.owner = platform::Owner::None});
}

// Every derived array is set to zero and may move in memory, hence the views are attached again at
// the end. That step also covers the working copies CopyScan has just resized.
void ResizeMstarArrays() {
    for (MstarArrays* arrays : kDerivedArrays) {
        arrays->assign(static_cast<std::size_t>(nScans) + 1, {});
        for (int i = 1; i <= nScans; ++i) {
            (*arrays)[i].assign(static_cast<std::size_t>(pnMstarPoints[i]) + 1, 0.0f);
        }
    }
    ReattachMstarViews();
}

// Clearing pnMstarPoints matters beyond its memory: PrepareMstarData takes its size as the sign
// that the tables exist.
void FreeMstarData() {
    for (std::vector<int>* table : {&pnMstarPoints, &pnMstarPrepended, &piMstarFirst, &piMstarLast,
                                    &piMstarMeniscus, &piMstarBottom}) {
        table->clear();
    }
    for (std::vector<float>* results : {&pMstarK, &pMstarA0, &pMstarMwavg, &pMstarMlin}) {
        results->clear();
    }
    for (MstarArrays* arrays :
         {&ppBaselineCurveX, &ppBaselineCurveY, &ppMeniscusExtrapR, &ppMeniscusExtrapS,
          &ppBottomExtrapR, &ppBottomExtrapM, &ppA0MarkerX, &ppA0MarkerY, &ppMwavgMarkerX,
          &ppMwavgMarkerY, &ppMstarRadius, &ppMstarSignal, &ppMstarFit, &ppMstarCellSignal}) {
        arrays->clear();
    }
    for (MstarArrays* arrays : kDerivedArrays) {
        arrays->clear();
    }
}

void SetMstarWindowIndices(int i) {
    const int n = pnMstarPoints[i];
    const int p = pnMstarPrepended[i];
    // The window is given in loaded points, so the points added in front shift it: loaded point 10
    // becomes 15 after 5 added ones. A scan without points gets 1 for both ends, so its arrays
    // must not be read at these positions unchecked.
    piMstarFirst[i] = std::clamp(piFitFirst[i] + p, 1, std::max(n, 1));
    piMstarLast[i] = std::clamp(piFitLast[i] + p, 1, std::max(n, 1));
}
