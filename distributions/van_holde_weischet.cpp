/*
 * Finds one sedimentation coefficient per signal level of the loaded scans and draws step-shaped
 * fits from them. RunVanHoldeWeischet drives the work: RefusedData checks the scans, the baseline
 * is measured once, and a loop divides the scans into fractions, lowering the resolution until
 * none stays empty. The later steps hand their results on through FractionArrays, from radii to s
 * values to one straight line per fraction, so their order is fixed. The distribution ends in
 * ContiArrays and the fits in ppFit. bVhwFlotation mirrors the geometry, swapping which end of the
 * radius range counts as the start.
 */
#include "distributions/van_holde_weischet.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/fraction_arrays.h"
#include "distributions/grid_arrays.h"
#include "fitting/rmsd.h"
#include "numerics/straight_line.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_outcome.h"

namespace {

constexpr float kWindow = 0.05f;  // cm: the width of the baseline and plateau averages
// Both the lowest resolution accepted and the point where the stepwise reduction gives up.
constexpr int kFewestFractions = 4;
constexpr const char* kVhwCaption = "Van Holde Weischet Analysis";

double VhwScanTime(int scan) {
    return pScanHeaders[scan].dTime;
}

// Squared angular velocity in rad²/s², taken from scan 1 for the whole run: 60000 rpm gives 6283
// rad/s and about 3.95e7.
double Omega2() {
    const double omega = double(pScanHeaders[1].fRpm) * 2.0 * M_PI / 60.0;
    return omega * omega;
}

// The mean of the scan's data over its points with radii in [from, to].
float MeanOver(int scan, float from, float to) {
    double sum = 0;
    int count = 0;
    for (int k = 1; k <= pnPoints[scan]; ++k) {
        const float r = ppRadius[scan][k];
        if (r >= from && r <= to) {
            sum += ppData[scan][k];
            ++count;
        }
    }
    // An interval without points gives 0 instead of dividing by zero, so a caller cannot tell it
    // from a true mean of 0.
    return count > 0 ? float(sum / count) : 0.0f;
}

// Measures the signal left behind the boundary, in the last scan of piScanOrder. The window begins
// at the fit limit on the starting side and reaches inwards: without flotation, a limit at 6.0 cm
// gives 6.0 to 6.05 cm.
float VhwBaseline(float w) {
    const int last = piScanOrder[nScans];
    if (bVhwFlotation) {
        const float r = ppRadius[last][piFitLast[last]];
        return MeanOver(last, r - w, r);
    }
    const float r = ppRadius[last][piFitFirst[last]];
    return MeanOver(last, r, r + w);
}

// Averages at the fit limit opposite the starting side and stores the height above the baseline.
// The fraction step and the fits are both derived from it, so it must be set before either.
void VhwPlateaus(float w, float baseline) {
    for (int s = 1; s <= nScans; ++s) {
        float mean;
        if (bVhwFlotation) {
            const float r = ppRadius[s][piFitFirst[s]];
            mean = MeanOver(s, r, r + w);
        } else {
            const float r = ppRadius[s][piFitLast[s]];
            mean = MeanOver(s, r - w, r);
        }
        FractionArrays.perScan[s] = mean - baseline;
    }
}

void VhwShowText(int y, const char* text) {
    if (auto canvas = platform::mainWindow().clientCanvas()) {
        canvas->textOut({10, y}, text);
    }
}

// A fraction other than the first that stays empty: the scan and the
// fraction; scan 0 when every fraction of every scan holds points.
struct EmptyFraction {
    int scan = 0;
    int fraction = 0;
};

// Gives each point within the fit limits to the fraction with the nearest level j*h and keeps the
// mean radius. With a plateau of 1.1 and a resolution of 10, h is 0.1 and fraction 3 takes signals
// 0.25 to 0.35 above the baseline. Signals below h/2 or above (n + 0.5)h join none. It returns at
// the first empty fraction, leaving later radii unset, so they are usable only when scan is 0.
EmptyFraction DivideIntoBoundaryFractions(int n, float baseline) {
    char text[80];
    std::snprintf(text, sizeof text, "dividing data in %d boundary fractions       ", n);
    VhwShowText(50, text);
    std::vector<double> sum(std::size_t(n) + 1);
    std::vector<int> count(std::size_t(n) + 1);
    for (int s = 1; s <= nScans; ++s) {
        const double h = FractionArrays.perScan[s] / (double(fContiResolution) + 1.0);
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(count.begin(), count.end(), 0);
        for (int k = piFitFirst[s]; k <= piFitLast[s]; ++k) {
            const double y = ppData[s][k];
            for (int j = 1; j <= n; ++j) {
                if ((j - 0.5) * h + baseline <= y && y <= (j + 0.5) * h + baseline) {
                    sum[j] += ppRadius[s][k];
                    ++count[j];
                    // A signal exactly on a shared edge matches two fractions; stopping here
                    // counts it once, in the lower.
                    break;
                }
            }
        }
        for (int j = 1; j <= n; ++j) {
            if (count[j] > 0) {
                FractionArrays.Radius(s, j) = float(sum[j] / count[j]);
            } else if (j == 1) {
                // An empty fraction 1 is not reported: it takes the radius of the fit limit on the
                // starting side.
                FractionArrays.Radius(s, j) =
                    ppRadius[s][bVhwFlotation ? piFitLast[s] : piFitFirst[s]];
            } else {
                return {s, j};
            }
        }
    }
    return {};
}

// The radius where the boundary starts. VhwSValues and VhwModelCurve must use the same one, since
// the second inverts the first; with flotation, radii below it give negative s.
double ReferenceRadius() {
    return bVhwFlotation ? Bottom.fValue : Meniscus.fValue;
}

// Computes ln(r/m)/(w2 t), scaled by 1e13 to Svedberg units. For r = 6.5, m = 6.0, 60000 rpm and
// 3600 s that is 0.0800/1.421e11 * 1e13, about 5.63.
void VhwSValues(int n) {
    const double w2 = Omega2();
    const double m = ReferenceRadius();
    // Dividing fScanVelocity by 60 gives a rate per second: at 6, a radius 0.5 cm beyond the
    // meniscus is reached 5 s late. The test above zero also protects that division.
    const bool correct = bSimulateTimeResolution && fScanVelocity > 0;
    for (int s = 1; s <= nScans; ++s) {
        for (int j = 1; j <= n; ++j) {
            const double r = FractionArrays.Boundary(s, j);
            // The scanner reaches radius r later than the scan's time.
            const double dt = correct ? (r - Meniscus.fValue) / (fScanVelocity / 60.0) : 0.0;
            FractionArrays.S(s, j) = float(std::log(r / m) * 1e13 / ((VhwScanTime(s) + dt) * w2));
        }
    }
}

// Fits s against 1/sqrt(t), which falls to 0 at infinite time, so the intercept is the
// extrapolated s. Scans at 3600 s and 10000 s lie at x = 0.0167 and 0.01. The arrays count from 1
// and leave element 0 unused.
void VhwExtrapolate(int n) {
    std::vector<float> x(std::size_t(nScans) + 1), y(x.size());
    for (int s = 1; s <= nScans; ++s) {
        x[s] = float(1.0 / std::sqrt(VhwScanTime(s)));
    }
    for (int j = 1; j <= n; ++j) {
        for (int s = 1; s <= nScans; ++s) {
            y[s] = FractionArrays.S(s, j);
        }
        const StraightLine line = FitStraightLine(x.data(), y.data(), nScans);
        FractionArrays.intercepts[j] = line.intercept;
        FractionArrays.slopes[j] = line.slope;
    }
}

// At resolution 10 the levels run from 1/11 to 10/11, the fraction centres relative to the
// plateau. The intercepts are not sorted, so s need not rise with i.
void VhwDistribution(int n) {
    for (int i = 1; i <= n; ++i) {
        ContiArrays[0][i] = FractionArrays.intercepts[i];
        ContiArrays[1][i] = float(i / (double(fContiResolution) + 1.0));
    }
}

// The fits: the step boundaries of the fraction lines at every scan's time.
void VhwModelCurve(int n, float baseline) {
    const double w2 = Omega2();
    const double m = ReferenceRadius();
    for (int s = 1; s <= nScans; ++s) {
        const double t = VhwScanTime(s);
        for (int j = 1; j <= n; ++j) {
            const double line =
                FractionArrays.slopes[j] / std::sqrt(t) + FractionArrays.intercepts[j];
            // Inverts the logarithm of VhwSValues, at the plain scan time without the scanner
            // delay. This overwrites the radii VhwSValues reads, so the s values must exist by
            // now.
            FractionArrays.Boundary(s, j) = float(m * std::exp(line * w2 * t * 1e-13));
        }
        const float plateau = FractionArrays.perScan[s];
        const double h = plateau / (double(fContiResolution) + 1.0);
        const int points = pnPoints[s];
        const bool flotation = bVhwFlotation != 0;
        // Walk from the side where the boundary starts.
        const int step = flotation ? -1 : 1;
        // One index runs through all the loops below, so each point is written once, and a
        // boundary that does not lie beyond the one before it gets no points.
        int k = flotation ? points : 1;
        const int firstFit = flotation ? piFitLast[s] : piFitFirst[s];
        const auto inside = [&](int point, double radius) {
            return flotation ? ppRadius[s][point] >= radius : ppRadius[s][point] <= radius;
        };
        // Has to be tested before inside, which reads ppRadius at the index.
        const auto past = [&](int point) { return flotation ? point < 1 : point > points; };
        for (; !past(k) && (flotation ? k >= firstFit : k <= firstFit); k += step) {
            ppFit[s][k] = baseline;
        }
        for (; !past(k) && inside(k, FractionArrays.Boundary(s, 1)); k += step) {
            ppFit[s][k] = baseline;
        }
        // Between boundaries j - 1 and j the fit lies midway between their levels: with h = 0.1,
        // 0.25 above the baseline between 2 and 3. Beyond boundary n it jumps to the full plateau.
        for (int j = 2; j <= n; ++j) {
            for (; !past(k) && inside(k, FractionArrays.Boundary(s, j)); k += step) {
                ppFit[s][k] = float(baseline + (j - 0.5) * h);
            }
        }
        for (; !past(k); k += step) {
            ppFit[s][k] = baseline + plateau;
        }
    }
    CalculateRmsd();
}

// Prepares everything sized by n, so it runs again whenever n changes. False means the fraction
// arrays could not be had.
bool SetupVhwArrays(int n) {
    ClearDistribution(false);
    AllocGridArrays(n);
    ShowDistributionPlot();
    if (pContiDistPlot && pContiDistPlot->nCurves > 0) {
        pContiDistPlot->SetCurveStyle(0, 6);
        pContiDistPlot->nSymbolSize = 4;
    }
    return AllocFractionArrays(n);
}

// A refusal of data the analysis cannot extrapolate, said; or null.
const char* RefusedData() {
    if (nScans < 2) {
        return "the van Holde-Weischet analysis needs at least two scans";
    }
    bool distinct = false;
    for (int s = 1; s <= nScans; ++s) {
        // Times are divided by and put under a square root later; the negated comparison also
        // refuses NaN.
        if (!(VhwScanTime(s) > 0)) {
            return "the van Holde-Weischet analysis needs positive scan times";
        }
        distinct = distinct || VhwScanTime(s) != VhwScanTime(1);
    }
    // With equal times all x values coincide and no line can be fitted through them.
    if (!distinct) {
        return "the van Holde-Weischet analysis needs scans at different times";
    }
    if (!(pScanHeaders[1].fRpm > 0)) {
        return "the van Holde-Weischet analysis needs the rotor speed of the scans";
    }
    return nullptr;
}

// Fractions stay empty down to the fewest: no distribution, the fits and
// the fit information cleared, the resolution the user entered given back,
// and the scan and fraction that stay empty said.
void NoDistribution(const EmptyFraction& empty, float entered) {
    ClearDistribution();
    nKernelComponents = 0;
    fContiResolution = entered;
    bRunEndedWithoutResult = 1;
    char text[400];
    std::snprintf(text, sizeof text,
                  "scan %s leaves boundary fraction %d empty at every resolution down to %d - "
                  "leave out early scans or lower the resolution",
                  ppFileNames[std::size_t(empty.scan)].c_str(), empty.fraction, kFewestFractions);
    platform::messageBox(
        text, kVhwCaption,
        {platform::Buttons::Ok, platform::Icon::Exclamation, platform::Owner::None});
    platform::mainWindow().invalidate(true);
}

}  // namespace

bool RunVanHoldeWeischet(TXLAWindow*) {
    if (nScans < 1) {
        return false;
    }
    if (const char* refusal = RefusedData()) {
        platform::messageBox(refusal, kVhwCaption);
        return false;
    }
    // A fractional resolution is kept for the step height: 10.7 gives 10 fractions, but h is the
    // plateau divided by 11.7.
    int n = int(std::floor(fContiResolution));
    if (n < kFewestFractions) {
        char text[120];
        std::snprintf(text, sizeof text, "the resolution must be at least %d", kFewestFractions);
        platform::messageBox(text, kVhwCaption);
        return false;
    }
    nKernelComponents = n;
    if (!SetupVhwArrays(n)) {
        return false;
    }
    const float baseline = VhwBaseline(kWindow);
    Baseline.fValue = baseline;
    const float entered = fContiResolution;
    bool reduced = false;
    for (;;) {
        // Repeated on each pass because the plateaus live in FractionArrays, which is released and
        // allocated anew for a smaller n.
        VhwPlateaus(kWindow, baseline);
        const EmptyFraction empty = DivideIntoBoundaryFractions(n, baseline);
        if (empty.scan == 0) {
            break;
        }
        FreeFractionArrays();
        if (n <= kFewestFractions) {
            NoDistribution(empty, entered);
            return false;
        }
        // Resolution and n fall together, keeping n the whole part of the resolution. Starting
        // from 10 there are at most seven passes, 10 down to 4.
        fContiResolution -= 1.0f;
        --n;
        nKernelComponents = n;
        reduced = true;
        if (!SetupVhwArrays(n)) {
            return false;
        }
    }
    if (reduced) {
        char text[120];
        std::snprintf(text, sizeof text, "to avoid empty fractions, resolution was reduced to %.0f",
                      double(fContiResolution));
        platform::messageBox(text, kVhwCaption,
                             {platform::Buttons::Ok, platform::Icon::None, platform::Owner::None});
    }
    // VhwSValues reads its radii through Boundary, whereas the division stored them through
    // Radius, so this must come first.
    FractionArrays.boundaryRadius = FractionArrays.fractionRadius;
    VhwSValues(n);
    VhwExtrapolate(n);
    VhwDistribution(n);
    VhwModelCurve(n, baseline);
    if (bShowLsgExtrapolationPlot) {
        bExtrapolationPlotShown = 1;
        std::vector<float> t(std::size_t(nScans) + 1);
        std::vector<const float*> rows(t.size(), nullptr);
        for (int s = 1; s <= nScans; ++s) {
            t[s] = float(VhwScanTime(s));
            // Points at element 0 of the scan's row so that fractions index from 1, as in the
            // intercepts and slopes.
            rows[s] = &FractionArrays.fractionS[FractionArrays.At(s, 0)];
        }
        BuildSAppPlot(t.data(), rows.data(), nScans, FractionArrays.intercepts.data(),
                      FractionArrays.slopes.data(), n);
    }
    CurrentPlots.bFitCurvesValid = 1;
    RedrawDistributionPlot();
    platform::mainWindow().invalidate(true);
    return true;
}
