// The loading state of the cell at the start of a run: a uniform plateau, a
// band of solution or a solvent layer at the meniscus, or a measured profile.
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"

void CLammIdeal::SetZoneLoading(bool on, float lamellaWidth, bool inverted) {
    bZoneLoading = on;
    fLamellaWidth = lamellaWidth;
    bInvertedLoading = inverted;
}

bool CLammIdeal::SetInitialProfile(int n, const float* radii, const float* conc) {
    bInitialProfile = 0;
    // The interpolation onto the grid needs at least five points.
    constexpr int kLeastProfile = 5;
    if (bMultiComponent || radii == nullptr || conc == nullptr || n < kLeastProfile ||
        radii[1] > static_cast<float>(fMeniscus) || radii[n] < static_cast<float>(fBottom)) {
        return false;
    }
    FreeInitialProfile();
    pInitialProfileRadius = dvector(1, n);
    pInitialProfileConc = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        pInitialProfileRadius[i] = radii[i];
        pInitialProfileConc[i] = conc[i];
    }
    nInitialProfile = n;
    bInitialProfile = 1;
    return true;
}

double CLammIdeal::LoadingFraction(int i) const {
    // The lamella's edge is compared within the precision of the grid radii
    // and of the single-precision width, so a grid point on the edge carries
    // the loading in both layerings.
    constexpr double kEdgeTolerance = 1e-6;  // cm
    const double edge = pRadius[1] + fLamellaWidth;
    if (bZoneLoading && bInvertedLoading) {
        return pRadius[i] < edge - kEdgeTolerance ? 0.0 : 1.0;
    }
    if (bZoneLoading) {
        return pRadius[i] <= edge + kEdgeTolerance ? 1.0 : 0.0;
    }
    return 1.0;
}

void CLammIdeal::SetInitialConcentration() {
    for (int i = 1; i <= nGrid; ++i) {
        pConc[i] = fC0 * LoadingFraction(i);
    }
    if (!bZoneLoading && bInitialProfile && nInitialProfile > 0) {
        InterpolateOntoGridDouble(nGrid, pRadius, pConc, nInitialProfile, pInitialProfileRadius,
                                  pInitialProfileConc);
    }
}
