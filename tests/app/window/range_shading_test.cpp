// The boundary region of an s range in one simulated scan (50000 rpm, meniscus
// 6.0 cm, 3000 s): red exactly between the radii m exp(s w^2 t) of the bounds,
// the fades' colours, the region's ends where the fade weight crosses 0.05
// (computed here from the crossing s), the error term against its integral,
// and the scans without an apparent s.
#include "app/window/range_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kW = 50000.0 * 2.0 * M_PI / 60.0;
constexpr double kW2 = kW * kW;
constexpr double kT = 3000.0;
constexpr double kShadingMeniscus = 6.0;
constexpr double kShadingD = 6e-7;  // cm^2/s, a 4.4 S protein

class RangeShadingTest : public ::testing::Test {
  protected:
    RangeShadingTest() {
        radius.push_back(0.0f);
        residuals.push_back(0.0f);
        for (int k = 0; k <= 1000; ++k) {
            radius.push_back(static_cast<float>(6.0 + 0.001 * k));
            residuals.push_back(kEpsilon);
        }
        in.radius = radius.data();
        in.residuals = residuals.data();
        in.points = 1001;
        in.fitFirst = 1;
        in.fitLast = 1001;
        in.meniscus = kShadingMeniscus;
        in.w2t = kW2 * kT;
        in.w2 = kW2;
        in.q = ShadeWidthTerm(kShadingD, kW2, kT, 0.0, kShadingMeniscus * kShadingMeniscus, false);
        in.sLow = 4.0;
        in.sHigh = 4.8;
        in.regions = true;
    }
    // Radius at which the apparent s is s (svedberg).
    static double RadiusOfS(double s) { return kShadingMeniscus * std::exp(s * 1e-13 * kW2 * kT); }
    // The last point at or below the radius r, and the first above it.
    int LastAtOrBelow(double r) const {
        int j = 0;
        for (int k = 1; k <= 1001; ++k) {
            if (radius[k] <= r) {
                j = k;
            }
        }
        return j;
    }
    static constexpr float kEpsilon = 0.01f;
    std::vector<float> radius;
    std::vector<float> residuals;
    ScanShadeInput in;
};

TEST_F(RangeShadingTest, RedExactlyBetweenTheRadiiOfTheBounds) {
    const ScanShade shade = ShadeScan(in);
    const double rLow = RadiusOfS(4.0);
    const double rHigh = RadiusOfS(4.8);
    int red = 0;
    for (int k = 1; k <= 1001; ++k) {
        const bool inside = radius[k] >= rLow * (1 + 1e-6) && radius[k] <= rHigh * (1 - 1e-6);
        const bool outside = radius[k] < rLow * (1 - 1e-6) || radius[k] > rHigh * (1 + 1e-6);
        if (inside) {
            EXPECT_EQ(shade.colors[k - 1], kShadeRed) << radius[k];
            ++red;
        } else if (outside) {
            EXPECT_NE(shade.colors[k - 1], kShadeRed) << radius[k];
        }
    }
    // About (rHigh - rLow) / 0.001 points.
    EXPECT_NEAR(red, (rHigh - rLow) / 0.001, 1.5);
}

TEST_F(RangeShadingTest, TheFadesBlendRedIntoGrey) {
    const ScanShade shade = ShadeScan(in);
    // Points far below, in the lower fade, in the upper fade and far above.
    for (const int k : {2, 60, 250, 1001}) {
        SCOPED_TRACE(k);
        const double s = std::log(radius[k] / kShadingMeniscus) / (kW2 * kT) * 1e13;
        const double bound = s < 4.0 ? 4.0 : 4.8;
        const double v = std::exp(-(bound - s) * (bound - s) / in.q);
        platform::Rgb expected;
        if (s < 4.0) {
            expected = platform::rgb(int(std::floor(105 * v + 150)), int(std::floor(150 - 150 * v)),
                                     int(std::floor(150 - 150 * v)));
        } else {
            expected =
                platform::rgb(int(std::floor(105 * v)) + 150, int(std::floor(-150 * v)) + 150,
                              int(std::floor(-150 * v)) + 150);
        }
        EXPECT_EQ(shade.colors[k - 1], expected);
    }
}

TEST_F(RangeShadingTest, TheRegionEndsWhereTheFadeWeightCrosses005) {
    in.errorPropagation = true;
    const ScanShade shade = ShadeScan(in);
    const double width = std::sqrt(in.q * std::log(20.0));
    const int first = LastAtOrBelow(RadiusOfS(4.0 - width));
    const int last = LastAtOrBelow(RadiusOfS(4.8 + width));
    EXPECT_NEAR(shade.first, first, 1);
    EXPECT_NEAR(shade.last, last, 1);
    // The error term with every residual epsilon: the sum of r dr over the
    // region is (r_(L+1)^2 - r_F^2) / 2.
    const double rF = radius[shade.first];
    const double rNext = radius[shade.last + 1];
    const double expected =
        kEpsilon * (rNext * rNext - rF * rF) / (2.0 * kW2 * kShadingMeniscus * kShadingMeniscus);
    EXPECT_NEAR(shade.error, expected, 0.005 * expected);
}

TEST_F(RangeShadingTest, ARegionRunningOffTheFitRange) {
    in.sLow = 17.0;
    in.sHigh = 18.5;
    in.errorPropagation = true;
    ScanShade shade = ShadeScan(in);
    EXPECT_EQ(shade.first, -1);
    EXPECT_EQ(shade.last, -1);
    EXPECT_FLOAT_EQ(shade.error, 0.0f);
    in.errorPropagation = false;
    shade = ShadeScan(in);
    EXPECT_GT(shade.first, 0);
    EXPECT_EQ(shade.last, 1001);
    // Without regions nothing is marked.
    in.regions = false;
    shade = ShadeScan(in);
    EXPECT_EQ(shade.first, 0);
    EXPECT_EQ(shade.last, 0);
}

TEST_F(RangeShadingTest, ScansWithoutAnApparentSStayGrey) {
    struct Case {
        const char* what;
        double meniscus, w2t, q;
    };
    const double q = in.q;
    const Case cases[] = {{"time 0", kShadingMeniscus, 0.0, q},
                          {"no rotation", kShadingMeniscus, 0.0, 1.0 / 0.0},
                          {"meniscus 0", 0.0, kW2 * kT, q},
                          {"no width", kShadingMeniscus, kW2 * kT, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.meniscus = c.meniscus;
        in.w2t = c.w2t;
        in.q = c.q;
        const ScanShade shade = ShadeScan(in);
        EXPECT_EQ(shade.first, -1);
        EXPECT_EQ(shade.last, -1);
        for (const platform::Rgb color : shade.colors) {
            ASSERT_EQ(color, kShadeGrey);
        }
    }
}

TEST_F(RangeShadingTest, WithASpeedProfileTheRecordedIntegralTakesThePlaceOfW2t) {
    const double m2 = kShadingMeniscus * kShadingMeniscus;
    EXPECT_NEAR(ShadeWidthTerm(kShadingD, kW2, kT, kW2 * kT, m2, true),
                ShadeWidthTerm(kShadingD, kW2, kT, 0.0, m2, false),
                1e-9 * ShadeWidthTerm(kShadingD, kW2, kT, 0.0, m2, false));
    // A profile that reached the same W in half the time widens the fades.
    EXPECT_NEAR(ShadeWidthTerm(kShadingD, kW2, kT / 2, kW2 * kT, m2, true),
                0.5 * ShadeWidthTerm(kShadingD, kW2, kT, 0.0, m2, false), 1e-6);
}

}  // namespace
