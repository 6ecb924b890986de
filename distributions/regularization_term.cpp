// The second-difference penalty B'B added to the working copy of the normal
// matrix, for one- and two-dimensional distribution grids.
#include "distributions/regularization_term.h"

#include <algorithm>
#include <cstdlib>

#include "distributions/distribution_state.h"
#include "distributions/prior_weights.h"
#include "distributions/work_blocks.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"

namespace {

// Element (k, l) of B'B for an axis of the given length, B the
// (length - 2) x length operator with rows (1, -2, 1): the sum over the rows
// r of B that touch both positions. Exact small integers.
int secondDifference(int k, int l, int length) {
    static constexpr int kStencil[3] = {1, -2, 1};
    int sum = 0;
    for (int r = std::max({1, k - 2, l - 2}); r <= std::min({k, l, length - 2}); ++r) {
        sum += kStencil[k - r] * kStencil[l - r];
    }
    return sum;
}

// Element (k, l) of the first-difference penalty of the end pairs (1, 2) and
// (length - 1, length); a pair is counted once when the two coincide.
int endPairs(int k, int l, int length) {
    if (length < 2) {
        return 0;
    }
    auto pair = [&](int a) {
        if ((k != a && k != a + 1) || (l != a && l != a + 1)) {
            return 0;
        }
        return k == l ? 1 : -1;
    };
    return pair(1) + (length > 2 ? pair(length - 1) : 0);
}

// One axis of the grid: position k (1..length) is matrix index
// first + (k - 1) * stride.
struct Axis {
    int first;
    int stride;
    int length;
    int index(int k) const { return first + (k - 1) * stride; }
};

// Adds factor x (B'B + endWeight x end pairs) over the axis, each entry
// divided by w(k) w(l) when weights are given (indexed by axis position plus
// weightOffset).
template <class Weights>
void addPenalty(const Axis& axis, double factor, int endWeight, const Weights* weights,
                int weightOffset) {
    for (int k = 1; k <= axis.length; ++k) {
        for (int l = std::max(1, k - 2); l <= std::min(axis.length, k + 2); ++l) {
            const int coefficient =
                secondDifference(k, l, axis.length) + endWeight * endPairs(k, l, axis.length);
            if (coefficient == 0) {
                continue;
            }
            double term = factor * coefficient;
            if (weights != nullptr) {
                term /= (*weights)[k + weightOffset] * (*weights)[l + weightOffset];
            }
            ppNormalMatrixCopy[axis.index(k)][axis.index(l)] += term;
        }
    }
}

void copyNormalMatrix(int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            ppNormalMatrixCopy[i][j] = ppNormalMatrix[i][j];
        }
    }
}

}  // namespace

bool PenaltySkipsFirstUnknown(int m) {
    return bModelLsgStarPlusDiscrete || (bModelHybrid && bHybridDiscreteComponent) ||
           bModelContiSPlusDiscrete || bDiscreteComponentByMass || bModelBimodalPlusDiscrete ||
           bModelContiSMsTable || bModelContiSDiscreteFromEst ||
           (BufferSedParams.bBufferMismatchOn && m == nKernelComponents);
}

void AddRegularizationTerm(double alpha) {
    const int m = nRegComponents;
    const PriorWeights<double> prior(pMaxEntPrior, m);
    const PriorWeights<double>* sWeights = bPriorEnabled && prior.usable() ? &prior : nullptr;
    if (!ModelIsTwoDimensional()) {
        copyNormalMatrix(m);
        const int skip = PenaltySkipsFirstUnknown(m) ? 1 : 0;
        addPenalty(Axis{1 + skip, 1, m - skip}, alpha, 0, sWeights, skip);
        return;
    }
    copyNormalMatrix(n2DComponents);
    const int f = nFf0Points;
    for (int g = 1; g <= f; ++g) {
        const int skip = g == 1 && bModelCsFf0Discrete ? 1 : 0;
        addPenalty(Axis{(g - 1) * m + 1 + skip, 1, m - skip}, alpha, 0, sWeights, skip);
    }
    const PriorWeights<float> ff0Prior(p2DFf0Prior, f);
    const PriorWeights<float>* ff0Weights =
        bPriorFf0Enabled && ff0Prior.usable() ? &ff0Prior : nullptr;
    for (int i = 1; i <= m; ++i) {
        addPenalty(Axis{i, m, f}, double(fRegWeight2D) * alpha, 10, ff0Weights, 0);
    }
}
