#include "numerics/power_law_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Pairs that obey s = Ks M^b exactly give back Ks and b; one pair takes the
// exponent given and passes through its point; measured scatter is fitted
// in least squares.
TEST(CalibratePowerLaw, RecoversTheLawOfItsPairs) {
    struct Case {
        const char* name;
        std::vector<float> s, m;  // element 0 unused
        double exponentForOnePair;
        double ks, b;
    };
    // Globular proteins: s = 0.0120 M^0.667 (s in S, M in Da).
    const auto globular = [](float m) { return float(0.012 * std::pow(double(m), 0.667)); };
    const Case cases[] = {
        {"two pairs: the line through both",
         {0, globular(15000), globular(150000)},
         {0, 15000, 150000},
         0.66,
         0.012,
         0.667},
        {"five pairs, unsorted",
         {0, globular(66000), globular(14000), globular(450000), globular(150000), globular(29000)},
         {0, 66000, 14000, 450000, 150000, 29000},
         0.66,
         0.012,
         0.667},
        {"one pair: the exponent given", {0, 4.0f}, {0, 65000}, 0.5, 4.0 / std::sqrt(65000.0), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.s.size()) - 1;
        EXPECT_EQ(PowerLawCalibrationProblem(c.s.data(), c.m.data(), n), "");
        const auto law = CalibratePowerLaw(c.s.data(), c.m.data(), n, c.exponentForOnePair);
        ASSERT_TRUE(law.has_value());
        EXPECT_NEAR(law->ks, c.ks, 1e-3 * c.ks);
        EXPECT_NEAR(law->exponent, c.b, 1e-4);
        EXPECT_NEAR(law->intercept, std::log10(c.ks), 5e-4);
    }
    // Scattered pairs: the least-squares line of log10 s over log10 M, by
    // hand: x = 4, 5, 6 and y = log10 s = 0.1, 0.8, 1.3 give slope 0.6 and
    // intercept 0.7333 - 0.6 * 5 = -2.2667.
    const std::vector<float> s = {0, std::pow(10.0f, 0.1f), std::pow(10.0f, 0.8f),
                                  std::pow(10.0f, 1.3f)};
    const std::vector<float> m = {0, 1e4f, 1e5f, 1e6f};
    const auto law = CalibratePowerLaw(s.data(), m.data(), 3, 0.66);
    ASSERT_TRUE(law.has_value());
    EXPECT_NEAR(law->exponent, 0.6, 1e-5);
    EXPECT_NEAR(law->intercept, -2.266667, 1e-5);
}

// Rows whose s or M is zero, negative or not finite have no logarithm and
// are left out; what is left of one mass (or one row) has no slope and takes
// the exponent given through the mean log10 s there. No usable row is named.
TEST(CalibratePowerLaw, LeavesOutRowsWithoutLogarithms) {
    struct Case {
        const char* name;
        std::vector<float> s, m;
        int usable;
        bool needsExponent;
        double intercept, exponent;  // by hand, exponent 0.5 given
    };
    const double l4 = std::log10(4.0), l5 = std::log10(5.0), l6 = std::log10(6.0);
    const Case cases[] = {
        {"a zero s: one row left", {0, 4, 0}, {0, 1e4f, 1e5f}, 1, true, l4 - 0.5 * 4, 0.5},
        {"a NaN s between two rows",
         {0, 4, NAN, 6},
         {0, 1e4f, 1e5f, 1e6f},
         2,
         false,
         l4 - 4 * (l6 - l4) / 2,
         (l6 - l4) / 2},
        {"a negative and an infinite M",
         {0, 4, 5, 6},
         {0, -1e4f, 1e5f, INFINITY},
         1,
         true,
         l5 - 0.5 * 5,
         0.5},
        {"three rows of one mass",
         {0, 4, 6, 5},
         {0, 1e5f, 1e5f, 1e5f},
         3,
         true,
         (l4 + l5 + l6) / 3 - 0.5 * 5,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.s.size()) - 1;
        EXPECT_EQ(PowerLawCalibrationProblem(c.s.data(), c.m.data(), n), "");
        EXPECT_EQ(UsablePowerLawPairs(c.s.data(), c.m.data(), n).Count(), c.usable);
        EXPECT_EQ(PowerLawNeedsExponent(c.s.data(), c.m.data(), n), c.needsExponent);
        const auto law = CalibratePowerLaw(c.s.data(), c.m.data(), n, 0.5);
        ASSERT_TRUE(law.has_value());
        EXPECT_NEAR(law->intercept, c.intercept, 1e-5);
        EXPECT_NEAR(law->exponent, c.exponent, 1e-5);
        EXPECT_NEAR(law->ks, std::pow(10.0, c.intercept), 1e-4 * law->ks);
    }
}

TEST(CalibratePowerLaw, NamesAFileWithoutAUsableRow) {
    struct Case {
        std::vector<float> s, m;
        const char* problem;
    };
    const Case cases[] = {
        {{0}, {0}, "the calibration file holds no (s M) pair"},
        {{0, 0, -4, NAN},
         {0, 1e4f, 1e5f, 1e6f},
         "the calibration file holds no (s M) pair with s and M both above 0"},
        {{0, 4, 6},
         {0, 0, INFINITY},
         "the calibration file holds no (s M) pair with s and M both above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const int n = static_cast<int>(c.s.size()) - 1;
        EXPECT_EQ(PowerLawCalibrationProblem(c.s.data(), c.m.data(), n), c.problem);
        EXPECT_FALSE(CalibratePowerLaw(c.s.data(), c.m.data(), n, 0.66).has_value());
    }
}

}  // namespace
