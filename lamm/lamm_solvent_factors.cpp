// Local solvent factors for solvents that are not uniform along the radius:
// the viscosity ratio V(r), which scales s and D, and the buoyancy ratio Q(r),
// which scales s, both relative to water at 20 C.

#include "lamm/lamm_ideal.h"
#include "lamm/solvent_laws.h"
#include "numerics/arrays.h"
#include "numerics/hydrodynamics.h"

void CLammIdeal::CompressedDensity(double* out, const double* radii, double rho0,
                                   double kappa) const {
    CompressedDensityProfile(out, radii, nGrid, rho0, kappa, fRpm, fMeniscus);
}

double CLammIdeal::CosoluteViscosity(double c) const {
    return SolutionViscosity(pViscosityCoeffs, nViscosityCoeffs, c);
}

double CLammIdeal::CosoluteDensity(double c) const {
    return SolutionDensity(pDensityCoeffs, nDensityCoeffs, c);
}

// Fills the factor arrays for the first solvent model whose flag is set; with no flag, both
// factors stay 1. pSolventDensity is written only where compression is computed, and
// pCosoluteGridConc is only allocated here.
void CLammIdeal::InitSolventFactors(const double* radii) {
    // The arrays are reused while the grid size holds. On a change they are released first, which
    // nulls the pointers and so triggers the allocation below.
    if (nLocalFactors != nGrid) {
        FreeSolventFactors();
    }
    if (pViscosityFactor == nullptr) {
        pViscosityFactor = dvector(1, nGrid);
        pBuoyancyFactor = dvector(1, nGrid);
        pSolventDensity = dvector(1, nGrid);
        pCosoluteGridConc = dvector(1, nGrid);
    }
    nLocalFactors = nGrid;
    // Common divisor of Q, taken with fVbar even where the numerator uses fVbarSolvated; fVbar *
    // STANDARDDENSITY must not equal 1.
    const double standardBuoyancy = 1 - fVbar * double(STANDARDDENSITY);
    const double rN = radii[nGrid];
    const double r1 = radii[1];
    for (int i = 1; i <= nGrid; ++i) {
        pViscosityFactor[i] = 1;
        pBuoyancyFactor[i] = 1;
    }
    if (bCompressibleSolvent) {
        CompressedDensity(pSolventDensity, radii, fBufferDensity, fCompressibility);
        for (int i = 1; i <= nGrid; ++i) {
            // fBufferViscosity is inverted directly, so it counts as already relative to the
            // standard, while eta in the other branches is absolute.
            pViscosityFactor[i] = 1 / double(fBufferViscosity);
            pBuoyancyFactor[i] = (1 - fVbar * pSolventDensity[i]) / standardBuoyancy;
        }
    } else if (bLinearSolventGradient) {
        for (int i = 1; i <= nGrid; ++i) {
            // x runs from 0 at the first node to 1 at the last, so the two end radii must differ.
            // With radii 6.0 to 7.2, r = 6.3 gives x = 0.25, and end viscosities 1.0 and 1.4 then
            // give eta = 1.1.
            const double x = (radii[i] - r1) / (rN - r1);
            const double eta = fViscosityMeniscus + x * (fViscosityBottom - fViscosityMeniscus);
            const double rho = fDensityMeniscus + x * (fDensityBottom - fDensityMeniscus);
            pViscosityFactor[i] = STANDARDVISCOSITY / eta;
            pBuoyancyFactor[i] = (1 - fVbar * rho) / standardBuoyancy;
        }
    } else if (bSedimentingCosolute) {
        const double eta = CosoluteViscosity(fCosoluteLoading);
        const double rho = CosoluteDensity(fCosoluteLoading);
        if (bAddWaterCompressibility) {
            CompressedDensity(pSolventDensity, radii, STANDARDDENSITY, fCompressibility);
        }
        for (int i = 1; i <= nGrid; ++i) {
            pViscosityFactor[i] = STANDARDVISCOSITY / eta;
            // Only the excess over the standard density is added, since rho already holds the full
            // density of the solution.
            const float compression = bAddWaterCompressibility
                                          ? static_cast<float>(pSolventDensity[i] - STANDARDDENSITY)
                                          : 0.0f;
            pBuoyancyFactor[i] = (1 - fVbarSolvated * (rho + compression)) / standardBuoyancy;
        }
    }
}

// Gives one scaled s for the whole column from the settings alone, so it does not need the arrays
// of InitSolventFactors.
double CLammIdeal::MeanSolventFactor(double s) const {
    const double standardBuoyancy = 1 - fVbar * double(STANDARDDENSITY);
    double V = 1;
    double Q = 1;
    if (bLinearSolventGradient) {
        // Averages the two end ratios, not the viscosities: ratios 1 and 0.5 give 0.75, where the
        // mean viscosity would give 0.667.
        V = (STANDARDVISCOSITY / fViscosityMeniscus + STANDARDVISCOSITY / fViscosityBottom) / 2;
        Q = ((1 - fVbar * fDensityMeniscus) + (1 - fVbar * fDensityBottom)) / 2 / standardBuoyancy;
    } else if (bCompressibleSolvent) {
        V = 1 / double(fBufferViscosity);
        Q = (1 - fVbar * double(fBufferDensity)) / standardBuoyancy;
    } else if (bSedimentingCosolute) {
        V = 1 / double(fBufferViscosity);
        Q = (1 - fVbarSolvated * double(fBufferDensity)) / standardBuoyancy;
    }
    return s * Q * V;
}

void CLammIdeal::FreeSolventFactors() {
    // Frees with the size used at allocation, because nGrid may already have changed.
    free_dvector(pViscosityFactor, 1, nLocalFactors);
    free_dvector(pBuoyancyFactor, 1, nLocalFactors);
    free_dvector(pSolventDensity, 1, nLocalFactors);
    free_dvector(pCosoluteGridConc, 1, nLocalFactors);
    pViscosityFactor = pBuoyancyFactor = pSolventDensity = pCosoluteGridConc = nullptr;
    nLocalFactors = 0;
}
