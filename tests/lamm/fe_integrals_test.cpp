// The closed-form element integrals against Gauss quadrature of the hat
// functions themselves, and the identities the schemes rely on: row and
// column sums, node weights, and the uniform forms on a uniform grid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "lamm/lamm_ideal.h"

namespace {

// A solver with a grid of its own: uniform from 6.0 to 7.2, or spaced
// irregularly between them.
class Integrals : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        lamm.fMeniscus = 6.0;
        lamm.fBottom = 7.2;
        lamm.nGrid = kN;
        ASSERT_TRUE(lamm.AllocateGrid());
        if (GetParam()) {
            const double steps[kN - 1] = {0.05, 0.2, 0.11, 0.3, 0.07, 0.17, 0.3};
            for (int i = 2; i <= kN; ++i) {
                lamm.pRadius[i] = lamm.pRadius[i - 1] + steps[i - 2];
            }
            lamm.pRadius[kN] = 7.2;
        }
        viscosity.resize(kN + 1);
        buoyancy.resize(kN + 1);
        for (int i = 1; i <= kN; ++i) {
            viscosity[i] = 1 + 0.1 * std::sin(i);
            buoyancy[i] = 0.9 + 0.05 * std::cos(2 * i);
        }
        lamm.pViscosityFactor = viscosity.data();
        lamm.pBuoyancyFactor = buoyancy.data();
    }
    void TearDown() override {
        lamm.pViscosityFactor = nullptr;
        lamm.pBuoyancyFactor = nullptr;
    }

    double r(int i) const { return lamm.pRadius[i]; }

    // Hat i of the grid cut at node L, and its slope, at x.
    double Hat(int i, int L, double x) const {
        if (i < 1 || i > L) {
            return 0;
        }
        if (i > 1 && x >= r(i - 1) && x <= r(i)) {
            return (x - r(i - 1)) / (r(i) - r(i - 1));
        }
        if (i < L && x >= r(i) && x <= r(i + 1)) {
            return (r(i + 1) - x) / (r(i + 1) - r(i));
        }
        return 0;
    }
    double Slope(int i, int L, double x) const {
        if (i < 1 || i > L) {
            return 0;
        }
        if (i > 1 && x > r(i - 1) && x < r(i)) {
            return 1 / (r(i) - r(i - 1));
        }
        if (i < L && x > r(i) && x < r(i + 1)) {
            return -1 / (r(i + 1) - r(i));
        }
        return 0;
    }
    // A nodal factor, linear inside every element.
    double Linear(const std::vector<double>& f, double x) const {
        for (int k = 1; k < kN; ++k) {
            if (x <= r(k + 1)) {
                const double u = (x - r(k)) / (r(k + 1) - r(k));
                return f[k] + u * (f[k + 1] - f[k]);
            }
        }
        return f[kN];
    }
    // Five-point Gauss-Legendre over every element up to node L: exact for
    // the polynomials of degree up to nine that the integrands are.
    double Quadrature(int L, const std::function<double(double)>& f) const {
        static const double x[5] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
        static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};
        double sum = 0;
        for (int k = 1; k < L; ++k) {
            const double mid = 0.5 * (r(k) + r(k + 1));
            const double half = 0.5 * (r(k + 1) - r(k));
            for (int q = 0; q < 5; ++q) {
                sum += half * w[q] * f(mid + half * x[q]);
            }
        }
        return sum;
    }

    static constexpr int kN = 8;
    CLammIdeal lamm;
    std::vector<double> viscosity, buoyancy;
};

TEST_P(Integrals, ClosedFormsEqualTheQuadratureOfTheHats) {
    for (const int L : {kN, 5, 3}) {
        for (int i = 0; i <= kN + 1; ++i) {
            EXPECT_NEAR(lamm.NodeWeight(i, L),
                        Quadrature(L, [&](double x) { return Hat(i, L, x) * x; }), 1e-13)
                << i << " L " << L;
            for (int j = 0; j <= kN + 1; ++j) {
                const auto expect = [&](double got, const std::function<double(double)>& f,
                                        const char* what) {
                    EXPECT_NEAR(got, Quadrature(L, f), 1e-12)
                        << what << " (" << i << "," << j << ") L " << L;
                };
                expect(
                    lamm.MassIntegral(i, j, L),
                    [&](double x) { return Hat(i, L, x) * Hat(j, L, x) * x; }, "M");
                expect(
                    lamm.DiffusionIntegral(i, j, L),
                    [&](double x) { return Slope(i, L, x) * Slope(j, L, x) * x; }, "K");
                expect(
                    lamm.SedimentationIntegral(i, j, L),
                    [&](double x) { return Slope(i, L, x) * Hat(j, L, x) * x * x; }, "B");
                expect(
                    lamm.SolventDiffusionIntegral(i, j, lamm.pRadius, L),
                    [&](double x) {
                        return Slope(i, L, x) * Slope(j, L, x) * x * Linear(viscosity, x);
                    },
                    "KV");
                expect(
                    lamm.SolventSedimentationIntegral(i, j, lamm.pRadius, L),
                    [&](double x) {
                        return Slope(i, L, x) * Hat(j, L, x) * x * x * Linear(viscosity, x) *
                               Linear(buoyancy, x);
                    },
                    "BVQ");
            }
        }
    }
}

TEST_P(Integrals, RowAndColumnSumsVanishAndWeightsAddUp) {
    for (const int L : {kN, 6, 3}) {
        double weights = 0;
        for (int i = 1; i <= L; ++i) {
            double massRow = 0;
            double diffusionRow = 0;
            double diffusionColumn = 0;
            double sedimentationColumn = 0;
            for (int j = i - 1; j <= i + 1; ++j) {
                massRow += lamm.MassIntegral(i, j, L);
                diffusionRow += lamm.DiffusionIntegral(i, j, L);
                diffusionColumn += lamm.DiffusionIntegral(j, i, L);
                sedimentationColumn += lamm.SedimentationIntegral(j, i, L);
            }
            EXPECT_NEAR(massRow, lamm.NodeWeight(i, L), 1e-14) << i;
            EXPECT_NEAR(diffusionRow, 0, 1e-12) << i;
            EXPECT_NEAR(diffusionColumn, 0, 1e-12) << i;
            EXPECT_NEAR(sedimentationColumn, 0, 1e-13) << i;
            weights += lamm.NodeWeight(i, L);
        }
        EXPECT_NEAR(weights, (r(L) * r(L) - r(1) * r(1)) / 2, 1e-14) << L;
    }
}

TEST_P(Integrals, UnitSolventFactorsGiveThePlainIntegrals) {
    std::fill(viscosity.begin(), viscosity.end(), 1.0);
    std::fill(buoyancy.begin(), buoyancy.end(), 1.0);
    for (int i = 1; i <= kN; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            EXPECT_NEAR(lamm.SolventDiffusionIntegral(i, j, lamm.pRadius, kN),
                        lamm.DiffusionIntegral(i, j, kN), 1e-13);
            EXPECT_NEAR(lamm.SolventSedimentationIntegral(i, j, lamm.pRadius, kN),
                        lamm.SedimentationIntegral(i, j, kN), 1e-13);
        }
    }
    const double delta = r(kN) - r(kN - 1);
    EXPECT_DOUBLE_EQ(lamm.SolventOutflowDiffusion(lamm.pRadius, kN), r(kN) / delta);
    EXPECT_DOUBLE_EQ(lamm.SolventOutflowSedimentation(lamm.pRadius, kN), r(kN) * r(kN));
}

INSTANTIATE_TEST_SUITE_P(Grids, Integrals, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Irregular" : "Uniform"; });

using UniformIntegrals = Integrals;

// The forms the default scheme and the concentration-dependent scheme
// evaluate directly on the uniform grid.
TEST_P(UniformIntegrals, UniformFormsEqualTheGeneralOnes) {
    for (int i = 0; i <= kN + 1; ++i) {
        for (int j = 0; j <= kN + 1; ++j) {
            EXPECT_NEAR(lamm.UniformMassIntegral(i, j), lamm.MassIntegral(i, j, kN), 1e-13);
            for (int k = 0; k <= kN + 1; ++k) {
                EXPECT_NEAR(lamm.UniformDiffusionIntegral3(i, j, k),
                            Quadrature(kN,
                                       [&](double x) {
                                           return Slope(i, kN, x) * Slope(j, kN, x) *
                                                  Hat(k, kN, x) * x;
                                       }),
                            1e-12)
                    << i << j << k;
                EXPECT_NEAR(lamm.UniformSedimentationIntegral3(i, j, k),
                            Quadrature(kN,
                                       [&](double x) {
                                           return Slope(i, kN, x) * Hat(j, kN, x) * Hat(k, kN, x) *
                                                  x * x;
                                       }),
                            1e-12)
                    << i << j << k;
            }
        }
    }
}

// The matrices assembled from the uniform closed forms equal those from the
// general forms on the same (uniform) grid.
TEST_P(UniformIntegrals, AssembledUniformMatricesEqualTheGeneralOnes) {
    lamm.fRpm = 50000;
    const struct { double s, D; } cases[] = {{4, 0}, {0, 6e-7}, {-3, 2e-7}};
    for (const auto& c : cases) {
        lamm.fS = c.s;
        lamm.fD = c.D;
        lamm.AllocateSchemeArrays();
        lamm.bNonUniformGrid = 0;
        lamm.AssembleMatrices(kN);
        const LammMainSchemeState uniform = lamm;
        lamm.bNonUniformGrid = 1;
        lamm.AssembleMatrices(kN);
        for (int i = 1; i <= kN; ++i) {
            EXPECT_NEAR(uniform.pMassLower[i], lamm.pMassLower[i], 1e-13);
            EXPECT_NEAR(uniform.pMassDiag[i], lamm.pMassDiag[i], 1e-13);
            EXPECT_NEAR(uniform.pMassUpper[i], lamm.pMassUpper[i], 1e-13);
            EXPECT_NEAR(uniform.pStiffLower[i], lamm.pStiffLower[i], 1e-12) << c.s << " " << i;
            EXPECT_NEAR(uniform.pStiffDiag[i], lamm.pStiffDiag[i], 1e-12) << c.s << " " << i;
            EXPECT_NEAR(uniform.pStiffUpper[i], lamm.pStiffUpper[i], 1e-12) << c.s << " " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, UniformIntegrals, ::testing::Values(false));

}  // namespace
