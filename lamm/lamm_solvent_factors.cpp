// Local solvent factors for solvents that are not uniform along the radius:
// the viscosity ratio V(r), which scales s and D, and the buoyancy ratio Q(r),
// which scales s, both relative to water at 20 C.
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "numerics/hydrodynamics.h"

namespace {

// The polynomial in c of the co-solute solution's properties: p1 + 0.001 p2
// sqrt(c) + 0.01 p3 c + 0.001 p4 c^2 + 0.0001 p5 c^3 (+ 1e-6 p6 c^4 when
// terms > 5), over the coefficients present.
double SolutionPolynomial(const double* p, int n, int terms, double c) {
    double v = p[1];
    if (n >= 2) {
        v += 0.001 * p[2] * std::sqrt(c);
    }
    if (n >= 3) {
        v += 0.01 * p[3] * c;
    }
    if (n >= 4) {
        v += 0.001 * p[4] * c * c;
    }
    if (n >= 5) {
        v += 0.0001 * p[5] * c * c * c;
    }
    if (n >= 6 && terms >= 6) {
        v += 1e-6 * p[6] * c * c * c * c;
    }
    return v;
}

}  // namespace

void CLammIdeal::CompressedDensity(double* out, const double* radii, double rho0,
                                   double kappa) const {
    const double omega = fRpm * 2 * M_PI / 60;
    const double m2 = fMeniscus * fMeniscus;
    for (int i = 1; i <= nGrid; ++i) {
        if (kappa == 0) {
            out[i] = rho0;
            continue;
        }
        // Hydrostatic pressure in MPa of the column above r (radii in m^2).
        const double pressureTerm =
            (radii[i] * radii[i] - m2) * (1000 * rho0 * 0.5 * omega * omega * kappa * 1e-6) * 1e-4;
        out[i] = rho0 / (1 - pressureTerm);
    }
}

double CLammIdeal::CosoluteViscosity(double c) const {
    if (nViscosityCoeffs == 0 || pViscosityCoeffs == nullptr) {
        return STANDARDVISCOSITY;
    }
    return STANDARDVISCOSITY * SolutionPolynomial(pViscosityCoeffs, nViscosityCoeffs, 5, c);
}

double CLammIdeal::CosoluteDensity(double c) const {
    if (nDensityCoeffs == 0 || pDensityCoeffs == nullptr) {
        return STANDARDDENSITY;
    }
    return SolutionPolynomial(pDensityCoeffs, nDensityCoeffs, 6, c);
}

void CLammIdeal::InitSolventFactors(const double* radii) {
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
            pViscosityFactor[i] = 1 / double(fBufferViscosity);
            pBuoyancyFactor[i] = (1 - fVbar * pSolventDensity[i]) / standardBuoyancy;
        }
    } else if (bLinearSolventGradient) {
        for (int i = 1; i <= nGrid; ++i) {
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
            const float compression = bAddWaterCompressibility
                                          ? static_cast<float>(pSolventDensity[i] - STANDARDDENSITY)
                                          : 0.0f;
            pBuoyancyFactor[i] = (1 - fVbarSolvated * (rho + compression)) / standardBuoyancy;
        }
    }
}

double CLammIdeal::MeanSolventFactor(double s) const {
    const double standardBuoyancy = 1 - fVbar * double(STANDARDDENSITY);
    double V = 1;
    double Q = 1;
    if (bLinearSolventGradient) {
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
    free_dvector(pViscosityFactor, 1, nLocalFactors);
    free_dvector(pBuoyancyFactor, 1, nLocalFactors);
    free_dvector(pSolventDensity, 1, nLocalFactors);
    free_dvector(pCosoluteGridConc, 1, nLocalFactors);
    pViscosityFactor = pBuoyancyFactor = pSolventDensity = pCosoluteGridConc = nullptr;
    nLocalFactors = 0;
}
