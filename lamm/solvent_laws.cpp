/*
 * Evaluates solvent density and viscosity from a series in concentration and from compression by
 * the centrifugal pressure. The plain laws take everything as arguments, and thin wrappers feed
 * them from the global solvent settings, scan headers and meniscus. The arrays are 1-based, with
 * element 0 unused. Missing coefficients lead to the values of water, and zero compressibility to
 * a constant density.
 */
#include "lamm/solvent_laws.h"

#include <algorithm>
#include <cmath>

#include "data/data_set.h"
#include "numerics/hydrodynamics.h"
#include "state/local_solvent_params.h"
#include "state/model_params.h"

namespace {

// p1 + 1e-3 p2 sqrt(c) + 1e-2 p3 c + 1e-3 p4 c^2 + 1e-4 p5 c^3 + 1e-6 p6 c^4
// over the first min(n, terms) coefficients p[1..].
double SolutionSeries(const double* p, int n, int terms, double c) {
    // Callers must ensure n >= 1, since p[1] is read in any case; a sixth viscosity coefficient is
    // cut off here.
    n = std::min(n, terms);
    c = std::max(c, 0.0);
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
    if (n >= 6) {
        v += 1e-6 * p[6] * c * c * c * c;
    }
    return v;
}

// Element 0 is unused, so n = 3 needs a size of at least 4; a vector of 3 gives null, and the law
// falls back to water.
const double* Coefficients(const std::vector<double>& v, int n) {
    return n > 0 && static_cast<int>(v.size()) > n ? v.data() : nullptr;
}

}  // namespace

double SolutionViscosity(const double* a, int n, double c) {
    if (a == nullptr || n < 1) {
        return STANDARDVISCOSITY;
    }
    return STANDARDVISCOSITY * SolutionSeries(a, n, 5, c);
}

double SolutionDensity(const double* b, int n, double c) {
    if (b == nullptr || n < 1) {
        return STANDARDDENSITY;
    }
    return SolutionSeries(b, n, 6, c);
}

void CompressedDensityProfile(double* out, const double* grid, int n, double rho0, double kappa,
                              double rpm, double meniscus) {
    const double omega = rpm * 2 * M_PI / 60;
    const double m2 = meniscus * meniscus;
    for (int i = 1; i <= n; ++i) {
        if (kappa == 0) {
            out[i] = rho0;
            continue;
        }
        // Hydrostatic pressure in MPa of the column above r (radii in m^2).
        const double pressureTerm =
            (grid[i] * grid[i] - m2) * (1000 * rho0 * 0.5 * omega * omega * kappa * 1e-6) * 1e-4;
        // For rho0 = 1, a meniscus at 6 cm, r = 7 cm and 50000 rpm the pressure is about 17.8 MPa;
        // kappa = 4.5e-4 makes the term 0.0080 and the density 1.0081.
        out[i] = rho0 / (1 - pressureTerm);
    }
}

double CosoluteViscosity(double c) {
    const LocalSolventParamsRecord& p = LocalSolventParams;
    return SolutionViscosity(Coefficients(p.pViscosityCoefficients, p.nViscosityCoefficients),
                             p.nViscosityCoefficients, c);
}

double CosoluteDensity(double c) {
    const LocalSolventParamsRecord& p = LocalSolventParams;
    return SolutionDensity(Coefficients(p.pDensityCoefficients, p.nDensityCoefficients),
                           p.nDensityCoefficients, c);
}

void CompressedSolventDensity(double* out, const double* grid, int n, double rho0, double kappa) {
    // A speed of 0 makes the pressure term vanish, leaving rho0 at every radius.
    const double rpm = nScans >= 1 && pScanHeaders.size() > 1 ? pScanHeaders[1].fRpm : 0;
    CompressedDensityProfile(out, grid, n, rho0, kappa, rpm, Meniscus.fValue);
}
