/*
 * Keeps the data and the fit in two versions, as measured and linearized by a power law above a
 * baseline, while ppData and ppFit hold whichever is shown. bTransformedShown tells which one that
 * is, and dAppliedPower and dAppliedBaseline tell how the linearized copies were made. An update
 * first takes changes in the shown arrays back into the copies, then derives the linearized
 * version anew if the parameters changed, and last writes the wanted version out. That order
 * matters: values not yet taken back would be overwritten. The remaining routines refresh grid,
 * plots and rmsd around this step, or show the measured version for a limited scope.
 */
#include "fitting/nonlinear_detection.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/rmsd.h"
#include "plot/main_plots.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"

NonlinearDetectionCopiesRecord NonlinearDetectionCopies;

namespace {

NonlinearDetectionCopiesRecord& Copies() {
    return NonlinearDetectionCopies;
}

bool DetectionOn() {
    // Scans count from 1, so pnPoints needs more than nScans entries.
    return nScans >= 1 && NonlinearDetectionState.bNonlinearDetection &&
           static_cast<int>(pnPoints.size()) > nScans;
}

// The copies hold single-precision values: the power is taken in single
// precision too (within an ulp or two of the double one, and several times
// faster, which a new p on every point of a large set needs).
float PowerAbove(float y, double e, double b) {
    // Rounding b to single cannot carry it past y, itself a single-precision value above b, so the
    // base of the power is not negative.
    const float base = static_cast<float>(b);
    return y > b ? std::pow(y - base, static_cast<float>(e)) + base : y;
}
float Forward(float y, double p, double b) {
    return PowerAbove(y, p, b);
}
float Backward(float y, double p, double b) {
    // A power of 0 or less has no usable reciprocal; exponent 0 then takes every value above b to
    // b + 1.
    return PowerAbove(y, p > 0 ? 1.0 / p : 0.0, b);
}

// Both versions of one scan's row from the values shown, which are the
// linearized ones when linearized is set.
void FillRow(std::vector<float>& measured, std::vector<float>& linear, const float* shown, int n,
             bool linearized, double p, double b) {
    measured.assign(n + 1, 0.0f);
    linear.assign(n + 1, 0.0f);
    // Without a shown row both versions stay zero, but with the full n + 1 entries that RowFits
    // asks for.
    if (shown == nullptr) {
        return;
    }
    for (int j = 1; j <= n; ++j) {
        const float v = shown[j];
        measured[j] = linearized ? Backward(v, p, b) : v;
        linear[j] = linearized ? v : Forward(v, p, b);
    }
}

// The values shown that differ from their version (changed by a data tool,
// a noise subtraction or a new fit) go back into it; the other version
// follows at those points only.
void TakeBackRow(std::vector<float>& measured, std::vector<float>& linear, const float* shown,
                 int n, bool linearized, double p, double b) {
    if (shown == nullptr) {
        return;
    }
    // With p = 2 and b = 0, a measured 3 is shown linearized as 9. If the shown value is changed
    // to 16, the linear copy takes 16 and the measured one becomes 4. Untouched points are not
    // converted back, so their measured values pick up no rounding error.
    std::vector<float>& same = linearized ? linear : measured;
    std::vector<float>& other = linearized ? measured : linear;
    for (int j = 1; j <= n; ++j) {
        const float v = shown[j];
        // A NaN differs from everything, itself included, and is therefore taken back too.
        if (!(v == same[j])) {
            same[j] = v;
            other[j] = linearized ? Backward(v, p, b) : Forward(v, p, b);
        }
    }
}

// Rows carry an unused entry 0, hence n + 1. A scan whose number of points has changed fails here.
bool RowFits(const DetectionCopy& copy, int i, int n) {
    return i < static_cast<int>(copy.size()) && static_cast<int>(copy[i].size()) == n + 1;
}

void TakeBackShownVersions() {
    NonlinearDetectionCopiesRecord& c = Copies();
    // Has to be read before the resize below, which would make new scans look like old ones.
    const int oldScans = c.ppNLDData.empty() ? 0 : static_cast<int>(c.ppNLDData.size()) - 1;
    const double p = c.dAppliedPower, b = c.dAppliedBaseline;
    for (DetectionCopy* copy : {&c.ppNLDData, &c.ppNLDFit, &c.ppNLDDataT, &c.ppNLDFitT}) {
        copy->resize(nScans + 1);
    }
    for (int i = 1; i <= nScans; ++i) {
        const int n = pnPoints[i];
        // A scan the copies had not seen yet holds the values as measured.
        const bool linearized = i <= oldScans && c.bTransformedShown;
        // All four rows must match the present number of points; if one does not, the whole scan
        // is rebuilt from the shown values.
        const bool kept = i <= oldScans && RowFits(c.ppNLDData, i, n) &&
                          RowFits(c.ppNLDFit, i, n) && RowFits(c.ppNLDDataT, i, n) &&
                          RowFits(c.ppNLDFitT, i, n);
        if (kept) {
            TakeBackRow(c.ppNLDData[i], c.ppNLDDataT[i], ppData[i], n, linearized, p, b);
            TakeBackRow(c.ppNLDFit[i], c.ppNLDFitT[i], ppFit[i], n, linearized, p, b);
        } else {
            FillRow(c.ppNLDData[i], c.ppNLDDataT[i], ppData[i], n, linearized, p, b);
            FillRow(c.ppNLDFit[i], c.ppNLDFitT[i], ppFit[i], n, linearized, p, b);
        }
    }
}

// Writes into rows that must already have the length of their source; TakeBackShownVersions sees
// to that beforehand.
void Linearize(const DetectionCopy& from, DetectionCopy& to, double p, double b) {
    for (int i = 1; i <= nScans; ++i) {
        const std::vector<float>& u = from[i];
        std::vector<float>& t = to[i];
        for (std::size_t j = 1; j < u.size(); ++j) {
            t[j] = Forward(u[j], p, b);
        }
    }
}

void Show(const DetectionCopy& data, const DetectionCopy& fit) {
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            if (ppData[i] != nullptr) {
                ppData[i][j] = data[i][j];
            }
            if (ppFit[i] != nullptr) {
                ppFit[i][j] = fit[i][j];
            }
        }
    }
}

void UpdateBothRmsd() {
    NonlinearDetectionCopiesRecord& c = Copies();
    c.fRmsdTransformed = NonlinearDetectionRmsd(c.ppNLDDataT, c.ppNLDFitT);
    c.fRmsdUntransformed = NonlinearDetectionRmsd(c.ppNLDData, c.ppNLDFit);
}

bool FitCopiesPresent() {
    const NonlinearDetectionCopiesRecord& c = Copies();
    return static_cast<int>(c.ppNLDFit.size()) == nScans + 1 &&
           static_cast<int>(c.ppNLDFitT.size()) == nScans + 1;
}

// The grid follows the values now shown. A grid that stands keeps its
// fitted noise; only a missing grid is built, without a transform of its own.
void GridFollowsShownValues() {
    if (RefreshGridKeepingNoise()) {
        return;
    }
    NonlinearDetectionCopiesRecord& c = Copies();
    // While the flag is set, RefreshNonlinearDetection returns at once, so a call to it during the
    // build does nothing. The former value is put back because ReapplyNonlinearDetection may have
    // set it further out.
    const std::uint8_t reapplying = c.bNLDReapplying;
    c.bNLDReapplying = 1;
    BuildCommonRadialGrid();
    c.bNLDReapplying = reapplying;
}

}  // namespace

// Continuous at b, and values at or below b pass unchanged. With p = 2 and b = 1, a y of 3 gives 2
// * 2 + 1 = 5, which DetectionInverse returns to 3.
double DetectionTransform(double y, double p, double b) {
    return y > b ? std::pow(y - b, p) + b : y;
}

double DetectionInverse(double y, double p, double b) {
    return y > b ? std::pow(y - b, p > 0 ? 1.0 / p : 0.0) + b : y;
}

// Also serves when copies exist: matching rows are kept and only take up changed values.
bool AllocNonlinearDetectionCopies() {
    if (!DetectionOn()) {
        return false;
    }
    TakeBackShownVersions();
    return true;
}

void FreeNonlinearDetectionCopies() {
    NonlinearDetectionCopiesRecord& c = Copies();
    for (DetectionCopy* copy : {&c.ppNLDData, &c.ppNLDFit, &c.ppNLDDataT, &c.ppNLDFitT}) {
        // Swapping with an empty temporary releases the memory, which clear() need not do.
        DetectionCopy().swap(*copy);
    }
    // The arrays left behind hold the data as read.
    c.bTransformedShown = 0;
    c.fRmsdTransformed = c.fRmsdUntransformed = 0;
}

bool UpdateNonlinearDetectionCopies(double p, double b, bool show) {
    if (!DetectionOn()) {
        return false;
    }
    NonlinearDetectionCopiesRecord& c = Copies();
    // Changes in the shown arrays belong to the old power, baseline and version, so they are taken
    // back before any of these three is replaced.
    TakeBackShownVersions();
    // With unchanged parameters the linearized copies stand, as changed points were already
    // converted one by one.
    if (p != c.dAppliedPower || b != c.dAppliedBaseline) {
        Linearize(c.ppNLDData, c.ppNLDDataT, p, b);
        Linearize(c.ppNLDFit, c.ppNLDFitT, p, b);
        c.dAppliedPower = p;
        c.dAppliedBaseline = b;
    }
    c.bTransformedShown = show;
    if (show) {
        Show(c.ppNLDDataT, c.ppNLDFitT);
    } else {
        Show(c.ppNLDData, c.ppNLDFit);
    }
    UpdateBothRmsd();
    return true;
}

bool SetNonlinearDetection(double p, double b, bool show) {
    if (!UpdateNonlinearDetectionCopies(p, b, show)) {
        return false;
    }
    // RefreshNonlinearDetection sets this flag when its caller wants the grid left alone.
    if (!Copies().bNLDKeepGrid) {
        GridFollowsShownValues();
    }
    RedrawDataPlot(true);
    UpdateResiduals(true);
    // The data shown anew are a new result: their rms per scan goes with them.
    WriteScanRms();
    UpdateResidualHistogram();
    CalculateRmsd();
    return true;
}

bool ReapplyNonlinearDetection(double p, double b, bool show) {
    NonlinearDetectionCopiesRecord& c = Copies();
    const std::uint8_t reapplying = c.bNLDReapplying;
    c.bNLDReapplying = 1;
    SetNonlinearDetection(p, b, show);
    c.bNLDReapplying = reapplying;
    // Tells whether the detection is switched on, not whether the update succeeded.
    return NonlinearDetectionState.bNonlinearDetection != 0;
}

// Takes a newly computed ppFit as being in the version shown and derives the other from it. The
// data copies, the grid and the plots are not touched, and scans whose rows do not match are
// passed over.
bool TransformFitForNonlinearDetection() {
    if (!DetectionOn() || !FitCopiesPresent()) {
        return false;
    }
    NonlinearDetectionCopiesRecord& c = Copies();
    const double p = c.dAppliedPower, b = c.dAppliedBaseline;
    for (int i = 1; i <= nScans; ++i) {
        const int n = pnPoints[i];
        if (RowFits(c.ppNLDFit, i, n) && RowFits(c.ppNLDFitT, i, n)) {
            FillRow(c.ppNLDFit[i], c.ppNLDFitT[i], ppFit[i], n, c.bTransformedShown != 0, p, b);
        }
    }
    UpdateBothRmsd();
    return true;
}

bool RefreshNonlinearDetection(bool rebuildGrid) {
    NonlinearDetectionCopiesRecord& c = Copies();
    if (!DetectionOn() || c.bNLDReapplying) {
        return false;
    }
    const std::uint8_t keepGrid = c.bNLDKeepGrid;
    // The flag is only ever raised here, so a caller further out that has set it keeps its grid
    // even with rebuildGrid true.
    if (!rebuildGrid) {
        c.bNLDKeepGrid = 1;
    }
    const bool done = SetNonlinearDetection(c.dAppliedPower, c.dAppliedBaseline,
                                            NonlinearDetectionState.bShowTransformed != 0);
    c.bNLDKeepGrid = keepGrid;
    return done;
}

void SwitchNonlinearDetectionOff() {
    NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    NonlinearDetectionCopiesRecord& c = Copies();
    if (n.bNonlinearDetection && c.bTransformedShown) {
        n.bShowTransformed = 0;
        // The measured values must return to ppData and ppFit while the detection still counts as
        // on; once the flag below is cleared, the update would refuse.
        SetNonlinearDetection(c.dAppliedPower, c.dAppliedBaseline, false);
    }
    n.bNonlinearDetection = 0;
    n.bShowTransformed = 0;
    n.bFitNLDPower = 0;
    FreeNonlinearDetectionCopies();
}

float NonlinearDetectionRmsd(const DetectionCopy& u, const DetectionCopy& v) {
    double sum = 0;
    long count = 0;
    // Pools the squares of all points in the fit windows, so a scan with more points weighs more.
    // Differences of 0.3 and 0.4 give sqrt(0.25 / 2), about 0.354. With no usable point the result
    // is 0.
    for (const int i : RmsdScans()) {
        if (!RowFits(u, i, pnPoints[i]) || !RowFits(v, i, pnPoints[i])) {
            continue;
        }
        for (int j = std::max(piFitFirst[i], 1); j <= piFitLast[i] && j <= pnPoints[i]; ++j) {
            const double d = static_cast<double>(u[i][j]) - v[i][j];
            sum += d * d;
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

float GetNonlinearDetectionRmsd() {
    // The value stored by the last UpdateBothRmsd; changes to ppFit since then are not in it.
    return Copies().fRmsdUntransformed;
}

bool MeasuredCopiesInUse() {
    const NonlinearDetectionCopiesRecord& c = Copies();
    return DetectionOn() && static_cast<int>(c.ppNLDData.size()) == nScans + 1 &&
           FitCopiesPresent();
}

// Falls back to the shown row when the copies are not in use or do not match. A pointer into the
// copies lasts only until that row is rebuilt or the copies are freed.
const float* MeasuredDataRow(int i) {
    const NonlinearDetectionCopiesRecord& c = Copies();
    if (MeasuredCopiesInUse() && RowFits(c.ppNLDData, i, pnPoints[i])) {
        return c.ppNLDData[i].data();
    }
    return ppData[i];
}

const float* MeasuredFitRow(int i) {
    const NonlinearDetectionCopiesRecord& c = Copies();
    if (MeasuredCopiesInUse() && RowFits(c.ppNLDFit, i, pnPoints[i])) {
        return c.ppNLDFit[i].data();
    }
    return ppFit[i];
}

float FitObjectiveRmsd() {
    const float shown = CalculateRmsd();
    if (!MeasuredCopiesInUse()) {
        return shown;
    }
    // Set after CalculateRmsd, so that the rmsd in measured units is the one left in fRmsd.
    FitControl.fRmsd = GetNonlinearDetectionRmsd();
    return FitControl.fRmsd;
}

// Does nothing unless the linearized version is shown; swapped_ then stays false and the
// destructor has nothing to undo.
MeasuredVersionShown::MeasuredVersionShown(bool gridFollows) {
    const NonlinearDetectionCopiesRecord& c = Copies();
    if (!MeasuredCopiesInUse() || !c.bTransformedShown) {
        return;
    }
    swapped_ = UpdateNonlinearDetectionCopies(c.dAppliedPower, c.dAppliedBaseline, false);
    // Remembers whether the grid really followed, since only then must the destructor refresh it
    // again.
    gridFollows_ = swapped_ && gridFollows && RefreshGridKeepingNoise();
    // Leaving here skips only the residuals; swapped_ stays set and the destructor still switches
    // back.
    if (!swapped_ || static_cast<int>(ppResiduals.size()) <= nScans) {
        return;
    }
    // The residuals are data minus fit where they are computed (inside the
    // fit window) and 0 elsewhere; data and fit agree in one version exactly
    // where they agree in the other.
    residuals_.resize(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        float* r = ppResiduals[i];
        if (r == nullptr || ppData[i] == nullptr || ppFit[i] == nullptr) {
            continue;
        }
        // Entry 0 of the saved row is point 1 of the scan. Scans skipped above keep an empty row,
        // by which the destructor knows them.
        residuals_[i].assign(r + 1, r + pnPoints[i] + 1);
        for (int j = 1; j <= pnPoints[i]; ++j) {
            r[j] = r[j] != 0 ? ppData[i][j] - ppFit[i][j] : 0.0f;
        }
    }
}

MeasuredVersionShown::~MeasuredVersionShown() {
    if (!swapped_) {
        return;
    }
    const NonlinearDetectionCopiesRecord& c = Copies();
    // Values changed while the measured version was shown are taken back first and so reach the
    // linearized version too.
    UpdateNonlinearDetectionCopies(c.dAppliedPower, c.dAppliedBaseline, true);
    if (gridFollows_) {
        RefreshGridKeepingNoise();
    }
    // The saved residuals are copied back rather than recomputed, with both sizes checked in case
    // the number of scans changed in between.
    for (std::size_t i = 1; i < residuals_.size() && i < ppResiduals.size(); ++i) {
        if (!residuals_[i].empty() && ppResiduals[i] != nullptr) {
            std::copy(residuals_[i].begin(), residuals_[i].end(), ppResiduals[i] + 1);
        }
    }
}
