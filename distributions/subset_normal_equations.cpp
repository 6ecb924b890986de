/*
 * Sets up the linear least-squares problem of fitting a sum of kernels to a block of scans. The
 * public variants differ only in the means they remove; all call one builder, which copies data
 * and kernels into tables, centres them alike and sums their products. The results go into shared
 * globals, so each completed build replaces the one before.
 */
#include "distributions/subset_normal_equations.h"

#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

enum class Centring { None, Overall, PerPoint, PerScan, PerPointAndScan };

// Values[scan][point] of one quantity over the subset, centred in place.
struct Table {
    int scans = 0, points = 0;
    std::vector<double> v;
    // Stored scan by scan; the cast makes the product size_t before it can overflow int.
    double& at(int s, int p) { return v[std::size_t(s) * points + p]; }
};

// Centring data and kernels in the same way yields the amplitudes of a fit with free offsets,
// without making the offsets unknowns.
void Centre(Table& t, Centring c) {
    if (c == Centring::None) {
        return;
    }
    std::vector<double> pointMean(t.points, 0.0), scanMean(t.scans, 0.0);
    double overall = 0;
    // All means are complete before a cell changes; means of partly centred values would be wrong.
    for (int s = 0; s < t.scans; ++s) {
        for (int p = 0; p < t.points; ++p) {
            const double value = t.at(s, p);
            pointMean[p] += value / t.scans;
            scanMean[s] += value / t.points;
            overall += value;
        }
    }
    overall /= double(t.scans) * t.points;
    for (int s = 0; s < t.scans; ++s) {
        for (int p = 0; p < t.points; ++p) {
            switch (c) {
                case Centring::Overall:
                    t.at(s, p) -= overall;
                    break;
                case Centring::PerPoint:
                    t.at(s, p) -= pointMean[p];
                    break;
                case Centring::PerScan:
                    t.at(s, p) -= scanMean[s];
                    break;
                case Centring::PerPointAndScan:
                    // Both means contain the overall mean, so it is added back once. Scans {1, 2}
                    // and {3, 6} have point means 2 and 4, scan means 1.5 and 4.5 and overall mean
                    // 3; they become {0.5, -0.5} and {-0.5, 0.5}, with every row and column
                    // summing to zero.
                    t.at(s, p) += overall - pointMean[p] - scanMean[s];
                    break;
                case Centring::None:
                    break;
            }
        }
    }
}

void BuildSubset(int first, int last, Centring c) {
    const int n = nKernelComponents;
    const int p0 = iGridFitFirst;
    Table data;
    data.scans = last - first + 1;
    data.points = iGridFitLast - iGridFitFirst + 1;
    // With nothing to fit the globals keep their earlier contents; the test also keeps the
    // divisions in Centre away from zero counts.
    if (n < 1 || data.scans < 1 || data.points < 1) {
        return;
    }
    data.v.resize(std::size_t(data.scans) * data.points);
    // Slot 0 stays unused so that the kernels keep their numbering from 1; the copies of data only
    // supply the size.
    std::vector<Table> kernels(std::size_t(n) + 1, data);
    for (int s = 0; s < data.scans; ++s) {
        // Positions count in time order, while data and kernels are indexed by scan number.
        const int scan = piScanOrder[first + s];
        for (int p = 0; p < data.points; ++p) {
            data.at(s, p) = ppGridData[scan][p0 + p];
            for (int i = 1; i <= n; ++i) {
                kernels[i].at(s, p) = ContiKernel[i][scan][p0 + p];
            }
        }
    }
    Centre(data, c);
    for (int i = 1; i <= n; ++i) {
        Centre(kernels[i], c);
    }
    // Summed after the centring, so that it belongs to the same problem as the matrix and the
    // right-hand side.
    dDataSumOfSquares = 0;
    for (double y : data.v) {
        dDataSumOfSquares += y * y;
    }
    const std::size_t cells = data.v.size();
    for (int i = 1; i <= n; ++i) {
        const std::vector<double>& ki = kernels[i].v;
        double rhs = 0;
        for (std::size_t q = 0; q < cells; ++q) {
            rhs += ki[q] * data.v[q];
        }
        pNormalRhs[i] = rhs;
        // The matrix is symmetric: for n = 3, six sums fill nine elements.
        for (int l = 1; l <= i; ++l) {
            const std::vector<double>& kl = kernels[l].v;
            double sum = 0;
            for (std::size_t q = 0; q < cells; ++q) {
                sum += ki[q] * kl[q];
            }
            ppNormalMatrix[i][l] = ppNormalMatrix[l][i] = sum;
        }
    }
}

}  // namespace

void SubsetNormalEquations(int first, int last) {
    BuildSubset(first, last, Centring::None);
}
void SubsetNormalEquationsBaseline(int first, int last) {
    BuildSubset(first, last, Centring::Overall);
}
void SubsetNormalEquationsTI(int first, int last) {
    BuildSubset(first, last, Centring::PerPoint);
}
void SubsetNormalEquationsRI(int first, int last) {
    BuildSubset(first, last, Centring::PerScan);
}
void SubsetNormalEquationsTIRI(int first, int last) {
    BuildSubset(first, last, Centring::PerPointAndScan);
}

void SubsetNormalEquationsOfOptions(int first, int last) {
    if (FitControl.bFitTINoise) {
        bFitRINoise ? SubsetNormalEquationsTIRI(first, last) : SubsetNormalEquationsTI(first, last);
    } else if (bFitRINoise) {
        SubsetNormalEquationsRI(first, last);
    } else if (bLinearBaseline) {
        // Needed only without TI or RI centring, since either of them already removes a constant
        // common to all points.
        SubsetNormalEquationsBaseline(first, last);
    } else {
        SubsetNormalEquations(first, last);
    }
}
