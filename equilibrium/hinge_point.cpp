// The hinge point of the M* display (see equilibrium/hinge_point.h).
#include "equilibrium/hinge_point.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/common_grid.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_state.h"
#include "equilibrium/polyfit.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_params.h"

namespace {

// Estimates the loading signal c0 of each scan, finds the first place on the profile where the
// local signal passes it, and reports the Mwapp there. ShowHingePointInfo runs the chain:
// EstimateLoadingSignal adds TailIntegral and DataIntegral, which meet at FitRightLim,
// FindHingePoint slides a window along the points, and DrawHingeMarks paints the result. The
// inputs are the shared M* arrays, with scans and points counted from 1. Stored signals include
// the baseline but c0 does not, so the baseline b is subtracted or added wherever the two meet.
constexpr int kTailPoints = 100;
constexpr const char* kHingePointCaption = "HINGE POINT INFO";
constexpr platform::Rgb kMarkColor = platform::rgb(203, 0, 245);

// Trapezoid of (signal - b) r dr over [x1, x2].
double Slice(double x1, double s1, double x2, double s2, double b) {
    // Mean signal above b, times mean radius, times width. From r = 6.0 to 6.2 with signals 0.5
    // and 0.7 and b = 0.1 this is 0.5 * 6.1 * 0.2 = 0.61.
    return ((s1 + s2) / 2.0 - b) * ((x1 + x2) / 2.0) * (x2 - x1);
}

// The data part: from the last point at or below the meniscus up to the
// right fitting limit, the interval that crosses it cut there (the tail
// takes over at the limit, so nothing is counted twice).
double DataIntegral(int i, double b) {
    const int n = pnMstarPoints[i];
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& s = ppMstarCellSignal[i];
    const float rm = Meniscus.fValue;
    const float right = FitRightLim;
    // Stops at the last point not above the meniscus, or stays at 1 if the second point is already
    // above it. If no point lies beyond the meniscus, k reaches n and the sum stays 0.
    int k = 1;
    while (k < n && !(r[k + 1] > rm)) {
        ++k;
    }
    double sum = 0.0;
    for (; k < n && r[k] < right; ++k) {
        double x2 = r[k + 1];
        double s2 = s[k + 1];
        // The signal at the limit is interpolated linearly. With right = 7.10 between r = 7.08 and
        // 7.12 and signals 1.0 and 1.2, s2 becomes 1.1 and the slice ends at 7.10.
        if (x2 > right && r[k + 1] != r[k]) {
            s2 = s[k] + (s[k + 1] - s[k]) * (right - r[k]) / (r[k + 1] - r[k]);
            x2 = right;
        }
        sum += Slice(r[k], s[k], x2, s2, b);
    }
    return sum;
}

// The tail from the right fitting limit to the bottom through the
// polynomial of the bottom interval's signal; false after the order error.
bool TailIntegral(int i, double b, double* tail) {
    int first = 0;
    const int count = MstarIntervalPoints(i, vBottomExtrapRange[1], vBottomExtrapRange[2], &first);
    // A polynomial of order m has m + 1 coefficients, so order 2 needs at least 3 points; an equal
    // count is refused too.
    if (count <= iMeniscusExtrapOrder) {
        ErrorBox("Error: extrapolation order higher than number of data points", 0);
        return false;
    }
    // Slot 0 stays unused, as the fit is handed arrays counted from 1.
    std::vector<double> x(count + 1);
    std::vector<double> y(count + 1);
    for (int j = 1; j <= count; ++j) {
        x[j] = ppMstarRadius[i][first + j - 1];
        y[j] = ppMstarCellSignal[i][first + j - 1];
    }
    const float right = FitRightLim;
    const float rb = Bottom.fValue;
    std::vector<float> xs(kTailPoints + 1);
    std::vector<float> ys(kTailPoints + 1, 0.0f);
    for (int j = 1; j <= kTailPoints; ++j) {
        // 100 points make 99 steps, so the first lies on the right fitting limit and the last on
        // the bottom. From 7.1 to 7.2 cm a step is about 0.001 cm.
        xs[j] = right + static_cast<float>(j - 1) * (rb - right) / (kTailPoints - 1);
    }
    PolyFit(iMeniscusExtrapOrder, x.data(), y.data(), count, xs.data(), ys.data(), kTailPoints);
    double sum = 0.0;
    for (int j = 1; j < kTailPoints; ++j) {
        sum += Slice(xs[j], ys[j], xs[j + 1], ys[j + 1], b);
    }
    *tail = sum;
    return true;
}

// The shown Mwapp form at point j of scan i, when it exists there: both
// points of its difference inside the fitting window with a positive signal.
bool MwappExists(int i, int j) {
    const std::vector<float>& c = ppConc[i];
    // The bound on j + 1 comes first, since the last point has no right neighbour to form a
    // difference with. Only ppConc is read here, so a point counts as outside when its value there
    // is not positive.
    return j + 1 < static_cast<int>(c.size()) && c[j] > 0.0f && c[j + 1] > 0.0f;
}

// Window pixel of a logical position of the 1400 x 1000 space.
platform::Point Pixel(double x, double y, platform::Size client) {
    // In a client area 1000 pixels wide, x = 700 falls on pixel 500.
    return {static_cast<int>(std::floor(x * client.cx / 1400.0)),
            static_cast<int>(std::floor(y * client.cy / 1000.0))};
}

void Line(platform::Canvas& dc, platform::Size client, double x1, double y1, double x2, double y2) {
    dc.moveTo(Pixel(x1, y1, client));
    dc.lineTo(Pixel(x2, y2, client));
}

}  // namespace

float EstimateLoadingSignal(int i) {
    const double rm = Meniscus.fValue;
    const double rb = Bottom.fValue;
    // This is the integral of r dr over the cell, the weight that turns the summed signal into a
    // mean. For 6.0 to 7.2 cm it is 7.92, so a constant 0.5 above the baseline integrates to 3.96
    // and comes back as 0.5.
    const double area = (rb * rb - rm * rm) / 2.0;
    // The negated test also turns away a NaN, not only a bottom at or above the meniscus.
    if (!(area > 0.0) || pnMstarPoints[i] < 2) {
        return 0.0f;
    }
    const double b = MstarBaseline(i);
    double tail = 0.0;
    if (!TailIntegral(i, b, &tail)) {
        return 0.0f;
    }
    return static_cast<float>((DataIntegral(i, b) + tail) / area);
}

float FindHingePoint(int i, float c0, float dr, float* rHinge) {
    const int n = pnMstarPoints[i];
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& s = ppMstarCellSignal[i];
    const std::vector<float>& mw = bMwappFromDcDr ? ppMwappDcDr[i] : ppMwappLnc[i];
    const double b = MstarBaseline(i);
    for (int k = 1; k < n; ++k) {
        // The window grows until it spans dr: with points 0.003 cm apart and dr = 0.01 it takes m
        // = 4, five points. At the end of the scan it stops at n and may be narrower than dr, down
        // to two points.
        int m = 1;
        while (k + m < n && r[k + m] < r[k] + dr) {
            ++m;
        }
        double signal = 0.0;
        for (int j = k; j <= k + m; ++j) {
            signal += s[j];
        }
        if (!(signal / (m + 1) - b > c0)) {
            continue;
        }
        double mass = 0.0;
        double radius = 0.0;
        int counted = 0;
        for (int j = k; j <= k + m; ++j) {
            radius += r[j];
            // The mean mass counts only points that have an Mwapp, whereas the mean radius takes
            // in the whole window.
            if (MwappExists(i, j)) {
                mass += mw[j];
                ++counted;
            }
        }
        // The search ends here and does not try later windows, so the answer always belongs to the
        // first crossing of c0.
        if (counted == 0) {
            return 0.0f;
        }
        *rHinge = static_cast<float>(radius / (m + 1));
        return static_cast<float>(mass / counted);
    }
    return 0.0f;
}

void DrawHingeMarks(platform::Canvas& dc, platform::Size client, int i, float c0, float mHinge,
                    float rHinge) {
    if (!pMstarSignalPlot || !pLncPlot || !pMwappPlot) {
        return;
    }
    const CWINPlot& signal = *pMstarSignalPlot;
    const CWINPlot& lnc = *pLncPlot;
    const CWINPlot& mwapp = *pMwappPlot;
    const float b = MstarBaseline(i);
    dc.setPen(platform::Pen{kMarkColor, 0});
    dc.setRasterOp(platform::RasterOp::Copy);
    const double xr = signal.PixelX(rHinge);
    Line(dc, client, xr, 50, xr, 450);
    // The abscissa of the ln c plot is the squared radius.
    const double xr2 = lnc.PixelX(rHinge * rHinge);
    Line(dc, client, xr2, 50, xr2, 450);
    // When Mwapp is plotted against the signal, the mark needs the full signal, so the baseline is
    // added back to c0.
    const double xm = mwapp.PixelX(bMwappVsSignal ? c0 + b : rHinge);
    Line(dc, client, xm, 525, xm, 925);
    const double yc = signal.PixelY(c0 + b);
    Line(dc, client, signal.PixelX(Meniscus.fValue), yc, signal.PixelX(Bottom.fValue), yc);
    const double ym = mwapp.PixelY(mHinge);
    Line(dc, client, mwapp.PixelX(mwapp.fXMin), ym, mwapp.PixelX(mwapp.fXMax), ym);
}

void ShowHingePointInfo() {
    platform::Window& window = platform::mainWindow();
    // The interval starts at 0.01 cm and keeps the user's answer for the
    // following scans.
    float dr = 0.01f;
    // A loading signal above 0; a smoothing interval within a solution
    // column.
    constexpr NumberField signalField{
        .name = "the total signal", .low = 0, .lowIncluded = false, .high = kSignalRange.high};
    constexpr NumberField intervalField{
        .name = "the radial interval", .low = 0, .lowIncluded = false, .high = 10};
    char text[200];
    for (int i = 1; i < static_cast<int>(pnMstarPoints.size()); ++i) {
        // Estimated afresh for each scan, so an override holds for one scan only, unlike dr.
        float c0 = EstimateLoadingSignal(i);
        std::snprintf(text, sizeof text,
                      "estimated loading signal from meniscus (%.3f) to bottom (%.3f) = %.3f "
                      "\n\tmanual override?",
                      Meniscus.fValue, Bottom.fValue, c0);
        const platform::Answer override =
            platform::messageBox(text, kHingePointCaption,
                                 {.buttons = platform::Buttons::YesNo, .defaultIsSecond = true});
        if (override == platform::IdYes) {
            EnterCheckedFloat(&window, signalField, &c0, c0, true, "new total signal",
                              kHingePointCaption);
        }
        EnterCheckedFloat(&window, intervalField, &dr, dr, true,
                          "radial interval for smoothing Mapp(r_hinge)", kHingePointCaption);
        float rHinge = 0.0f;
        const float mHinge = FindHingePoint(i, c0, dr, &rHinge);
        {
            // The inner block releases the canvas before the message box opens.
            const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
            DrawHingeMarks(*dc, window.clientSize(), i, c0, mHinge, rHinge);
        }
        std::snprintf(text, sizeof text, "Mwapp(rhinge=%.3f cm) = %.3f kDa", rHinge, mHinge);
        platform::messageBox(text, kHingePointCaption);
    }
}
