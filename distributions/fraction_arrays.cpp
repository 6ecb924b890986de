/*
 * Manages the one global set of scan-by-fraction arrays: the old set is released first, and a new
 * one is built locally and moved in once complete, so a failed allocation leaves the set empty.
 */
#include "distributions/fraction_arrays.h"

#include <new>

#include "data/data_set.h"
#include "numerics/error_box.h"

FractionArraysRecord FractionArrays;

bool AllocFractionArrays(int n) {
    FreeFractionArrays();
    if (n < 1 || nScans < 1) {
        return false;
    }
    try {
        FractionArraysRecord a;
        a.nScans = nScans;
        a.nFractions = n;
        // Row 0 and column 0 are spare: 3 scans with 10 fractions take 4 x 11 = 44 cells, At(3,
        // 10) being 43.
        const std::size_t cells = std::size_t(nScans + 1) * std::size_t(n + 1);
        a.fractionRadius.assign(cells, 0.0f);
        a.boundaryRadius.assign(cells, 0.0f);
        a.fractionS.assign(cells, 0.0f);
        a.perScan.assign(std::size_t(nScans) + 1, 0.0f);
        a.intercepts.assign(std::size_t(n) + 1, 0.0f);
        a.slopes.assign(std::size_t(n) + 1, 0.0f);
        FractionArrays = std::move(a);
    } catch (const std::bad_alloc&) {
        ErrorBox("could not allocate arrays, increase memory or take fewer scans", 0);
        return false;
    }
    return true;
}

void FreeFractionArrays() {
    FractionArrays = FractionArraysRecord{};
}
