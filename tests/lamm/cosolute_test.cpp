// The sedimenting co-solute profile on its own grid: the built-in CsCl
// functions and the polynomials, conservation of the amount, the approach to
// sedimentation equilibrium, the layered start, and the models agreeing when
// their coefficients agree.
#include <gtest/gtest.h>

#include <cmath>

#include "lamm/cosolute_coefficients.h"
#include "lamm/cosolute_profile.h"

namespace {

constexpr double kRpm = 50000;

CosoluteModel ConstantModel(int nodes = 200) {
    CosoluteModel model;
    model.nNodes = nodes;
    model.meniscus = 6.0;
    model.bottom = 7.2;
    model.s = 0.5327;
    model.D = 2.03e-5;
    model.loading = 1.0;
    return model;
}

TEST(CosoluteCoefficients, CsClAtZeroConcentration) {
    EXPECT_NEAR(CsClSedimentationCoefficient(0), 0.5327, 1e-12);
    EXPECT_NEAR(CsClDiffusionCoefficient(0), 2.03e-5, 1e-17);
}

TEST(CosoluteCoefficients, PolynomialsBuildPowersInOrder) {
    const double constant[] = {0, 0.7};
    EXPECT_DOUBLE_EQ(EvaluatePolynomial(constant, 1, 3.0), 0.7);
    const double cubic[] = {0, 1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(EvaluatePolynomial(cubic, 4, 2.0), 1 + 4 + 12 + 32);
    EXPECT_EQ(EvaluatePolynomial(nullptr, 3, 2.0), 0);
    EXPECT_EQ(EvaluatePolynomial(cubic, 0, 2.0), 0);
}

TEST(CosoluteProfile, RefusesAGridOfFewerThanThreeNodes) {
    CosoluteProfile profile;
    EXPECT_FALSE(profile.Init(ConstantModel(2), kRpm));
    EXPECT_EQ(profile.Count(), 0);
    EXPECT_TRUE(profile.Init(ConstantModel(3), kRpm));
}

TEST(CosoluteProfile, UniformGridAndLayeredStart) {
    CosoluteModel model = ConstantModel(121);
    model.layeredLoading = true;
    model.lamellaWidth = 0.1;
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(model, kRpm));
    EXPECT_DOUBLE_EQ(profile.Radius()[1], 6.0);
    EXPECT_DOUBLE_EQ(profile.Radius()[121], 7.2);
    for (int i = 1; i <= 121; ++i) {
        const bool inLamella = profile.Radius()[i] < 6.1 - 1e-9;
        EXPECT_EQ(profile.Conc()[i], inLamella ? 0.0 : 1.0) << "node " << i;
    }
}

TEST(CosoluteProfile, IntervalOfLengthZeroChangesNothing) {
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(ConstantModel(), kRpm));
    ASSERT_TRUE(profile.Advance(0, 100, kRpm));
    const std::vector<double> before(profile.Conc(), profile.Conc() + 201);
    ASSERT_TRUE(profile.Advance(100, 100, kRpm));
    for (int i = 1; i <= 200; ++i) {
        EXPECT_EQ(profile.Conc()[i], before[i]);
    }
}

// Both models, with and without a change of rotor speed: no flux crosses
// meniscus or bottom, so int c r dr stays what it was.
TEST(CosoluteProfile, ConservesTheAmount) {
    for (const bool dependent : {false, true}) {
        CosoluteModel model = ConstantModel();
        model.concentrationDependent = dependent;
        model.cscl = dependent;
        CosoluteProfile profile;
        ASSERT_TRUE(profile.Init(model, kRpm));
        const double start = profile.Amount();
        double t = 0;
        for (int k = 0; k < 300; ++k) {
            const double rpm = k < 100 ? 20000 + 300 * k : kRpm;
            ASSERT_TRUE(profile.Advance(t, t + 20, rpm));
            t += 20;
        }
        EXPECT_NEAR(profile.Amount() / start, 1.0, 1e-12) << (dependent ? "CsCl" : "constant");
        // The gradient has formed: more at the bottom than at the meniscus.
        EXPECT_GT(profile.Conc()[200], 1.01 * profile.Conc()[1]);
    }
}

// Long after the start the profile is the equilibrium exponential:
// ln c is linear in r^2 with slope w^2 s / (2 D).
TEST(CosoluteProfile, ReachesSedimentationEquilibrium) {
    const CosoluteModel model = ConstantModel();
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(model, kRpm));
    double t = 0;
    for (int k = 0; k < 2000; ++k) {
        ASSERT_TRUE(profile.Advance(t, t + 1000, kRpm));
        t += 1000;
    }
    const double omega = kRpm * 2 * M_PI / 60;
    const double slope = omega * omega * model.s * 1e-13 / (2 * model.D);
    const double* r = profile.Radius();
    const double* c = profile.Conc();
    const double measured =
        (std::log(c[180]) - std::log(c[20])) / (r[180] * r[180] - r[20] * r[20]);
    EXPECT_NEAR(measured / slope, 1.0, 1e-3);
}

// With s(c) and D(c) constant the predictor and the corrector coincide with
// the Crank-Nicolson step of the constant model.
TEST(CosoluteProfile, ConstantPolynomialsMatchTheConstantModel) {
    CosoluteModel constant = ConstantModel();
    CosoluteModel polynomial = constant;
    polynomial.concentrationDependent = true;
    polynomial.sCoeffs = {constant.s};
    polynomial.dCoeffs = {constant.D};
    CosoluteProfile a;
    CosoluteProfile b;
    ASSERT_TRUE(a.Init(constant, kRpm));
    ASSERT_TRUE(b.Init(polynomial, kRpm));
    double t = 0;
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(a.Advance(t, t + 30, kRpm));
        ASSERT_TRUE(b.Advance(t, t + 30, kRpm));
        t += 30;
    }
    for (int i = 1; i <= 200; ++i) {
        EXPECT_NEAR(a.Conc()[i], b.Conc()[i], 1e-12) << "node " << i;
    }
}

}  // namespace
