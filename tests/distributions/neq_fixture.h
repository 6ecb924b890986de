// A synthetic distribution problem on the common grid for the normal
// equations: kernel columns that are boundaries moving with time, data that
// are a non-negative mixture of them plus time-invariant and radial-invariant
// noise, a baseline and a little random noise. The data-set globals it sets
// are restored afterwards.
#pragma once

#include <vector>

#include "distribution_fixture.h"
#include "distributions/normal_equations.h"
#include "distributions/work_blocks.h"

namespace distribution_test {

class NEQTest : public DistributionTest {
  protected:
    ~NEQTest() override {
        ppGridData = savedGridData_;
        nScans = savedScans_;
        nGridPoints = savedPoints_;
        iGridFitFirst = savedFirst_;
        iGridFitLast = savedLast_;
    }

    // n unknowns, `scans` scans of `points` grid points, fit range
    // first..last. The coefficients of the mixture are 0 for every third
    // unknown, so that the non-negative solution has active bounds.
    void Build(int n, int scans, int points, int first, int last, unsigned seed = 1) {
        nKernelComponents = nRegComponents = n;
        nScans = scans;
        nGridPoints = points;
        iGridFitFirst = first;
        iGridFitLast = last;
        ASSERT_TRUE(AllocKernelArrays(n, scans, points));
        ASSERT_TRUE(AllocNormalEquations(n, scans, points));
        std::mt19937 random(seed);
        std::normal_distribution<double> normal;
        coefficients.assign(n + 1, 0);
        for (int c = 1; c <= n; ++c) {
            coefficients[c] = c % 3 == 0 ? 0 : 0.5 + 0.1 * c;
            for (int s = 1; s <= scans; ++s) {
                const double position = 0.1 + 0.8 * s / (scans + 1.0) * (0.5 + double(c) / n);
                for (int k = 1; k <= points; ++k) {
                    const double x = double(k) / points;
                    ContiKernel[c][s][k] = float(1 / (1 + std::exp(-(x - position) * 30)));
                }
            }
        }
        rows.assign(scans + 1, std::vector<float>(points + 1));
        ppGridData.assign(scans + 1, nullptr);
        for (int s = 1; s <= scans; ++s) {
            const double offset = 0.2 * normal(random);
            for (int k = 1; k <= points; ++k) {
                double y = 0.3 + offset + 0.1 * std::sin(k * 0.37) + 0.01 * normal(random);
                for (int c = 1; c <= n; ++c) {
                    y += coefficients[c] * ContiKernel[c][s][k];
                }
                rows[s][k] = float(y);
            }
            ppGridData[s] = rows[s].data();
        }
    }

    // A copy of the data and kernel values, to compare bit for bit.
    std::vector<float> Snapshot() const {
        std::vector<float> values;
        for (int s = 1; s <= nScans; ++s) {
            values.insert(values.end(), ppGridData[s] + 1, ppGridData[s] + nGridPoints + 1);
        }
        for (int c = 1; c <= nKernelComponents; ++c) {
            for (int s = 1; s <= nScans; ++s) {
                values.insert(values.end(), ContiKernel[c][s] + 1,
                              ContiKernel[c][s] + nGridPoints + 1);
            }
        }
        return values;
    }

    struct Result {
        Dense m;
        std::vector<double> r;
        double q = 0;
        bool operator==(const Result&) const = default;
    };
    Result Current() const {
        const int n = nKernelComponents;
        Result result{Dense(n, std::vector<double>(n)), std::vector<double>(n), dDataSumOfSquares};
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                result.m[i - 1][j - 1] = ppNormalMatrix[i][j];
            }
            result.r[i - 1] = pNormalRhs[i];
        }
        return result;
    }

    std::vector<double> coefficients;
    std::vector<std::vector<float>> rows;

  private:
    std::vector<float*> savedGridData_ = ppGridData;
    int savedScans_ = nScans;
    int savedPoints_ = nGridPoints;
    int savedFirst_ = iGridFitFirst;
    int savedLast_ = iGridFitLast;
};

// The centred value of x at (s, k) for the variant, in long double, from the
// original arrays.
class Projection {
  public:
    Projection(NEQVariant variant, int n) : variant_(variant) {
        const int first = iGridFitFirst, last = iGridFitLast;
        const int points = last - first + 1;
        means_.resize(n + 1);
        for (int c = 0; c <= n; ++c) {
            auto value = [c](int s, int k) -> long double {
                return c == 0 ? ppGridData[s][k] : ContiKernel[c][s][k];
            };
            Means& m = means_[c];
            m.point.assign(nGridPoints + 1, 0);
            m.scan.assign(nScans + 1, 0);
            for (int s = 1; s <= nScans; ++s) {
                for (int k = 1; k <= nGridPoints; ++k) {
                    m.point[k] += value(s, k) / nScans;
                    if (k >= first && k <= last) {
                        m.scan[s] += value(s, k) / points;
                        m.grand += value(s, k) / (points * nScans);
                    }
                }
            }
        }
    }
    long double operator()(int c, int s, int k) const {
        const long double x = c == 0 ? ppGridData[s][k] : ContiKernel[c][s][k];
        const Means& m = means_[c];
        switch (variant_) {
            case NEQVariant::Plain:
                return c == 0 ? x - Baseline.fValue : x;
            case NEQVariant::Baseline:
                return x - m.grand;
            case NEQVariant::TimeInvariant:
                return x - m.point[k];
            case NEQVariant::RadialInvariant:
                return x - m.scan[s];
            case NEQVariant::BothNoises:
                return x - m.point[k] - m.scan[s] + m.grand;
        }
        return x;
    }

  private:
    struct Means {
        std::vector<long double> point, scan;
        long double grand = 0;
    };
    NEQVariant variant_;
    std::vector<Means> means_;
};

}  // namespace distribution_test
