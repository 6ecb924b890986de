/*
 * Searches an x-y curve for its nearest point, its peaks and its extreme y within an x window, and
 * releases the vectors when the curve owns them. The searches go through Count first: it is 0 when
 * either vector is absent, and Data is read only once points are known to exist.
 */
#include "numerics/ccurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The best y (by better) among the points first <= i < last whose x lies in
// [xlo, xhi]; the points ascend in x, so the scan ends above xhi.
template <class Better>
float BestYInXRange(const float* x, const float* y, std::uint32_t count, float xlo, float xhi,
                    int from, int to, Better better) {
    const long first = std::max(from, 0);
    const long last = std::min<long>(to, count);
    bool found = false;
    float best = 0.0f;
    // The negated comparison lets the scan run past a NaN abscissa, which the range test then
    // rejects, instead of ending there.
    for (long i = first; i < last && !(x[i] > xhi); ++i) {
        if (x[i] >= xlo && (!found || better(y[i], best))) {
            best = y[i];
            found = true;
        }
    }
    return best;
}

}  // namespace

CCurve::CCurve() = default;

CCurve::CCurve(CVector* x, CVector* y) : x_(x), y_(y) {}

CCurve::~CCurve() {
    // The two-pointer constructor leaves owns_ at 0, so vectors passed to it outlive the curve.
    if (owns_) {
        delete x_;
        delete y_;
    }
}

std::uint32_t CCurve::Count() const {
    if (!x_ || !y_) {
        return 0;
    }
    return std::min(x_->Count(), y_->Count());
}

int CCurve::NearestIndex(float value) const {
    const std::uint32_t count = Count();
    int nearest = 0;
    if (count <= 1) {
        return nearest;
    }
    const float* x = x_->Data();
    float distance = std::fabs(x[0] - value);
    for (std::uint32_t i = 1; i < count; ++i) {
        // Every point is compared, so x need not ascend here. With x = 1, 2, 4 and value 3 the
        // distances 2, 1, 1 give index 1.
        if (std::fabs(x[i] - value) < distance) {
            distance = std::fabs(x[i] - value);
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int CCurve::FindPeaks(float* xs, float* ys, int* indices, int maxCount, int n) const {
    if (maxCount < 1 || n < 1 || !xs || !ys) {
        return 0;
    }
    const long count = Count();
    const float* x = count > 0 ? x_->Data() : nullptr;
    const float* y = count > 0 ? y_->Data() : nullptr;
    // 0-based positions of the peaks, in the order along x.
    std::vector<long> peaks;
    // These bounds keep i - n and i + n inside the data: 7 points with n = 2 leave i = 2..4.
    for (long i = n; i + n < count; ++i) {
        bool peak = true;
        for (long j = 1; j <= n && peak; ++j) {
            // A flat top is no peak: with n = 1 the heights 1, 3, 3, 1 yield none.
            peak = y[i] > y[i - j] && y[i] > y[i + j];
        }
        if (peak) {
            peaks.push_back(i);
        }
    }
    std::stable_sort(peaks.begin(), peaks.end(), [y](long a, long b) { return y[a] > y[b]; });
    const int stored = static_cast<int>(std::min<std::size_t>(maxCount, peaks.size()));
    // Element 0 of the output arrays stays untouched, so they need room for maxCount + 1 elements.
    for (int p = 0; p < stored; ++p) {
        xs[p + 1] = x[peaks[p]];
        ys[p + 1] = y[peaks[p]];
        if (indices) {
            indices[p + 1] = static_cast<int>(peaks[p] + 1);
        }
    }
    return stored;
}

float CCurve::MinYInXRange(float xlo, float xhi, int from, int to) const {
    if (Count() == 0) {
        return 0.0f;
    }
    return BestYInXRange(x_->Data(), y_->Data(), Count(), xlo, xhi, from, to,
                         [](float a, float b) { return a < b; });
}

float CCurve::MaxYInXRange(float xlo, float xhi, int from, int to) const {
    if (Count() == 0) {
        return 0.0f;
    }
    return BestYInXRange(x_->Data(), y_->Data(), Count(), xlo, xhi, from, to,
                         [](float a, float b) { return a > b; });
}
