// The parameter vector of the continuous-model fits: which parameters enter
// it in which order, the bounds on the way in and out, the start-simplex
// spread and the Marquardt-Levenberg steps, all by hand-computed values.
#include "fitting/conti_param_vector.h"

#include <gtest/gtest.h>

#include "fitting/ml_workspace.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

namespace {

class ContiParamVector : public ::testing::Test {
  protected:
    ContiParamVector() {
        fContiFf0 = 1.5f;
        bContiFf0Floated = 0;
        Meniscus = {0, 6.0f};
        Bottom = {0, 7.2f};
        FitControl.fMeniscusMin = 5.8f;
        FitControl.fMeniscusMax = 6.2f;
        FitControl.fBottomMin = 7.1f;
        FitControl.fBottomMax = 7.3f;
        // The grid references are taken: unpacking rebuilds no grid here.
        FitControl.fGridMeniscus = 6.0f;
        FitControl.fGridBottom = 7.2f;
    }
    void FloatAll() {
        bContiFf0Floated = 1;
        Meniscus.bFloated = Bottom.bFloated = 1;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    modeltest::Keep<float, int, ContiVectorPositions> keep{fContiFf0, bContiFf0Floated,
                                                           ContiPositions};
};

// Which parameters are in the vector and in which order, by the float flags:
// nothing floated counts 0; f/f0, meniscus and bottom in that order with the
// meniscus and bottom positions recorded and their simplex steps 0.01; a
// float flag other than 1 leaves f/f0 out.
TEST_F(ContiParamVector, FloatFlagsDecideTheOrderedSlots) {
    const struct {
        const char* name;
        int ff0;
        int meniscus, bottom;
        std::vector<float> vector;
        int meniscusAt, bottomAt;
        std::vector<float> steps;
    } cases[] = {
        {"nothing floated", 0, 0, 0, {}, 0, 0, {}},
        {"f/f0, meniscus, bottom", 1, 1, 1, {1.5f, 6.0f, 7.2f}, 2, 3, {1, 0.01f, 0.01f}},
        {"bottom only", 0, 0, 1, {7.2f}, 0, 1, {0.01f}},
        {"f/f0 flag 2 is not floated", 2, 1, 0, {6.0f}, 1, 0, {0.01f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bContiFf0Floated = c.ff0;
        Meniscus.bFloated = c.meniscus;
        Bottom.bFloated = c.bottom;
        const int n = int(c.vector.size());
        EXPECT_EQ(PackContiParams(0, nullptr), n);
        std::vector<float> p(n + 1, -1.0f);
        ASSERT_EQ(PackContiParams(n, p.data()), n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_FLOAT_EQ(p[i], c.vector[i - 1]) << i;
            EXPECT_FLOAT_EQ(ContiSimplexStep(i), c.steps[i - 1]) << i;
        }
        EXPECT_EQ(ContiPositions.meniscus, c.meniscusAt);
        EXPECT_EQ(ContiPositions.bottom, c.bottomAt);
        EXPECT_EQ(ContiPositions.lamella, 0);
        EXPECT_FLOAT_EQ(ModelParams.pValue[13], 6.0f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[14], 7.2f);
    }
}

// A short n writes only the elements up to n, and still counts all.
TEST_F(ContiParamVector, AShortNLeavesLaterElementsAlone) {
    FloatAll();
    float p[4] = {-1, -1, -1, -1};
    EXPECT_EQ(PackContiParams(1, p), 3);
    EXPECT_FLOAT_EQ(p[1], 1.5f);
    EXPECT_FLOAT_EQ(p[2], -1.0f);
    EXPECT_FLOAT_EQ(p[3], -1.0f);
}

// The bounds on the way in and out: a negative f/f0 packs as 0.01 (model
// and vector) and unpacks as 0 (model, slot 11 and vector); a meniscus or
// bottom outside its range is stored at the nearer end (Meniscus, slot 13,
// Bottom, slot 14) while the vector keeps the trial value.
TEST_F(ContiParamVector, BoundsOnPackingAndUnpacking) {
    FloatAll();
    fContiFf0 = -0.3f;
    float packed[4] = {};
    PackContiParams(3, packed);
    EXPECT_FLOAT_EQ(packed[1], 0.01f);
    EXPECT_FLOAT_EQ(fContiFf0, 0.01f);

    const struct {
        const char* name;
        float trial[4];
        float ff0, meniscus, bottom;
        float vector[4];
    } cases[] = {
        {"inside", {0, 1.3f, 6.01f, 7.25f}, 1.3f, 6.01f, 7.25f, {0, 1.3f, 6.01f, 7.25f}},
        {"negative f/f0", {0, -0.2f, 6.0f, 7.2f}, 0.0f, 6.0f, 7.2f, {0, 0.0f, 6.0f, 7.2f}},
        {"meniscus below, bottom above",
         {0, 1.2f, 5.5f, 7.5f},
         1.2f,
         5.8f,
         7.3f,
         {0, 1.2f, 5.5f, 7.5f}},
        {"meniscus above, bottom below",
         {0, 1.2f, 6.4f, 7.0f},
         1.2f,
         6.2f,
         7.1f,
         {0, 1.2f, 6.4f, 7.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float p[4];
        std::copy(c.trial, c.trial + 4, p);
        UnpackContiParams(p);
        EXPECT_FLOAT_EQ(fContiFf0, c.ff0);
        EXPECT_FLOAT_EQ(ModelParams.pValue[11], c.ff0);
        EXPECT_FLOAT_EQ(Meniscus.fValue, c.meniscus);
        EXPECT_FLOAT_EQ(ModelParams.pValue[13], c.meniscus);
        EXPECT_FLOAT_EQ(Bottom.fValue, c.bottom);
        EXPECT_FLOAT_EQ(ModelParams.pValue[14], c.bottom);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(p[i], c.vector[i]) << i;
        }
    }
}

// The spread of a start simplex: a tenth of the simplex step times the
// value, and the absolute derivative step for a value of exactly 0; the
// Marquardt-Levenberg factors and absolute steps per slot.
TEST_F(ContiParamVector, SpreadAndDerivativeStepsPerSlot) {
    FloatAll();
    PackContiParams(0, nullptr);
    const struct {
        int position;
        float value, spread;
        double factor, absStep;
    } cases[] = {
        {1, 1.5f, 0.15f, 1.001, 0.001},   {1, 0.0f, 0.001f, 1.001, 0.001},
        {1, -2.0f, 0.2f, 1.001, 0.001},   {2, 6.0f, 0.006f, 1.0001, 0.001},
        {2, 0.0f, 0.001f, 1.0001, 0.001}, {3, 7.2f, 0.0072f, 1.0001, 0.001},
    };
    MLWorkspace ws;
    ASSERT_TRUE(AllocMLArrays(ws, 3, 10));
    InitContiDerivativeFactors(ws, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_FLOAT_EQ(ContiVertexSpread(c.position, c.value), c.spread);
        EXPECT_DOUBLE_EQ(ws.pDerivRel[c.position], c.factor);
        EXPECT_DOUBLE_EQ(ws.pDerivAbs[c.position], c.absStep);
    }
    FreeMLArrays(ws);
}

}  // namespace
