// The blocked product of the normal equations on the dense library kernel.
#include "distributions/neq_product.h"

#include <cblas.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "distributions/neq_centring.h"
#include "distributions/work_blocks.h"

namespace {

// Columns per block: a tile of two blocks' panels stays in the cache.
constexpr int kBlockWidth = 256;
// The tasks a build aims at, enough to keep eight workers busy to the end;
// small problems reach them by cutting the rows into more groups.
constexpr int kTargetTasks = 64;
// Bytes of the double copies of one panel (both blocks of a tile).
constexpr long kPanelBytes = 2L << 20;
// The fewest rows of a panel, so that the library call stays efficient, and
// of a group, so that its tiles cost little beside its products.
constexpr long kMinPanelRows = 256;

int tileIndex(int i, int j) {
    return i * (i + 1) / 2 + j;
}

}  // namespace

void UseSingleThreadedDenseKernel() {
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

void ClearNormalEquations(int n) {
    for (int i = 1; i <= n; ++i) {
        std::fill(ppNormalMatrix[i] + 1, ppNormalMatrix[i] + n + 1, 0.0);
        pNormalRhs[i] = 0;
    }
    dDataSumOfSquares = 0;
}

NEQProduct::NEQProduct(const CentredProblem& problem, int columns, int shift)
    : problem_(problem), columns_(columns), shift_(shift) {
    UseSingleThreadedDenseKernel();
    const int width = columns_ + 1;
    blocks_ = (width + kBlockWidth - 1) / kBlockWidth;
    tileCount_ = blocks_ * (blocks_ + 1) / 2;
    const int scans = problem_.scans();
    const long rows = long(scans) * problem_.points();
    const long fewest = std::max(1L, std::min<long>(scans, rows / kMinPanelRows));
    groups_ = int(std::clamp<long>((kTargetTasks + tileCount_ - 1) / tileCount_, 1, fewest));
    groupFirstRow_.resize(std::size_t(groups_) + 1);
    for (int g = 0; g <= groups_; ++g) {
        const long firstScan = long(scans) * g / groups_;
        groupFirstRow_[g] = firstScan * problem_.points();
    }
    tiles_.resize(std::size_t(groups_) * tileCount_);
}

int NEQProduct::blockWidth(int b) const {
    return std::min(kBlockWidth, columns_ + 1 - b * kBlockWidth);
}

void NEQProduct::copyColumn(int c, long r, int rows, double* out) const {
    const int points = problem_.points();
    while (rows > 0) {
        const int s = int(r / points) + 1;
        const int p = int(r % points);
        const int count = std::min(rows, points - p);
        const float* values = c == columns_ ? problem_.data(s) : problem_.kernel(c + 1 + shift_, s);
        for (int k = 0; k < count; ++k) {
            out[k] = values[p + k];
        }
        out += count;
        r += count;
        rows -= count;
    }
}

bool NEQProduct::run(int t, const std::function<bool()>& stop) {
    const int group = t / tileCount_;
    const int tile = t % tileCount_;
    int bi = 0;
    while (tileIndex(bi + 1, 0) <= tile) {
        ++bi;
    }
    const int bj = tile - tileIndex(bi, 0);
    const int wi = blockWidth(bi);
    const int wj = blockWidth(bj);
    const bool diagonal = bi == bj;
    const std::size_t size = std::size_t(wi) * wj;
    std::unique_ptr<double[]>& c = tiles_[std::size_t(group) * tileCount_ + tile];
    c.reset(new double[size]);
    const long first = groupFirstRow_[group];
    const long last = groupFirstRow_[group + 1];
    const long panelRows =
        std::max(kMinPanelRows, kPanelBytes / long(sizeof(double) * (diagonal ? wi : wi + wj)));
    const long panel = std::min(panelRows, std::max(1L, last - first));
    if (first == last) {
        std::fill(c.get(), c.get() + size, 0.0);
    }
    // The copies are overwritten whole before each use, and the first panel
    // overwrites the tile (beta 0).
    const std::unique_ptr<double[]> left(new double[std::size_t(panel) * wi]);
    const std::unique_ptr<double[]> right(diagonal ? nullptr : new double[std::size_t(panel) * wj]);
    for (long r = first; r < last; r += panel) {
        if (stop()) {
            return false;
        }
        const double beta = r == first ? 0.0 : 1.0;
        const int rows = int(std::min(panel, last - r));
        for (int k = 0; k < wi; ++k) {
            copyColumn(bi * kBlockWidth + k, r, rows, left.get() + std::size_t(k) * rows);
        }
        if (diagonal) {
            cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, wi, rows, 1.0, left.get(), rows,
                        beta, c.get(), wi);
            continue;
        }
        for (int k = 0; k < wj; ++k) {
            copyColumn(bj * kBlockWidth + k, r, rows, right.get() + std::size_t(k) * rows);
        }
        cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, wi, wj, rows, 1.0, left.get(), rows,
                    right.get(), rows, beta, c.get(), wi);
    }
    return true;
}

void NEQProduct::finish(double& sumOfSquares) const {
    for (int bi = 0; bi < blocks_; ++bi) {
        for (int bj = 0; bj <= bi; ++bj) {
            const int tile = tileIndex(bi, bj);
            const int wi = blockWidth(bi);
            const int wj = blockWidth(bj);
            for (int lj = 0; lj < wj; ++lj) {
                const int j = bj * kBlockWidth + lj;
                for (int li = bi == bj ? lj : 0; li < wi; ++li) {
                    const int i = bi * kBlockWidth + li;
                    double value = 0;
                    for (int g = 0; g < groups_; ++g) {
                        value +=
                            tiles_[std::size_t(g) * tileCount_ + tile][std::size_t(lj) * wi + li];
                    }
                    if (i < columns_) {
                        ppNormalMatrix[i + 1][j + 1] = value;
                        ppNormalMatrix[j + 1][i + 1] = value;
                    } else if (j < columns_) {
                        pNormalRhs[j + 1] = value;
                    } else {
                        sumOfSquares = value;
                    }
                }
            }
        }
    }
}
