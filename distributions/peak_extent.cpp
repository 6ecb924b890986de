// The walk down a peak's flanks (distributions/peak_extent.h).
#include "distributions/peak_extent.h"

#include <algorithm>

#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"

namespace {

// Below this share of the peak height a flank counts as ended.
constexpr float kRelativeFloor = 0.01f;

// Fills area, mean and fraction from the ends already set; a total that is not positive leaves the
// fraction 0 instead of dividing by it.
void Integrate(PeakExtent& e) {
    float total = 0.0f;
    IntegrateDistribution(e.sLeft, e.sRight, &e.area, &e.sw, &total);
    e.fraction = total > 0.0f ? e.area / total : 0.0f;
}

}  // namespace

PeakExtent FindPeakExtent(int k, float tolerance) {
    PeakExtent e;
    const float* x = DistributionAbscissa();
    const float* y = ContiArrays[1];
    const int n = nKernelComponents;
    if (x == nullptr || y == nullptr || k < 1 || k > n) {
        return e;
    }
    if (!(k > 2 && k <= n - 2 && y[k] > y[k - 1] && y[k] > y[k + 1])) {
        e.sLeft = e.sRight = x[k];
        e.ratio = 1.0f;
        Integrate(e);
        return e;
    }
    const float peak = y[k];
    const float limit = tolerance * peak;
    float yL = peak;
    float yR = peak;
    int j = k;
    // A zero peak skips both walks, since each divides by it; the ends then stay at k.
    while (peak != 0.0f) {
        // Point 1 ends the grid: there is nothing left of it to compare with.
        if (j == 1) {
            yL = y[1];
            break;
        }
        // A rise at or below the limit ends the flank at the valley: with peak 100 and limit 90,
        // values 60, 20, 30 going outward stop at 20.
        if (y[j - 1] <= limit && y[j - 1] >= y[j]) {
            break;
        }
        yL = y[j];
        if (yL / peak < kRelativeFloor) {
            break;
        }
        // Catches a rise above the limit, which the first test lets pass: 100, 95, 92, 97, 98
        // going outward reaches 97, then steps back to 92.
        if (j <= k - 2 && y[j] > y[j + 1]) {
            ++j;
            yL = y[j];
            break;
        }
        --j;
    }
    e.iLeft = j;
    j = k;
    while (peak != 0.0f) {
        if (y[j + 1] <= limit && y[j + 1] >= y[j]) {
            break;
        }
        yR = y[j];
        if (yR / peak < kRelativeFloor) {
            break;
        }
        // The last point is taken without a further comparison, which keeps y[j + 1] within the
        // grid; k <= n - 2 ensures this for the first pass too.
        if (j + 1 == n) {
            j = n;
            yR = y[n];
            break;
        }
        if (j >= k + 2 && y[j] > y[j - 1]) {
            --j;
            yR = y[j];
            break;
        }
        ++j;
    }
    e.iRight = j;
    e.sLeft = x[e.iLeft];
    e.sRight = x[e.iRight];
    e.ratio = peak != 0.0f ? std::max(yL, yR) / peak : 0.0f;
    Integrate(e);
    return e;
}
