// The parameter vector of the continuous-model fits: which parameters enter
// it in which order, the bounds on the way in and out, the start-simplex
// spread and the Marquardt-Levenberg steps, all by hand-computed values.
#include "fitting/conti_param_vector.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fitting/ml_workspace.h"
#include "platform/headless/headless.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Base for the tests below, which work on global state: the parameter values, their float flags
// and the ranges are globals that packing and unpacking read and write. The vector counts from 1,
// so element 0 is unused and arrays here are one longer than the number of parameters.
class ContiParamVector : public ::testing::Test {
  protected:
    // The members, the guard among them, are constructed before this body runs, so the guard
    // already exists when the first global is assigned.
    ContiParamVector() {
        fContiFf0 = 1.5f;
        bContiFf0Floated = 0;
        // The float flag comes first, then the value. Both positions start inside their ranges
        // below, so packing them changes nothing.
        Meniscus = {0, 6.0f};
        Bottom = {0, 7.2f};
        // The ranges reach 0.2 to either side of the meniscus and 0.1 to either side of the
        // bottom. The bounds test relies on this: 5.5 and 6.4 lie outside the first, 7.0 and 7.5
        // outside the second.
        FitControl.fMeniscusMin = 5.8f;
        FitControl.fMeniscusMax = 6.2f;
        FitControl.fBottomMin = 7.1f;
        FitControl.fBottomMax = 7.3f;
        // The grid references are taken: unpacking rebuilds no grid here.
        FitControl.fGridMeniscus = 6.0f;
        FitControl.fGridBottom = 7.2f;
    }
    // Fixes the layout that the tests index by hand: f/f0 at 1, meniscus at 2, bottom at 3. It has
    // to come before the packing call, which reads the flags.
    void FloatAll() {
        bContiFf0Floated = 1;
        Meniscus.bFloated = Bottom.bFloated = 1;
    }

    platform::headless::Session session;
    // Declared after the session, so it is destroyed first, while the session still exists.
    modeltest::ModelGlobalsGuard guard;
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
        // Holds the expected values without the unused element 0, so packed element i is compared
        // with vector[i - 1].
        std::vector<float> vector;
        // Positions count from 1; 0 means the parameter is not in the vector.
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
        // With n 0 nothing is written, so a null pointer will do and the call serves only to
        // count.
        EXPECT_EQ(PackContiParams(0, nullptr), n);
        // The extra element is the unused one at 0, and it keeps the vector non-empty when n is 0.
        // The fill of -1 matches no expected value, so an element that was not written shows up.
        std::vector<float> p(n + 1, -1.0f);
        ASSERT_EQ(PackContiParams(n, p.data()), n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_FLOAT_EQ(p[i], c.vector[i - 1]) << i;
            // The step belongs to the parameter and not to the position: position 1 has step 1
            // when f/f0 is there, but 0.01 when the bottom is the only one floated. It therefore
            // has to be asked for after packing.
            EXPECT_FLOAT_EQ(ContiSimplexStep(i), c.steps[i - 1]) << i;
        }
        // Checked for absent parameters too, so a position left from the case before is caught:
        // the bottom goes from 3 to 1 and then to 0 in the last three cases.
        EXPECT_EQ(ContiPositions.meniscus, c.meniscusAt);
        EXPECT_EQ(ContiPositions.bottom, c.bottomAt);
        EXPECT_EQ(ContiPositions.lamella, 0);
        // Slots 13 and 14 are filled in each case, also when the meniscus and bottom are not
        // floated, so readers of ModelParams find the positions there regardless of the flags.
        EXPECT_FLOAT_EQ(ModelParams.pValue[13], 6.0f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[14], 7.2f);
    }
}

// A short n writes only the elements up to n, and still counts all.
TEST_F(ContiParamVector, AShortNLeavesLaterElementsAlone) {
    FloatAll();
    // The -1 marks elements as untouched. The array still has room for the full vector of three.
    float p[4] = {-1, -1, -1, -1};
    // The return value is the full count, 3, and not the number written, 1, so a caller can learn
    // the size it needs from any n.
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
    // Packing also writes the bound back to the model, so fContiFf0 changes from -0.3 to 0.01 and
    // agrees with the vector the optimizer starts from.
    PackContiParams(3, packed);
    EXPECT_FLOAT_EQ(packed[1], 0.01f);
    EXPECT_FLOAT_EQ(fContiFf0, 0.01f);

    // The cases change only the trial values, not the float flags, so the layout packed above
    // holds for each of them.
    const struct {
        const char* name;
        float trial[4];
        float ff0, meniscus, bottom;
        // What the vector must hold after unpacking. A negative f/f0 is overwritten in it (-0.2
        // becomes 0), while a meniscus of 5.5 stays 5.5 although the model receives 5.8.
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
        // Unpacking may write to its argument, so it gets a copy and the constant table stays as
        // it is.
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
    // A counting call is enough here: the spread and the derivative steps are looked up by
    // position in the layout it establishes, and need no packed vector.
    PackContiParams(0, nullptr);
    // Worked by hand from steps of 1 for f/f0 and 0.01 for the positions: 0.1 * 1 * 1.5 = 0.15,
    // 0.1 * 0.01 * 6.0 = 0.006 and 0.1 * 0.01 * 7.2 = 0.0072. The value -2 gives 0.2, so the
    // magnitude counts and the spread stays positive. At 0 the product would vanish and leave the
    // simplex flat in that direction, hence the absolute step.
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
    // A failed allocation ends the test here, before the arrays are indexed below.
    ASSERT_TRUE(AllocMLArrays(ws, 3, 10));
    InitContiDerivativeFactors(ws, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_FLOAT_EQ(ContiVertexSpread(c.position, c.value), c.spread);
        EXPECT_DOUBLE_EQ(ws.pDerivRel[c.position], c.factor);
        EXPECT_DOUBLE_EQ(ws.pDerivAbs[c.position], c.absStep);
    }
    // The checks in the loop are EXPECTs, which do not return from the test, so the arrays are
    // freed after a failed row as well.
    FreeMLArrays(ws);
}

// Every other row of the vector alone, one case per row: what includes it,
// its value after the packing bound, a trial value after the unpacking bound
// in the model and in the vector, the slot of ModelParams it also goes to,
// and its Marquardt-Levenberg factor and absolute step (the trial value of a
// parameter at 0 is the absolute step).
class ContiParamRows : public ContiParamVector {
  protected:
    // Runs after the base constructor and takes back only what Clear names. The f/f0, meniscus and
    // bottom values and the ranges in FitControl stay as the base set them.
    ContiParamRows() { Clear(); }
    // Nothing floated, no option or variant on.
    static void Clear() {
        FluorescenceSignalOptions = {};
        NonlinearDetectionState = {};
        BufferSedParams = {};
        // Cleared by name as well, so that the buffer signal row is off whatever value the record
        // gives this flag by default.
        BufferSedParams.bFloatBufferSignal = 0;
        AssocParams = {};
        // Takes the float flags of the slots with it, which switch on rows such as the discrete s
        // and D, and clears the slot values, so a value found in a slot later comes from the
        // current case.
        ModelParams = {};
        // Has to be 0 for the buffer signal row: with linear amplitudes on, that parameter stays
        // out of the vector.
        bLinearAmplitudes = 0;
        bContiFf0Floated = 0;
        Meniscus.bFloated = Bottom.bFloated = 0;
        LamellaWidth = {0, 0.1f};
        // Chooses between D and M for the rows that can be either; 0 gives D, and the cases for M
        // set it themselves.
        FitControl.bParamsAsM = 0;
        FitControl.bFitVbar = 0;
        bInhomogeneousSolvent = 0;
        LocalSolventParams = {};
        bContiFloatVbar = bScalingKsFloated = bScalingSecondFloated = 0;
        bWormPersistenceFloated = bInvariantDFloated = bCvDFloated = 0;
        // Writes through the pointers, so the global model flags themselves are cleared.
        for (std::uint8_t* flag : Variants()) {
            *flag = 0;
        }
    }
    // The model switches that Clear resets. One that a case sets but that is missing here would
    // stay on for the cases after it and change which rows they pack.
    static std::vector<std::uint8_t*> Variants() {
        return {&bModelBimodal,
                &bModelBimodalPlusDiscrete,
                &bModelFixFf0FloatVbar,
                &bModelScalingLaw,
                &bModelFMScaling,
                &bModelWormlike,
                &bModelContiSInvariantD,
                &bModelContiSDiscreteFromEst,
                &bModelContiSPlusDiscrete,
                &bModelCsFf0,
                &bModelCsFf0Discrete,
                &bModelContiV,
                &bModelZone,
                &bDiscreteComponentByMass};
    }
};

// Each case switches on a single row from the cleared state, so its parameter sits at position 1.
// The loop then packs it, looks up its steps and spread, and unpacks a trial value. The order
// matters, because the lookups depend on the packed layout.
TEST_F(ContiParamRows, EachRowPacksBoundsAndSteps) {
    FluorescenceSignalOptionsRecord& fl = FluorescenceSignalOptions;
    BufferSedParamsRecord& b = BufferSedParams;
    float* slot = ModelParams.pValue;
    // Used by the check after the loop, which expects fVRho to be 0.1 * density. That 0.1 is left
    // by the last case that floats vbar, where the trial 0.02 is held at 0.1; a further vbar case
    // placed after it would change the expected number.
    const float density = SolutionParams.fBufferDensity;
    // The three numbers in the middle are the value put into the vector, the value the model must
    // then hold, and the value left in the vector. The last two differ where the model takes a
    // bounded value but the optimizer keeps its own coordinate.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<float()> model;  // the parameter as the model holds it
        float packed;                  // after the packing bound (model and vector)
        float trial, unpacked, vectorAfter;
        int slotWritten;  // 0: none
        double factor, absStep;
        // Left out in most rows. The drift rows give 0.1, as their absolute step of 0.0001 would
        // be a thousand times smaller.
        double zeroSpread = 0;  // a start simplex's spread of a 0 (0: absStep)
    };
    // Mirroring reflects a value at the bound it passed: 5000 becomes 2 * 3600 - 5000 = 2200 and
    // 12 becomes 2 * 10 - 12 = 8. A value far outside is reflected twice: 23 gives 20 - 23 = -3,
    // and then 3 at the lower bound 0.
    const Case cases[] = {
        {"vbar of the inhomogeneous solvent: 0.01 packed for a negative one, not below 0, kept "
         "in slot 3",
         [] {
             // Both flags are needed; either one alone leaves the row out, as the test of the
             // excluded rows shows. The bound differs by direction: packing turns -0.2 into 0.01,
             // unpacking turns -0.1 into 0.
             bInhomogeneousSolvent = FitControl.bFitVbar = 1;
             SolutionParams.fVbar = -0.2f;
         },
         [] { return SolutionParams.fVbar; }, 0.01f, -0.1f, 0.0f, 0.0f, 3, 1.0001, 0.0001},
        {"apparent vbar of the dynamic gradient",
         [] {
             // The same two flags as the case before, but the dynamic gradient makes the row stand
             // for fBuoyancyVbar instead of fVbar.
             bInhomogeneousSolvent = FitControl.bFitVbar = 1;
             LocalSolventParams.bDynamicGradient = 1;
             LocalSolventParams.fBuoyancyVbar = 0.75f;
         },
         [] { return LocalSolventParams.fBuoyancyVbar; }, 0.75f, 0.77f, 0.77f, 0.77f, 0, 1.0001,
         0.0001},
        {"excitation cone held in [0.01, 1]",
         [&] { fl.bExcitationShadow = fl.bFitConeRadius = 1, fl.fShadowConeRadius = 0.2f; },
         [&] { return fl.fShadowConeRadius; }, 0.2f, 1.5f, 1.0f, 1.5f, 0, 1.0001, 0.0001},
        // The drift values are mirrored into the ranges their prompt takes
        // back for the model; the vector keeps the optimizer's coordinate.
        {"bleaching rate mirrored at 0",
         [&] { fl.bSignalDrift = fl.bExpDrift = fl.bFitExpRate = 1, fl.fExpRatePerHour = 0.3f; },
         [&] { return fl.fExpRatePerHour; }, 0.3f, -0.2f, 0.2f, -0.2f, 0, 1.0001, 0.0001, 0.1},
        {"limiting level mirrored at 0",
         [&] { fl.bSignalDrift = fl.bExpDrift = fl.bFitExpLevel = 1, fl.fExpLevel = 0.8f; },
         [&] { return fl.fExpLevel; }, 0.8f, -0.25f, 0.25f, -0.25f, 0, 1.0001, 0.0001, 0.1},
        {"bleaching rate mirrored at 3600 1/h",
         [&] { fl.bSignalDrift = fl.bExpDrift = fl.bFitExpRate = 1, fl.fExpRatePerHour = 0.3f; },
         [&] { return fl.fExpRatePerHour; }, 0.3f, 5000.0f, 2200.0f, 5000.0f, 0, 1.0001, 0.0001,
         0.1},
        {"limiting level mirrored at 1000 %",
         [&] { fl.bSignalDrift = fl.bExpDrift = fl.bFitExpLevel = 1, fl.fExpLevel = 0.8f; },
         [&] { return fl.fExpLevel; }, 0.8f, 12.0f, 8.0f, 12.0f, 0, 1.0001, 0.0001, 0.1},
        {"limiting level more than the range beyond it, mirrored at both bounds",
         [&] { fl.bSignalDrift = fl.bExpDrift = fl.bFitExpLevel = 1, fl.fExpLevel = 0.8f; },
         [&] { return fl.fExpLevel; }, 0.8f, 23.0f, 3.0f, 23.0f, 0, 1.0001, 0.0001, 0.1},
        {"linear drift inside its range",
         [&] {
             // Unlike the bleaching rate, the linear drift may be negative: its range is -1 to 1,
             // so the trial -0.05 reaches the model unchanged.
             fl.bSignalDrift = fl.bLinearDrift = fl.bFitLinearDrift = 1;
             fl.fLinearDriftPerHour = 0.02f;
         },
         [&] { return fl.fLinearDriftPerHour; }, 0.02f, -0.05f, -0.05f, -0.05f, 0, 1.0001, 0.0001,
         0.1},
        {"linear drift mirrored at 100 %/h",
         [&] {
             // The trial 1.75 is reflected at 1: 2 - 1.75 = 0.25.
             fl.bSignalDrift = fl.bLinearDrift = fl.bFitLinearDrift = 1;
             fl.fLinearDriftPerHour = 0.02f;
         },
         [&] { return fl.fLinearDriftPerHour; }, 0.02f, 1.75f, 0.25f, 1.75f, 0, 1.0001, 0.0001,
         0.1},
        {"linear drift mirrored at -100 %/h",
         [&] {
             // The trial -1.5 is reflected at -1: -2 + 1.5 = -0.5.
             fl.bSignalDrift = fl.bLinearDrift = fl.bFitLinearDrift = 1;
             fl.fLinearDriftPerHour = 0.02f;
         },
         [&] { return fl.fLinearDriftPerHour; }, 0.02f, -1.5f, -0.5f, -1.5f, 0, 1.0001, 0.0001,
         0.1},
        {"convolution width unbounded",
         [&] { fl.bRadialConvolution = fl.bFitConvolutionWidth = 1, fl.fConvolutionWidth = 0.01f; },
         [&] { return fl.fConvolutionWidth; }, 0.01f, 0.03f, 0.03f, 0.03f, 0, 1.0001, 0.0001},
        {"magnification held in [0.5, 2]",
         [&] {
             // Held at the bound and not mirrored: 2.5 gives 2.0 in the model, where reflection
             // would give 1.5.
             fl.bMagnificationGradient = fl.bFitMagnification = 1;
             fl.fMagnificationFactor = 1.1f;
         },
         [&] { return fl.fMagnificationFactor; }, 1.1f, 2.5f, 2.0f, 2.5f, 0, 1.0001, 0.0001},
        {"detection power at least 0.01",
         [] {
             NonlinearDetectionState.bNonlinearDetection = NonlinearDetectionState.bFitNLDPower = 1;
             NonlinearDetectionState.fNLDPower = 1.2f;
         },
         [] { return NonlinearDetectionState.fNLDPower; }, 1.2f, -0.3f, 0.01f, -0.3f, 0, 1.0001,
         0.0001},
        {"buffer signal not below 0",
         [&] { b.bBufferMismatchOn = b.bFloatBufferSignal = 1, b.dBufferSignal = 30; },
         [&] { return float(b.dBufferSignal); }, 30.0f, -2.0f, 0.0f, -2.0f, 0, 1.001, 0.001},
        {"buffer D: packed at least 0.01, unpacked as its magnitude",
         [&] { b.bBufferMismatchOn = b.bFloatDorMbSample = 1, b.dBufferDiffSample = 0.005; },
         [&] { return float(b.dBufferDiffSample); }, 0.01f, -5.0f, 5.0f, -5.0f, 0, 1.01, 0.1},
        {"buffer D at most 1000",
         [&] { b.bBufferMismatchOn = b.bFloatDorMbSample = 1, b.dBufferDiffSample = 86; },
         [&] { return float(b.dBufferDiffSample); }, 86.0f, 2000.0f, 1000.0f, 2000.0f, 0, 1.01,
         0.1},
        {"buffer Mb at least 10",
         [&] {
             // The float flag is the one used for the buffer D; bParamsAsM makes the row stand for
             // Mb. The lower bound and the absolute step are then both 10, in place of 0.01 on
             // packing and a step of 0.1.
             b.bBufferMismatchOn = b.bFloatDorMbSample = 1, b.dBufferMbSample = 60;
             FitControl.bParamsAsM = 1;
         },
         [&] { return float(b.dBufferMbSample); }, 60.0f, 3.0f, 10.0f, 3.0f, 0, 1.01, 10.0},
        {"buffer s unbounded",
         [&] { b.bBufferMismatchOn = b.bFloatSedSample = 1, b.dBufferSedSample = 0.21; },
         [&] { return float(b.dBufferSedSample); }, 0.21f, -0.1f, -0.1f, -0.1f, 0, 1.001, 0.001},
        {"meniscus difference unbounded",
         [&] {
             // The row needs the mismatch model, its meniscus option and the parameter's own float
             // flag together.
             b.bBufferMismatchOn = b.bMeniscusMismatch = b.bFloatMeniscusDifference = 1;
             b.dMeniscusDifference = 0.1;
         },
         [&] { return float(b.dMeniscusDifference); }, 0.1f, -0.02f, -0.02f, -0.02f, 0, 1.0001,
         0.001},
        {"concentration ratio at least 0.0001",
         [&] {
             b.bBufferMismatchOn = b.bMeniscusMismatch = b.bFloatRelativeConc = 1;
             // Starts at 0 to show that the lower bound acts on packing too: the vector and the
             // model both get 0.0001.
             b.dRelativeConc = 0;
         },
         [&] { return float(b.dRelativeConc); }, 0.0001f, -1.0f, 0.0001f, -1.0f, 0, 1.01, 0.01},
        {"reference D: a negative one packed as 0.01",
         [&] {
             // Packing and unpacking treat a negative D differently: -3 is packed as the floor
             // 0.01 and not as 3, while the trial -5 is unpacked as its magnitude 5.
             b.bBufferMismatchOn = b.bOwnReferenceBuffer = b.bFloatDorMbReference = 1;
             b.dBufferDiffReference = -3;
         },
         [&] { return float(b.dBufferDiffReference); }, 0.01f, -5.0f, 5.0f, -5.0f, 0, 1.01, 0.1},
        {"reference s unbounded",
         [&] {
             b.bBufferMismatchOn = b.bOwnReferenceBuffer = b.bFloatSedReference = 1;
             b.dBufferSedReference = 0.1;
         },
         [&] { return float(b.dBufferSedReference); }, 0.1f, 0.2f, 0.2f, 0.2f, 0, 1.001, 0.001},
        {"frictional ratio", [] { bContiFf0Floated = 1, fContiFf0 = -0.3f; },
         [] { return fContiFf0; }, 0.01f, -0.2f, 0.0f, 0.0f, 11, 1.001, 0.001},
        {"second frictional ratio of the bimodal model",
         [] { bModelBimodal = 1, ModelParams.pFloated[10] = 1, fBimodalFf0 = 2; },
         [] { return fBimodalFf0; }, 2.0f, -1.0f, 0.0f, 0.0f, 10, 1.001, 0.001},
        {"vbar of fixed f/f0 above 0.1, with the buoyancy term",
         [] { bModelFixFf0FloatVbar = bContiFloatVbar = 1, SolutionParams.fVbar = 0.05f; },
         [] { return SolutionParams.fVbar; }, 0.1f, 0.75f, 0.75f, 0.75f, 11, 1.0001, 0.0001},
        {"vbar of fixed f/f0 at 0.1 stays 0.1",
         [] { bModelFixFf0FloatVbar = bContiFloatVbar = 1, SolutionParams.fVbar = 0.73f; },
         [] { return SolutionParams.fVbar; }, 0.73f, 0.02f, 0.1f, 0.1f, 11, 1.0001, 0.0001},
        {"scaling-law Ks above 1e-8",
         [] { bModelScalingLaw = bScalingKsFloated = 1, fScalingKs = 0.003f; },
         [] { return fScalingKs; }, 0.003f, 0.0f, 1e-8f, 1e-8f, 11, 1.01, 1e-6},
        {"scaling-law bs above 0.001",
         [] { bModelFMScaling = bScalingSecondFloated = 1, fScalingBs = 0.667f; },
         [] { return fScalingBs; }, 0.667f, 0.0005f, 0.001f, 0.001f, 18, 1.01, 0.0001},
        {"persistence length above 0.1",
         [] { bModelWormlike = bWormPersistenceFloated = 1, fWormPersistenceLength = 36; },
         [] { return fWormPersistenceLength; }, 36.0f, 0.05f, 0.1f, 0.1f, 11, 1.01, 0.01},
        {"invariant D: packed 0.001 when negative, unpacked not below 0",
         [] { bModelContiSInvariantD = bInvariantDFloated = 1, fInvariantD = -1; },
         [] { return fInvariantD; }, 0.001f, -2.0f, 0.0f, 0.0f, 11, 1.01, 0.01},
        {"log10 ks of the estimates model",
         [] {
             bModelContiSDiscreteFromEst = 1;
             // A logarithm may be negative, so neither direction applies a bound to these values.
             AssocParams.bLogKsFloated = 1, AssocParams.fLogKs = -3;
         },
         [] { return AssocParams.fLogKs; }, -3.0f, -2.5f, -2.5f, -2.5f, 20, 1.001, 0.001},
        {"log10 kD of the estimates model",
         [] {
             bModelContiSDiscreteFromEst = 1;
             AssocParams.bLogKdFloated = 1, AssocParams.fLogKd = -4;
         },
         [] { return AssocParams.fLogKd; }, -4.0f, -3.5f, -3.5f, -3.5f, 21, 1.01, 0.01},
        {"discrete s of c(s) with one discrete component",
         [] { bModelContiSPlusDiscrete = 1, ModelParams.pFloated[6] = 1, fDiscreteS = 4; },
         [] { return fDiscreteS; }, 4.0f, 5.0f, 5.0f, 5.0f, 6, 1.001, 0.001},
        {"discrete s of the bimodal model with a discrete component",
         [] { bModelBimodalPlusDiscrete = 1, ModelParams.pFloated[17] = 1, fDiscreteS = 4; },
         [] { return fDiscreteS; }, 4.0f, 5.0f, 5.0f, 5.0f, 17, 1.001, 0.001},
        {"discrete D: packed 0.01 when negative, unpacked 0.001",
         [] { bModelContiSPlusDiscrete = 1, ModelParams.pFloated[10] = 1, fDiscreteD = -1; },
         [] { return fDiscreteD; }, 0.01f, -3.0f, 0.001f, 0.001f, 10, 1.01, 0.01},
        {"discrete M of c(s,ff0) with a discrete component",
         [] {
             // With bParamsAsM on, the discrete component is described by fDiscreteM in slot 16
             // instead of fDiscreteD in slot 10. The factor and absolute step are the same for
             // both.
             bModelCsFf0Discrete = 1, FitControl.bParamsAsM = 1;
             ModelParams.pFloated[16] = 1, fDiscreteM = 50000;
         },
         [] { return fDiscreteM; }, 50000.0f, 60000.0f, 60000.0f, 60000.0f, 16, 1.01, 0.01},
        {"lamella width not below 0",
         [] {
             // The trial -0.05 becomes 0 in the model and in slot 23, while the vector keeps
             // -0.05.
             bModelZone = 1, LamellaWidth = {1, 0.1f};
         },
         [] { return LamellaWidth.fValue; }, 0.1f, -0.05f, 0.0f, -0.05f, 23, 1.0001, 0.001},
        {"constant D of c(v) not below 0", [] { bModelContiV = bCvDFloated = 1, fCvD = 5; },
         [] { return fCvD; }, 5.0f, -1.0f, 0.0f, -1.0f, 3, 1.01, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the globals, so each starts from the cleared state; a flag left on would
        // add a second row.
        Clear();
        c.setUp();
        // Exactly one row must be in, otherwise p[1] could belong to another parameter. A failure
        // here ends the test, and the cases after it are not run.
        ASSERT_EQ(PackContiParams(0, nullptr), 1);
        float p[2] = {-1, -1};
        PackContiParams(1, p);
        EXPECT_FLOAT_EQ(p[1], c.packed);
        // The packing bound has to reach the model too, or the model and the start vector would
        // describe different parameters.
        EXPECT_FLOAT_EQ(c.model(), c.packed);
        MLWorkspace ws;
        ASSERT_TRUE(AllocMLArrays(ws, 1, 10));
        InitContiDerivativeFactors(ws, 1);
        EXPECT_DOUBLE_EQ(ws.pDerivRel[1], c.factor);
        EXPECT_DOUBLE_EQ(ws.pDerivAbs[1], c.absStep);
        // Asked for a value of 0, where a spread proportional to the value would be 0 and a fixed
        // one has to take over.
        EXPECT_FLOAT_EQ(ContiVertexSpread(1, 0),
                        float(c.zeroSpread != 0 ? c.zeroSpread : c.absStep));
        FreeMLArrays(ws);
        // Replaces the packed value, as an optimizer would with its next trial, so the unpacking
        // bound is tested independently of the packing bound.
        p[1] = c.trial;
        UnpackContiParams(p);
        EXPECT_FLOAT_EQ(c.model(), c.unpacked);
        EXPECT_FLOAT_EQ(p[1], c.vectorAfter);
        // Slot numbers are shared between models: slot 11 takes f/f0, vbar, the scaling-law Ks,
        // the persistence length or the invariant D, and slot 3 a vbar or the D of c(v). The check
        // therefore makes sense only with the case's own model switched on.
        if (c.slotWritten != 0) {
            EXPECT_FLOAT_EQ(slot[c.slotWritten], c.unpacked);
        }
    }
    // The buoyancy term follows the unpacked vbar of the fixed-f/f0 model.
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.1f * density);
}

// Rows that stay out: the depletion values (no simulation has a term for
// them), the frictional ratio of a two-dimensional model, the buffer signal
// solved linearly, the lamella width outside the zone model, a variant's
// float flag without its model; their values and flags are kept.
TEST_F(ContiParamRows, RowsOutsideTheirModelStayOut) {
    FluorescenceSignalOptionsRecord& fl = FluorescenceSignalOptions;
    const struct {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"depletion s, D and amplitude floated",
         [&] { fl.bJODepletion = fl.bFitJOS = fl.bFitJOD = fl.bFitJOAmplitude = 1; }},
        {"f/f0 of c(s,ff0)", [] { bModelCsFf0 = 1, bContiFf0Floated = 1; }},
        {"buffer signal solved linearly",
         [] {
             // These two flags put the buffer signal into the vector in the test above; the linear
             // amplitudes are what takes it out here.
             BufferSedParams.bBufferMismatchOn = BufferSedParams.bFloatBufferSignal = 1;
             bLinearAmplitudes = 1;
         }},
        {"lamella width without the zone model", [] { LamellaWidth.bFloated = 1; }},
        {"invariant D flag left from its model", [] { bInvariantDFloated = 1; }},
        {"bimodal flag of slot 10 in plain c(s)", [] { ModelParams.pFloated[10] = 1; }},
        {"c(v) flag in plain c(s)", [] { bCvDFloated = 1; }},
        {"vbar flag without the inhomogeneous solvent", [] { FitControl.bFitVbar = 1; }},
        {"the inhomogeneous solvent without the vbar flag", [] { bInhomogeneousSolvent = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        c.setUp();
        // Counting is enough, since a row that is left out adds nothing to the count.
        EXPECT_EQ(PackContiParams(0, nullptr), 0);
    }
    // The second half checks unpacking: with a depletion value floated but not in the vector,
    // neither the value nor its flag may be touched.
    Clear();
    fl.bJODepletion = fl.bFitJOS = 1;
    fl.fJOS = 3.5f;
    // Only the unused element 0 exists, so no parameter can be read from this vector.
    float none[1] = {0};
    UnpackContiParams(none);
    EXPECT_FLOAT_EQ(fl.fJOS, 3.5f);
    EXPECT_EQ(fl.bFitJOS, 1);
}

// All rows at once keep the order of the table: the detection options first,
// then f/f0, the meniscus, the bottom, the lamella width; the recorded
// positions and steps follow.
TEST_F(ContiParamRows, RowsKeepTheirOrder) {
    FluorescenceSignalOptions.bExcitationShadow = FluorescenceSignalOptions.bFitConeRadius = 1;
    FluorescenceSignalOptions.fShadowConeRadius = 0.3f;
    bContiFf0Floated = 1;
    fContiFf0 = 1.4f;
    // This and the bottom value lie inside the ranges set by the base fixture, so packing leaves
    // both as they are.
    Meniscus = {1, 6.01f};
    Bottom = {1, 7.19f};
    bModelZone = 1;
    LamellaWidth = {1, 0.05f};
    float p[6] = {};
    // The later elements are meaningful only if exactly five rows are in, so a wrong count ends
    // the test.
    ASSERT_EQ(PackContiParams(5, p), 5);
    const float expected[6] = {0, 0.3f, 1.4f, 6.01f, 7.19f, 0.05f};
    // The lamella width has its own step, 0.1, unlike the 1 of the cone radius and f/f0 and the
    // 0.01 of the two positions.
    const float steps[6] = {0, 1, 1, 0.01f, 0.01f, 0.1f};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(p[i], expected[i]) << i;
        EXPECT_FLOAT_EQ(ContiSimplexStep(i), steps[i]) << i;
    }
    // The excitation cone ahead of f/f0 moves the meniscus from position 2 to 3 and the bottom
    // from 3 to 4, so code that needs them has to use the recorded positions and not fixed
    // numbers.
    EXPECT_EQ(ContiPositions.meniscus, 3);
    EXPECT_EQ(ContiPositions.bottom, 4);
    EXPECT_EQ(ContiPositions.lamella, 5);
    // Packing alone, without unpacking, already copies the lamella width to its slot.
    EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.05f);
}

}  // namespace
