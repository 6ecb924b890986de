// The trial vector and the discrete-model fit driver on small noise-free data
// sets made by the simulation itself, whose truth the fits must find again.
#include "fitting/fit_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "distributions/linear_fits.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_info_text.h"
#include "fitting/ml_workspace.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/trial_vector.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "platform/system.h"
#include "platform/window.h"
#include "state/buffer_sed_params.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/nonlinear_detection.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/fitting/fit_driver_fixture.h"
#include "tests/support/data_from_truth.h"

namespace {

using FitDriverTest = fittest::FitDriverFixture;

// The trial vector of one configuration: its count and values in order.
struct TrialCase {
    const char* name;
    void (*configure)();
    std::vector<float> expected;
};

TEST_F(FitDriverTest, OneTableDecidesTheCountPackingAndUnpacking) {
    const TrialCase cases[] = {
        {"nothing floated", [] {}, {}},
        {"species s and meniscus in slot order",
         [] {
             ModelParams.pFloated[13] = 1;
             ModelParams.pFloated[5] = 1;
         },
         {4.4f, 6.0f}},
        {"fluorescence rows before the slots; the depletion, which has no term, never floats",
         [] {
             FluorescenceSignalOptions.bJODepletion = 1;
             FluorescenceSignalOptions.bFitJOD = 1;
             FluorescenceSignalOptions.bFitJOS = 1;
             FluorescenceSignalOptions.bFitJOAmplitude = 1;
             FluorescenceSignalOptions.bFitJOKs = 1;
             FluorescenceSignalOptions.fJOD = 3e-7f;
             FluorescenceSignalOptions.bExcitationShadow = 1;
             FluorescenceSignalOptions.bFitConeRadius = 1;
             FluorescenceSignalOptions.fShadowConeRadius = 0.2f;
             NonlinearDetectionState.bNonlinearDetection = 1;
             NonlinearDetectionState.bFitNLDPower = 1;
             NonlinearDetectionState.fNLDPower = 1.6f;
             ModelParams.pFloated[9] = 1;
         },
         {0.2f, 1.6f, 1.0f}},
        {"a floated value whose model is off is left out",
         [] {
             FluorescenceSignalOptions.bFitConeRadius = 1;
             BufferSedParams.bFloatSedSample = 1;
         },
         {}},
        {"vbar first under the static gradient: the solution's",
         [] {
             bInhomogeneousSolvent = 1;
             FitControl.bFitVbar = 1;
             SolutionParams.fVbar = 0.72f;
             ModelParams.pFloated[5] = 1;
         },
         {0.72f, 4.4f}},
        {"vbar under the dynamic gradient: the apparent one",
         [] {
             bInhomogeneousSolvent = 1;
             FitControl.bFitVbar = 1;
             LocalSolventParams.bDynamicGradient = 1;
             LocalSolventParams.bCompressibleSolvent = 0;
             LocalSolventParams.fBuoyancyVbar = 0.75f;
         },
         {0.75f}},
        {"vbar floated with the inhomogeneous solvent off is left out",
         [] { FitControl.bFitVbar = 1; },
         {}},
        {"the inhomogeneous solvent alone floats no vbar", [] { bInhomogeneousSolvent = 1; }, {}},
    };
    for (const TrialCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSolventParams = LocalSolventParamsRecord{};
        bInhomogeneousSolvent = 0;
        FitControl.bFitVbar = 0;
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        BufferSedParams = BufferSedParamsRecord{};
        BufferSedParams.bFloatBufferSignal = 0;
        SetSpecies(1, 1.0f, 6.0f, 4.4f);
        Meniscus.fValue = 6.0f;
        CollectModelParams();
        std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
        c.configure();
        const int n = PackFloatingParams(0, nullptr);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        std::vector<float> packed(n + 1), first(n + 1);
        EXPECT_EQ(PackFloatingParams(n, packed.data()), n);
        EXPECT_EQ(CurrentTrialVector(first.data()), n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_FLOAT_EQ(packed[i], c.expected[i - 1]) << "entry " << i;
            EXPECT_FLOAT_EQ(first[i], c.expected[i - 1]) << "entry " << i;
        }
        // Unpacking moved values lands them where packing took them from.
        for (int i = 1; i <= n; ++i) {
            packed[i] *= 1.001f;
        }
        UnpackTrialVector(packed.data(), n);
        std::vector<float> again(n + 1);
        CurrentTrialVector(again.data());
        for (int i = 1; i <= n; ++i) {
            EXPECT_FLOAT_EQ(again[i], c.expected[i - 1] * 1.001f) << "entry " << i;
        }
    }
}

TEST_F(FitDriverTest, UnpackingHoldsValuesTheModelForbids) {
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    ModelParams.pFloated[9] = 1;
    float x[2] = {0, -0.5f};
    UnpackTrialVector(x, 1);
    EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.0f);
    EXPECT_EQ(x[1], -0.5f);  // the vector keeps what the optimizer chose

    // A nonideal model's loading is held at 0 as its fields hold it, the
    // logarithm of its ks beside it takes either sign.
    bModelDiscreteSpecies = 0;
    for (std::uint8_t* nonideal : {&bModelNonidealSingle, &bModelNonidealMultiple}) {
        *nonideal = 1;
        ModelParams.pFloated[9] = ModelParams.pFloated[10] = 1;
        float z[3] = {0, -0.5f, -0.5f};
        UnpackTrialVector(z, 2);
        EXPECT_EQ(ModelParams.pValue[9], 0.0f);
        EXPECT_EQ(ModelParams.pValue[10], -0.5f);
        ModelParams.pFloated[10] = 0;
        *nonideal = 0;
    }

    bModelSelfAssoc124 = 1;
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    ModelParams.pFloated[1] = ModelParams.pFloated[2] = ModelParams.pFloated[12] = 1;
    float y[4] = {0, 30000, 1, 1};
    UnpackTrialVector(y, 3);
    EXPECT_EQ(ModelParams.pValue[2], 60000.0f);
    EXPECT_EQ(ModelParams.pValue[12], 120000.0f);
    bModelSelfAssoc124 = 0;

    // A detection power at or below 0 would map every point above the
    // baseline to one value: the simulation and the vector take 0.01.
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    NonlinearDetectionState.bNonlinearDetection = 1;
    NonlinearDetectionState.bFitNLDPower = 1;
    for (const float power : {0.0f, -1.5f}) {
        float z[2] = {0, power};
        UnpackTrialVector(z, 1);
        EXPECT_EQ(NonlinearDetectionState.fNLDPower, 0.01f) << power;
        EXPECT_EQ(z[1], 0.01f) << power;
    }

    // A linear drift is simulated within the -100..100 %/h its prompt takes
    // back, mirrored at the bound it passed; the vector keeps the optimizer's
    // coordinate.
    NonlinearDetectionState.bNonlinearDetection = 0;
    NonlinearDetectionState.bFitNLDPower = 0;
    FluorescenceSignalOptions.bSignalDrift = 1;
    FluorescenceSignalOptions.bLinearDrift = 1;
    FluorescenceSignalOptions.bFitLinearDrift = 1;
    for (const auto& [drift, seen] : {std::pair{1.75f, 0.25f}, std::pair{-1.5f, -0.5f}}) {
        float d[2] = {0, drift};
        UnpackTrialVector(d, 1);
        EXPECT_EQ(FluorescenceSignalOptions.fLinearDriftPerHour, seen) << drift;
        EXPECT_EQ(d[1], drift);
    }
}

// One row of the trial vector switched on alone, a value written back as a
// best point, and where it lands.
struct BestPointCase {
    const char* name;
    void (*configure)();
    float entry;
    float (*model)();  // the value in the model afterwards
    float modelExpected;
    float vectorExpected;        // the entry afterwards
    float (*other)() = nullptr;  // the other field of a buffer component, or null
    float otherExpected = 0;
};

float Sample(double BufferSedParamsRecord::*field) {
    return static_cast<float>(BufferSedParams.*field);
}

TEST_F(FitDriverTest, ABestPointIsRepairedRowByRow) {
    using B = BufferSedParamsRecord;
    auto& f = FluorescenceSignalOptions;
    const BestPointCase cases[] = {
        {"cone radius below 0.01",
         [] {
             FluorescenceSignalOptions.bExcitationShadow = 1;
             FluorescenceSignalOptions.bFitConeRadius = 1;
         },
         0.005f, [] { return FluorescenceSignalOptions.fShadowConeRadius; }, 0.01f, 0.005f},
        {"cone radius above 1",
         [] {
             FluorescenceSignalOptions.bExcitationShadow = 1;
             FluorescenceSignalOptions.bFitConeRadius = 1;
         },
         1.5f, [] { return FluorescenceSignalOptions.fShadowConeRadius; }, 1.0f, 1.5f},
        // The drift values are mirrored into the ranges the drift prompt and
        // the fluorescence tools take (a level up to 1000 %, a rate up to
        // 3600 per hour, a linear drift within -100..100 %/h); the vector
        // keeps the optimizer's coordinate.
        {"negative photophysics rate, mirrored at 0",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bExpDrift = 1;
             FluorescenceSignalOptions.bFitExpRate = 1;
         },
         -0.2f, [] { return FluorescenceSignalOptions.fExpRatePerHour; }, 0.2f, -0.2f},
        {"negative vbar, also in the vector",
         [] {
             bInhomogeneousSolvent = 1;
             FitControl.bFitVbar = 1;
         },
         -0.2f, [] { return SolutionParams.fVbar; }, 0.0f, 0.0f},
        {"negative apparent vbar, also in the vector",
         [] {
             bInhomogeneousSolvent = 1;
             FitControl.bFitVbar = 1;
             LocalSolventParams.bDynamicGradient = 1;
         },
         -0.2f, [] { return LocalSolventParams.fBuoyancyVbar; }, 0.0f, 0.0f},
        {"negative limiting level, mirrored at 0",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bExpDrift = 1;
             FluorescenceSignalOptions.bFitExpLevel = 1;
         },
         -0.25f, [] { return FluorescenceSignalOptions.fExpLevel; }, 0.25f, -0.25f},
        {"limiting level above 1000 %, mirrored there",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bExpDrift = 1;
             FluorescenceSignalOptions.bFitExpLevel = 1;
         },
         12.0f, [] { return FluorescenceSignalOptions.fExpLevel; }, 8.0f, 12.0f},
        {"photophysics rate above 3600 per hour, mirrored there",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bExpDrift = 1;
             FluorescenceSignalOptions.bFitExpRate = 1;
         },
         5000.0f, [] { return FluorescenceSignalOptions.fExpRatePerHour; }, 2200.0f, 5000.0f},
        {"negative convolution width",
         [] {
             FluorescenceSignalOptions.bRadialConvolution = 1;
             FluorescenceSignalOptions.bFitConvolutionWidth = 1;
         },
         -0.3f, [] { return FluorescenceSignalOptions.fConvolutionWidth; }, 0.01f, -0.3f},
        {"convolution width above 1",
         [] {
             FluorescenceSignalOptions.bRadialConvolution = 1;
             FluorescenceSignalOptions.bFitConvolutionWidth = 1;
         },
         2.0f, [] { return FluorescenceSignalOptions.fConvolutionWidth; }, 1.0f, 2.0f},
        {"magnification gradient below 0.5",
         [] {
             FluorescenceSignalOptions.bMagnificationGradient = 1;
             FluorescenceSignalOptions.bFitMagnification = 1;
         },
         0.3f, [] { return FluorescenceSignalOptions.fMagnificationFactor; }, 0.5f, 0.3f},
        {"magnification gradient above 2",
         [] {
             FluorescenceSignalOptions.bMagnificationGradient = 1;
             FluorescenceSignalOptions.bFitMagnification = 1;
         },
         2.5f, [] { return FluorescenceSignalOptions.fMagnificationFactor; }, 2.0f, 2.5f},
        {"detection power at or below 0: 0.01, also in the vector",
         [] {
             NonlinearDetectionState.bNonlinearDetection = 1;
             NonlinearDetectionState.bFitNLDPower = 1;
         },
         -0.2f, [] { return NonlinearDetectionState.fNLDPower; }, 0.01f, 0.01f},
        {"linear drift above 100 %/h, mirrored there",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bLinearDrift = 1;
             FluorescenceSignalOptions.bFitLinearDrift = 1;
         },
         1.75f, [] { return FluorescenceSignalOptions.fLinearDriftPerHour; }, 0.25f, 1.75f},
        {"linear drift below -100 %/h, mirrored there",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bLinearDrift = 1;
             FluorescenceSignalOptions.bFitLinearDrift = 1;
         },
         -1.5f, [] { return FluorescenceSignalOptions.fLinearDriftPerHour; }, -0.5f, -1.5f},
        {"linear drift inside its range",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bLinearDrift = 1;
             FluorescenceSignalOptions.bFitLinearDrift = 1;
         },
         -0.4f, [] { return FluorescenceSignalOptions.fLinearDriftPerHour; }, -0.4f, -0.4f},
        {"negative buffer signal",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bFloatBufferSignal = 1;
         },
         -0.4f, [] { return Sample(&B::dBufferSignal); }, 0.0f, -0.4f},
        {"sample M: magnitude, at least 10; D held too",
         [] {
             FitControl.bParamsAsM = 1;
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bFloatDorMbSample = 1;
             BufferSedParams.dBufferDiffSample = 0.01;
         },
         -5.0f, [] { return Sample(&B::dBufferMbSample); }, 10.0f, -5.0f,
         [] { return Sample(&B::dBufferDiffSample); }, 0.01f},
        {"sample D above 1000",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bFloatDorMbSample = 1;
         },
         2000.0f, [] { return Sample(&B::dBufferDiffSample); }, 1000.0f, 2000.0f},
        {"sample D at 0.01 and below",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bFloatDorMbSample = 1;
         },
         -0.005f, [] { return Sample(&B::dBufferDiffSample); }, 0.01f, -0.005f},
        {"relative concentration at its floor",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bMeniscusMismatch = 1;
             BufferSedParams.bFloatRelativeConc = 1;
         },
         -1.0f, [] { return Sample(&B::dRelativeConc); }, 0.0001f, -1.0f},
        {"reference M: magnitude, at least 10",
         [] {
             FitControl.bParamsAsM = 1;
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bOwnReferenceBuffer = 1;
             BufferSedParams.bFloatDorMbReference = 1;
         },
         -250.0f, [] { return Sample(&B::dBufferMbReference); }, 250.0f, -250.0f},
        {"reference D below 0.01; 0.01 itself is kept",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             BufferSedParams.bOwnReferenceBuffer = 1;
             BufferSedParams.bFloatDorMbReference = 1;
             BufferSedParams.dBufferMbReference = 5;
         },
         0.01f, [] { return Sample(&B::dBufferDiffReference); }, 0.01f, 0.01f,
         [] { return Sample(&B::dBufferMbReference); }, 10.0f},
    };
    for (const BestPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSolventParams = LocalSolventParamsRecord{};
        bInhomogeneousSolvent = 0;
        FitControl.bFitVbar = 0;
        f = FluorescenceSignalOptionsRecord{};
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        BufferSedParams = BufferSedParamsRecord{};
        BufferSedParams.bFloatBufferSignal = 0;
        FitControl.bParamsAsM = 0;
        CollectModelParams();
        std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
        c.configure();
        ASSERT_EQ(PackFloatingParams(0, nullptr), 1);
        float vector[2] = {0, c.entry};
        UnpackFloatingParams(vector);
        EXPECT_FLOAT_EQ(c.model(), c.modelExpected);
        EXPECT_FLOAT_EQ(vector[1], c.vectorExpected);
        if (c.other) {
            EXPECT_FLOAT_EQ(c.other(), c.otherExpected);
        }
    }
}

// Packing raises a negative vbar to 0.01 in the model and the vector; the
// solution's buoyancy term follows its vbar; the derivative step of vbar is
// a ten-thousandth.
TEST_F(FitDriverTest, FloatedVbarIsPackedRepairedAndStepped) {
    bInhomogeneousSolvent = 1;
    FitControl.bFitVbar = 1;
    SolutionParams.fBufferDensity = 0.99823f;
    SolutionParams.fVbar = -0.3f;
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    float x[2] = {0, 0};
    ASSERT_EQ(PackFloatingParams(1, x), 1);
    EXPECT_FLOAT_EQ(x[1], 0.01f);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar, 0.01f);
    x[1] = 0.74f;
    UnpackTrialVector(x, 1);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar, 0.74f);
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.74f * 0.99823f);
    MLWorkspace ws;
    ASSERT_TRUE(AllocMLArrays(ws, 1, 1));
    ASSERT_EQ(InitDerivativeFactors(ws), 1);
    EXPECT_EQ(ws.pDerivRel[1], 1.0001);
    EXPECT_EQ(ws.pDerivAbs[1], 0.0001);
    FreeMLArrays(ws);
}

TEST_F(FitDriverTest, ABestPointGoesIntoTheSlotsUnrepaired) {
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    ModelParams.pFloated[5] = ModelParams.pFloated[9] = 1;
    const ModelParamsRecord before = ModelParams;
    UnpackFloatingParams(nullptr);
    EXPECT_EQ(ModelParams.pValue[9], before.pValue[9]) << "a null vector changes nothing";
    float x[3] = {0, 4.1f, -0.5f};
    UnpackFloatingParams(x);
    EXPECT_EQ(ModelParams.pValue[5], 4.1f);
    EXPECT_EQ(ModelParams.pValue[9], -0.5f) << "a negative concentration is kept";
    EXPECT_EQ(x[2], -0.5f);
}

// The forward-difference factors by kind of entry: relative factor and
// absolute step.
TEST_F(FitDriverTest, DerivativeStepsFollowTheKindOfEachEntry) {
    FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
    FluorescenceSignalOptions.bMagnificationGradient = 1;
    FluorescenceSignalOptions.bFitMagnification = 1;
    BufferSedParams = BufferSedParamsRecord{};
    BufferSedParams.bBufferMismatchOn = 1;
    BufferSedParams.bFloatBufferSignal = 0;
    BufferSedParams.bFloatDorMbSample = 1;
    BufferSedParams.bMeniscusMismatch = 1;
    BufferSedParams.bFloatMeniscusDifference = 1;
    BufferSedParams.bFloatRelativeConc = 1;
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    ModelParams.pFloated[5] = 1;
    MLWorkspace ws;
    ASSERT_TRUE(AllocMLArrays(ws, 5, 1));
    for (const bool asM : {false, true}) {
        FitControl.bParamsAsM = asM;
        ASSERT_EQ(InitDerivativeFactors(ws), 5);
        const double rel[] = {1.0001, 1.01, 1.0001, 1.01, 1.0005};
        const double abs[] = {0.0001, asM ? 10.0 : 0.1, 0.001, 0.01, 0.001};
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(ws.pDerivRel[i], rel[i - 1]) << "entry " << i;
            EXPECT_EQ(ws.pDerivAbs[i], abs[i - 1]) << "entry " << i;
        }
    }
    FreeMLArrays(ws);
}

TEST_F(FitDriverTest, AFloatedMeniscusStaysInsideItsRangeInTheStartSimplex) {
    FitControl.fMeniscusMin = 5.98f;
    FitControl.fMeniscusMax = 6.02f;
    FitControl.fSimplexRandomization = 0.5f;
    Meniscus.fValue = 6.0f;
    Meniscus.bFloated = 1;
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    ModelParams.pFloated[13] = 1;
    float** simplex = matrix(1, 2, 1, 1);
    simplex[1][1] = 6.0f;
    for (int trial = 0; trial < 200; ++trial) {
        InitSimplex(1, simplex);
        EXPECT_GE(simplex[2][1], 5.98f);
        EXPECT_LE(simplex[2][1], 6.02f);
    }
    free_matrix(simplex, 1, 2, 1, 1);
}

// A floated parameter at exactly 0 would get no spread from one in
// proportion to its value, and the simplex could never move it: it is
// spread as a parameter of value 1 would be, a parameter elsewhere in
// proportion to its value as before.
TEST_F(FitDriverTest, AParameterAtZeroIsSpreadByItsAbsoluteStep) {
    SeedGaussianDeviate(11);
    FitControl.fSimplexRandomization = 0.5f;
    SetSpecies(1, 1.0f, 6.0f, 4.4f);
    CollectModelParams();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    ModelParams.pFloated[5] = 1;
    ModelParams.pFloated[6] = 1;
    float** simplex = matrix(1, 3, 1, 2);
    constexpr int kTrials = 400;
    double squares[2] = {0, 0};
    for (int trial = 0; trial < kTrials; ++trial) {
        simplex[1][1] = 4.0f;
        simplex[1][2] = 0.0f;
        InitSimplex(2, simplex);
        for (int i = 2; i <= 3; ++i) {
            squares[0] += std::pow(simplex[i][1] - 4.0, 2);
            squares[1] += std::pow(simplex[i][2], 2);
        }
    }
    // Standard deviations 0.5 x 4 and 0.5 x 1, each within 15 % over 800
    // draws.
    EXPECT_NEAR(std::sqrt(squares[0] / (2 * kTrials)), 2.0, 0.3);
    EXPECT_NEAR(std::sqrt(squares[1] / (2 * kTrials)), 0.5, 0.075);
    free_matrix(simplex, 1, 3, 1, 2);
}

struct AgreementCase {
    const char* name;
    float rmsd, previousRmsd;
    float value, previousValue, share;
    bool agree;
};

TEST_F(FitDriverTest, TwoRunsAgreeWithinTheRestartTolerance) {
    FitControl.fRestartTolerance = 0.01f;
    const AgreementCase cases[] = {
        {"within 1 %", 1.005f, 1.0f, 2.01f, 2.0f, 1, true},
        {"rmsd moved 2 %", 1.02f, 1.0f, 2.0f, 2.0f, 1, false},
        {"parameter moved 2 %", 1.0f, 1.0f, 2.04f, 2.0f, 1, false},
        {"from 0 to 0.005", 1.0f, 1.0f, 0.005f, 0.0f, 1, true},
        {"from 0 to 0.02", 1.0f, 1.0f, 0.02f, 0.0f, 1, false},
        {"a tenth of the tolerance for the buffer s", 1.0f, 1.0f, 0.005f, 0.0f, 0.1f, false},
        // A negative previous value is compared by its magnitude.
        {"negative value moved by half", 1.0f, 1.0f, -1.5f, -1.0f, 1, false},
        {"negative value moved 0.5 %", 1.0f, 1.0f, -1.005f, -1.0f, 1, true},
        // Noise-free data at their truth: two runs ending at 0 agree.
        {"two runs at rmsd 0", 0.0f, 0.0f, 4.4f, 4.4f, 1, true},
    };
    for (const AgreementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimplexRunsAgree(c.rmsd, c.previousRmsd, {{c.value, c.share}},
                                   {{c.previousValue, c.share}}),
                  c.agree);
    }
}

TEST_F(FitDriverTest, NothingFloatedReturnsAtOnceWithTheModelUnchanged) {
    MakeTruth();
    std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
    const ModelParamsRecord before = ModelParams;
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_EQ(FitControl.nFitSims, 0);
    EXPECT_EQ(FitControl.bFitRunning, 0);
    for (int k = 1; k <= ModelParamsRecord::kSlots; ++k) {
        EXPECT_EQ(ModelParams.pValue[k], before.pValue[k]) << "slot " << k;
    }
}

TEST_F(FitDriverTest, TheSimplexFitFindsTheTruthAndKeepsTheMeniscusInItsRange) {
    MakeTruth();
    // The temporary parameter file is rewritten during the fit (index 0 is
    // 0) and once more after it (index 1).
    szTmpParamsPath = session.tempFolder() + "/~tmppars.RA1";
    FitControl.bSaveTmpParams = 1;
    bool interimSeen = false;
    float lowest = 1e9f, highest = -1e9f;
    SimulationHooks.reapplyNonlinearDetection = [&](bool) {
        lowest = std::min(lowest, Meniscus.fValue);
        highest = std::max(highest, Meniscus.fValue);
        std::ifstream file(szTmpParamsPath);
        std::string first;
        interimSeen = interimSeen || (std::getline(file, first) && first == "0.000000");
    };
    DiscreteSpecies.pS[1] = 4.2f;
    DiscreteSpecies.pSFloated[1] = 1;
    Meniscus.fValue = 6.01f;
    Meniscus.bFloated = 1;
    CollectModelParams();
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_NEAR(ModelParams.pValue[5], 4.4, 0.02);
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
    EXPECT_GE(lowest, FitControl.fMeniscusMin);
    EXPECT_LE(highest, FitControl.fMeniscusMax);
    EXPECT_GE(FitControl.nFitRounds, 2);
    EXPECT_EQ(FitControl.bFitRunning, 0);
    EXPECT_EQ(bFitStoppedByUser, 0);
    EXPECT_TRUE(interimSeen);
    std::ifstream file(szTmpParamsPath);
    std::string first;
    ASSERT_TRUE(std::getline(file, first));
    EXPECT_EQ(first, "1.000000");
    szTmpParamsPath.clear();
}

// Noise-free scans of loading 0.6 whose absorbance is averaged over a wide
// radial window: a Run that solves the loading linearly finds it again, from
// any loading the parameters held, and reproduces the scans. Simulated at
// unit loading alone, the averaged shape would be that of loading 1.
TEST_F(FitDriverTest, ARunWithAveragedAbsorbanceFindsTheLoadingOfTheScans) {
    bSimulateRadialResolution = 1;
    fConvolutionRange = 0.1f;
    MakeTruth();
    SetSpecies(1, 0.6f, fittest::kTrueD, fittest::kTrueS);
    CollectModelParams();
    RunDiscreteSed(nullptr);
    fittruth::DataFromTruth(0, {});
    for (const float start : {0.3f, 0.6f, 2.0f}) {
        SCOPED_TRACE(start);
        DiscreteSpecies.pSpeciesConc[1] = start;
        DiscreteSpecies.pConcFloated[1] = 1;
        CheckFloatingParams();
        CollectModelParams();
        ASSERT_EQ(bLinearAmplitudes, 1);
        RunDiscreteSed(nullptr);
        EXPECT_NEAR(DiscreteSpecies.pSpeciesConc[1], 0.6f, 1e-4f);
        EXPECT_LT(CalculateRmsd(), 1e-4f);
    }
}

// The fit text's progress line, at y 30.
std::string ProgressLine() {
    for (const FitInfoLine& line : ComposeFitInfoLines()) {
        if (line.y == 30) {
            return line.text;
        }
    }
    return {};
}

// With a tolerance no two runs can meet, the restarts end at their limit and
// the progress line says so; the next fit whose runs agree says nothing of
// it.
TEST_F(FitDriverTest, RestartsThatNeverAgreeEndAtTheirLimitAndTheTextSaysSo) {
    MakeTruth();
    DiscreteSpecies.pS[1] = 4.2f;
    DiscreteSpecies.pSFloated[1] = 1;
    CollectModelParams();
    FitControl.fRestartTolerance = -1;
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_EQ(FitControl.nFitRounds, kMaxSimplexRuns);
    EXPECT_NEAR(ModelParams.pValue[5], fittest::kTrueS, 0.02);
    EXPECT_EQ(ProgressLine().rfind("s20, step #", 0), 0u) << ProgressLine();
    EXPECT_NE(ProgressLine().find(" - stopped at the limit of 20 simplex runs: the last two runs "
                                  "did not agree"),
              std::string::npos)
        << ProgressLine();

    FitControl.fRestartTolerance = 0.01f;
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_LT(FitControl.nFitRounds, kMaxSimplexRuns);
    EXPECT_EQ(ProgressLine().find("limit"), std::string::npos) << ProgressLine();
}

// A floated meniscus or bottom beyond one of its limits.
struct BeyondLimitCase {
    const char* name;
    int slot;
    float limit;
    float step;  // from the limit outwards, cm
};

const BeyondLimitCase kBeyondLimitCases[] = {
    {"meniscus below its lower limit", 13, 5.98f, -0.02f},
    {"meniscus above its upper limit", 13, 6.02f, 0.02f},
    {"bottom above its upper limit", 14, 7.25f, 0.03f},
    {"bottom below its lower limit", 14, 7.15f, -0.03f},
};

// The optimizers keep the point that was simulated: beyond the limit the
// entry takes the limit, so that no vertex drifts on where every value is
// the same.
TEST_F(FitDriverTest, APointBeyondALimitIsSimulatedAndKeptAtTheLimit) {
    MakeTruth();
    for (const BeyondLimitCase& c : kBeyondLimitCases) {
        SCOPED_TRACE(c.name);
        std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
        ModelParams.pFloated[c.slot] = 1;
        float x[2] = {0, c.limit};
        const float atLimit = SimplexSim(x, nullptr);
        for (int k = 1; k <= 3; ++k) {
            x[1] = c.limit + static_cast<float>(k) * c.step;
            EXPECT_EQ(SimplexSim(x, nullptr), atLimit) << k << " steps out";
            EXPECT_EQ(ModelParams.pValue[c.slot], c.limit) << k << " steps out";
            EXPECT_EQ(x[1], c.limit) << k << " steps out";
        }
    }
}

// A start simplex around a vertex 1 beyond a limit: vertex 1 takes the limit
// and the other vertices spread from there into the range, not all onto the
// limit.
TEST_F(FitDriverTest, AStartSimplexAroundAPointBeyondALimitSpreadsIntoTheRange) {
    MakeTruth();
    constexpr int kTrials = 40;
    float** simplex = matrix(1, 2, 1, 1);
    for (const BeyondLimitCase& c : kBeyondLimitCases) {
        SCOPED_TRACE(c.name);
        std::fill(ModelParams.pFloated, ModelParams.pFloated + 35, 0);
        ModelParams.pFloated[c.slot] = 1;
        // A simplex of one coordinate has one spread vertex: build it often.
        int insideTheRange = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            simplex[1][1] = c.limit + 3 * c.step;
            InitSimplex(1, simplex);
            EXPECT_EQ(simplex[1][1], c.limit);
            insideTheRange += simplex[2][1] != c.limit ? 1 : 0;
        }
        EXPECT_GT(insideTheRange, kTrials / 4);
    }
    free_matrix(simplex, 1, 2, 1, 1);
}

// A start simplex and its runs with the meniscus floated next to or beyond
// its lower limit and s too large: the descent first lowers the meniscus to
// make up for the too large s and must bring it back once s comes down.
struct LimitStartCase {
    const char* name;
    float s, meniscus;
};

TEST_F(FitDriverTest, AMeniscusPushedAgainstItsLimitComesBackToTheTruth) {
    const LimitStartCase cases[] = {
        {"start inside the limits", 5.2f, 5.955f},
        {"start below the lower limit", 4.6f, 5.90f},
    };
    for (const LimitStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run run;
        for (int i = 1; i <= 12; ++i) {
            run.times.push_back(900.0 * i);
        }
        run.noise = 0.005f;
        MakeTruth(run);
        FitControl.fMeniscusMin = 5.95f;
        FitControl.fMeniscusMax = 6.05f;
        float lowest = 1e9f, highest = -1e9f;
        SimulationHooks.reapplyNonlinearDetection = [&](bool) {
            lowest = std::min(lowest, Meniscus.fValue);
            highest = std::max(highest, Meniscus.fValue);
        };
        DiscreteSpecies.pS[1] = c.s;
        DiscreteSpecies.pSFloated[1] = 1;
        Meniscus = FitParam{1, c.meniscus};
        CollectModelParams();
        EXPECT_TRUE(FitDiscreteModel(nullptr));
        EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
        EXPECT_NEAR(DiscreteSpecies.pS[1], fittest::kTrueS, 0.01);
        // At the truth the rmsd is the noise.
        EXPECT_LT(CalculateRmsd(), 0.0051f);
        EXPECT_GE(lowest, FitControl.fMeniscusMin);
        EXPECT_LE(highest, FitControl.fMeniscusMax);
        SimulationHooks.reapplyNonlinearDetection = [](bool) {};
        FreeDataSet();
    }
}

TEST_F(FitDriverTest, AKeyPressEndsTheFitWithoutARestartAndKeepsTheBest) {
    MakeTruth();
    DiscreteSpecies.pS[1] = 4.0f;
    DiscreteSpecies.pSFloated[1] = 1;
    CollectModelParams();
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = 'Q';
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    session.post(down);
    session.post(up);
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    // The key ended the evaluation of the start simplex: no round was made,
    // and none was begun after it.
    EXPECT_EQ(FitControl.nFitRounds, 0);
    EXPECT_EQ(bFitStoppedByUser, 1);
    EXPECT_EQ(bRealtimeStop, 1);
    EXPECT_EQ(FitControl.bStopFit, 0);
    // The best vertex was simulated once more: the fits belong to the model.
    const float rmsd = FitControl.fRmsd;
    RunDiscreteSed(nullptr);
    EXPECT_NEAR(CalculateRmsd(), rmsd, 1e-6);
}

}  // namespace
