// The differential conversion, the running integral and the integration of a
// distribution, against values computed by hand for small grids.
#include "distributions/distribution_integration.h"

#include <cmath>

#include "post_fixture.h"

namespace distribution_test {
namespace {

// The triangle 0, 1, 2, 1, 0 over 1..5: area 4, mean 3, variance 2/3,
// m1 = 12, m2 = 116/3.
const std::vector<float> kTriangleX{1, 2, 3, 4, 5};
const std::vector<float> kTriangleC{0, 1, 2, 1, 0};

struct RangeCase {
    const char* name;
    float a, b;
    double area, mean;
};

class IntegrationTest : public PostTest {};

TEST_F(IntegrationTest, AreaMeanAndTotalOverRanges) {
    const RangeCase cases[] = {
        {"limits enclosing the grid", 0, 10, 4, 3},
        {"a = b", 2.5f, 2.5f, 0, 0},
        // c = x - 1 on [2.25, 2.75]: area 0.75, first moment 1.8854167.
        {"inside one interval, clipped", 2.25f, 2.75f, 0.75, 1.8854167 / 0.75},
        // Upper limit on a grid value: int_1^3 x (x - 1) dx = 14/3 over area 2.
        {"upper limit on a grid value", 1, 3, 2, 7.0 / 3},
        {"no signal between the limits", 5, 9, 0, 0},
        {"beyond the grid", -3, 0.5f, 0, 0},
    };
    Lay(kTriangleX, kTriangleC);
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        float area = -1, mean = -1, total = -1;
        IntegrateDistribution(c.a, c.b, &area, &mean, &total);
        EXPECT_NEAR(area, c.area, 1e-5);
        EXPECT_NEAR(mean, c.mean, 1e-5);
        // The whole distribution's total, whatever the range holds.
        EXPECT_NEAR(total, 4.0, 1e-5);
    }
}

TEST_F(IntegrationTest, MomentsOfATriangleEqualTheirHandValues) {
    Lay(kTriangleX, kTriangleC);
    float area, mean, total, sd, harmonic, z;
    IntegrateDistribution(0.5f, 6, &area, &mean, &total, &sd, &harmonic, &z);
    EXPECT_NEAR(area, 4.0, 1e-5);
    EXPECT_NEAR(mean, 3.0, 1e-5);
    EXPECT_NEAR(sd, std::sqrt(2.0 / 3), 1e-5);
    // 4 / int c(x)/x dx = 4 / (5 ln 5 - 6 ln 3).
    EXPECT_NEAR(harmonic, 4.0 / (5 * std::log(5.0) - 6 * std::log(3.0)), 1e-4);
    EXPECT_NEAR(z, (116.0 / 3) / 12, 1e-5);

    // A lower limit of 0 gives neither the harmonic mean nor the z-average.
    IntegrateDistribution(0, 6, &area, &mean, &total, &sd, &harmonic, &z);
    EXPECT_EQ(harmonic, 0.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_NEAR(sd, std::sqrt(2.0 / 3), 1e-5);

    // Without signal the optional outputs are left as they were.
    sd = harmonic = z = -7;
    IntegrateDistribution(5, 9, &area, &mean, &total, &sd, &harmonic, &z);
    EXPECT_EQ(sd, -7.0f);
    EXPECT_EQ(harmonic, -7.0f);
    EXPECT_EQ(z, -7.0f);
}

TEST_F(IntegrationTest, TheDiscretePointOneIsLeftOut) {
    bModelContiSPlusDiscrete = 1;
    Lay({0.5f, 1, 2, 3, 4, 5}, {100, 0, 1, 2, 1, 0});
    float area, mean, total;
    IntegrateDistribution(0, 10, &area, &mean, &total);
    EXPECT_NEAR(area, 4.0, 1e-5);
    EXPECT_NEAR(total, 4.0, 1e-5);
    EXPECT_NEAR(mean, 3.0, 1e-5);

    // The differential conversion and the running integral leave it too.
    SolutionToDistribution();
    EXPECT_EQ(ContiArrays[1][1], 100.0f);
    DifferentialToIntegralDistribution();
    EXPECT_EQ(ContiArrays[1][1], 100.0f);
    EXPECT_EQ(ContiArrays[1][2], 0.0f);
}

TEST_F(IntegrationTest, LightScatteringMeanIsLinearAndHasNoSpread) {
    bDlsData = 1;
    bModelContinuous = bModelContinuousInS = 0;
    bModelDlsRh = 1;
    // A triangle over log10 Rh from 1 nm to 100 nm peaked at 10 nm.
    Lay({-9, -8.5f, -8, -7.5f, -7}, {0, 1, 2, 1, 0});
    float area, mean, total, sd = -1, harmonic = -1, z = -1;
    IntegrateDistribution(-10, -6, &area, &mean, &total, &sd, &harmonic, &z);
    EXPECT_NEAR(area, 2.0, 1e-5);
    EXPECT_NEAR(mean, 10.0, 1e-3);  // nm
    EXPECT_EQ(sd, 0.0f);
    EXPECT_EQ(harmonic, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(IntegrationTest, DifferentialConversionDividesBySpacing) {
    Lay({1, 2, 4, 7, 11}, {2, 3, 5, 7, 4}, {1, 1, 1, 1, 1});
    SolutionToDistribution();
    // Ends: 2 c / their one spacing; interior: c / half the neighbours' span.
    const std::vector<float> expected{2 * 2.0f / 1, 3 / 1.5f, 5 / 2.5f, 7 / 3.5f, 2 * 4.0f / 4};
    EXPECT_EQ(Values(ContiArrays[1], 5), expected);
    // The second distribution only when both regularizations are shown.
    EXPECT_EQ(Values(ContiArrays[2], 5), std::vector<float>(5, 1.0f));
    bRegShowBoth = 1;
    SolutionToDistribution();
    EXPECT_FLOAT_EQ(ContiArrays[2][1], 2.0f);
    EXPECT_FLOAT_EQ(ContiArrays[2][3], 1 / 2.5f);

    // A two-point grid divides both points by their spacing with the factor 2.
    bRegShowBoth = 0;
    Lay({3, 7}, {1, 4});
    SolutionToDistribution();
    EXPECT_EQ(Values(ContiArrays[1], 2), (std::vector<float>{0.5f, 2.0f}));
}

TEST_F(IntegrationTest, LsgStarPointsBeyondTheObservableRangeAreCleared) {
    bModelContinuousInS = 0;
    bModelLsGStar = 1;
    // w2t such that the right limit (7.2 cm from 6.0 cm) shows up to 10 S.
    const double w2t = 1e13 * std::log(7.2 / 6.0) / 10;
    for (auto& header : pScanHeaders) {
        header.dW2t = w2t;
    }
    Lay({4, 8, 12, 16}, {1, 1, 1, 1});
    SolutionToDistribution();
    EXPECT_NEAR(fMaxObservableS, 10.0, 1e-4);
    EXPECT_GT(ContiArrays[1][2], 0.0f);
    EXPECT_EQ(ContiArrays[1][3], 0.0f);
    EXPECT_EQ(ContiArrays[1][4], 0.0f);
}

TEST_F(IntegrationTest, RunningIntegralOfATriangle) {
    Lay(kTriangleX, kTriangleC);
    DifferentialToIntegralDistribution();
    EXPECT_EQ(Values(ContiArrays[1], 5), (std::vector<float>{0, 0.5f, 2, 3.5f, 4}));

    // Light-scattering distributions stay as they are.
    bDlsData = 1;
    Lay(kTriangleX, kTriangleC);
    DifferentialToIntegralDistribution();
    EXPECT_EQ(Values(ContiArrays[1], 5), kTriangleC);
}

TEST_F(IntegrationTest, TwoDimensionalMeansOverTheSelectedBox) {
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    Lay({2, 4}, {1, 1});
    Alloc2DArrays(4, 2);
    // Points (s, f/f0, M, D, Rh, c); the last lies outside the f/f0 range.
    const float points[4][6] = {{2, 1.2f, 20000, 5e-7f, 3, 1},
                                {4, 1.2f, 60000, 4e-7f, 5, 3},
                                {2, 1.6f, 30000, 3e-7f, 4, 0},
                                {4, 2.5f, 90000, 2e-7f, 9, 50}};
    for (int k = 1; k <= 4; ++k) {
        const float* p = points[k - 1];
        p2DS[k] = p[0], p2DFf0[k] = p[1], p2DMass[k] = p[2], p2DD[k] = p[3], p2DRh[k] = p[4];
        p2DValues[k] = p[5];
    }
    f2DRangeYMin = 1.0f;
    f2DRangeYMax = 2.0f;
    float area, mean, total;
    IntegrateDistribution(0, 10, &area, &mean, &total);
    EXPECT_NEAR(f2DMeanM, (20000 + 3 * 60000) / 4.0, 1e-2);
    EXPECT_NEAR(f2DMeanRh, (3 + 3 * 5) / 4.0, 1e-6);
    EXPECT_NEAR(f2DMeanFf0, 1.2, 1e-6);
    EXPECT_NEAR(f2DSdRh, std::sqrt((1 * 1.5 * 1.5 + 3 * 0.5 * 0.5) / 4.0), 1e-6);
    EXPECT_NEAR(f2DSdM, std::sqrt((1 * 30000.0 * 30000 + 3 * 10000.0 * 10000) / 4.0), 1e-1);
    EXPECT_GT(f2DMassFromMeanSD, 0.0f);
    // The one-dimensional outputs are those of the marginal.
    EXPECT_NEAR(area, 2.0, 1e-6);
}

}  // namespace
}  // namespace distribution_test
