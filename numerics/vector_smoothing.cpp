// Moving-window smoothing of a vector, directly or on an even grid.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "numerics/arrays.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/linear_algebra.h"

namespace {

// Weights of a window with nl points to the left and nr to the right, indexed
// 0..nl+nr from the leftmost point: the plain mean for order 1, otherwise the
// Savitzky-Golay weights of polynomial order m (which need nl + nr >= m).
std::vector<double> WindowWeights(int nl, int nr, int m) {
    const int np = nl + nr + 1;
    if (m == 1) {
        return std::vector<double>(np, 1.0 / np);
    }
    std::vector<double> weights(np);
    float* c = vector(1, np);
    savgol(c, np, nl, nr, 0, m);
    // savgol keeps the weight of offset k at c[((np - k) mod np) + 1].
    for (int k = -nl; k <= nr; ++k) {
        weights[k + nl] = c[(np - k) % np + 1];
    }
    free_vector(c, 1, np);
    return weights;
}

template <class... Numbers>
void ReportSmoothing(const char* format, Numbers... numbers) {
    char text[200];
    std::snprintf(text, sizeof text, format, numbers...);
    ErrorBox(text, 0);
}

}  // namespace

bool CVector::Smooth(int nl, int nr, int m) {
    const long np = static_cast<long>(nl) + nr + 1;
    if (np <= 1) {
        return false;
    }
    if (nl < 0 || nr < 0 || m < 0) {
        ReportSmoothing("bad smoothing window or order!\n%d+%d+1, order %d", nl, nr, m);
        return false;
    }
    if (static_cast<long>(count_) < np) {
        ReportSmoothing("window for smoothing too big!\n%d+%d+1<%d", nl, nr,
                        static_cast<int>(count_));
        return false;
    }
    // The windows at the ends have no points on one side, so a polynomial of
    // order m needs m points on either side.
    if (m > 1 && (nl < m || nr < m)) {
        ReportSmoothing("order %d too high for smoothing!\n%d+%d+1 needs %d points on each side", m,
                        nl, nr, m);
        return false;
    }

    const std::unique_ptr<float[]> smoothed(Allocate(count_));
    const std::vector<double> fullWindow = WindowWeights(nl, nr, m);
    const long n = count_;
    for (long i = 0; i < n; ++i) {
        const int left = static_cast<int>(std::min<long>(i, nl));
        const int right = static_cast<int>(std::min<long>(n - 1 - i, nr));
        const std::vector<double> shortened =
            left == nl && right == nr ? std::vector<double>() : WindowWeights(left, right, m);
        const std::vector<double>& weights = shortened.empty() ? fullWindow : shortened;
        double sum = 0.0;
        for (int k = -left; k <= right; ++k) {
            sum += weights[k + left] * data_[i + k];
        }
        smoothed[i] = static_cast<float>(sum);
    }
    std::copy(smoothed.get(), smoothed.get() + count_, data_);
    return true;
}

bool CVector::SmoothOnEvenGrid(int n, const CVector& x, int nl, int nr, int m) {
    if (x.Count() != count_ || n < 5 || count_ < 5) {
        return false;
    }
    const int count = static_cast<int>(count_);
    float* xs = vector(1, count);
    float* ys = vector(1, count);
    float* grid = vector(1, n);
    float* gridValues = vector(1, n);
    std::copy(x.Data(), x.Data() + count, xs + 1);
    std::copy(data_, data_ + count, ys + 1);
    const float xmin = x.Min();
    const float step = (x.Max() - xmin) / static_cast<float>(n - 1);
    for (int i = 1; i <= n; ++i) {
        grid[i] = xmin + step * static_cast<float>(i - 1);
    }

    // Abscissae bunched at one end can leave either grid without five
    // points of overlap; the interpolation would then leave zeros behind.
    bool done = GridsOverlap(n, grid, count, xs) && GridsOverlap(count, xs, n, grid);
    if (done) {
        InterpolateOntoGrid(n, grid, gridValues, count, xs, ys);
        CVector gridVector;
        gridVector.Attach(gridValues, n, 1);
        done = gridVector.Smooth(nl, nr, m);
    }
    if (done) {
        InterpolateOntoGrid(count, xs, ys, n, grid, gridValues);
        std::copy(ys + 1, ys + count + 1, data_);
    }
    free_vector(gridValues, 1, n);
    free_vector(grid, 1, n);
    free_vector(ys, 1, count);
    free_vector(xs, 1, count);
    return done;
}
