// Sphere, Svedberg and Stokes-Einstein relations, standard conditions,
// empirical laws and shapes, checked against hand-computed values and
// physical identities.
#include "numerics/hydrodynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "numerics/arrays.h"
#include "numerics/particle_shapes.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

// Water-like solvent at 20 C, vbar 0.73, f/f0 1.2; restores the globals.
class HydrodynamicsTest : public ::testing::Test {
  protected:
    // The functions under test read the solvent and f/f0 from globals, so both are saved before
    // anything is overwritten. A value-initialised record then gives each test the same starting
    // solvent, whatever ran before.
    void SetUp() override {
        savedSolution_ = SolutionParams;
        savedFf0_ = fContiFf0;
        SolutionParams = SolutionParamsRecord{};
        // CalculateM takes no f/f0 argument and works with this value: it gives the same mass as
        // CalculateMff02 called with 1.2.
        fContiFf0 = 1.2f;
    }
    // Puts back the whole record, so tests and table rows may write to SolutionParams directly
    // without cleaning up after themselves.
    void TearDown() override {
        SolutionParams = savedSolution_;
        fContiFf0 = savedFf0_;
    }

    // Writes fVRho together with its two factors. It is a stored product and does not follow a
    // later change of fVbar or fBufferDensity alone.
    void SetSolvent(float vbar, float density, float relViscosity) {
        SolutionParams.fVbar = vbar;
        SolutionParams.fBufferDensity = density;
        SolutionParams.fVRho = vbar * density;
        SolutionParams.fRelViscosity = relViscosity;
    }

    std::vector<Event> Boxes() const { return session_.events(Event::Kind::Box); }

    // GoogleTest builds a new fixture object for each test, so the boxes counted are those of the
    // current test.
    platform::headless::Session session_;

  private:
    SolutionParamsRecord savedSolution_;
    float savedFf0_ = 0;
};

// In erg/(mol K). With s in seconds (1 S = 1e-13 s) and D in cm^2/s, the Svedberg relation then
// gives M in g/mol.
constexpr double kGasConstant = 8.31451e7;

TEST_F(HydrodynamicsTest, SvedbergRelationMatchesHandComputedBsaLikeProtein) {
    // s = M D (1 - vbar rho) / RT = 66500 * 5.9e-7 * 0.267 / (8.31451e7 * 293.15) = 4.29792 S
    SetSolvent(0.733f, 1.0f, 1.0f);
    // 66500 * 5.9e-7 * 0.267 = 0.010475745, and RT = 2.4374e10, so s = 4.2979e-13 s. The two lines
    // below solve the same relation for M and for D.
    EXPECT_NEAR(SFromMandD(66500, 5.9e-7f, 20), 4.2979203, 1e-5);
    EXPECT_NEAR(MFromSandD(4.2979203f, 5.9e-7f, 20), 66500, 0.5);
    EXPECT_NEAR(DFromSandM(66500, 4.2979203f, 20), 5.9e-7, 5.9e-7 * 1e-5);
}

// The radius is in metres but D is in cm^2/s: the quotient is 6.1226e-11 m^2/s, and the factor 1e4
// makes it 6.1226e-7.
TEST_F(HydrodynamicsTest, StokesEinsteinMatchesHandComputedRadius) {
    // D = kT / (6 pi eta R) = 1.38065e-23 * 293.15 / (6 pi 0.001002 * 3.5e-9) m^2/s
    EXPECT_NEAR(DFromStokesRadius(3.5e-9f, 20), 6.1226101e-7, 6.1226101e-7 * 1e-5);
    EXPECT_NEAR(StokesRadiusFromD(6.1226101e-7f, 20), 3.5e-9, 3.5e-9 * 1e-5);
    // A buffer twice as viscous halves D.
    SetSolvent(0.73f, 1.0f, 2.0f);
    EXPECT_NEAR(DFromStokesRadius(3.5e-9f, 20), 6.1226101e-7 / 2, 6.1226101e-7 * 1e-5);
}

// Constants and viscosity cancel in a round trip, so this shows only that the two functions are
// inverses, from 0.1 nm to 1 um. The absolute values are pinned by the hand-computed radius test.
TEST_F(HydrodynamicsTest, RadiusAndDiffusionRoundTrip) {
    for (float radius : {1e-10f, 3.5e-9f, 2e-8f, 1e-6f}) {
        for (float temperature : {4.0f, 20.0f, 37.0f}) {
            const float d = DFromStokesRadius(radius, temperature);
            EXPECT_NEAR(StokesRadiusFromD(d, temperature), radius, radius * 1e-6)
                << radius << " m at " << temperature << " C";
        }
    }
}

TEST_F(HydrodynamicsTest, SedimentationMassAndDiffusionRoundTrip) {
    // s -> M (sphere of f/f0 1.2) -> D of that sphere -> s by the Svedberg
    // relation: closes because R = k N_A, which the program's constants
    // meet to 5.1e-6.
    for (float relViscosity : {1.0f, 1.3f}) {
        // Both CalculateM and CalculateDfromM depend on the viscosity, while the Svedberg relation
        // does not. The pass with 1.3 therefore fails if the two use different viscosities.
        SetSolvent(0.73f, 1.02f, relViscosity);
        for (float s : {0.5f, 4.3f, 11.0f, 120.0f}) {
            const float mass = CalculateM(s);
            const float d = CalculateDfromM(mass, 20);
            // The limit 6e-6 lies just above the 5.1e-6 mismatch of the constants, which leaves
            // about 1e-6 for float rounding. Changing a constant in the program can break this
            // without any formula being wrong.
            EXPECT_NEAR(SFromMandD(mass, d, 20), s, s * 6e-6) << s << " S";
            EXPECT_NEAR(MFromSandD(s, d, 20), mass, mass * 6e-6) << s << " S";
            EXPECT_NEAR(DFromSandM(mass, s, 20), d, d * 6e-6) << s << " S";
        }
    }
}

// For 4.3 S, vbar 0.73, density 1 and f/f0 1.2, m^(2/3) is about 2.016e-13 in cgs units. So m is
// about 9.05e-20 g per molecule, or 5.45e4 g/mol.
TEST_F(HydrodynamicsTest, SphereMassesMatchHandComputedValues) {
    // m^(2/3) = s 6 pi eta f/f0 (3 vbar / 4 pi)^(1/3) / (1 - vbar rho) per molecule.
    EXPECT_NEAR(CalculateM(4.3f), 54519.284, 0.1);
    EXPECT_NEAR(CalculateMff02(4.3f, 1.2f), 54519.284, 0.1);
    SetSolvent(0.73f, 1.02f, 1.1f);
    // Only viscosity and buoyancy changed: (1.1 * 0.27 / 0.2554)^1.5 = 1.2540, and 54519.284 *
    // 1.2540 gives 68368.
    EXPECT_NEAR(CalculateM(4.3f), 68368.095, 0.1);
    // The arguments are s, relative viscosity, vbar and density, and f/f0 is 1. The buoyancy term
    // is 1 - 0.72 * 1.01 = 0.2728, and the solvent set above does not enter. Exchanging 1.05 and
    // 1.01 would give about 101000 instead.
    EXPECT_NEAR(CalculateMassFromSedcoeffSphere(7.0f, 1.05f, 0.72f, 1.01f), 90633.869, 0.1);
    // Radius in metres of the dry sphere: the cube root of 3 M vbar / (4 pi N_A) is 2.68e-7 cm.
    EXPECT_NEAR(CalculateRadius(66500, 0.73f), 2.6797957e-9, 1e-15);
    // The expected value belongs to water of density 0.99823 at 20 C, not to the solvent set
    // above. The dry sphere has a radius of 2.5021e-9 m, and f/f0 1.2 makes that 3.0025e-9 m.
    EXPECT_NEAR(S20ToStokesRadius(4.3f, 0.73f), 3.0025419e-9, 1e-15);
}

TEST_F(HydrodynamicsTest, FloatingSphereHasPositiveMass) {
    // Negative s with a negative buoyancy term (vbar 0.9, density 1.3).
    SetSolvent(0.9f, 1.3f, 1.0f);
    // 1 - 0.9 * 1.3 = -0.17, so s and the buoyancy term are both negative and their quotient is
    // positive, as the power 3/2 requires.
    EXPECT_NEAR(CalculateM(-4.3f), 121166.41, 0.1);
    // No sphere sediments against its buoyancy: the sphere of the same |s|
    // keeps the mass (and so D) of flotation grids defined.
    EXPECT_EQ(CalculateM(4.3f), CalculateM(-4.3f));
    // Exact equality is meant here: the sign of s may not influence any rounding. CalculateMff02
    // has to follow the same rule as CalculateM.
    EXPECT_EQ(CalculateMff02(4.3f, 1.0f), CalculateMff02(-4.3f, 1.0f));
}

// Cubing the radius triples its relative rounding error, from about 6e-8 to 2e-7 in float, which
// still fits the limit of 1e-6.
TEST_F(HydrodynamicsTest, MassAndRadiusRoundTrip) {
    for (float mass : {1000.0f, 66500.0f, 1e7f}) {
        const float radius = CalculateRadius(mass, 0.73f);
        EXPECT_NEAR(CalculateMassFromRadius(radius, 0.73f), mass, mass * 1e-6);
    }
}

TEST_F(HydrodynamicsTest, FlotationGivesPositiveDiffusion) {
    // 1 - vbar rho is -0.2 while s is positive. By its absolute value, D = 7.3122e-3 / 10000 =
    // 7.3122e-7 cm^2/s; with the sign kept it would be negative.
    SetSolvent(1.2f, 1.0f, 1.0f);
    const float d = DFromSandM(50000, 3.0f, 20);
    // D = s RT / (M |1 - v rho|)
    EXPECT_NEAR(d, 3.0e-13 * 293.15 * kGasConstant / (50000 * 0.2), 1e-12);
    EXPECT_GT(d, 0);
}

// A zero mass or zero s gives exactly 1e-4 without a box. This differs from vanishing buoyancy,
// for which DFromSandM returns 0 in the table of impossible inputs.
TEST_F(HydrodynamicsTest, UndefinedDiffusionFallsBackToDefault) {
    EXPECT_EQ(CalculateDfromM(0, 20), 1e-4f);
    EXPECT_EQ(CalculateDfromMff0(0, 20, 1.5f), 1e-4f);
    EXPECT_EQ(DFromSandM(50000, 0, 20), 1e-4f);
    EXPECT_EQ(DFromSandM(0, 4, 20), 1e-4f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HydrodynamicsTest, FrictionalRatioOfSphereWithKnownRatio) {
    SetSolvent(0.73f, 1.0f, 1.0f);
    for (float ff0 : {1.0f, 1.25f, 2.0f}) {
        const float s = CalculateSFromMff0(150000, 0.73f, 20, 1.0f, ff0);
        // The s of a sphere with known f/f0 is fed back, so the ratio must come out again. The
        // last argument is the relative viscosity of the buffer.
        EXPECT_NEAR(FrictionalRatioFromMandS(150000, s, 0.73f, 1.0f, 1.0f), ff0, ff0 * 1e-5);
        // f0 grows with the buffer viscosity given for the call only.
        SolutionParams.fRelViscosity = 1.7f;
        // f follows from M and s and stays the same, while f0 doubles with the viscosity 2.0, so
        // the ratio halves. The global 1.7 must neither enter the result nor be changed by the
        // call.
        EXPECT_NEAR(FrictionalRatioFromMandS(150000, s, 0.73f, 1.0f, 2.0f), ff0 / 2, ff0 * 1e-5);
        EXPECT_EQ(SolutionParams.fRelViscosity, 1.7f);
        // The next pass computes a new s and has to start from the same solvent as the first.
        SolutionParams.fRelViscosity = 1.0f;
    }
}

TEST_F(HydrodynamicsTest, DiffusionFromMassAndSedimentationFollowsSvedberg) {
    // Whatever the viscosity, D = s RT / (M (1 - vbar rho)).
    for (float relViscosity : {1.0f, 1.4f}) {
        // The term 1 - 0.72 * 1.01 is 0.2728, so D = 1.859228e-2 / 40920 = 4.5436e-7 cm^2/s at
        // 298.15 K. Both viscosities must give this one value.
        const float d = CalculateDFromMandS(150000, 7.5f, 0.72f, 25, 1.01f, relViscosity);
        const double expected = 7.5e-13 * 298.15 * kGasConstant / (150000 * (1 - 0.72 * 1.01));
        EXPECT_NEAR(d, expected, expected * 1e-5) << relViscosity;
    }
}

TEST_F(HydrodynamicsTest, StandardConditionCorrections) {
    // With relative viscosity 1 only the buoyancy differs from water: 0.2712921 / 0.27 =
    // 1.0047856.
    SetSolvent(0.73f, 1.0f, 1.0f);
    // (1 - 0.73 * 0.99823) / (1 - 0.73)
    EXPECT_NEAR(SToS20wCurrent(4.0f), 4.0 * 1.0047856, 1e-5);
    EXPECT_NEAR(S20wToSCurrent(4.0f * 1.0047856f), 4.0, 1e-5);
    // (1 - 0.74 * 0.99823) 1.1 / (1 - 0.74 * 1.02)
    EXPECT_NEAR(SToS20w(5.0f, 1.1f * STANDARDVISCOSITY, 1.02f, 0.74f, 0.74f), 5.0 * 1.1722707,
                1e-5);
    EXPECT_NEAR(S20wToS(5.0f * 1.1722707f, 1.1f * STANDARDVISCOSITY, 1.02f, 0.74f, 0.74f), 5.0,
                1e-5);
    // The solvent of the explicit call above, now through the globals, so the factor must again be
    // 0.2874408 / 0.2452 = 1.1722707. Note the units: the explicit functions take an absolute
    // viscosity, the global holds a relative one.
    SetSolvent(0.74f, 1.02f, 1.1f);
    EXPECT_NEAR(SToS20wCurrent(5.0f), 5.0 * 1.1722707, 1e-5);
}

TEST_F(HydrodynamicsTest, EmpiricalLaws) {
    EXPECT_NEAR(SFromM(1e5f), 3.5595666, 1e-5);  // 0.0159 * 1e5^0.47
    // vbar = 1.04248 + 0.01909 (M / 1e8)^(1/3), so the root is 1 here and 2 on the next line.
    EXPECT_NEAR(VbarFromMass(1e8f), 1.04248 + 0.01909, 1e-6);
    EXPECT_NEAR(VbarFromMass(8e8f), 1.04248 + 2 * 0.01909, 1e-6);  // cube root of 8
    for (float mass : {1e3f, 1e5f, 1e7f}) {
        // MFromSPowerLaw is the inverse of SFromMPowerLaw, not of SFromM. The two laws differ
        // widely: at 1e6 g/mol they give about 30.1 S and 10.5 S.
        EXPECT_NEAR(MFromSPowerLaw(SFromMPowerLaw(mass)), mass, mass * 1e-5);
    }
    EXPECT_NEAR(SFromMPowerLaw(1e6f), 0.003 * std::pow(1e6, 0.667), 1e-4);
}

TEST_F(HydrodynamicsTest, AxialRatiosMatchHandComputedPolynomials) {
    // h = (0.73 + 0.3) / 0.73, x = 1.5 / h^(1/3) - 1
    EXPECT_NEAR(CalculateProlateRatioFromFf0(1.5f, 0.73f, 0.3f, 1.0f), 6.3705489, 1e-4);
    // Here h = 1.410959 with cube root 1.1216, so x = 1.5 / 1.1216 - 1 = 0.3374 enters both
    // polynomials.
    EXPECT_NEAR(CalculateOblateRatioFromFf0(1.5f, 0.73f, 0.3f, 1.0f), 6.9850141, 1e-4);
    // The same through the frictional ratio of a particle with M and s.
    const float s = CalculateSFromMff0(150000, 0.73f, 20, 1.0f, 1.5f);
    // The tolerance is ten times that of the direct calls, because the rounding of s and of the
    // recomputed f/f0 passes through the polynomial too.
    EXPECT_NEAR(CalculateProlateRatio(150000, s, 0.73f, 0.3f, 1.0f, 1.0f), 6.3705489, 1e-3);
    EXPECT_NEAR(CalculateOblateRatio(150000, s, 0.73f, 0.3f, 1.0f, 1.0f), 6.9850141, 1e-3);
}

TEST_F(HydrodynamicsTest, SphereOrMoreCompactGivesZeroAxialRatio) {
    // Without hydration the sphere has f/f0 exactly 1: ratio 0, not 1.
    EXPECT_EQ(CalculateProlateRatioFromFf0(1.0f, 0.73f, 0.0f, 1.0f), 0);
    EXPECT_EQ(CalculateOblateRatioFromFf0(1.0f, 0.73f, 0.0f, 1.0f), 0);
    EXPECT_EQ(CalculateProlateRatioFromFf0(1.05f, 0.73f, 0.3f, 1.0f), 0);  // below h^(1/3) = 1.1
    // A particle more compact than the hydrated sphere, as 1.05 / 1.1216 < 1 above, counts as a
    // valid input with result 0 and not as an error.
    EXPECT_TRUE(Boxes().empty());
}

// One row of the table below. The name becomes part of the test name, so it must be unique and
// consist of letters and digits.
struct ImpossibleInput {
    const char* name;
    // Runs after the fixture's SetUp and may change the globals. When it is null, the default
    // solvent stays.
    std::function<void()> setup;
    // Wrapped in a function because the table is built before the fixture exists. The formula must
    // run later, with the globals and the session in place.
    std::function<float()> call;
    const char* message;   // nullptr: no box
    bool givesUp = false;  // the message is a NumericalFailure's, and no box is shown
};

// WithParamInterface adds the parameter to a fixture that already derives from Test. TestWithParam
// would bring in a second Test base.
class ImpossibleInputTest : public HydrodynamicsTest,
                            public ::testing::WithParamInterface<ImpossibleInput> {};

// An impossible input ends in one of three ways: a NumericalFailure with no box, a result of 0
// with one error box, or a silent 0.
TEST_P(ImpossibleInputTest, ReportsTheConditionAndReturnsZero) {
    const ImpossibleInput& input = GetParam();
    // Calling an empty std::function would throw std::bad_function_call.
    if (input.setup) {
        input.setup();
    }
    if (input.givesUp) {
        try {
            input.call();
            // Records the failure without leaving the test, so the check for boxes below still
            // runs.
            ADD_FAILURE() << "no NumericalFailure";
        } catch (const NumericalFailure& failure) {
            EXPECT_STREQ(failure.what(), input.message);
        }
        EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
        return;
    }
    // The call has to come before the boxes are read. A NaN result fails here too, since NaN
    // equals nothing.
    EXPECT_EQ(input.call(), 0.0f);
    const auto boxes = Boxes();
    if (input.message == nullptr) {
        EXPECT_TRUE(boxes.empty()) << session_.transcriptText();
    } else {
        // ASSERT and not EXPECT, because boxes[0] of an empty list would be undefined.
        ASSERT_EQ(boxes.size(), 1u) << session_.transcriptText();
        EXPECT_EQ(boxes[0].text, input.message);
        EXPECT_EQ(boxes[0].caption, "Error");
    }
}

// fVRho keeps its default, so the buoyancy term does not vanish along with vbar.
void NoVbar() {
    SolutionParams.fVbar = 0;
}

// v rho = 1: the solvent is as dense as the particle, nothing sediments.
void NoBuoyancy() {
    // The value 1 is exact in float, so 1 - v rho is exactly 0 and not merely small.
    SolutionParams.fVbar = 1;
    SolutionParams.fBufferDensity = 1;
    SolutionParams.fVRho = 1;
}

// Some rows pin the order of the checks. Without vbar, CalculateM gives up even when s is 0, while
// CalculateMff02 looks at s first and returns 0. The same fault may also end differently: without
// vbar, CalculateRadius throws but S20ToStokesRadius shows a box with the same text. Texts are
// compared in full, so rewording a message means changing its row.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ImpossibleInputTest,
    ::testing::Values(
        ImpossibleInput{
            "CalculateMWithoutVbar", NoVbar, [] { return CalculateM(4); },
            "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog",
            true},
        ImpossibleInput{
            "CalculateMWithoutVbarAndS", NoVbar, [] { return CalculateM(0); },
            "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog",
            true},
        ImpossibleInput{"CalculateMOfZero", nullptr, [] { return CalculateM(0); }, nullptr},
        ImpossibleInput{
            "CalculateMff02WithNegativeVbar", [] { SolutionParams.fVbar = -0.1f; },
            [] { return CalculateMff02(4, 1.2f); },
            "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog",
            true},
        ImpossibleInput{"CalculateMff02TestsSFirst", NoVbar, [] { return CalculateMff02(0, 1.2f); },
                        nullptr},
        ImpossibleInput{"SphereMassWithoutVbar", nullptr,
                        [] { return CalculateMassFromSedcoeffSphere(4, 1, 0, 1); },
                        "vbar (ml/g) must be above 0 for the molar mass of a sphere: enter a "
                        "partial specific volume above 0"},
        ImpossibleInput{"StokesRadiusWithoutVbar20", nullptr,
                        [] { return S20ToStokesRadius(4, 0); }, kNoRadiusWithoutVbar},
        ImpossibleInput{"StokesRadiusOfZeroS", nullptr, [] { return S20ToStokesRadius(0, 0.73f); },
                        nullptr},
        ImpossibleInput{"RadiusOfZeroMass", nullptr, [] { return CalculateRadius(0, 0.73f); },
                        kNoRadiusOfZeroMass},
        ImpossibleInput{"RadiusWithoutVbar", nullptr, [] { return CalculateRadius(1000, 0); },
                        kNoRadiusWithoutVbar, true},
        ImpossibleInput{"RadiusOfNegativeMass", nullptr,
                        [] { return CalculateRadius(-1000, 0.73f); }, nullptr},
        ImpossibleInput{"MassOfZeroRadius", nullptr,
                        [] { return CalculateMassFromRadius(0, 0.73f); }, nullptr},
        ImpossibleInput{"MassFromRadiusWithoutVbar", nullptr,
                        [] { return CalculateMassFromRadius(1e-9f, 0); }, nullptr},
        ImpossibleInput{"MassFromNegativeD", nullptr, [] { return MFromSandD(4, -1, 20); },
                        nullptr},
        ImpossibleInput{"CalculateMWithoutBuoyancy", NoBuoyancy, [] { return CalculateM(4); },
                        nullptr},
        ImpossibleInput{"CalculateMff02WithoutBuoyancy", NoBuoyancy,
                        [] { return CalculateMff02(4, 1.2f); }, nullptr},
        ImpossibleInput{"SphereMassWithoutBuoyancy", nullptr,
                        [] { return CalculateMassFromSedcoeffSphere(4, 1, 1, 1); }, nullptr},
        ImpossibleInput{"MassFromSandDWithoutBuoyancy", NoBuoyancy,
                        [] { return MFromSandD(4, 6e-7f, 20); }, nullptr},
        ImpossibleInput{"DFromSandMWithoutBuoyancy", NoBuoyancy,
                        [] { return DFromSandM(5e4f, 4, 20); }, nullptr},
        ImpossibleInput{"DOfZeroRadius", nullptr, [] { return DFromStokesRadius(0, 20); }, nullptr},
        ImpossibleInput{"RadiusOfNegativeD", nullptr, [] { return StokesRadiusFromD(-1, 20); },
                        nullptr},
        ImpossibleInput{"FrictionOfZeroS", nullptr,
                        [] { return FrictionCoefficientFromMandS(5e4f, 0, 0.73f, 1); }, nullptr},
        ImpossibleInput{"SphereFrictionOfNegativeMass", nullptr,
                        [] { return SphereFrictionCoefficient(-5e4f, 0.73f); }, nullptr},
        ImpossibleInput{"RatioOfZeroMass", nullptr,
                        [] { return FrictionalRatioFromMandS(0, 4, 0.73f, 1, 1); }, nullptr},
        ImpossibleInput{"RatioOfNegativeMass", nullptr,
                        [] { return FrictionalRatioFromMandS(-5e4f, 4, 0.73f, 1, 1); }, nullptr},
        ImpossibleInput{"SOfZeroMass", nullptr,
                        [] { return CalculateSFromMff0(0, 0.73f, 20, 1, 1.2f); },
                        kNoRadiusOfZeroMass},
        ImpossibleInput{"SFromMOfZero", nullptr, [] { return SFromM(0); },
                        "a molar mass of 0 has no s by the power law s(M): make the least molar "
                        "mass (M min) above 0 in the Parameters dialog"},
        ImpossibleInput{"VbarOfZeroMass", nullptr, [] { return VbarFromMass(0); },
                        kNoVbarOfZeroMass},
        ImpossibleInput{"ProlateWithNegativeHydrationFactor", nullptr,
                        [] { return CalculateProlateRatioFromFf0(1.5f, 0.73f, -1, 1); },
                        "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for a "
                        "prolate axial ratio: enter them so"},
        ImpossibleInput{"OblateWithNegativeHydrationFactor", nullptr,
                        [] { return CalculateOblateRatioFromFf0(1.5f, 0.73f, -1, 1); },
                        "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for an "
                        "oblate axial ratio: enter them so"},
        ImpossibleInput{"ProlateWithoutVbar", nullptr,
                        [] { return CalculateProlateRatioFromFf0(1.5f, 0, 0, 1); },
                        "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for a "
                        "prolate axial ratio: enter them so"},
        ImpossibleInput{"ProlateFromMandSWithNegativeHydrationFactor", nullptr,
                        [] { return CalculateProlateRatio(5e4f, 4, 0.73f, -1, 1, 1); },
                        "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for a "
                        "prolate axial ratio: enter them so"},
        ImpossibleInput{"OblateFromMandSWithNegativeHydrationFactor", nullptr,
                        [] { return CalculateOblateRatio(5e4f, 4, 0.73f, -1, 1, 1); },
                        "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for an "
                        "oblate axial ratio: enter them so"}),
    [](const ::testing::TestParamInfo<ImpossibleInput>& info) { return info.param.name; });

}  // namespace
