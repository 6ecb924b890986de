// Rigid rods and worm-like chains: hand-computed values at and around the
// switch points, the inverse mass searches and their guards.
#include "numerics/chain_hydrodynamics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/hydrodynamics.h"
#include "numerics/root_finders.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

// vbar 0.73 in water-like buffer at 20 C, the default chain settings.
class ChainHydrodynamicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedSolution_ = SolutionParams;
        SolutionParams = SolutionParamsRecord{};
        fWormCrossSection = 23.0f;
        fWormPersistenceLength = 36.0f;
        fWormMonomerMass = 9000.0f;
        fWormHydration = 0.4f;
        bWormChainSearch = 0;
        bModelWormlike = 0;
    }
    void TearDown() override {
        SolutionParams = savedSolution_;
        dRodMassPerLength = 0;
    }

    bool NoBoxShown() const { return session_.events(Event::Kind::Box).empty(); }

    platform::headless::Session session_;

  private:
    SolutionParamsRecord savedSolution_;
};

// With 1000 Da/nm and vbar 0.73 the rod's diameter is 1.24234 nm whatever
// its length, so the axial ratio is M / 1242.34 Da.
struct RodCase {
    double mass;
    double axialRatio;
    double s;  // hand-computed
};

TEST_F(ChainHydrodynamicsTest, RodMatchesHandComputedValuesAroundItsSwitchPoints) {
    dRodMassPerLength = 1000;
    const RodCase cases[] = {
        {1000, 0.80493, 0.35887846},   // shorter than thick: compact sphere
        {5000, 4.02466, 0.87830790},   // 0.312 + 0.561/p + 0.1/p^2
        {12000, 9.65918, 1.25291991},  // just below p = 10
        {13000, 10.4641, 1.29797055},  // 0.386 from p = 10 on
        {1e6, 804.932, 3.35976084},
    };
    for (const RodCase& rod : cases) {
        EXPECT_NEAR(CalculateSofLinearRod(rod.mass), rod.s, rod.s * 1e-5) << rod.mass;
    }
}

TEST_F(ChainHydrodynamicsTest, RodEndCorrectionSwitchesAtAxialRatioTen) {
    dRodMassPerLength = 1000;
    const double massAtTen = 12423.417;  // p = 10
    const double below = CalculateSofLinearRod(massAtTen * (1 - 1e-6));
    const double above = CalculateSofLinearRod(massAtTen * (1 + 1e-6));
    // s is proportional to ln p + c: c jumps from 0.312 + 0.0561 + 0.001 to 0.386.
    EXPECT_NEAR(above / below, (std::log(10.0) + 0.386) / (std::log(10.0) + 0.3691), 1e-5);
}

TEST_F(ChainHydrodynamicsTest, CompactRodIsTheSphere) {
    dRodMassPerLength = 1000;
    EXPECT_NEAR(CalculateSofLinearRod(1000), CalculateSFromMff0(1000, 0.73f, 20, 1.0f, 1.0f), 1e-6);
}

TEST_F(ChainHydrodynamicsTest, RodWithoutLengthHasNoSedimentation) {
    dRodMassPerLength = 1000;
    EXPECT_EQ(CalculateSofLinearRod(1), 0);
    dRodMassPerLength = 1;
    EXPECT_EQ(CalculateSofLinearRod(5000), 0);
}

TEST_F(ChainHydrodynamicsTest, RodMassRoundTrip) {
    for (double mass : {800.0, 5000.0, 12000.0, 13000.0, 1e6}) {
        dRodMassPerLength = 1000;
        const float s = CalculateSofLinearRod(mass);
        EXPECT_NEAR(CalculateMofSforLinearRod(s, 1000), mass, mass * 2e-5) << mass;
        EXPECT_EQ(dRodMassPerLength, 1000);
    }
    EXPECT_TRUE(NoBoxShown()) << session_.transcriptText();
}

TEST_F(ChainHydrodynamicsTest, RodMassSearchWithoutSolutionEnds) {
    EXPECT_EQ(CalculateMofSforLinearRod(0, 1000), 0);
    EXPECT_EQ(CalculateMofSforLinearRod(-2, 1000), 0);
    EXPECT_EQ(CalculateMofSforLinearRod(3, 0.5f), 0);  // no length at all
    SolutionParams.fVRho = 1.1f;                       // floats: no positive s
    EXPECT_EQ(CalculateMofSforLinearRod(3, 1000), 0);
    EXPECT_TRUE(NoBoxShown()) << session_.transcriptText();
}

TEST_F(ChainHydrodynamicsTest, RodMassSearchReportsImpossibleSolvent) {
    SolutionParams.fVbar = 0;
    EXPECT_EQ(CalculateMofSforLinearRod(3, 1000), 0);
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fRelViscosity = 0;
    EXPECT_EQ(CalculateMofSforLinearRod(3, 1000), 0);
    const auto boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session_.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "vbar (ml/g) must be above 0 for the molar mass of a rod: change it in the "
              "Parameters dialog");
    EXPECT_EQ(boxes[1].text,
              "the viscosity must be above 0 for the molar mass of a rod: change it in the "
              "Parameters dialog");
}

// The default chain has 18976.6 Da per nm and a reduced diameter 0.0935; a
// reduced contour length L is a mass of L * 2 * 36 nm * 18976.6 Da/nm.
struct WormCase {
    double reducedLength;
    double mass;
    double s;  // hand-computed
};

TEST_F(ChainHydrodynamicsTest, WormlikeChainMatchesHandComputedValues) {
    const WormCase cases[] = {
        {0.0999, 136494.71, 9.6867349},  // rigid rod of the chain's mass per length
        {0.1, 136631.34, 7.8684753},     // short-chain series from 0.1
        {1.0, 1366313.4, 26.682918},
        {2.3999, 3279015.6, 36.966663},  // short-chain series below 2.4
        {2.4, 3279152.2, 36.976024},     // long-chain series from 2.4
        {10.0, 13663134.0, 64.131576},
    };
    for (const WormCase& chain : cases) {
        EXPECT_NEAR(CalculateSWormlikeChain(float(chain.mass)), chain.s, chain.s * 1e-5)
            << "L = " << chain.reducedLength;
    }
}

TEST_F(ChainHydrodynamicsTest, WormlikeChainSeriesAgreeWhereTheyMeet) {
    // The two friction series describe one curve: at L = 2.4 they differ by
    // less than 0.03 %, so a wrong coefficient shows as a step.
    const float below = CalculateSWormlikeChain(3279015.6f);
    const float at = CalculateSWormlikeChain(3279152.2f);
    EXPECT_NEAR(at / below, 1.0, 5e-4);
}

TEST_F(ChainHydrodynamicsTest, WormlikeChainBelowOneMonomerHasNoSedimentation) {
    EXPECT_EQ(CalculateSWormlikeChain(8999), 0);
    EXPECT_EQ(CalculateSWormlikeChain(-1e5f), 0);
}

TEST_F(ChainHydrodynamicsTest, WormlikeChainMassRoundTrip) {
    for (float s : {8.0f, 26.682918f, 50.0f}) {
        bWormChainSearch = 0;
        const float mass = CalculateMWormlikeChain(s);
        EXPECT_NEAR(CalculateSWormlikeChain(mass), s, s * 1e-4) << s;
        EXPECT_EQ(bWormChainSearch, 1);
    }
    EXPECT_NEAR(CalculateMWormlikeChain(26.682918f), 1366313.4, 1366313.4 * 1e-4);
    EXPECT_TRUE(NoBoxShown()) << session_.transcriptText();
}

TEST_F(ChainHydrodynamicsTest, WormlikeChainOfLessThanAMonomerIsTheCompactSphere) {
    // The compact sphere of 0.5 S has 1644.5 Da, below the 9000 Da monomer.
    EXPECT_NEAR(CalculateMWormlikeChain(0.5f), 1644.4876, 0.01);
    EXPECT_EQ(bWormChainSearch, 0);
}

}  // namespace
