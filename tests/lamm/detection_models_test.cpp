// The detection models and the approximate boundary against the complementary
// error function of the C library, hand-computed factors and their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/detection_models.h"
#include "tests/support/model_globals_guard.h"

namespace {

class DetectionModels : public ::testing::Test {
  protected:
    void SetUp() override {
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        bAbsorbanceData = 1;
        bIntensityData = 0;
        bSimulateRadialResolution = 0;
    }

    // n radii from r1 in steps of dr, 1-based.
    static std::vector<float> Radii(float r1, float dr, int n) {
        std::vector<float> r(n + 1);
        for (int i = 1; i <= n; ++i) {
            r[i] = r1 + dr * static_cast<float>(i - 1);
        }
        return r;
    }

    modeltest::ModelGlobalsGuard guard;
};

TEST_F(DetectionModels, ComplementaryErrorFunction) {
    EXPECT_NEAR(erfcc(0), 1.0, 1.2e-7);
    for (double x = -4; x <= 4.0001; x += 0.01) {
        const float xf = static_cast<float>(x);
        EXPECT_NEAR(erfcc(xf) / std::erfc(double(xf)), 1.0, 2e-6) << x;
        EXPECT_NEAR(erfcc(-xf), 2 - erfcc(xf), 1e-6) << x;
    }
}

TEST_F(DetectionModels, AbsorbanceWindowOfZeroWidthChangesNothing) {
    std::vector<float> r = Radii(6.0f, 0.001f, 200);
    std::vector<float> A(201), before;
    for (int i = 1; i <= 200; ++i) {
        A[i] = 0.8f * static_cast<float>(std::tanh((r[i] - 6.1) * 50) + 1);
    }
    before = A;
    AverageAbsorbanceOverWindow(200, 0, r.data(), A.data());
    for (int i = 1; i <= 200; ++i) {
        EXPECT_NEAR(A[i], before[i], 1e-6) << i;
    }
}

TEST_F(DetectionModels, AbsorbanceWindowAveragesTransmission) {
    // Three points inside +-a/2 of the middle one: the mean of 10^-A.
    std::vector<float> r = {0, 6.0f, 6.01f, 6.02f};
    std::vector<float> A = {0, 0.0f, 1.0f, 2.0f};
    AverageAbsorbanceOverWindow(3, 0.025f, r.data(), A.data());
    EXPECT_NEAR(A[2], -std::log10((1 + 0.1 + 0.01) / 3), 1e-6);
    EXPECT_NEAR(A[1], -std::log10((1 + 0.1) / 2), 1e-6);
}

TEST_F(DetectionModels, AbsorbanceWindowOverNoPointsLeavesTheProfileAlone) {
    std::vector<float> r = {0, 6.0f};
    std::vector<float> A = {0, 0.5f};
    for (int n : {0, -1, -5}) {
        AverageAbsorbanceOverWindow(n, 0.025f, r.data(), A.data());
        EXPECT_EQ(A[1], 0.5f) << n;
    }
}

TEST_F(DetectionModels, ExcitationShadowFactors) {
    FluorescenceSignalOptions.fShadowConeRadius = 0.05f;
    const double b = Bottom.fValue;
    std::vector<float> r = {0, static_cast<float>(b - 0.06), static_cast<float>(b - 0.05),
                            static_cast<float>(b), static_cast<float>(b + 0.05)};
    std::vector<float> y = {0, 2, 2, 2, 2};
    ApplyExcitationShadow(4, r.data(), y.data());
    EXPECT_EQ(y[1], 2);
    EXPECT_NEAR(y[2], 2, 1e-5);
    EXPECT_NEAR(y[3], 1, 1e-6);
    EXPECT_NEAR(y[4], 0, 1e-5);

    FluorescenceSignalOptions.fShadowConeRadius = 0;
    y = {0, 2, 2, 2, 2};
    ApplyExcitationShadow(4, r.data(), y.data());
    EXPECT_EQ(y, (std::vector<float>{0, 2, 2, 2, 2}));
}

TEST_F(DetectionModels, GaussianLowersAFlatProfileAtTheBottom) {
    FluorescenceSignalOptions.fConvolutionWidth = 0.02f;
    FluorescenceSignalOptions.fConvolutionRange = 2.0f;
    std::vector<float> r = Radii(6.9f, 0.002f, 151);  // up to the bottom at 7.2
    std::vector<float> y(152, 1.0f);
    ConvolveRadialGaussian(151, r.data(), y.data());
    // Far from the bottom the flat profile stays; at the bottom half the
    // kernel lies outside the column and the signal drops to about one half.
    EXPECT_NEAR(y[40], 1.0, 1e-6);
    EXPECT_NEAR(y[151], 0.5, 0.05);
    for (int i = 100; i <= 151; ++i) {
        EXPECT_LE(y[i], y[i - 1] + 1e-6) << i;
    }
}

TEST_F(DetectionModels, FaxenBoundaryMovesAndDilutes) {
    const float w2s = 4.4e-13f * 5235.99f * 5235.99f;  // 4.4 S at 50000 rpm
    const float D = 6e-7f;
    const double t = 2000;
    std::vector<float> r = Radii(6.0f, 0.001f, 1201);
    std::vector<float> out(1202);
    FaxenBoundaryProfile(1.0f, t, r.data(), out.data(), 1201, w2s, D, 6.0f);
    const double dilution = std::exp(-2 * w2s * t);
    const double boundary = 6.0 * std::exp(w2s * t);
    for (int i = 1; i <= 1201; ++i) {
        ASSERT_TRUE(std::isfinite(out[i]));
    }
    // The plateau is the radially diluted loading; the profile rises through
    // the boundary from almost nothing at the meniscus.
    EXPECT_NEAR(out[1201], dilution, 1e-6);
    EXPECT_LT(out[1], 0.01 * dilution);
    for (int i = 2; i <= 1201; ++i) {
        ASSERT_GE(out[i], out[i - 1]) << i;
    }
    const int mid = static_cast<int>(std::lround((boundary - 6.0) / 0.001)) + 1;
    EXPECT_NEAR(out[mid], 0.5 * dilution, 0.01);
}

TEST_F(DetectionModels, FaxenBoundaryWithoutSpreadIsASharpStep) {
    std::vector<float> r = Radii(6.0f, 0.01f, 121);
    std::vector<float> out(122);
    // t = 0: the whole column at the loading, the meniscus point on the step.
    FaxenBoundaryProfile(0.5f, 0, r.data(), out.data(), 121, 1e-4f, 6e-7f, 6.0f);
    EXPECT_EQ(out[1], 0.25f);
    for (int i = 2; i <= 121; ++i) {
        EXPECT_EQ(out[i], 0.5f) << i;
    }
    // D = 0: a sharp boundary at the position of the non-diffusing species.
    const float w2s = 1e-4f;
    FaxenBoundaryProfile(1.0f, 1000, r.data(), out.data(), 121, w2s, 0, 6.0f);
    const double boundary = 6.0 * std::exp(w2s * 1000.0);
    for (int i = 1; i <= 121; ++i) {
        ASSERT_TRUE(std::isfinite(out[i]));
        if (r[i] < boundary - 1e-4) {
            EXPECT_EQ(out[i], 0) << r[i];
        } else if (r[i] > boundary + 1e-4) {
            EXPECT_NEAR(out[i], std::exp(-2 * w2s * 1000.0), 1e-6) << r[i];
        }
    }
}

}  // namespace
