/*
 * Keeps two factors per grid node, viscosity and buoyancy relative to standard water, and hands
 * them to the closed-form element integrals of an inhomogeneous solvent.
 * InitSolventGradientFactors sizes and publishes the arrays through LammSolverArrays, so it must
 * succeed before the element functions are used. With a dynamic gradient,
 * UpdateSolventGradientFactors then refills them from the current cosolute profile; with a static
 * one they keep their initial values.
 */
#include "lamm/solvent_gradient_factors.h"

#include <algorithm>
#include <new>

#include "lamm/solvent_fe_integrals.h"
#include "lamm/solvent_laws.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

namespace {

// The factors' own storage; LammSolverArrays points into it.
std::vector<double>& ViscosityStore() {
    // LammSolverArrays holds a bare pointer into this vector, so whoever resizes it must publish
    // data() again.
    static std::vector<double> v;
    return v;
}
std::vector<double>& BuoyancyStore() {
    static std::vector<double> v;
    return v;
}

int GridPoints() {
    return LammSolverState.nAllocatedPoints;
}

double WaterBuoyancy() {
    // The shared denominator of the buoyancy factors. It takes fVbar even where a dynamic
    // gradient's numerator takes fBuoyancyVbar. For a vbar of 0.73 and a density of 1.0 it would
    // be 0.27.
    return 1 - double(SolutionParams.fVbar) * double(STANDARDDENSITY);
}

// The density of the compressed solvent rho0 on x, at the set speed of the
// run and from the meniscus (the grid's first node).
void Compress(const double* x, int n, double rho0) {
    // pCompressionDensity must already hold n + 1 values. Because the final speed is used and not
    // the current one, the profile is computed once and stays valid while the rotor accelerates.
    LocalSolventParamsRecord& p = LocalSolventParams;
    CompressedDensityProfile(p.pCompressionDensity.data(), x, n, rho0, p.dCompressibility,
                             LammSolverState.dRpmFinal, x[1]);
}

}  // namespace

bool StaticSolventGradient() {
    // The dynamic gradient takes precedence, so the two modes are never on together.
    return LocalSolventParams.bCompressibleSolvent && !LocalSolventParams.bDynamicGradient;
}

bool DynamicSolventGradient() {
    return LocalSolventParams.bDynamicGradient != 0;
}

bool InitSolventGradientFactors(const double* x) {
    LocalSolventParamsRecord& p = LocalSolventParams;
    LammSolverArraysRecord& A = LammSolverArrays;
    const int n = GridPoints();
    if (n < 2) {
        return false;
    }
    try {
        const std::size_t size = static_cast<std::size_t>(n) + 1;
        // Slot 0 is unused, as nodes count from 1. Without either gradient the factors stay at 1,
        // which leaves plain water.
        ViscosityStore().assign(size, 1.0);
        BuoyancyStore().assign(size, 1.0);
        p.pCompressionDensity.assign(size, double(STANDARDDENSITY));
        p.pCosoluteOnGrid.assign(size, 0.0);
    } catch (const std::bad_alloc&) {
        // An allocation may fail after some arrays have been resized, so all are dropped and the
        // published pointers become null.
        FreeSolventGradientFactors();
        return false;
    }
    p.nSolventFactorPoints = n;
    A.pViscosityFactor = ViscosityStore().data();
    A.pBuoyancyFactor = BuoyancyStore().data();
    double* V = A.pViscosityFactor;
    double* Q = A.pBuoyancyFactor;
    const double water = WaterBuoyancy();
    if (DynamicSolventGradient()) {
        const double c0 = SolventGradientParams.dCosoluteLoading;
        const double eta0 = CosoluteViscosity(c0);
        const double rho0 = CosoluteDensity(c0);
        if (p.bAddWaterCompressibility) {
            Compress(x, n, double(STANDARDDENSITY));
        }
        for (int i = 1; i <= n; ++i) {
            // Only the excess over standard density is added to the cosolute's density: water
            // compressed from 1.000 to 1.004 raises a solution of 1.050 to 1.054.
            const double compression =
                p.bAddWaterCompressibility ? p.pCompressionDensity[i] - double(STANDARDDENSITY) : 0;
            V[i] = double(STANDARDVISCOSITY) / eta0;
            Q[i] = (1 - double(p.fBuoyancyVbar) * (rho0 + compression)) / water;
        }
    } else if (StaticSolventGradient()) {
        Compress(x, n, double(p.fSolventDensity));
        for (int i = 1; i <= n; ++i) {
            // The viscosity factor is a reciprocal and the same at each node, 0.8 for a relative
            // viscosity of 1.25; only the buoyancy factor varies with the radius here.
            V[i] = 1 / double(p.fRelativeViscosity);
            Q[i] = (1 - double(SolutionParams.fVbar) * p.pCompressionDensity[i]) / water;
        }
    }
    return true;
}

void UpdateSolventGradientFactors(const double* x) {
    LocalSolventParamsRecord& p = LocalSolventParams;
    const SolventGradientParamsRecord& g = SolventGradientParams;
    const LammSolverArraysRecord& A = LammSolverArrays;
    const int n = GridPoints();
    // When a condition fails the factors keep their last values. The point count guards against a
    // grid reallocated since the factors were made. The compression densities used below belong to
    // the x given to InitSolventGradientFactors, so other nodes need that call again.
    if (!DynamicSolventGradient() || !g.bCosoluteActive || !g.bCosoluteArraysAllocated ||
        A.pViscosityFactor == nullptr || A.pBuoyancyFactor == nullptr ||
        p.nSolventFactorPoints != n) {
        return;
    }
    InterpolateOntoGridDouble(n, x, p.pCosoluteOnGrid.data(), g.nCosoluteGridPoints,
                              g.pCosoluteGrid.data(), g.pCosoluteConc.data());
    const double water = WaterBuoyancy();
    for (int i = 1; i <= n; ++i) {
        const double c = p.pCosoluteOnGrid[i];
        double rho = CosoluteDensity(c);
        if (p.bAddWaterCompressibility) {
            rho += p.pCompressionDensity[i] - double(STANDARDDENSITY);
        }
        // Same formulas as at the start, so a cosolute still at its loading concentration
        // reproduces the initial factors.
        A.pViscosityFactor[i] = double(STANDARDVISCOSITY) / CosoluteViscosity(c);
        A.pBuoyancyFactor[i] = (1 - double(p.fBuoyancyVbar) * rho) / water;
    }
}

void FreeSolventGradientFactors() {
    LocalSolventParamsRecord& p = LocalSolventParams;
    ViscosityStore() = {};
    BuoyancyStore() = {};
    p.pCompressionDensity = {};
    p.pCosoluteOnGrid = {};
    p.nSolventFactorPoints = 0;
    LammSolverArrays.pViscosityFactor = nullptr;
    LammSolverArrays.pBuoyancyFactor = nullptr;
}

double InhomDiffElement(int i, int a, const double* x, int n) {
    // The factors exist only up to the last allocated node, so a larger n is clipped and the grid
    // ends there.
    return SolventDiffElement(x, LammSolverArrays.pViscosityFactor, i, a,
                              std::min(n, GridPoints()));
}

double InhomSedElement(int i, int a, const double* x, int n) {
    const LammSolverArraysRecord& A = LammSolverArrays;
    // The derivative falls on hat i, so swapping i and a gives a different value, unlike in the
    // diffusion element.
    return SolventSedElement(x, A.pViscosityFactor, A.pBuoyancyFactor, i, a,
                             std::min(n, GridPoints()));
}

double InhomDiffBoundary(const double* x, int n) {
    return SolventDiffBoundary(x, LammSolverArrays.pViscosityFactor, std::min(n, GridPoints()));
}

double InhomSedBoundary(const double* x, int n) {
    const LammSolverArraysRecord& A = LammSolverArrays;
    return SolventSedBoundary(x, A.pViscosityFactor, A.pBuoyancyFactor, std::min(n, GridPoints()));
}

double ConvertSToSolvent(double s) {
    const LocalSolventParamsRecord& p = LocalSolventParams;
    // Uses the uniform solvent density and viscosity, not the factors at the nodes, so it does not
    // depend on the arrays. With vbar 0.73, water at 1.0, a solvent density of 1.1 and a relative
    // viscosity of 1.25, s = 4 becomes 4 * 0.197 / 0.27 / 1.25, about 2.3.
    const double vbar = DynamicSolventGradient() ? p.fBuoyancyVbar : SolutionParams.fVbar;
    if (!DynamicSolventGradient() && !StaticSolventGradient()) {
        return s;
    }
    return s * (1 - vbar * double(p.fSolventDensity)) / WaterBuoyancy() /
           double(p.fRelativeViscosity);
}
