/*
 * Copies a 1-based array; for n of 0 or less, v is never read.
 */
#include "numerics/one_based_copy.h"

#include <algorithm>
#include <cstddef>

std::vector<float> CopyFromFirst(const float* v, int n) {
    std::vector<float> copy(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, 0.0f);
    if (n > 0) {
        std::copy(v + 1, v + n + 1, copy.begin() + 1);
    }
    return copy;
}
