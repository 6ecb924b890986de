// The scan-by-fraction arrays of the boundary-fraction analyses (van
// Holde-Weischet and the ls-g*(s) area extrapolation), all 1-based: per scan
// and fraction the measured mean radius, the model boundary radius and the
// fraction's s (or ln(R/meniscus)); per scan one value (the vHW plateau);
// per fraction the intercept and slope of its line against 1/sqrt(t).
#pragma once

#include <cstddef>
#include <vector>

struct FractionArraysRecord {
    int nScans = 0;
    int nFractions = 0;
    std::vector<float> fractionRadius;
    std::vector<float> boundaryRadius;
    std::vector<float> fractionS;
    std::vector<float> perScan;
    std::vector<float> intercepts;
    std::vector<float> slopes;

    std::size_t At(int scan, int fraction) const {
        return std::size_t(scan) * std::size_t(nFractions + 1) + std::size_t(fraction);
    }
    float& Radius(int scan, int fraction) { return fractionRadius[At(scan, fraction)]; }
    float& Boundary(int scan, int fraction) { return boundaryRadius[At(scan, fraction)]; }
    float& S(int scan, int fraction) { return fractionS[At(scan, fraction)]; }
    bool Allocated() const { return nFractions > 0; }
};
extern FractionArraysRecord FractionArrays;

// Zeroed arrays for n fractions of the nScans loaded scans, replacing any
// earlier ones. When the memory cannot be had: "could not allocate arrays,
// increase memory or take fewer scans" in the error box, false, nothing
// allocated.
bool AllocFractionArrays(int n);
void FreeFractionArrays();
