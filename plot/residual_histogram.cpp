// The residual histogram, its Gaussian and the histogram plot.
#include "plot/residual_histogram.h"

#include <cmath>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "plot/main_plots.h"

// Measures the spread of the residuals and bins them into a histogram with a fitted Gaussian,
// ready for plotting. BuildHistogramCurves drives the rest: it takes the rms from ResidualRms, has
// ResidualHistogram fill the bins with it, and wraps the result in curves. Both passes over the
// data take their limits from ScanFitWindow, so rms and counts cover the same points. The shared
// result is ResidualHistogramState, which owns the bins, the vectors and the curves over them.
ResidualHistogramCurves ResidualHistogramState;

void ScanFitWindow(int s, int* first, int* last) {
    *first = piFitFirst[s] != 0 ? piFitFirst[s] : 1;
    *last = piFitLast[s] != 0 ? piFitLast[s] : pnPoints[s];
}

namespace {

// One bin of zeros rather than none, so Count() is 1 and BuildHistogramCurves still makes its
// curves.
ResidualHistogramBins Degenerate() {
    ResidualHistogramBins bins;
    bins.centres = bins.left = bins.right = bins.counts = bins.gauss = {0.0f};
    return bins;
}

}  // namespace

float ResidualRms() {
    double sum = 0;
    long count = 0;
    for (int s = 1; s <= nScans; ++s) {
        int first, last;
        ScanFitWindow(s, &first, &last);
        for (int k = first; k <= last && ppResiduals[s]; ++k) {
            sum += static_cast<double>(ppResiduals[s][k]) * ppResiduals[s][k];
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

ResidualHistogramBins ResidualHistogram(float rms) {
    if (bDlsData || nScans < 1) {
        return {};
    }
    long residuals = 0;
    for (int s = 1; s <= nScans; ++s) {
        int first, last;
        ScanFitWindow(s, &first, &last);
        residuals += last >= first ? last - first + 1 : 0;
    }
    float d = bAbsorbanceData ? 100.0f : 1000.0f;
    // The number is odd, so one bin is centred on 0. 5000 residuals with d = 1000 give 2 * 2 + 1 =
    // 5 bins, too few; halving d to 500 gives 11.
    const auto binsFor = [&] { return 2 * static_cast<int>(std::floor(residuals / (2 * d))) + 1; };
    int n = binsFor();
    while (n < 10) {
        d /= 2;
        n = binsFor();
        // Starting from 1000, d falls below 1 at the tenth halving, so fewer than 20 residuals end
        // here.
        if (d < 1) {
            return Degenerate();
        }
    }
    // A zero spread leaves no width to bin by.
    if (!(rms > 0) || !std::isfinite(rms)) {
        return Degenerate();
    }
    ResidualHistogramBins bins;
    // n centres enclose n - 1 widths: 11 bins give w = rms and centres from -5 rms to 5 rms, with
    // the outer edges half a width beyond.
    const float w = 10 * rms / (n - 1);
    for (int j = 0; j < n; ++j) {
        const float centre = -5 * rms + j * w;
        bins.centres.push_back(centre);
        bins.left.push_back(centre - w / 2);
        bins.right.push_back(centre - w / 2 + w);
    }
    bins.counts.assign(static_cast<std::size_t>(n), 0.0f);
    for (int s = 1; s <= nScans; ++s) {
        int first, last;
        ScanFitWindow(s, &first, &last);
        for (int k = first; k <= last && ppResiduals[s]; ++k) {
            const float x = ppResiduals[s][k];
            int j = 0;
            // The end bins take in outliers: values at or below the first left edge stay in bin 0,
            // and the walk stops at n - 1. A value on a shared edge goes to the lower bin.
            if (x > bins.left[0]) {
                while (j < n - 1 && x > bins.right[static_cast<std::size_t>(j)]) {
                    ++j;
                }
            }
            bins.counts[static_cast<std::size_t>(j)] += 1;
        }
    }
    double cg = 0, gg = 0;
    for (int j = 0; j < n; ++j) {
        const float c = bins.centres[static_cast<std::size_t>(j)];
        const float g = std::exp(-c * c / (2 * rms * rms));
        bins.gauss.push_back(g);
        cg += static_cast<double>(bins.counts[static_cast<std::size_t>(j)]) * g;
        gg += static_cast<double>(g) * g;
    }
    // The least-squares height: it minimises the sum of (a * gauss - count)^2 for a Gaussian of
    // height 1 whose width is fixed by rms.
    const double a = cg / gg;
    double squares = 0, scaledSquares = 0;
    for (int j = 0; j < n; ++j) {
        float& g = bins.gauss[static_cast<std::size_t>(j)];
        g = static_cast<float>(g * a);
        const double diff = g - bins.counts[static_cast<std::size_t>(j)];
        squares += diff * diff;
        scaledSquares += static_cast<double>(g) * g;
    }
    bins.deviation = scaledSquares > 0 ? static_cast<float>(100 * squares / scaledSquares) : 0;
    return bins;
}

void FreeHistogramCurves() {
    ResidualHistogramState = ResidualHistogramCurves{};
}

void BuildHistogramCurves() {
    if (bDlsData) {
        return;
    }
    FreeHistogramCurves();
    ResidualHistogramCurves& h = ResidualHistogramState;
    h.bins = ResidualHistogram(ResidualRms());
    h.nBins = h.bins.Count();
    if (h.nBins == 0) {
        return;
    }
    h.leftEdges.assign(1, 0.0f);
    h.leftEdges.insert(h.leftEdges.end(), h.bins.left.begin(), h.bins.left.end());
    h.rightEdges.assign(1, 0.0f);
    h.rightEdges.insert(h.rightEdges.end(), h.bins.right.begin(), h.bins.right.end());
    h.pBarsX = std::make_unique<CVector>();
    h.pBarsY = std::make_unique<CVector>();
    h.pGaussX = std::make_unique<CVector>();
    h.pGaussY = std::make_unique<CVector>();
    // The pointers handed over lead into h.bins and become invalid if those arrays are resized, so
    // the bins are filled beforehand.
    h.pBarsX->Attach(h.bins.centres.data(), h.nBins, 0);
    h.pBarsY->Attach(h.bins.counts.data(), h.nBins, 0);
    h.pGaussX->Attach(h.bins.centres.data(), h.nBins, 0);
    h.pGaussY->Attach(h.bins.gauss.data(), h.nBins, 0);
    h.pBarsCurve = std::make_unique<CCurve>(h.pBarsX.get(), h.pBarsY.get());
    h.pGaussCurve = std::make_unique<CCurve>(h.pGaussX.get(), h.pGaussY.get());
}
