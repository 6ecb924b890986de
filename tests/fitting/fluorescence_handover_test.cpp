// What a solver template of the simulations (the discrete species and the
// distribution kernels alike) receives of the fluorescence signal options:
// each option that is on with its values, nothing of an option that is off
// whatever values it keeps, and nothing of the Johnston-Ogston depletion,
// which has no term.
#include <gtest/gtest.h>

#include <functional>

#include "fitting/discrete_simulation.h"
#include "lamm/lamm_ideal.h"
#include "state/fluorescence_options.h"
#include "tests/fitting/simulation_fixture.h"

namespace {

using Options = FluorescenceSignalOptionsRecord;

class FluorescenceHandoverTest : public simtest::SimulationTest {
  protected:
    // The base fixture is set up first, because the scans are then made on top of it.
    void SetUp() override {
        SimulationTest::SetUp();
        MakeScans({600, 1200}, 6.0, 7.2, 0.01);
    }

    // Every option off but holding values far from its defaults.
    static void OffWithValues() {
        Options& f = FluorescenceSignalOptions;
        // Assigning a fresh record clears whatever flag the previous case switched on, so the
        // cases do not depend on their order.
        f = Options{};
        f.fMagnificationFactor = 1.2f;
        f.fLinearDriftPerHour = 0.3f;
        f.fExpRatePerHour = 2.0f;
        f.fExpLevel = 0.5f;
        f.fShadowConeRadius = 0.07f;
        f.fConvolutionWidth = 0.02f;
        f.fConvolutionRange = 3.0f;
        // The only flag raised here, so the depletion is on in every case and must not switch on
        // any of the other options.
        f.bJODepletion = 1;
        f.fJOAmplitude = 0.9f;
    }
};

// One row of the table: `on` edits the global options after they have been reset, and `expect`
// inspects the solver prepared from them.
struct HandoverCase {
    const char* name;
    std::function<void(Options&)> on;
    std::function<void(const CLammIdeal&)> expect;
};

TEST_F(FluorescenceHandoverTest, TheTemplateGetsExactlyTheOptionsThatAreOn) {
    const HandoverCase cases[] = {
        {"all off, depletion on", [](Options&) {},
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bMagnificationGradient, 0);
             // The record still holds a factor of 1.2, so a zero here shows that the value is
             // withheld along with the flag.
             EXPECT_EQ(l.fMagnificationSlope, 0);
             EXPECT_EQ(l.bSignalDrift, 0);
             EXPECT_EQ(l.bExcitationShadow, 0);
             EXPECT_EQ(l.fShadowConeRadius, 0);
             EXPECT_EQ(l.bRadialConvolution, 0);
             EXPECT_EQ(l.fConvolutionWidth, 0);
         }},
        {"gradient", [](Options& f) { f.bMagnificationGradient = 1; },
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bMagnificationGradient, 1);
             // The slope is the factor less one: 1.2 gives 0.2.
             EXPECT_NEAR(l.fMagnificationSlope, 0.2, 1e-6);
             // The bitwise OR is zero only if each of the flags is zero.
             EXPECT_EQ(l.bSignalDrift | l.bExcitationShadow | l.bRadialConvolution, 0);
         }},
        {"linear drift", [](Options& f) { f.bSignalDrift = f.bLinearDrift = 1; },
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bSignalDrift, 1);
             EXPECT_EQ(l.bLinearDrift, 1);
             // Per hour becomes per second: 0.3 / 3600 is about 8.3e-5. The tolerance is relative,
             // since a plain 1e-6 would let an error of about 1% pass.
             EXPECT_NEAR(l.fLinearDriftRate, 0.3 / 3600, 1e-6 * 0.3 / 3600);
             EXPECT_EQ(l.bSignalDecay, 0);
             // A decay that is off reads as level 1, not 0, although the record holds 0.5.
             EXPECT_EQ(l.fDecayLevel, 1.0);
             EXPECT_EQ(l.bMagnificationGradient | l.bExcitationShadow, 0);
         }},
        {"exponential photophysics", [](Options& f) { f.bSignalDrift = f.bExpDrift = 1; },
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bSignalDrift, 1);
             // Both drift kinds share bSignalDrift, so each case also checks that the other kind
             // stays off.
             EXPECT_EQ(l.bLinearDrift, 0);
             EXPECT_EQ(l.bSignalDecay, 1);
             EXPECT_NEAR(l.fDecayRate, 2.0 / 3600, 1e-6 * 2.0 / 3600);
             EXPECT_NEAR(l.fDecayLevel, 0.5, 1e-7);
         }},
        {"shadow", [](Options& f) { f.bExcitationShadow = 1; },
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bExcitationShadow, 1);
             EXPECT_NEAR(l.fShadowConeRadius, 0.07, 1e-7);
             EXPECT_EQ(l.bMagnificationGradient | l.bSignalDrift | l.bRadialConvolution, 0);
         }},
        {"convolution", [](Options& f) { f.bRadialConvolution = 1; },
         [](const CLammIdeal& l) {
             EXPECT_EQ(l.bRadialConvolution, 1);
             EXPECT_NEAR(l.fConvolutionWidth, 0.02, 1e-7);
             EXPECT_NEAR(l.fConvolutionRange, 3.0, 1e-7);
             EXPECT_EQ(l.bMagnificationGradient | l.bSignalDrift | l.bExcitationShadow, 0);
         }},
    };
    for (const HandoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before `on`: both write the same global record, and the other
        // order would wipe the case's flag.
        OffWithValues();
        c.on(FluorescenceSignalOptions);
        // A new solver for each case, so that no field set for an earlier one can satisfy a check.
        CLammIdeal lamm;
        PrepareLammSolver(lamm, 4.4, 6e-7, 1.0f, [](CLammIdeal&) {});
        c.expect(lamm);
    }
}

}  // namespace
