/*
 * Checks the corrections a CLammIdeal applies to computed signal profiles (time drift, shadow near
 * the bottom, radial convolution, averaging over an aperture) and the factors it derives for the
 * solvent. Most tests configure a fresh solver, call one operation directly and compare the result
 * with a value worked out by hand; no species is solved. Rows and radii are 1-based, so element 0
 * is filler and arrays hold n + 1 elements. Settings have to come before the operation that uses
 * them, and the solvent tests also allocate the grid first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"

namespace {

using lammtest::ScanSet;

// Each radius is computed from the first one, so rounding does not build up along the row.
// Uniform(6.0, 0.1, 5) returns six elements: r[0] stays 0 and r[1] to r[5] run from 6.0 to 6.4.
std::vector<float> Uniform(double first, double step, int n) {
    std::vector<float> r(n + 1);
    for (int i = 1; i <= n; ++i) {
        r[i] = static_cast<float>(first + (i - 1) * step);
    }
    return r;
}

// Times are in seconds and rates per hour. At 7200 s a rate of 0.01 gives 1 + 2 * 0.01 = 1.02; at
// 1800 s a decay of 2.0 gives exp(-2.0 * 0.5) = exp(-1), falling from 1 towards the level 0.8.
// With both switched on the two factors multiply.
TEST(SignalTimeFactors, LinearDriftAndExponentialDecay) {
    const auto radii = Uniform(6.0, 0.1, 5);
    const struct {
        bool linear;
        float rate;
        bool exponential;
        float decay, level;
        double t, factor;
    } cases[] = {
        {true, 0.01f, false, 0, 0, 7200, 1.02},
        {false, 0, true, 2.0f, 0.8f, 1800, 0.8 + std::exp(-1.0) * 0.2},
        {true, 0.01f, true, 2.0f, 0.8f, 1800, (0.8 + std::exp(-1.0) * 0.2) * 1.005},
        {false, 0, true, 2.0f, -1.0f, 1e6, 0},  // a negative level gives no negative signal
    };
    for (const auto& c : cases) {
        CLammIdeal lamm;
        lamm.SetSignalTimeDrift(true, c.linear, c.rate, c.exponential, c.decay, c.level);
        ASSERT_TRUE(lamm.SignalTimeFactors(c.t, 5, radii.data(), 50000, 4));
        for (int j = 1; j <= 5; ++j) {
            EXPECT_NEAR(lamm.pSignalFactors[j], c.factor, 1e-6) << c.t;
        }
    }
}

TEST(SignalTimeFactors, NoneWithoutDrift) {
    const auto radii = Uniform(6.0, 0.1, 5);
    CLammIdeal lamm;
    lamm.SetSignalTimeDrift(true, true, 0.5f, false, 0, 0);
    // The first argument switches drift off as a whole, even though the linear flag and its rate
    // are passed again.
    lamm.SetSignalTimeDrift(false, true, 0.5f, false, 0, 0);
    EXPECT_FALSE(lamm.SignalTimeFactors(3600, 5, radii.data(), 50000, 4));
    // The factors must read as 1 even when the call returns false, so code that multiplies by them
    // without looking at the result changes nothing.
    EXPECT_EQ(lamm.pSignalFactors[3], 1.0);
    EXPECT_FALSE(lamm.SignalTimeFactors(3600, 0, radii.data(), 50000, 4));
}

TEST(ExcitationShadow, ConeCoversTheBottom) {
    // Radii and cone radius exact in single precision.
    const float radii[] = {0, 7.125f, 7.25f, 7.375f, 7.0f};
    // With the bottom at 7.25 and R = 0.125, d is 7.25 minus the radius: 0.125, 0, -0.125 and 0.25
    // for the four points. The last point is out of radial order, so the expected values hold only
    // if each point is treated by its own radius.
    float row[] = {0, 2, 2, 2, 2};
    CLammIdeal lamm;
    lamm.ApplyExcitationShadow(row, radii, 4, 7.25f, 0.125f);
    EXPECT_NEAR(row[1], 2.0, 1e-5);  // d = R
    EXPECT_NEAR(row[2], 1.0, 1e-6);  // d = 0
    EXPECT_EQ(row[3], 0.0f);         // d = -R
    EXPECT_EQ(row[4], 2.0f);         // d > R: unchanged
}

// A constant row convolved with the kernel of the common radii (uniform) or
// with the general walk (non-uniform radii).
struct ConvolutionCase {
    bool uniform;
};

class Convolution : public ::testing::TestWithParam<ConvolutionCase> {};

TEST_P(Convolution, KeepsAConstantProfileConstantInTheInterior) {
    const int n = 400;
    std::vector<float> radii = Uniform(6.0, 0.002, n);
    if (!GetParam().uniform) {
        // Moving every second point by 0.0005 makes the spacing alternate between 0.0025 and
        // 0.0015. The radii still increase, but no common kernel fits them.
        for (int i = 2; i <= n; i += 2) {
            radii[i] += 0.0005f;
        }
    }
    ScanSet set({3600}, 50000, 6.0, 6.8, 0.002);
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(4, 0, 5.9, 7.3, 1, 6.1f, 7.1f);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, radii.data(), n, nullptr, nullptr,
                   false, nullptr, 1, 1, true, true, false, 0, false, 0, false);
    lamm.SetRadialConvolution(true, 0.01f, 2.0f);
    // Without this check both parameters could take the same path and the test would still pass.
    EXPECT_EQ(lamm.iRadiiUniformity, GetParam().uniform ? 1 : 2);
    std::vector<float> row(n + 1, 5.0f);
    lamm.ConvolveRadially(row.data(), radii.data(), n, 0.01f, 2.0f, 5.9f, 7.3f);
    for (int i = 1; i <= n; ++i) {
        // Points closer than 0.025 to either end are left out, 2.5 times the width of 0.01,
        // because their kernel reaches past the row.
        const bool interior = radii[i] > radii[1] + 0.025 && radii[i] < radii[n] - 0.025;
        if (interior) {
            EXPECT_NEAR(row[i], 5.0, 1e-5) << radii[i];
        }
    }
    // At the ends of the row the neighbours beyond it weigh in without signal.
    EXPECT_LT(row[1], 4.0);
    EXPECT_LT(row[n], 4.0);
}

INSTANTIATE_TEST_SUITE_P(Radii, Convolution,
                         ::testing::Values(ConvolutionCase{true}, ConvolutionCase{false}));

TEST(Convolution, SignalDropsNearTheMeniscus) {
    const int n = 151;
    const auto radii = Uniform(5.9, 0.002, n);  // 5.9 .. 6.2, meniscus at 6.0
    ScanSet set({3600}, 50000, 6.0, 6.8, 0.002);
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, const_cast<float*>(radii.data()),
                   n, nullptr, nullptr, false, nullptr, 1, 1, true, true, false, 0, false, 0,
                   false);
    lamm.SetRadialConvolution(true, 0.01f, 2.0f);
    // Point 51 lies at 5.9 + 50 * 0.002 = 6.0, exactly on the meniscus, and counts as inside.
    ASSERT_EQ(lamm.iFirstInside, 51);
    std::vector<float> row(n + 1, 1.0f);
    lamm.ConvolveRadially(row.data(), radii.data(), n, 0.01f, 2.0f, 6.0f, 7.2f);
    EXPECT_NEAR(row[100], 1.0, 1e-5);  // 6.198: far inside
    EXPECT_LT(row[51], 0.75);          // at the meniscus half the kernel is outside
    // The point's own weight is inside as well as one side of the kernel, so a little more than
    // half the signal remains.
    EXPECT_GT(row[51], 0.5);
}

TEST(ApertureAveraging, ConstantAbsorbanceAndSaturatedPointsStay) {
    const int n = 50;
    const auto radii = Uniform(6.0, 0.001, n);
    std::vector<float> values(n + 1, 0.7f);
    // Saturated readings must come back bit for bit, hence the exact comparisons below, while
    // their neighbours are still averaged.
    values[20] = 150;
    values[21] = 100;
    CLammIdeal lamm;
    lamm.AverageOverApertureFloat(n, 0.008f, radii.data(), values.data());
    EXPECT_EQ(values[20], 150.0f);
    EXPECT_EQ(values[21], 100.0f);
    EXPECT_NEAR(values[40], 0.7, 1e-6);  // neighbours within 2 sigma = 6.8e-3 cm all at 0.7
    // A point next to the saturated ones sees little light from them.
    EXPECT_GT(values[22], 0.7f);
}

TEST(ApertureAveraging, AveragesTransmittedLight) {
    const double r[] = {0, 6.0, 6.001, 6.002};
    double values[] = {0, 0.0, 1.0, 0.0};
    CLammIdeal lamm;
    lamm.AverageOverAperture(3, 0.008f, r, values);
    // The width is taken from double(0.008f), the value the solver receives; the double 0.008
    // differs by enough to matter at a tolerance of 1e-12.
    const double sigma = 0.42462845010615713 * double(0.008f);
    const double w = std::exp(-1e-6 / (sigma * sigma));
    const double w2 = std::exp(-4e-6 / (sigma * sigma));
    // Absorbances 0, 1, 0 are transmittances 1, 0.1, 1. With w about 0.917 the middle point
    // averages to 1.934 / 2.834 = 0.682, an absorbance of about 0.166; averaging the absorbances
    // themselves would give 0.353.
    EXPECT_NEAR(values[2], -std::log10((0.1 + 2 * w) / (1 + 2 * w)), 1e-12);
    // At an end only the points that exist are weighted, and the sum is divided by their weights
    // alone.
    EXPECT_NEAR(values[1], -std::log10((1 + w * 0.1 + w2) / (1 + w + w2)), 1e-12);
}

TEST(SolventFactors, NoModelGivesOne) {
    CLammIdeal lamm;
    lamm.fMeniscus = 6.0;
    lamm.fBottom = 7.2;
    lamm.nGrid = 50;
    ASSERT_TRUE(lamm.AllocateGrid());
    lamm.InitSolventFactors(lamm.pRadius);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(lamm.pViscosityFactor[i], 1.0);
        EXPECT_EQ(lamm.pBuoyancyFactor[i], 1.0);
    }
    EXPECT_EQ(lamm.MeanSolventFactor(4.4), 4.4);
}

TEST(SolventFactors, LinearGradientAndCompressibleSolvent) {
    CLammIdeal lamm;
    lamm.fMeniscus = 6.0;
    lamm.fBottom = 7.2;
    lamm.nGrid = 50;
    lamm.fRpm = 50000;
    ASSERT_TRUE(lamm.AllocateGrid());
    // Buoyancy factors are relative to this water value, about 0.2713. A density of 1.05 gives
    // 0.2335 / 0.2713, about 0.861. The density is a float here to match the solver's rounding.
    const double standard = 1 - 0.73 * double(0.99823f);
    // Equal ends: constant factors.
    lamm.SetInhomogeneousSolvent(true, false, false, true, 0, 0.73f, 1, 1, 0.73f, 0.73f, 1, 0, 1, 0,
                                 1.05, 1.05, 0.002, 0.002);
    lamm.InitSolventFactors(lamm.pRadius);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_NEAR(lamm.pViscosityFactor[i], 0.001002 / 0.002, 1e-7);
        EXPECT_NEAR(lamm.pBuoyancyFactor[i], (1 - 0.73 * 1.05) / standard, 1e-6);
    }
    // A compressible solvent with compressibility 0 keeps its buffer density.
    lamm.SetInhomogeneousSolvent(true, false, true, false, 0, 0.73f, 1, 1, 0.73f, 0.73f, 1.02f, 0,
                                 1.25f, 0, 1, 1, 1, 1);
    lamm.InitSolventFactors(lamm.pRadius);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_FLOAT_EQ(lamm.pSolventDensity[i], 1.02f);
        EXPECT_NEAR(lamm.pViscosityFactor[i], 1 / 1.25, 1e-7);
    }
    // With compression the density grows with radius.
    lamm.fCompressibility = 4.6e-4;
    // Changing the field alone leaves the old factors in place; they follow only when they are
    // computed again.
    lamm.InitSolventFactors(lamm.pRadius);
    // Compression starts from the first grid point, which therefore keeps the buffer density
    // exactly.
    EXPECT_DOUBLE_EQ(lamm.pSolventDensity[1], double(1.02f));
    EXPECT_GT(lamm.pSolventDensity[50], lamm.pSolventDensity[25]);
    EXPECT_GT(lamm.pSolventDensity[25], lamm.pSolventDensity[1]);
}

TEST(SolventFactors, ReallocatedWhenTheGridSizeChanges) {
    CLammIdeal lamm;
    lamm.fMeniscus = 6.0;
    lamm.fBottom = 7.2;
    lamm.nGrid = 50;
    ASSERT_TRUE(lamm.AllocateGrid());
    lamm.InitSolventFactors(lamm.pRadius);
    // The factors were first made for 50 points. Unless the second InitSolventFactors makes them
    // anew, reading element 400 would run past their end.
    ASSERT_TRUE(lamm.ResizeGrid(400));
    lamm.InitSolventFactors(lamm.pRadius);
    EXPECT_EQ(lamm.nLocalFactors, 400);
    EXPECT_EQ(lamm.pBuoyancyFactor[400], 1.0);
}

TEST(SolventFactors, CosoluteSolutionWithoutPolynomialsIsWater) {
    CLammIdeal lamm;
    EXPECT_FLOAT_EQ(lamm.CosoluteViscosity(1.0), 0.001002f);
    EXPECT_FLOAT_EQ(lamm.CosoluteDensity(1.0), 0.99823f);
}

}  // namespace
