// The statistics of a Monte-Carlo series: the pointwise band with its mean
// and files, the spread of the weight-average s and the signal over a range,
// and the band's curves on the distribution plot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "distributions/distribution_integration.h"
#include "distributions/grid_arrays.h"
#include "distributions/monte_carlo.h"
#include "distributions/monte_carlo_series.h"
#include "numerics/sorting.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "state/serial_fit.h"

namespace {

// Mean, standard deviation and percentile interval of values[1..count]
// (rearranged); all 0 for an empty set.
struct Spread {
    float mean = 0, sd = 0, low = 0, high = 0;
};

Spread SpreadOf(std::vector<float>& values, long count, float P) {
    Spread spread;
    if (count < 1) {
        return spread;
    }
    double sum = 0;
    for (long j = 1; j <= count; ++j) {
        sum += values[j];
    }
    const double mean = sum / double(count);
    double squares = 0;
    for (long j = 1; j <= count; ++j) {
        squares += (values[j] - mean) * (values[j] - mean);
    }
    const MCPercentileRanks ranks = PercentileRanks(count, P);
    spread.mean = float(mean);
    spread.sd = float(std::sqrt(squares / double(count)));
    spread.low = SelectKthSmallest(ranks.low, count, values.data());
    spread.high = SelectKthSmallest(ranks.high, count, values.data());
    return spread;
}

// "lim%3.0f" of 1000 x the fraction.
std::string LimitName(double fraction) {
    char name[32];
    std::snprintf(name, sizeof name, "lim%3.0f", 1000.0 * fraction);
    return name;
}

void setDistribution(const float* values, int n) {
    for (int i = 1; i <= n; ++i) {
        ContiArrays[1][i] = values[i];
    }
}

}  // namespace

bool WriteMCDistributionFile(const std::filesystem::path& folder, const char* name) {
    return !pContiDistCurve ||
           pContiDistCurve->Write((folder / (std::string(name) + ".dat")).string().c_str());
}

void ComputeMCPercentiles(float P) {
    if (!pMCSeries || nMCIterations < 1 || ContiArrays[1] == nullptr) {
        return;
    }
    MCSeries& series = *pMCSeries;
    const int m = nMCIterations;
    const MCPercentileRanks ranks = PercentileRanks(m, P);
    std::vector<float> v(std::size_t(m) + 1);
    for (int i = 1; i <= series.marginals; ++i) {
        double sum = 0;
        for (int j = 1; j <= m; ++j) {
            v[j] = series.marginal(j)[i];
            sum += v[j];
        }
        series.mean[i] = float(sum / m);
        series.low[i] = SelectKthSmallest(ranks.low, m, v.data());
        series.high[i] = SelectKthSmallest(ranks.high, m, v.data());
    }
    const double h = (1.0 - double(P)) / 2.0;
    // After a file that could not be written the others are not tried: the
    // folder that refused one refuses them all, and one box says it.
    setDistribution(series.high.data(), series.marginals);
    bool written = WriteMCDistributionFile(series.folder, LimitName(double(P) + h).c_str());
    setDistribution(series.low.data(), series.marginals);
    written = written && WriteMCDistributionFile(series.folder, LimitName(h).c_str());
    setDistribution(series.mean.data(), series.marginals);
    if (written) {
        WriteMCDistributionFile(series.folder, "mean");
    }
    RedrawDistributionPlot();
}

void ReportMCSwConfidence(TXLAWindow* /*window*/, float smin, float smax, float P) {
    if (!pMCSeries || nMCIterations < 1 || ContiArrays[1] == nullptr) {
        return;
    }
    MCSeries& series = *pMCSeries;
    const int m = nMCIterations;
    std::vector<float> sw(std::size_t(m) + 1), c(std::size_t(m) + 1);
    long withSignal = 0;
    for (int j = 1; j <= m; ++j) {
        setDistribution(series.marginal(j), series.marginals);
        float area = 0, mean = 0, total = 0;
        IntegrateDistribution(smin, smax, &area, &mean, &total);
        c[j] = area;
        if (area > 0) {
            sw[++withSignal] = mean;
        }
    }
    const Spread s = SpreadOf(sw, withSignal, P);
    const Spread a = SpreadOf(c, m, P);
    if (bBatchMode) {
        const float stats[8] = {s.mean, s.sd, s.low, s.high, a.mean, a.sd, a.low, a.high};
        std::copy(stats, stats + 8, MCIntegralStats);
        return;
    }
    char text[600];
    if (P > 0) {
        std::snprintf(text, sizeof text,
                      "average sw = %.6f\n %g %% confidence interval from %.6f to %.6f\navg "
                      "error = %.6f\n(simple stddev of all values = %.6f, assuming Gaussian "
                      "distributed error)\naverage c = %.4f, confidence interval from %.6f to "
                      "%.6f",
                      s.mean, 100.0 * P, s.low, s.high, (s.high - s.low) / 2, s.sd, a.mean, a.low,
                      a.high);
    } else {
        // The level of the regularization is the level of the interval: at 0
        // (no regularization) its ends would be the two values beside the
        // median, which say nothing of the spread, so none is computed.
        std::snprintf(text, sizeof text,
                      "average sw = %.6f\nno confidence interval is computed at a confidence "
                      "level of 0 (no regularization)\n(simple stddev of all values = %.6f, "
                      "assuming Gaussian distributed error)\naverage c = %.4f, simple stddev "
                      "%.6f",
                      s.mean, s.sd, a.mean, a.sd);
    }
    platform::messageBox(text, "Monte Carlo for Distributions");
}

void FreeMCDistributionCurves() {
    if (!pMCSeries) {
        return;
    }
    MCSeries& series = *pMCSeries;
    if (series.curvesInPlot && pContiDistPlot) {
        pContiDistPlot->RemoveCurve(series.highCurve.get());
        pContiDistPlot->RemoveCurve(series.lowCurve.get());
    }
    series.curvesInPlot = false;
    series.highCurve.reset();
    series.lowCurve.reset();
    series.highY.reset();
    series.lowY.reset();
    series.bandX.reset();
}

const float* MCMean() {
    return pMCSeries ? pMCSeries->mean.data() : nullptr;
}

const float* MCLow() {
    return pMCSeries ? pMCSeries->low.data() : nullptr;
}

const float* MCHigh() {
    return pMCSeries ? pMCSeries->high.data() : nullptr;
}

const CCurve* MCHighCurve() {
    return pMCSeries ? pMCSeries->highCurve.get() : nullptr;
}

const CCurve* MCLowCurve() {
    return pMCSeries ? pMCSeries->lowCurve.get() : nullptr;
}
