#include "lamm/solvent_laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/data_set.h"
#include "numerics/hydrodynamics.h"
#include "state/local_solvent_params.h"
#include "state/model_params.h"
#include "support/model_globals_guard.h"

namespace {

constexpr double kWaterViscosity = STANDARDVISCOSITY;
constexpr double kWaterDensity = STANDARDDENSITY;

// Coefficients [1..n] after an unused element 0.
std::vector<double> OneBased(std::initializer_list<double> values) {
    std::vector<double> v{0};
    v.insert(v.end(), values);
    return v;
}

TEST(SolutionLaws, SeriesTermsHandComputed) {
    const struct {
        std::vector<double> coefficients;
        double c;
        double relativeViscosity;  // eta / eta_w
        double density;
    } cases[] = {
        // Without coefficients: water.
        {OneBased({}), 3.0, 1.0, kWaterDensity},
        // One coefficient 1.0: eta_w at every c.
        {OneBased({1.0}), 0.0, 1.0, 1.0},
        {OneBased({1.0}), 7.5, 1.0, 1.0},
        // Two terms: 1.1 + 1e-3 * 10 * sqrt(0.25).
        {OneBased({1.1, 10}), 0.25, 1.105, 1.105},
        // Five terms at c = 4: 1 + 0.004 + 0.12 + 0.064 + 0.032.
        {OneBased({1, 2, 3, 4, 5}), 4.0, 1.22, 1.22},
        // A sixth coefficient acts on the density only: 1e-6 * 6 * 4^4.
        {OneBased({1, 2, 3, 4, 5, 6}), 4.0, 1.22, 1.221536},
        // A seventh acts on neither.
        {OneBased({1, 2, 3, 4, 5, 6, 7}), 4.0, 1.22, 1.221536},
        // A concentration below zero counts as zero, never NaN.
        {OneBased({1.0, 50, 3}), -1e-9, 1.0, 1.0},
    };
    for (const auto& k : cases) {
        const int n = static_cast<int>(k.coefficients.size()) - 1;
        const double* p = n > 0 ? k.coefficients.data() : nullptr;
        SCOPED_TRACE(testing::Message() << "n " << n << " c " << k.c);
        EXPECT_NEAR(SolutionViscosity(p, n, k.c), kWaterViscosity * k.relativeViscosity, 1e-15);
        EXPECT_NEAR(SolutionDensity(p, n, k.c), k.density, 1e-12);
    }
}

TEST(SolutionLaws, CompressedSolventAgainstThePressureInSIUnits) {
    const std::vector<double> grid{0, 6.0, 6.5, 7.0, 7.2};
    const double rpm = 60000;
    const double meniscus = 6.0;
    const double kappa = 4.591e-4;  // 1/MPa
    const double rho0 = 0.99823;
    std::vector<double> rho(grid.size());
    CompressedDensityProfile(rho.data(), grid.data(), 4, rho0, kappa, rpm, meniscus);
    const double omega = rpm * 2 * M_PI / 60;
    for (int i = 1; i <= 4; ++i) {
        // Pressure of the column in Pa: rho (kg/m^3) w^2 (r^2 - m^2)/2, r in m.
        const double r = grid[i] / 100;
        const double m = meniscus / 100;
        const double pascal = 0.5 * (rho0 * 1000) * omega * omega * (r * r - m * m);
        EXPECT_NEAR(rho[i], rho0 / (1 - kappa * pascal / 1e6), 1e-12) << i;
    }
    EXPECT_EQ(rho[1], rho0);
    EXPECT_GT(rho[4], rho[3]);
    // Without compressibility the density is uniform.
    CompressedDensityProfile(rho.data(), grid.data(), 4, rho0, 0, rpm, meniscus);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(rho[i], rho0);
    }
}

class SettingsLaws : public ::testing::Test {
  protected:
    modeltest::Keep<LocalSolventParamsRecord, FitParam, int, std::vector<ScanHeader>> keep_{
        LocalSolventParams, Meniscus, nScans, pScanHeaders};
};

TEST_F(SettingsLaws, ReadTheCoefficientsOfTheLocalSolvent) {
    LocalSolventParams.pViscosityCoefficients = OneBased({1, 2, 3, 4, 5});
    LocalSolventParams.nViscosityCoefficients = 5;
    LocalSolventParams.pDensityCoefficients = OneBased({1, 2, 3, 4, 5, 6});
    LocalSolventParams.nDensityCoefficients = 6;
    EXPECT_NEAR(CosoluteViscosity(4.0), kWaterViscosity * 1.22, 1e-15);
    EXPECT_NEAR(CosoluteDensity(4.0), 1.221536, 1e-12);
    // A count without its vector is no coefficient at all.
    LocalSolventParams.pDensityCoefficients.clear();
    EXPECT_EQ(CosoluteDensity(4.0), kWaterDensity);
    LocalSolventParams.nViscosityCoefficients = 0;
    EXPECT_EQ(CosoluteViscosity(4.0), kWaterViscosity);
}

TEST_F(SettingsLaws, CompressionAtTheSpeedOfTheFirstScanFromTheMeniscus) {
    nScans = 2;
    pScanHeaders.assign(3, ScanHeader{});
    pScanHeaders[1].fRpm = 50000;
    pScanHeaders[2].fRpm = 10000;
    Meniscus.fValue = 5.9f;
    const std::vector<double> grid{0, 5.9, 6.6, 7.3};
    std::vector<double> expected(4), got(4);
    CompressedDensityProfile(expected.data(), grid.data(), 3, 1.1, 4e-4, 50000, double(5.9f));
    CompressedSolventDensity(got.data(), grid.data(), 3, 1.1, 4e-4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(got[i], expected[i]) << i;
    }
    // Without scans there is no speed and no compression.
    nScans = 0;
    CompressedSolventDensity(got.data(), grid.data(), 3, 1.1, 4e-4);
    EXPECT_EQ(got[3], 1.1);
}

}  // namespace
