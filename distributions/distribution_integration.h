// The solved distribution made differential (signal per unit of its
// abscissa), its running integral, and its integral, weighted mean and higher
// moments between two abscissa values. The distribution is taken as piecewise
// linear between grid points. A discrete species kept at grid point 1 is left
// out of all three.
#pragma once

// Two-dimensional results of the last IntegrateDistribution of a c(s,ff0)
// model over its points inside [a, b] x [f2DRangeYMin, f2DRangeYMax] (the
// caller sets the second range; the plot's axis choice says what the second
// coordinate is): signal-weighted mean M, Stokes radius (nm) and f/f0, the M
// of the mean s and D, and the spread of Rh and M. All 0 without signal.
extern float f2DRangeYMin;
extern float f2DRangeYMax;
extern float f2DMeanM;
extern float f2DMeanRh;
extern float f2DMeanFf0;
extern float f2DMassFromMeanSD;
extern float f2DSdRh;
extern float f2DSdM;

// Turns the solved amplitudes per grid point in ContiArrays[1] (and [2] when
// both regularizations are shown) into a differential distribution: interior
// points divided by half the spacing of their neighbours, end points by their
// one spacing with the factor 2. For ls-g*(s) the points beyond the largest
// observable s are set to 0 first. The van Holde-Weischet analysis is not
// converted.
void SolutionToDistribution();

// Replaces ContiArrays[1] by its running trapezoid integral from the first
// (non-discrete) point, and redraws the distribution plot. Light-scattering
// distributions are left as they are.
void DifferentialToIntegralDistribution();

// Integrates the distribution between a and b (abscissa units; log10 units
// for light scattering, as the grid). *pArea: the integral over [a, b];
// *pMean: the signal-weighted mean abscissa there (for light scattering per
// decade the linear Rh in nm or D in 1e-7 cm^2/s); *pTotal: the integral of
// the whole distribution, for every range. When the area is 0, area and mean
// are 0 and nothing else is written. *pSd (when given): the standard
// deviation about the mean (0 for light scattering). *pHarmonic and *pZ, when
// pSd, pHarmonic and pZ are all given: the harmonic mean and the z-average
// (second over first moment) for sedimentation data with a > 0 and b > 0,
// else 0. For the c(s,ff0) models it also sets the two-dimensional results.
void IntegrateDistribution(float a, float b, float* pArea, float* pMean, float* pTotal,
                           float* pSd = nullptr, float* pHarmonic = nullptr, float* pZ = nullptr);
