// The confidence-limit search on rmsd profiles given as functions of the held
// parameter, whose limits are known by hand, and the refit at held
// parameters on a noise-free set made by the simulation.
#include "fitting/confidence_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/fixed_params_fit.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "platform/window.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

using ConfidenceLimitTest = fittest::FitDriverFixture;

// The rmsd as a function of the held parameter's offset from the best value.
using Profile = std::function<float(double offset)>;

struct ProfileCase {
    const char* name;
    int slot;  // 5: s of species 1; 1: its M or D
    float step;
    float critical;
    Profile profile;
    LimitSearchEnd end;
    double lower;  // offsets from the best value
    double upper;
    double tolerance;
    int refits;  // 0: not checked
};

constexpr float kBest = 4.0f;

// sqrt(r0^2 + k^2 d^2): r0 0.005, k 0.01, the critical rmsd 0.006, so the
// limits lie at d = +-sqrt(0.006^2 - 0.005^2) / 0.01 = +-0.331662.
float Hyperbolic(double d) {
    return static_cast<float>(std::sqrt(0.005 * 0.005 + 1e-4 * d * d));
}

const ProfileCase kProfiles[] = {
    {"a smooth profile is searched into the band", 5, 0.1f, 0.006f, Hyperbolic,
     LimitSearchEnd::InBand, -0.331662, 0.331662, 3e-4, 0},
    {"the same search on the M or D slot", 1, 0.1f, 0.006f, Hyperbolic, LimitSearchEnd::InBand,
     -0.331662, 0.331662, 3e-4, 0},
    // |d| / 0.5 reaches the critical rmsd 1 exactly at the first trials.
    {"a first trial in the band is the limit", 5, 0.5f, 1.0f,
     [](double d) { return static_cast<float>(std::fabs(d) * 2); }, LimitSearchEnd::InBand, -0.5,
     0.5, 0, 4},
    // Only two rmsd values: never within 1e-6 of the critical one. The
    // crossing halves the step until it no longer moves the parameter.
    {"an rmsd coarser than the band ends where the step stops moving", 5, 0.1f, 100.25f,
     [](double d) { return std::fabs(d) < 0.3 ? 100.0f : 100.5f; }, LimitSearchEnd::NoMove, -0.3,
     0.3, 1e-6, 0},
    // Never reaches the critical rmsd: 100 refits without a crossing.
    {"a flat profile gives no limits", 5, 0.01f, 0.006f, [](double) { return 0.005f; },
     LimitSearchEnd::NoCrossing, -kBest, -kBest, 0, 2 * (1 + 100)},
};

TEST_F(ConfidenceLimitTest, ProfilesGiveTheirLimitsAndEnd) {
    for (const ProfileCase& c : kProfiles) {
        SCOPED_TRACE(c.name);
        ModelParams = ModelParamsRecord{};
        DiscreteSpecies = DiscreteSpeciesRecord{};
        ModelParams.pValue[c.slot] = kBest;
        ModelParams.pFloated[c.slot] = 1;
        ModelParams.pValue[9] = 0.7f;
        ModelParams.pFloated[9] = 1;
        ApplyModelParams();
        int calls = 0;
        const FixedParamsRefit refit = [&](TXLAWindow*) {
            ++calls;
            EXPECT_EQ(ModelParams.pFloated[c.slot], 0) << "the parameter is held";
            EXPECT_EQ(ModelParams.pFloated[9], 1) << "the others stay floated";
            // The refit moves another parameter, which the search restores.
            ModelParams.pValue[9] = 0.9f;
            return c.profile(ModelParams.pValue[c.slot] - kBest);
        };
        const ConfidenceLimits limits =
            FindConfidenceLimit(nullptr, c.slot, c.step, c.critical, refit);
        EXPECT_EQ(limits.upperEnd, c.end);
        EXPECT_EQ(limits.lowerEnd, c.end);
        EXPECT_NEAR(limits.upper, kBest + c.upper, c.tolerance);
        EXPECT_NEAR(limits.lower, kBest + c.lower, c.tolerance);
        EXPECT_EQ(limits.refits, calls);
        if (c.refits > 0) {
            EXPECT_EQ(calls, c.refits);
        }
        EXPECT_EQ(ModelParams.pValue[c.slot], kBest) << "the best value is restored";
        EXPECT_EQ(ModelParams.pValue[9], 0.7f) << "every slot is restored";
        EXPECT_EQ(ModelParams.pFloated[c.slot], 0) << "the parameter stays held";
        const float twin = c.slot == 5 ? DiscreteSpecies.pS[1] : DiscreteSpecies.pMOrD[1];
        const int twinFloated =
            c.slot == 5 ? DiscreteSpecies.pSFloated[1] : DiscreteSpecies.pMOrDFloated[1];
        EXPECT_EQ(twin, kBest);
        EXPECT_EQ(twinFloated, 0);
    }
}

// A refit that reports a stop ends the whole search at once: no lower limit
// is searched and the last trial stays in place.
TEST_F(ConfidenceLimitTest, AStoppedRefitEndsTheSearchAtTheLastTrial) {
    ModelParams.pValue[5] = kBest;
    ModelParams.pFloated[5] = 1;
    ApplyModelParams();
    int calls = 0;
    const FixedParamsRefit refit = [&](TXLAWindow*) {
        return ++calls == 3 ? -1.0f : Hyperbolic(ModelParams.pValue[5] - kBest);
    };
    const ConfidenceLimits limits = FindConfidenceLimit(nullptr, 5, 0.1f, 0.006f, refit);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(limits.upperEnd, LimitSearchEnd::Stopped);
    EXPECT_EQ(limits.lowerEnd, LimitSearchEnd::Stopped);
    EXPECT_EQ(limits.upper, 0);
    EXPECT_EQ(limits.lower, 0);
    // Trials: best + 0.1, then best + 0.2 (below the critical rmsd at both).
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], kBest + 0.2f);
}

TEST_F(ConfidenceLimitTest, ARefitAfterAStopRequestReturnsMinusOneAndSimulatesNothing) {
    MakeTruth();
    FitControl.bStopFit = 1;
    EXPECT_EQ(FitAtFixedParams(nullptr), -1.0f);
    EXPECT_EQ(FitControl.nFitSims, 0);
    FitControl.bStopFit = 0;
}

// With nothing floated the refit is one simulation at the held values.
TEST_F(ConfidenceLimitTest, ARefitWithNothingFloatedIsOneSimulation) {
    MakeTruth();
    DiscreteSpecies.pS[1] = 4.6f;
    CollectModelParams();
    RunDiscreteSed(nullptr);
    const float expected = CalculateRmsd();
    ASSERT_GT(expected, 0.005f) << "s 4.6 does not fit the truth of 4.4";
    DiscreteSpecies.pS[1] = fittest::kTrueS;
    CollectModelParams();
    RunDiscreteSed(nullptr);
    ASSERT_LT(CalculateRmsd(), 1e-6f);
    DiscreteSpecies.pS[1] = 4.6f;
    CollectModelParams();
    EXPECT_FLOAT_EQ(FitAtFixedParams(nullptr), expected);
    EXPECT_EQ(FitControl.nFitSims, 0) << "no simplex evaluation";
}

// s held at its true value: the refit of D alone finds the truth again.
TEST_F(ConfidenceLimitTest, ARefitAtTheTrueSFindsTheTrueD) {
    MakeTruth();
    DiscreteSpecies.pS[1] = fittest::kTrueS;
    DiscreteSpecies.pSFloated[1] = 0;
    DiscreteSpecies.pMOrD[1] = 5.0f;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    CollectModelParams();
    const float rmsd = FitAtFixedParams(nullptr);
    EXPECT_LT(rmsd, 2e-4f);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], fittest::kTrueD, 0.01 * fittest::kTrueD);
    EXPECT_EQ(DiscreteSpecies.pS[1], fittest::kTrueS);
    EXPECT_GE(FitControl.nFitRounds, 2) << "the simplex runs were restarted";
    EXPECT_EQ(FitControl.bStopFit, 0);
    RunDiscreteSed(nullptr);
    EXPECT_FLOAT_EQ(CalculateRmsd(), rmsd) << "the model holds the refitted values";
}

// A key press during the refit stops it: -1 now and at the next call.
TEST_F(ConfidenceLimitTest, AKeyPressDuringARefitStopsItAndTheNextOne) {
    MakeTruth();
    DiscreteSpecies.pMOrD[1] = 5.0f;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    CollectModelParams();
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = 'Q';
    session.post(key);
    key.kind = platform::Msg::KeyUp;
    session.post(key);
    EXPECT_EQ(FitAtFixedParams(nullptr), -1.0f);
    EXPECT_EQ(FitControl.bStopFit, 1);
    EXPECT_EQ(FitAtFixedParams(nullptr), -1.0f);
    FitControl.bStopFit = 0;
}

}  // namespace
