// The local solvent of the inhomogeneous-solvent model in the global
// solvers: the transport elements with position-dependent factors against
// closed forms and quadrature, the factors of the static and dynamic
// gradients, the sedimentation coefficient in the mean solvent, water that
// changes nothing, and the sedimentation equilibrium of a compressed solvent.
#include "lamm/solvent_gradient_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "global_solver_fixture.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/solvent_fe_integrals.h"
#include "numerics/hydrodynamics.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/sector_reference.h"

namespace {

using gstest::GlobalSolverTest;

// A rising non-uniform grid [1..6] and factors that vary along it.
const std::vector<double> kGrid{0, 6.0, 6.1, 6.25, 6.3, 6.5, 6.55};
const std::vector<double> kV{0, 1.0, 0.9, 0.95, 0.7, 0.8, 1.1};
const std::vector<double> kQ{0, 1.0, 0.8, 1.2, 0.9, 0.6, 0.75};

double HatValue(int i, int L, double r) {
    const std::vector<double>& x = kGrid;
    if (i > 1 && r >= x[i - 1] && r <= x[i]) {
        return (r - x[i - 1]) / (x[i] - x[i - 1]);
    }
    if (i < L && r >= x[i] && r <= x[i + 1]) {
        return (x[i + 1] - r) / (x[i + 1] - x[i]);
    }
    return 0;
}

double HatSlope(int i, int L, double r) {
    const std::vector<double>& x = kGrid;
    if (i > 1 && r > x[i - 1] && r < x[i]) {
        return 1 / (x[i] - x[i - 1]);
    }
    if (i < L && r > x[i] && r < x[i + 1]) {
        return -1 / (x[i + 1] - x[i]);
    }
    return 0;
}

double Linear(const std::vector<double>& f, int k, double r) {
    const double u = (r - kGrid[k]) / (kGrid[k + 1] - kGrid[k]);
    return f[k] + u * (f[k + 1] - f[k]);
}

// Five-point Gauss-Legendre over every element of the grid up to node L:
// exact for the polynomials of degree five of the elements.
template <typename F>
double Quadrature(int L, F integrand) {
    const double u[] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                        0.9061798459386640};
    const double w[] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                        0.4786286704993665, 0.2369268850561891};
    double sum = 0;
    for (int k = 1; k < L; ++k) {
        const double a = kGrid[k], b = kGrid[k + 1];
        for (int q = 0; q < 5; ++q) {
            const double r = (a + b) / 2 + (b - a) / 2 * u[q];
            sum += w[q] * (b - a) / 2 * integrand(k, r);
        }
    }
    return sum;
}

TEST(SolventElements, AgainstQuadratureOnANonUniformGrid) {
    for (const int L : {6, 4}) {
        for (int i = 1; i <= L; ++i) {
            for (int j = i - 1; j <= i + 1; ++j) {
                if (j < 1 || j > L) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "L " << L << " i " << i << " j " << j);
                const double diff = Quadrature(L, [&](int k, double r) {
                    return r * Linear(kV, k, r) * HatSlope(i, L, r) * HatSlope(j, L, r);
                });
                const double sed = Quadrature(L, [&](int k, double r) {
                    return r * r * Linear(kV, k, r) * Linear(kQ, k, r) * HatSlope(i, L, r) *
                           HatValue(j, L, r);
                });
                EXPECT_NEAR(SolventDiffElement(kGrid.data(), kV.data(), i, j, L), diff, 1e-11);
                EXPECT_NEAR(SolventSedElement(kGrid.data(), kV.data(), kQ.data(), i, j, L), sed,
                            1e-11);
            }
        }
        EXPECT_EQ(SolventDiffElement(kGrid.data(), kV.data(), 2, 4, L), 0);
        EXPECT_EQ(SolventSedElement(kGrid.data(), kV.data(), kQ.data(), L, L + 1, L), 0);
    }
}

TEST(SolventElements, DiffusionDiagonalWithoutViscosityChange) {
    const std::vector<double> ones(kGrid.size(), 1.0);
    const std::vector<double>& x = kGrid;
    for (int i = 2; i <= 5; ++i) {
        const double expected = (x[i - 1] + x[i]) / (2 * (x[i] - x[i - 1])) +
                                (x[i] + x[i + 1]) / (2 * (x[i + 1] - x[i]));
        EXPECT_NEAR(SolventDiffElement(x.data(), ones.data(), i, i, 6), expected, 1e-12) << i;
    }
    EXPECT_NEAR(SolventDiffBoundary(x.data(), kV.data(), 6), 6.55 * 1.1 / 0.05, 1e-12);
    EXPECT_NEAR(SolventSedBoundary(x.data(), kV.data(), kQ.data(), 6), 1.1 * 0.75 * 6.55 * 6.55,
                1e-12);
}

class LocalSolvent : public GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        SolventGradientParams = SolventGradientParamsRecord{};
        LocalSolventParams = LocalSolventParamsRecord{};
        SolutionParams.fVbar = 0.73f;
        bInhomogeneousSolvent = 1;
    }
    void TearDown() override {
        FreeCosoluteArrays();
        FreeSolventGradientFactors();
        GlobalSolverTest::TearDown();
    }
    static void Water() {
        LocalSolventParams.bCompressibleSolvent = 0;
        LocalSolventParams.bDynamicGradient = 0;
    }
    // A run of the fixed-grid solver; the last profile.
    std::vector<double> Run(double s, double D, std::vector<double> times,
                            double rpm = gstest::kRpm) {
        Load(1.0);
        Start(s, D, std::move(times), 0.01, rpm);
        RunLammFE();
        EXPECT_FALSE(LammSolverState.bSolverFailed);
        EXPECT_FALSE(LammSolverState.bDiscretizationError);
        const int n = LammSolverState.nAllocatedPoints;
        return std::vector<double>(LammSolverArrays.pConc, LammSolverArrays.pConc + n + 1);
    }
};

TEST_F(LocalSolvent, SedimentationInTheMeanSolvent) {
    LocalSolventParams.fSolventDensity = 1.1f;
    LocalSolventParams.fRelativeViscosity = 1.2f;
    LocalSolventParams.fBuoyancyVbar = 0.70f;
    const double water = 1 - 0.73 * double(STANDARDDENSITY);
    const double density = double(1.1f);
    const struct {
        bool compressible, dynamic;
        double expected;
    } cases[] = {
        {false, false, 4.0},
        {true, false, 4 * (1 - double(0.73f) * density) / water / double(1.2f)},
        {false, true, 4 * (1 - double(0.70f) * density) / water / double(1.2f)},
    };
    for (const auto& k : cases) {
        LocalSolventParams.bCompressibleSolvent = k.compressible;
        LocalSolventParams.bDynamicGradient = k.dynamic;
        EXPECT_NEAR(ConvertSToSolvent(4.0), k.expected, 1e-6);
    }
    // 4 S in the solvent at 1 atm: 4 (1 - 0.803)/(1 - 0.7287)/1.2 = 2.4205 S.
    LocalSolventParams.bCompressibleSolvent = 1;
    LocalSolventParams.bDynamicGradient = 0;
    EXPECT_NEAR(ConvertSToSolvent(4.0), 2.4205, 5e-4);
}

TEST_F(LocalSolvent, StaticFactorsFromTheCompressedSolvent) {
    Allocate(100, false);
    LammSolverState.dRpmFinal = 60000;
    LocalSolventParams.bCompressibleSolvent = 1;
    LocalSolventParams.fSolventDensity = STANDARDDENSITY;
    LocalSolventParams.fRelativeViscosity = 1.25f;
    ASSERT_TRUE(InitSolventGradientFactors(LammSolverArrays.pRadius));
    const double* V = LammSolverArrays.pViscosityFactor;
    const double* Q = LammSolverArrays.pBuoyancyFactor;
    EXPECT_NEAR(Q[1], 1.0, 1e-7);
    for (int i = 2; i <= 100; ++i) {
        EXPECT_LT(Q[i], Q[i - 1]) << i;
        EXPECT_NEAR(V[i], 0.8, 1e-7);
    }
    // Without compressibility the solvent is uniform.
    LocalSolventParams.dCompressibility = 0;
    ASSERT_TRUE(InitSolventGradientFactors(LammSolverArrays.pRadius));
    EXPECT_NEAR(LammSolverArrays.pBuoyancyFactor[100], 1.0, 1e-7);
}

// A co-solute profile still uniform at its loading gives the factors of the
// start, which are those of the solution at the loading.
TEST_F(LocalSolvent, DynamicFactorsOfAUniformCosolute) {
    Allocate(100, false);
    LammSolverState.dRpm = LammSolverState.dRpmFinal = gstest::kRpm;
    LocalSolventParams.bCompressibleSolvent = 0;
    LocalSolventParams.bDynamicGradient = 1;
    LocalSolventParams.fBuoyancyVbar = 0.75f;
    LocalSolventParams.pViscosityCoefficients = {0, 1.0, 0, 10};  // 1 + 0.1 c
    LocalSolventParams.nViscosityCoefficients = 3;
    LocalSolventParams.pDensityCoefficients = {0, 1.0, 0, 5};  // 1 + 0.05 c
    LocalSolventParams.nDensityCoefficients = 3;
    SolventGradientParams.bCosoluteActive = 1;
    SolventGradientParams.nCosoluteGridPoints = 50;
    SolventGradientParams.dCosoluteLoading = 2.0;
    ASSERT_TRUE(InitSolventGradientFactors(LammSolverArrays.pRadius));
    const double V0 = 1 / 1.2;
    const double Q0 = (1 - double(0.75f) * 1.1) / (1 - double(0.73f) * double(STANDARDDENSITY));
    EXPECT_NEAR(LammSolverArrays.pViscosityFactor[37], V0, 1e-7);
    EXPECT_NEAR(LammSolverArrays.pBuoyancyFactor[37], Q0, 1e-7);
    ASSERT_TRUE(InitCosoluteGradient());
    UpdateSolventGradientFactors(LammSolverArrays.pRadius);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_NEAR(LammSolverArrays.pViscosityFactor[i], V0, 1e-7) << i;
        EXPECT_NEAR(LammSolverArrays.pBuoyancyFactor[i], Q0, 1e-7) << i;
    }
}

// Water as the local solvent changes nothing: with or without back-diffusion
// shut off, the run matches that of the homogeneous solvent.
TEST_F(LocalSolvent, WaterChangesNothing) {
    for (const bool outflow : {false, true}) {
        SCOPED_TRACE(outflow ? "outflow bottom" : "closed bottom");
        bBackDiffusionOff = outflow;
        Allocate(300, false);
        bInhomogeneousSolvent = 0;
        const std::vector<double> plain = Run(4, 6e-7, {1800, 3600});
        bInhomogeneousSolvent = 1;
        Water();
        const std::vector<double> water = Run(4, 6e-7, {1800, 3600});
        ASSERT_EQ(plain.size(), water.size());
        for (std::size_t i = 1; i < plain.size(); ++i) {
            ASSERT_NEAR(water[i], plain[i], 1e-12 * std::max(1.0, std::fabs(plain[i]))) << i;
        }
    }
}

// A dynamic gradient whose co-solute does not move (s = D = 0) scales s and
// D everywhere by the factors of the loading: the run is that of the
// homogeneous solvent with s V Q and D V.
TEST_F(LocalSolvent, AStillCosoluteScalesSAndD) {
    Allocate(300, false);
    LocalSolventParams.bCompressibleSolvent = 0;
    LocalSolventParams.bDynamicGradient = 1;
    LocalSolventParams.fBuoyancyVbar = 0.73f;
    LocalSolventParams.pViscosityCoefficients = {0, 1.25};
    LocalSolventParams.nViscosityCoefficients = 1;
    LocalSolventParams.pDensityCoefficients = {0, 1.05};
    LocalSolventParams.nDensityCoefficients = 1;
    SolventGradientParams.bCosoluteActive = 1;
    SolventGradientParams.nCosoluteGridPoints = 60;
    SolventGradientParams.dCosoluteSed = 0;
    SolventGradientParams.dCosoluteDiff = 0;
    SolventGradientParams.dCosoluteLoading = 1.0;
    const std::vector<double> local = Run(4, 6e-7, {1800, 3600});
    const double V = 1 / 1.25;
    const double Q = (1 - double(0.73f) * 1.05) / (1 - double(0.73f) * double(STANDARDDENSITY));
    bInhomogeneousSolvent = 0;
    const std::vector<double> scaled = Run(4 * V * Q, 6e-7 * V, {1800, 3600});
    for (std::size_t i = 1; i < local.size(); ++i) {
        ASSERT_NEAR(local[i], scaled[i], 1e-9) << i;
    }
}

// At sedimentation equilibrium in a compressed solvent,
// d ln c / dr = (s/D) (1 - vbar rho(r)) / (1 - vbar rho_w) w^2 r, with
// rho(r) from the pressure of the column (here in SI units): ln c against
// its quadrature over the column of 6.9 to 7.2 cm at 12000 rpm.
TEST_F(LocalSolvent, EquilibriumInACompressedSolvent) {
    Meniscus.fValue = 6.9f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.92f;
    FitRightLim = 7.18f;
    constexpr int kPoints = 400;
    Allocate(kPoints, false);
    LocalSolventParams.bCompressibleSolvent = 1;
    LocalSolventParams.bDynamicGradient = 0;
    LocalSolventParams.fSolventDensity = 1.0f;
    LocalSolventParams.fRelativeViscosity = 1.0f;
    LocalSolventParams.dCompressibility = 0.05;  // 1/MPa, enlarged to make it show
    const double s = 4, D = 6e-7, rpm = 12000;
    Run(s, D, {3e5}, rpm);
    const double* r = LammSolverArrays.pRadius;
    const double* c = LammSolverArrays.pConc;
    const double w2 = std::pow(rpm * 2 * M_PI / 60, 2);
    const double m = r[1] / 100;  // m
    const double rho0 = double(1.0f);
    const double vbar = double(0.73f);
    const auto slope = [&](double radius) {  // d ln c / dr at radius (cm)
        const double x = radius / 100;
        const double pascal = 0.5 * rho0 * 1000 * w2 * (x * x - m * m);
        const double rho = rho0 / (1 - 0.05 * pascal / 1e6);
        return s * 1e-13 / D * (1 - vbar * rho) / (1 - vbar * double(STANDARDDENSITY)) * w2 *
               radius;
    };
    double lnc = 0;
    double worst = 0;
    for (int i = 2; i <= kPoints; ++i) {
        // Simpson's rule over the element.
        const double a = r[i - 1], b = r[i];
        lnc += (b - a) / 6 * (slope(a) + 4 * slope((a + b) / 2) + slope(b));
        worst = std::max(worst, std::fabs(std::log(c[i] / c[1]) - lnc));
    }
    EXPECT_LT(worst, 1e-4);
    // The compression matters far beyond that: in water the curve differs.
    const double waterLnc = s * 1e-13 / D * w2 * (r[kPoints] * r[kPoints] - r[1] * r[1]) / 2;
    EXPECT_GT(std::fabs(waterLnc - lnc), 100 * 1e-4);
}

// Both solvers in a strongly compressed solvent (and in a co-solute solution
// whose co-solute stays put): the moving hat, whose frame then moves with the
// mean solvent's s, within 2e-3 of the loading of the fixed grid at every
// scan, from the meniscus to the fitting limit 7.1 cm. On 400 points the two
// differ by 5e-4 at most (on 800 by 2.4e-4).
TEST_F(LocalSolvent, MovingHatAgreesWithTheFixedGrid) {
    const struct {
        const char* name;
        bool dynamic;
    } cases[] = {{"static", false}, {"dynamic", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LocalSolventParams.bCompressibleSolvent = !k.dynamic;
        LocalSolventParams.bDynamicGradient = k.dynamic;
        LocalSolventParams.dCompressibility = 5e-3;
        LocalSolventParams.fSolventDensity = 1.0f;
        LocalSolventParams.fRelativeViscosity = 1.1f;
        LocalSolventParams.pViscosityCoefficients = {0, 1.3};
        LocalSolventParams.nViscosityCoefficients = 1;
        LocalSolventParams.pDensityCoefficients = {0, 1.04};
        LocalSolventParams.nDensityCoefficients = 1;
        SolventGradientParams.bCosoluteActive = k.dynamic;
        SolventGradientParams.nCosoluteGridPoints = 60;
        SolventGradientParams.dCosoluteSed = 0;
        SolventGradientParams.dCosoluteDiff = 0;
        Allocate(400, false);
        Load(1.0);
        Start(4, 6e-7, {1200, 2400, 3600});
        bFixedTimeStep = 0;  // the moving hat leaves it set
        RunLammFE();
        ASSERT_FALSE(LammSolverState.bSolverFailed);
        const std::vector<gstest::Snapshot> fixed = snapshots;
        Allocate(400, true);
        Load(1.0);
        Start(4, 6e-7, {1200, 2400, 3600}, 0.1);
        RunLammMovingHat();
        ASSERT_FALSE(LammSolverState.bSolverFailed);
        ASSERT_EQ(snapshots.size(), fixed.size());
        for (std::size_t k2 = 0; k2 < fixed.size(); ++k2) {
            for (double r = 6.0; r <= 7.1; r += 0.01) {
                const double c = gstest::ValueAt(fixed[k2], r);
                ASSERT_NEAR(gstest::ValueAt(snapshots[k2], r), c, 2e-3)
                    << "scan " << k2 << " r " << r;
            }
        }
    }
}

// The reference: the method of lines on cells of equal width from meniscus
// to bottom, no flux through either end, the face fluxes
// -D(r) dc/dr + s(r) w^2 r c with s(r) = s V Q(r) and D(r) = D V of the
// compressed solvent, and Crank-Nicolson steps of dt and dt/2 combined by
// Richardson extrapolation. Returns the cell centres and values at time t.
sectorref::Profile CompressedSolventReference(int cells, double m, double b, double rpm, double s,
                                              double D, double V, double vbar, double rho0,
                                              double kappa, double t) {
    const double w2 = std::pow(rpm * 2 * M_PI / 60, 2);
    const auto Q = [&](double r) {
        const double pascal = 0.5 * rho0 * 1000 * w2 * (r * r - m * m) * 1e-4;
        const double rho = rho0 / (1 - kappa * pascal / 1e6);
        return (1 - vbar * rho) / (1 - vbar * double(STANDARDDENSITY));
    };
    const sectorref::Column column{m, b, cells, w2};
    sectorref::Transport transport;
    transport.s = s;
    transport.D = D * V;
    for (int f = 0; f <= cells; ++f) {
        transport.sedFactor.push_back(V * Q(m + f * (b - m) / cells));
    }
    const sectorref::Profile coarse =
        sectorref::CrankNicolsonProfile(column, transport, 1, t, 3600);
    sectorref::Profile out = sectorref::CrankNicolsonProfile(column, transport, 1, t, 7200);
    for (int i = 0; i < cells; ++i) {
        out.c[i] = (4 * out.c[i] - coarse.c[i]) / 3;
    }
    return out;
}

// An hour at 50000 rpm in a strongly compressed solvent: the fixed-grid
// solver within 1e-4 of the loading of the reference on 2000 cells, from the
// meniscus to the fitting limit 7.1 cm (beyond it the pile-up at the bottom,
// a few thousandths of a centimetre deep, is resolved by neither grid alike).
// The solver differs from this reference by 2.3e-5, from one on 4000 cells
// by 1.3e-5; its steps are not what it shows: at the default change per step
// the difference is that of a fifth of it.
TEST_F(LocalSolvent, CompressedSolventAgainstAMethodOfLinesReference) {
    LocalSolventParams.bCompressibleSolvent = 1;
    LocalSolventParams.bDynamicGradient = 0;
    LocalSolventParams.dCompressibility = 5e-3;
    LocalSolventParams.fSolventDensity = 1.0f;
    LocalSolventParams.fRelativeViscosity = 1.0f;
    Allocate(1000, false);
    Load(1.0);
    Start(4, 6e-7, {3600});
    RunLammFE();
    ASSERT_FALSE(LammSolverState.bSolverFailed);
    ASSERT_EQ(snapshots.size(), 1u);
    const sectorref::Profile ref = CompressedSolventReference(
        2000, double(Meniscus.fValue), double(Bottom.fValue), gstest::kRpm, 4, 6e-7, 1.0,
        double(SolutionParams.fVbar), double(1.0f), 5e-3, snapshots[0].time);
    double worst = 0;
    for (std::size_t i = 0; i < ref.r.size() && ref.r[i] < 7.1; ++i) {
        worst = std::max(worst, std::fabs(gstest::ValueAt(snapshots[0], ref.r[i]) - ref.c[i]));
    }
    EXPECT_LT(worst, 1e-4);
    // The compression shows: the same hour in water differs by far more
    // (by 0.1), on a grid coarse enough to show it alike.
    bInhomogeneousSolvent = 0;
    Allocate(300, false);
    Load(1.0);
    Start(4, 6e-7, {3600});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 1u);
    double apart = 0;
    for (std::size_t i = 0; i < ref.r.size() && ref.r[i] < 7.1; ++i) {
        apart = std::max(apart, std::fabs(gstest::ValueAt(snapshots[0], ref.r[i]) - ref.c[i]));
    }
    EXPECT_GT(apart, 100 * 1e-4);
}

}  // namespace
