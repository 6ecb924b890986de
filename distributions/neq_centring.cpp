// Means and centred copies of the data and kernel for the noise variants of
// the normal equations.
#include "distributions/neq_centring.h"

#include <algorithm>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "state/model_params.h"

// Prepares the matrices that the normal equations are formed from: data and kernels are reduced by
// the means that belong to the chosen noise variant, so that the noise drops out without being
// fitted. The constructor settles the scan window and fit range, then computes means before it
// centres anything, because centring reads them. The means lie in arrays shared outside the
// object, so a later CentredProblem or recentreData overwrites them, while the centred values stay
// in the object. recentreData repeats only the data half for a new right-hand side.
double dDataGrandMean = 0;

namespace {

// Mean of f(s, k) over the scans and the fit range, summed in double.
template <class Value>
double grandMean(int scans, int first, int last, Value value) {
    double sum = 0;
    for (int s = 1; s <= scans; ++s) {
        for (int k = first; k <= last; ++k) {
            sum += value(s, k);
        }
    }
    // The conversion to double comes before the multiplication, so the product cannot overflow
    // int; an empty window or range gives 0 instead of a division by zero.
    const double count = double(scans) * (last - first + 1);
    return count > 0 ? sum / count : 0;
}

// Means over the fit range of each scan into scanMeans[1..scans].
template <class Value>
void scanMeans(int scans, int first, int last, Value value, double* means) {
    for (int s = 1; s <= scans; ++s) {
        double sum = 0;
        for (int k = first; k <= last; ++k) {
            sum += value(s, k);
        }
        means[s] = last >= first ? sum / (last - first + 1) : 0;
    }
}

// Means over the scans at every grid point into pointMeans[1..points].
template <class Value>
void pointMeans(int scans, int points, Value value, double* means) {
    // Runs over the whole grid, not just the fit range, so the result is indexed by the absolute
    // grid point k.
    for (int k = 1; k <= points; ++k) {
        double sum = 0;
        for (int s = 1; s <= scans; ++s) {
            sum += value(s, k);
        }
        means[k] = scans > 0 ? sum / scans : 0;
    }
}

int WindowFirstScan(int firstScan) {
    return std::max(firstScan, 1);
}

}  // namespace

// A negative lastScan means up to the last loaded scan. With 10 scans loaded, window 3..20 gives
// 10 - 3 + 1 = 8, and window 12..20 gives -1, raised to 0.
int LoadedScansOfWindow(int firstScan, int lastScan) {
    const int last = lastScan < 0 ? nScans : std::min(lastScan, nScans);
    return std::max(0, last - WindowFirstScan(firstScan) + 1);
}

CentredProblem::CentredProblem(NEQVariant variant, int n, bool subtractFirstComponent,
                               int firstScan, int lastScan)
    : reduced_(subtractFirstComponent && n >= 1),
      scanOffset_(WindowFirstScan(firstScan) - 1),
      scans_(LoadedScansOfWindow(firstScan, lastScan)),
      first_(iGridFitFirst) {
    const int last = iGridFitLast;
    // An invalid fit range leaves 0 points; the mean loops then end at first_ - 1 and do not run.
    points_ = last >= first_ && first_ >= 1 ? last - first_ + 1 : 0;
    computeDataMeans(variant);
    computeKernelMeans(variant, n);
    data_.resize(std::size_t(scans_) * points_);
    centreData(variant);
    kernelRows_.resize(std::size_t(n) * scans_);
    if (variant == NEQVariant::Plain) {
        for (int c = 1; c <= n; ++c) {
            for (int s = 1; s <= scans_; ++s) {
                // Plain kernels are not copied: the pointer goes into ContiKernel, shifted so that
                // index 0 is the first fitted point. ContiKernel must therefore outlive these
                // rows.
                kernelRows_[std::size_t(c - 1) * scans_ + (s - 1)] =
                    ContiKernel[c][s + scanOffset_] + first_;
            }
        }
        return;
    }
    // Sized once before row addresses are taken; a later resize could leave kernelRows_ dangling.
    kernelCopy_.resize(std::size_t(n) * scans_ * points_);
    for (int c = 1; c <= n; ++c) {
        for (int s = 1; s <= scans_; ++s) {
            // Rows are ordered by component, then scan: with 4 scans, component 2 and scan 3 give
            // row 1 * 4 + 2 = 6.
            float* row = kernelCopy_.data() + (std::size_t(c - 1) * scans_ + (s - 1)) * points_;
            kernelRows_[std::size_t(c - 1) * scans_ + (s - 1)] = row;
            for (int p = 0; p < points_; ++p) {
                const int k = first_ + p;
                row[p] = centre(variant, kernelValue(c, s, k), pKernelGrandMeans[c],
                                ppKernelPointMeans[c][k], ppKernelScanMeans[c][s]);
            }
        }
    }
}

void CentredProblem::recentreData(NEQVariant variant, const std::vector<float*>& rows) {
    // Keeps the address, not a copy, so the vector must outlive later reads through it.
    rows_ = &rows;
    computeDataMeans(variant);
    centreData(variant);
}

void CentredProblem::centreData(NEQVariant variant) {
    for (int s = 1; s <= scans_; ++s) {
        for (int p = 0; p < points_; ++p) {
            const int k = first_ + p;
            // All three means are looked up whatever the variant, so the arrays must be indexable
            // even where centre ignores their values.
            data_[std::size_t(s - 1) * points_ + p] = centre(
                variant, dataValue(s, k), dDataGrandMean, pDataPointMeans[k], pDataScanMeans[s]);
        }
    }
}

void CentredProblem::computeDataMeans(NEQVariant variant) {
    const int last = first_ + points_ - 1;
    auto data = [this](int s, int k) { return double(dataValue(s, k)); };
    if (variant == NEQVariant::Baseline || variant == NEQVariant::BothNoises) {
        dDataGrandMean = grandMean(scans_, first_, last, data);
    }
    if (variant == NEQVariant::RadialInvariant || variant == NEQVariant::BothNoises) {
        scanMeans(scans_, first_, last, data, pDataScanMeans);
    }
    if (variant == NEQVariant::TimeInvariant || variant == NEQVariant::BothNoises) {
        pointMeans(scans_, nGridPoints, data, pDataPointMeans);
    }
}

void CentredProblem::computeKernelMeans(NEQVariant variant, int n) {
    const int last = first_ + points_ - 1;
    const bool grand = variant == NEQVariant::Baseline || variant == NEQVariant::BothNoises;
    const bool byScan = variant == NEQVariant::RadialInvariant || variant == NEQVariant::BothNoises;
    const bool byPoint = variant == NEQVariant::TimeInvariant || variant == NEQVariant::BothNoises;
    for (int c = 1; c <= n; ++c) {
        auto kernel = [this, c](int s, int k) { return double(kernelValue(c, s, k)); };
        if (grand) {
            pKernelGrandMeans[c] = grandMean(scans_, first_, last, kernel);
        }
        if (byScan) {
            scanMeans(scans_, first_, last, kernel, ppKernelScanMeans[c]);
        }
        if (byPoint) {
            pointMeans(scans_, nGridPoints, kernel, ppKernelPointMeans[c]);
        }
    }
}

float CentredProblem::centre(NEQVariant variant, float x, double grand, double pointMean,
                             double scanMean) const {
    switch (variant) {
        case NEQVariant::Plain:
            return x - Baseline.fValue;
        case NEQVariant::Baseline:
            return float(x - grand);
        case NEQVariant::TimeInvariant:
            return float(x - pointMean);
        case NEQVariant::RadialInvariant:
            return float(x - scanMean);
        case NEQVariant::BothNoises:
            // The grand mean is added back because both other means contain it. For scans (1, 2)
            // and (3, 6), the first value becomes 1 + (3 - 2 - 1.5) = 0.5, and every row and
            // column then sums to 0.
            return float(x + (grand - pointMean - scanMean));
    }
    return x;
}
