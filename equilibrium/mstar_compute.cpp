// The recomputation of the M* display and its per-scan steps: M*(r), ln c,
// the straight line and Mwapp (see equilibrium/mstar_compute.h).
#include "equilibrium/mstar_compute.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_plots.h"
#include "equilibrium/mstar_state.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "state/model_params.h"
#include "state/solution_params.h"

namespace {

// Points of the even grid the ln c and c profiles are smoothed on.
constexpr int kSmoothingGrid = 1000;
constexpr int kCurvePoints = 100;
// Distance of corrected fitting limits from meniscus and bottom, cm.
constexpr float kLimitInset = 0.01f;

double Quotient(double numerator, double denominator) {
    return denominator != 0.0 ? numerator / denominator : 0.0;
}

// 0-based position of the point of scan i's working copy nearest to r.
int NearestWorkingPoint(int i, float r) {
    const int n = pnMstarPoints[i];
    CVector x;
    CVector y;
    x.Attach(ppMstarRadius[i].data(), n, 1);
    y.Attach(ppMstarSignal[i].data(), n, 1);
    const CCurve curve(&x, &y);
    return curve.NearestIndex(r);
}

// The running integral of (c - A0) r dr from the meniscus, c = s - b, and M*
// from it at the points the filter admits:
// M* = 0.001 (c - A0) / (2k I + k A0 (r^2 - rm^2)).
template <typename Admit>
void MstarOfSignal(int i, const std::vector<float>& s, std::vector<float>& mstar, Admit admit) {
    const int n = pnMstarPoints[i];
    const std::vector<float>& r = ppMstarRadius[i];
    const double rm = Meniscus.fValue;
    const double b = MstarBaseline(i);
    const double a0 = pMstarA0[i];
    const double k = pMstarK[i];
    const auto excess = [&](int j) { return (s[j] - b - a0) * static_cast<double>(r[j]); };
    std::vector<double> integral(n + 1, 0.0);
    int m = 1;
    while (m < n && !(r[m + 1] > rm)) {
        ++m;
    }
    if (m < n) {
        integral[m + 1] = excess(m + 1) * (r[m + 1] - rm);
        for (int j = m + 2; j <= n; ++j) {
            integral[j] = integral[j - 1] + 0.5 * (excess(j) + excess(j - 1)) * (r[j] - r[j - 1]);
        }
    }
    for (int j = 1; j <= n; ++j) {
        if (!admit(r[j])) {
            mstar[j] = 0.0f;
            continue;
        }
        const double rj = r[j];
        const double denominator = 2.0 * k * integral[j] + k * a0 * (rj * rj - rm * rm);
        mstar[j] = static_cast<float>(0.001 * Quotient(s[j] - b - a0, denominator));
    }
}

// Mwapp in the dln c/dr^2 form of ln c over r^2, element n repeating n - 1.
void MwappFromLnc(int n, const std::vector<float>& lnc, const std::vector<float>& r2, double f,
                  std::vector<float>& out) {
    for (int j = 1; j < n; ++j) {
        out[j] = static_cast<float>(f * Quotient(lnc[j + 1] - lnc[j], r2[j + 1] - r2[j]));
    }
    if (n >= 2) {
        out[n] = out[n - 1];
    }
}

// Sets the fitting limits into the cell and, when one moved, the fitting
// window indices of the data set (and so the M* indices) from it.
void CorrectFitLimits() {
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    if (FitLeftLim < rm) {
        FitLeftLim = rm + kLimitInset;
        ApplyLeftFitLimit();
    }
    if (FitRightLim > rb) {
        FitRightLim = rb - kLimitInset;
        ApplyRightFitLimit();
    }
}

// Every result and curve of scan i is 0: there is no cell to integrate over.
void ClearScanResults(int i) {
    pMstarK[i] = pMstarA0[i] = pMstarMwavg[i] = pMstarMlin[i] = 0.0f;
    for (MstarArrays* curve : {&ppMeniscusExtrapS, &ppBottomExtrapM}) {
        std::fill((*curve)[i].begin(), (*curve)[i].end(), 0.0f);
    }
}

void SetExtrapolationRadii(std::vector<float>& radii, float from, float to) {
    for (int j = 1; j <= kCurvePoints; ++j) {
        radii[j] = from + static_cast<float>(j - 1) * (to - from) / (kCurvePoints - 1);
    }
}

}  // namespace

void ComputeMstarResults() {
    if (!PrepareMstarData()) {
        return;
    }
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    const bool cell = rm < rb;
    if (cell) {
        CorrectFitLimits();
    }
    ClampMstarIntervals();
    for (int i = 1; i <= nScans; ++i) {
        const float b = MstarBaseline(i);
        std::fill(ppBaselineCurveY[i].begin() + 1, ppBaselineCurveY[i].end(), b);
        SetMstarWindowIndices(i);
        piMstarMeniscus[i] = NearestWorkingPoint(i, rm);
        piMstarBottom[i] = NearestWorkingPoint(i, rb);
        if (!cell) {
            ClearScanResults(i);
            continue;
        }
        SetExtrapolationRadii(ppMeniscusExtrapR[i], rm, vMeniscusExtrapRange[2]);
        ExtrapolateToMeniscus(i);
        ppA0MarkerX[i][1] = rm;
        ppA0MarkerX[i][2] = 2.0f * rb;
        ppA0MarkerY[i][1] = pMstarA0[i] + b;
        ComputeMstarCurve(i);
        ComputeLnc(i);
        FitLncLine(i);
        ComputeMwapp(i);
        SetExtrapolationRadii(ppBottomExtrapR[i], vBottomExtrapRange[1], rb);
        ExtrapolateMstarToBottom(i);
        ppMwavgMarkerX[i][1] = rb;
        ppMwavgMarkerY[i][1] = pMstarMwavg[i];
    }
    SetMstarPlotRanges();
    UpdateMstarButtonTexts();
    if (MstarHooks.requestRedraw) {
        MstarHooks.requestRedraw();
    }
}

void ComputeMstarCurve(int i) {
    const double omega = pScanHeaders[i].fRpm * 2.0 * std::numbers::pi / 60.0;
    pMstarK[i] = static_cast<float>(
        Quotient((1.0 - SolutionParams.fVRho) * omega * omega, 2.0 * static_cast<double>(fRT)));
    const float left = FitLeftLim;
    const float right = FitRightLim;
    MstarOfSignal(i, ppMstarCellSignal[i], ppMstar[i],
                  [&](float r) { return left <= r && r <= right; });
    if (bCofMSmoothing) {
        const float rm = Meniscus.fValue;
        const float rb = Bottom.fValue;
        MstarOfSignal(i, ppMstarFit[i], ppMstarOfFit[i], [&](float r) { return rm < r && r < rb; });
    }
}

void ComputeLnc(int i) {
    const int n = pnMstarPoints[i];
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& s = ppMstarCellSignal[i];
    const float b = MstarBaseline(i);
    for (int j = 1; j <= n; ++j) {
        ppRSquared[i][j] = r[j] * r[j];
        const bool inside = FitLeftLim <= r[j] && r[j] <= FitRightLim && s[j] > b;
        ppConc[i][j] = inside ? s[j] - b : 0.0f;
        ppLnc[i][j] = inside ? std::log(s[j] - b) : 0.0f;
    }
    std::copy(ppConc[i].begin(), ppConc[i].end(), ppConcSmoothed[i].begin());
    std::copy(ppLnc[i].begin(), ppLnc[i].end(), ppLncSmoothed[i].begin());
    CVector r2View;
    CVector radiusView;
    CVector lncView;
    CVector concView;
    r2View.Attach(ppRSquared[i].data(), n, 1);
    radiusView.Attach(ppMstarRadius[i].data(), n, 1);
    lncView.Attach(ppLncSmoothed[i].data(), n, 1);
    concView.Attach(ppConcSmoothed[i].data(), n, 1);
    lncView.SmoothOnEvenGrid(kSmoothingGrid, r2View, iLncSmoothWidth, iLncSmoothWidth,
                             iLncSmoothOrder);
    concView.SmoothOnEvenGrid(kSmoothingGrid, radiusView, iLncSmoothWidth, iLncSmoothWidth,
                              iLncSmoothOrder);
    if (bCofMSmoothing) {
        const std::vector<float>& fit = ppMstarFit[i];
        for (int j = 1; j <= n; ++j) {
            ppLncOfFit[i][j] = fit[j] > b ? std::log(fit[j] - b) : 0.0f;
        }
    }
}

void FitLncLine(int i) {
    const int first = piMstarFirst[i];
    const int last = piMstarLast[i] - 1;
    const std::vector<float>& x = ppRSquared[i];
    const std::vector<float>& y = ppLnc[i];
    const int count = last - first + 1;
    double slope = 0.0;
    double intercept = 0.0;
    if (count >= 1) {
        double xMean = 0.0;
        double yMean = 0.0;
        for (int j = first; j <= last; ++j) {
            xMean += x[j];
            yMean += y[j];
        }
        xMean /= count;
        yMean /= count;
        double sxy = 0.0;
        double sxx = 0.0;
        for (int j = first; j <= last; ++j) {
            sxy += (x[j] - xMean) * (y[j] - yMean);
            sxx += (x[j] - xMean) * (x[j] - xMean);
        }
        // Fewer than two distinct radii give no slope: a flat line, Mlin 0.
        slope = Quotient(sxy, sxx);
        intercept = yMean - slope * xMean;
    }
    for (int j = 1; j <= pnMstarPoints[i]; ++j) {
        ppLncLine[i][j] = static_cast<float>(slope * x[j] + intercept);
    }
    pMstarMlin[i] = static_cast<float>(0.001 * Quotient(slope, pMstarK[i]));
}

void ComputeMwapp(int i) {
    const int n = pnMstarPoints[i];
    const double f = Quotient(0.001, pMstarK[i]);
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& c = ppConcSmoothed[i];
    MwappFromLnc(n, ppLncSmoothed[i], ppRSquared[i], f, ppMwappLnc[i]);
    std::vector<float>& dcdr = ppMwappDcDr[i];
    for (int j = 1; j < n; ++j) {
        const double slope = Quotient(c[j + 1] - c[j], r[j + 1] - r[j]);
        const double rMean = 0.5 * (r[j + 1] + r[j]);
        const double cMean = 0.5 * (c[j + 1] + c[j]);
        dcdr[j] = static_cast<float>(f * 0.5 * Quotient(slope, rMean * cMean));
    }
    if (n >= 2) {
        dcdr[n] = dcdr[n - 1];
    }
    // Only the form that is shown is smoothed; a window wider than the scan
    // is left out rather than reported at every recomputation.
    if (iMwSmoothWidth >= 1 && n > 2 * iMwSmoothWidth + 1) {
        CVector shown;
        shown.Attach((bMwappFromDcDr ? dcdr : ppMwappLnc[i]).data(), n, 1);
        shown.Smooth(iMwSmoothWidth, iMwSmoothWidth, 1);
    }
    if (bCofMSmoothing) {
        MwappFromLnc(n, ppLncOfFit[i], ppRSquared[i], f, ppMwappOfFit[i]);
    }
}
