// Which array is the abscissa of the shown distribution, by model kind, and
// the largest s that the loaded scans can show. The post-processing, the
// prior, the transforms and the loads of a distribution read them.
#pragma once

#include <cstdint>

// The largest sedimentation coefficient (S) whose boundary can reach the
// right fitting limit by the first scan: 1e13 ln(r_R / meniscus) / w2t, with
// r_R the common-grid radius at the right fitting limit and w2t of the first
// scan in time order. ComputeMaxObservableS stores it here and returns it (0
// without scans, grid or a positive w2t).
extern float fMaxObservableS;
float ComputeMaxObservableS();

// The sedimentation coefficients (S) whose boundaries cross the fitting
// window by the last scan in time order: at or above sediments, a boundary
// leaving the meniscus passes the left fitting limit; at or below floats
// (negative), one leaving the bottom passes the right fitting limit. Species
// between the two show no boundary within the limits, only plateaus that
// hardly differ from species to species. found is false without scans, grid
// or a positive w2t of that scan.
struct MovingBoundaryLimits {
    float sediments = 0;
    float floats = 0;
    bool found = false;
};
MovingBoundaryLimits ComputeMovingBoundaryLimits();

// The distribution is per linear unit of the light-scattering abscissa (Rh in
// nm, D in 1e-7 cm^2/s) instead of per decade of its logarithmic grid.
extern std::uint8_t bDlsLinearDistribution;

// The selected model's distribution is one of light scattering (data kind).
bool IsLightScatteringDistribution();
// The abscissa of the selected model's distribution: pContiGridAux (M) for the
// molar-mass models and for I(D), else ContiArrays[0] (s, or log10 Rh).
float* DistributionAbscissa();
// Grid point 1 holds a discrete species' amplitude in the differential
// conversion (which, unlike the running integral and the integration, does
// not count the two-dimensional model with its discrete component).
bool DiscretePointInDifferential();
