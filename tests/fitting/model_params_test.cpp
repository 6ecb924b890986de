// The parameter vector and the model globals it mirrors: start values, the
// defaults of the fit control and the Lamm options, the round trip between
// vector and globals, and the decisions about floated flags and the linear
// part of a fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/model_params_transfer.h"
#include "platform/headless/headless.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Puts the parameter records back to their member defaults before each test and selects the
// discrete species model. The tests then write either to the globals or to the vector, call one or
// two of the transfer functions and look at the other side.
class ModelParamsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelParams = ModelParamsRecord{};
        DiscreteSpecies = DiscreteSpeciesRecord{};
        Meniscus = Bottom = Baseline = FitParam{};
        FitControl = FitControlRecord{};
        // The oligomer and continuous tests clear this flag again before they choose their own
        // model.
        bModelDiscreteSpecies = 1;
        bExpInitialDist = 0;
        bLinearAmplitudes = 0;
        bLinearBaseline = 0;
        bFitRINoise = 0;
        bDlsData = 0;
    }

    // Species i present with c, M-or-D and s, each floated or not.
    static void SetSpecies(int i, float c, float mOrD, float s, bool floated) {
        // Species are counted from 1 to 4, and a species counts only once its present flag is set;
        // the flag passed in goes to all three of its parameters.
        DiscreteSpecies.pPresent[i] = 1;
        DiscreteSpecies.pSpeciesConc[i] = c;
        DiscreteSpecies.pMOrD[i] = mOrD;
        DiscreteSpecies.pS[i] = s;
        DiscreteSpecies.pConcFloated[i] = floated;
        DiscreteSpecies.pMOrDFloated[i] = floated;
        DiscreteSpecies.pSFloated[i] = floated;
    }

    // Records the message boxes, so a test can read their text or require that none appeared.
    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

// Species i owns three slots of the vector: i for M or D, 4 + i for s and 8 + i for the
// concentration. Species 1 therefore sits in slots 1, 5 and 9. Slots 13 and 14 hold meniscus and
// bottom.
TEST_F(ModelParamsTest, StartValuesHoldOneFloatedSpeciesAndFixedGeometry) {
    for (const bool asM : {true, false}) {
        // Has to be set before the allocation, which picks the start value of slot 1 by it: 50000
        // as a mass, 5 as a diffusion coefficient.
        FitControl.bParamsAsM = asM;
        AllocModelParams();
        SCOPED_TRACE(asM ? "M and s" : "D and s");
        EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
        EXPECT_FLOAT_EQ(ModelParams.pValue[9], 0.5f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], asM ? 50000.0f : 5.0f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 4.0f);
        for (const int slot : {1, 5, 9}) {
            EXPECT_EQ(ModelParams.pFloated[slot], 1) << slot;
        }
        for (int i = 2; i <= 4; ++i) {
            EXPECT_EQ(DiscreteSpecies.pPresent[i], 0);
            EXPECT_EQ(ModelParams.pValue[i] + ModelParams.pValue[4 + i] + ModelParams.pValue[8 + i],
                      0);
        }
        for (const int slot : {13, 14, 15}) {
            EXPECT_EQ(ModelParams.pValue[slot], 0) << slot;
            EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
        }
        EXPECT_EQ(ModelParams.pFloated[24], 0);
    }
}

TEST_F(ModelParamsTest, FitControlAndLammOptionsStartAtTheirDefaults) {
    // Record fields are read from fresh local records and so show the member defaults themselves.
    // The free-standing options are read from the globals as they are at this moment, so a test
    // that changes one of them has to put it back.
    const FitControlRecord fc;
    const LammSolverStateRecord solver;
    // Both sides are compared as doubles. Where the option is a float without an exact binary
    // value, the expected entry needs the f suffix: 7.3f widened to double differs from 7.3 by far
    // more than EXPECT_DOUBLE_EQ allows.
    const struct {
        const char* name;
        double actual;
        double expected;
    } cases[] = {
        {"fBottomMax", double(fc.fBottomMax), 7.3f},
        {"fBottomMin", double(fc.fBottomMin), 7.1f},
        {"fMeniscusMax", double(fc.fMeniscusMax), 6.6f},
        {"fMeniscusMin", double(fc.fMeniscusMin), 5.8f},
        {"bParamsAsM", double(fc.bParamsAsM), 1},
        {"bFitTINoise", double(fc.bFitTINoise), 0},
        {"bSaveTmpParams", double(fc.bSaveTmpParams), 1},
        {"fSimplexRandomization", double(fc.fSimplexRandomization), 0.01f},
        {"fRestartTolerance", double(fc.fRestartTolerance), 0.01f},
        {"bAlgSimplex", double(fc.bAlgSimplex), 1},
        {"bAlgAnnealing", double(fc.bAlgAnnealing), 0},
        {"bAlgML", double(fc.bAlgML), 0},
        {"nAnnealItersPerT", double(fc.nAnnealItersPerT), 500},
        {"fAnnealTmax", double(fc.fAnnealTmax), 2.0},
        {"bAnnealFinalSimplex", double(fc.bAnnealFinalSimplex), 0},
        {"bAnnealFinalML", double(fc.bAnnealFinalML), 1},
        {"nAnnealTemperatures", double(fc.nAnnealTemperatures), 10},
        {"fAnnealT", double(fc.fAnnealT), 2.0},
        {"iAnnealSeed", double(fc.iAnnealSeed), -3},
        {"fRmsd", double(fc.fRmsd + fc.fRmsdStart + fc.fRmsdBest + fc.fRmsdPoints), 0},
        {"counters", double(fc.nFitSteps + fc.nFitSims + fc.nFitRounds), 0},
        {"fAutoAlgorithmS", double(fAutoAlgorithmS), 5.0},
        {"bShutOffBackDiffusion", double(bShutOffBackDiffusion), 1},
        {"dBackDiffusionLevel", double(dBackDiffusionLevel), 1e-4},
        {"bAutoDynamicGridSize", double(bAutoDynamicGridSize), 1},
        {"nGridSize", double(solver.nGridSize), 1000},
        {"fPointsPerSigma", double(fPointsPerSigma), 5.0},
        {"nGridUpperLimit", double(nGridUpperLimit), 2000},
        {"nGridLowerLimit", double(nGridLowerLimit), 75},
        {"bTimesFromW2t", double(bTimesFromW2t), 0},
        {"bRampRotorSpeed", double(bRampRotorSpeed), 1},
        {"bCheckRotorAcceleration", double(bCheckRotorAcceleration), 1},
        {"bAutoFEAlgorithm", double(bAutoFEAlgorithm), 1},
        {"bFixedTimeStep", double(bFixedTimeStep), 0},
        {"bClaverie", double(bClaverie), 0},
        {"bMovingHat", double(bMovingHat), 1},
        {"bAutoSGrid", double(bAutoSGrid), 1},
        {"dSGrid", double(dSGrid), 0.0},
        {"dMaxDcOverC", double(solver.dMaxDcOverC), 1.0},
        {"fAutoAlgorithmSOptimized", double(fAutoAlgorithmSOptimized), 60.0},
        {"bOptimizeGridSpacing", double(bOptimizeGridSpacing), 1},
        {"bExpInitialDist", double(bExpInitialDist), 0},
        {"bConstantInitialDist", double(bConstantInitialDist), 1},
        {"bTruncateGrid", double(bTruncateGrid), 1},
        {"dTruncateThreshold", double(dTruncateThreshold), 1e-6},
        {"bSimulateTimeResolution", double(bSimulateTimeResolution), 0},
        {"bSimulateRadialResolution", double(bSimulateRadialResolution), 0},
        {"fScanVelocity", double(fScanVelocity), 2.43f},
        {"fConvolutionRange", double(fConvolutionRange), 0.008f},
        {"dDiffusionShutOffFactor", double(dDiffusionShutOffFactor), 10.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
    }
}

// Collect copies the globals into the vector and Apply writes them back. The values must survive
// this unchanged, apart from certain extra parameters that Apply raises to zero when they are
// negative.
TEST_F(ModelParamsTest, CollectThenApplyChangesOnlyNegativeNonNegativePairs) {
    SetSpecies(1, 0.6f, 4.5f, 4.4f, true);
    // A negative s is legitimate and must come back as it is, like the negative baseline below.
    SetSpecies(3, 0.25f, 2.0f, -3.0f, false);
    Meniscus = FitParam{1, 6.05f};
    Bottom = FitParam{0, 7.2f};
    Baseline = FitParam{1, -0.02f};
    pExtraValue[2] = 1.5f;
    pExtraFloated[2] = 1;
    ExtraSlot21 = ExtraPair{1, -2.5f};
    fStartTime = 120;
    for (int k = 1; k <= 10; ++k) {
        // Every value is negative, from -0.5 to -5, so each pair shows whether it is raised; the
        // odd ones are floated, so a flag that slipped by one slot would be noticed.
        ExtraParams[k] = ExtraPair{k % 2, -0.5f * static_cast<float>(k)};
    }
    // Copied before Collect, so the comparison is with what the test entered and not with
    // something already passed through the vector.
    const DiscreteSpeciesRecord species = DiscreteSpecies;
    CollectModelParams();
    const ModelParamsRecord collected = ModelParams;
    ApplyModelParams();

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(DiscreteSpecies.pSpeciesConc[i], species.pSpeciesConc[i]);
        EXPECT_EQ(DiscreteSpecies.pMOrD[i], species.pMOrD[i]);
        EXPECT_EQ(DiscreteSpecies.pS[i], species.pS[i]);
        EXPECT_EQ(DiscreteSpecies.pConcFloated[i], species.pConcFloated[i]);
    }
    EXPECT_EQ(Meniscus.fValue, 6.05f);
    EXPECT_EQ(Meniscus.bFloated, 1);
    EXPECT_EQ(Baseline.fValue, -0.02f);
    EXPECT_EQ(pExtraValue[2], 1.5f);
    EXPECT_EQ(ExtraSlot21.fValue, -2.5f);
    EXPECT_EQ(fStartTime, 120);
    for (int k = 1; k <= 10; ++k) {
        // The pairs that may not be negative. The others, 4, 5, 8 and 9, keep their sign: pair 4
        // stays at -2, while pair 3 goes from -1.5 to 0.
        const bool raised = k == 1 || k == 2 || k == 3 || k == 6 || k == 7 || k == 10;
        EXPECT_EQ(ExtraParams[k].fValue, raised ? 0.0f : -0.5f * static_cast<float>(k)) << k;
        EXPECT_EQ(ExtraParams[k].bFloated, k % 2) << k;
        // The slot itself keeps what was collected.
        EXPECT_EQ(ModelParams.pValue[24 + k], collected.pValue[24 + k]) << k;
    }
}

// The flags exist twice, in the vector and in the globals, and both have to be cleared; otherwise
// the next Collect would bring a floated flag back.
TEST_F(ModelParamsTest, FixAllParamsLeavesNothingFloated) {
    SetSpecies(1, 0.5f, 50000, 4, true);
    SetSpecies(2, 0.3f, 90000, 7, true);
    Meniscus.bFloated = Bottom.bFloated = Baseline.bFloated = 1;
    ExtraParams[4].bFloated = 1;
    bFitStartTime = 1;
    FixAllParams();
    // The ten extra pairs occupy slots 25 to 34, so the vector ends at 34.
    for (int k = 1; k <= 34; ++k) {
        EXPECT_EQ(ModelParams.pFloated[k], 0) << k;
    }
    // The flags are 0 or 1, so a sum of zero means that each of them is clear.
    EXPECT_EQ(DiscreteSpecies.pConcFloated[2] + DiscreteSpecies.pSFloated[1], 0);
    EXPECT_EQ(Meniscus.bFloated + Bottom.bFloated + Baseline.bFloated, 0);
    bFitStartTime = 0;
}

// A floated baseline becomes a linear parameter and loses its floated flag, unless the run starts
// from a measured distribution. Amplitudes become linear when the concentrations of all present
// species are floated and the start is not measured. In the case with one of two floated, species
// 2 is fixed, so nothing turns linear and one concentration flag stays.
TEST_F(ModelParamsTest, FloatedFlagsDecideTheLinearPart) {
    const struct {
        const char* name;
        bool baselineFloated;
        bool expInitial;
        bool secondPresent;
        bool secondFloated;
        int linearBaseline;
        int baselineStaysFloated;
        int linearAmplitudes;
        int concFlagsLeft;  // concentration flags of species 1 and 2 afterwards
    } cases[] = {
        {"baseline floated", true, false, false, false, 1, 0, 1, 0},
        {"baseline with measured start", true, true, false, false, 0, 1, 0, 0},
        {"two species floated", false, false, true, true, 0, 0, 1, 0},
        {"one of two floated", false, false, true, false, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check rewrites the concentration flags, and a second species would otherwise remain
        // present in later cases.
        DiscreteSpecies = DiscreteSpeciesRecord{};
        SetSpecies(1, 0.6f, 50000, 4, true);
        if (c.secondPresent) {
            SetSpecies(2, 0.25f, 90000, 7, c.secondFloated);
        }
        Baseline = FitParam{c.baselineFloated, 0.01f};
        bExpInitialDist = c.expInitial;
        // Cleared so that a 1 left by the case before cannot pass for a decision of this call.
        bLinearAmplitudes = 0;
        CheckFloatingParams();
        EXPECT_EQ(bLinearBaseline, c.linearBaseline);
        EXPECT_EQ(Baseline.bFloated, c.baselineStaysFloated);
        EXPECT_EQ(bLinearAmplitudes, c.linearAmplitudes);
        EXPECT_EQ(DiscreteSpecies.pConcFloated[1] + DiscreteSpecies.pConcFloated[2],
                  c.concFlagsLeft);
    }
}

TEST_F(ModelParamsTest, AbsentSpeciesLoseTheirFlags) {
    SetSpecies(1, 0.6f, 50000, 4, false);
    // Flags on a species that was never marked present; left standing, they would count as fit
    // parameters that belong to nothing.
    DiscreteSpecies.pSFloated[3] = DiscreteSpecies.pMOrDFloated[3] = 1;
    CheckFloatingParams();
    EXPECT_EQ(DiscreteSpecies.pSFloated[3] + DiscreteSpecies.pMOrDFloated[3], 0);
}

// For an n-mer the mass is n times M1. M is proportional to s/D, which gives D2 = D1 * s2 / (n *
// s1). With D1 = 5, s1 = 4 and s2 = 8 the trimer gets 40 / 12 = 3.33 and the dimer 40 / 8 = 5; as
// masses they are 15 and 10.
TEST_F(ModelParamsTest, OligomerIsDerivedFromTheMonomer) {
    bModelDiscreteSpecies = 0;
    const struct {
        bool trimer;
        bool asM;
        float expected;
    } cases[] = {{true, false, 5.0f * 8 / (3 * 4)},
                 {false, false, 5.0f * 8 / (2 * 4)},
                 {true, true, 15.0f},
                 {false, true, 10.0f}};
    for (const auto& c : cases) {
        bModelMonomerTrimer = c.trimer;
        bModelMonomerDimer = !c.trimer;
        FitControl.bParamsAsM = c.asM;
        ModelParams.pValue[1] = 5;  // D1 (1e-7 cm^2/s) or M1
        ModelParams.pValue[5] = 4;  // s1
        ModelParams.pValue[6] = 8;  // s2
        // Set anew in each round, because Apply must clear it: a derived value cannot be varied on
        // its own.
        ModelParams.pFloated[2] = 1;
        ApplyModelParams();
        EXPECT_FLOAT_EQ(ModelParams.pValue[2], c.expected) << c.trimer << c.asM;
        EXPECT_EQ(ModelParams.pFloated[2], 0);
        // After this call the derived value must also stand in the species record, not only in the
        // vector.
        CheckFloatingParams();
        EXPECT_FLOAT_EQ(DiscreteSpecies.pMOrD[2], c.expected) << c.trimer << c.asM;
    }
    bModelMonomerTrimer = bModelMonomerDimer = 0;
}

TEST_F(ModelParamsTest, ElectrophoresisBottomFollowsTheMeniscus) {
    bModelElectrophoresis = 1;
    fElectrophoresisLength = 0.4f;
    Meniscus.fValue = 5.9f;
    CollectModelParams();
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.3f);
    ModelParams.pValue[13] = 6.0f;
    ApplyModelParams();
    EXPECT_FLOAT_EQ(Bottom.fValue, 6.4f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.4f);
}

// A continuous model uses the same slots for other things: 9 is the resolution, 1 and 5 the ends
// of the range, 11 the frictional ratio, 3 and 7 the factors of fVRho, and 12 the viscosity in
// poise. The resolution is cut, not rounded, so 99.7 gives 99.
TEST_F(ModelParamsTest, ContinuousResolutionIsAWholeNumberOfPoints) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    ModelParams.pValue[9] = 99.7f;
    ModelParams.pValue[1] = 0.5f;
    ModelParams.pValue[5] = 15;
    ModelParams.pValue[11] = 1.3f;
    ModelParams.pValue[3] = 0.72f;
    ModelParams.pValue[7] = 1.01f;
    ModelParams.pValue[12] = 0.01002f;
    ApplyModelParams();
    EXPECT_EQ(fContiResolution, 99);
    EXPECT_EQ(fContiMin, 0.5f);
    EXPECT_EQ(fContiMax, 15);
    EXPECT_FLOAT_EQ(fContiFf0, 1.3f);
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.72f * 1.01f);
    // Slot 12 is divided by the viscosity of water at 20 C, 0.01002 poise, so this entry means a
    // relative viscosity of 1.
    EXPECT_NEAR(SolutionParams.fRelViscosity, 1.0, 1e-5);
    EXPECT_TRUE(session.transcript().empty());
}

// At standard conditions the solution is water at 20 C: the density and
// viscosity slots of a continuous model cannot move it.
TEST_F(ModelParamsTest, StandardConditionsRefuseAnotherSolvent) {
    const LocalSolventParamsRecord solvent = LocalSolventParams;
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    LocalSolventParams.bAtStandardConditions = 1;
    SolutionParams.fBufferDensity = 0.99823f;
    SolutionParams.fRelViscosity = 1.0f;
    // Points into the vector itself, so the values that Apply puts back can be read through it.
    float* v = ModelParams.pValue;
    v[9] = 50;
    v[3] = 0.73f;
    v[7] = 0.99823f;
    v[12] = 0.01002f;
    ApplyModelParams();
    EXPECT_TRUE(session.transcript().empty()) << "unchanged slots pass";
    struct Case {
        float density, poise;
    };
    // Each case moves one slot and leaves the other at its standard value, so each of the two must
    // be refused by itself.
    for (const Case& c : {Case{1.1f, 0.01002f}, Case{0.99823f, 0.012f}}) {
        session.clearTranscript();
        v[7] = c.density;
        v[12] = c.poise;
        ApplyModelParams();
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        // An assertion that ends the test, since the lines below read the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "standard conditions cannot be changed - switch off solvent gradient");
        EXPECT_EQ(boxes[0].caption, "Parameter Error");
        EXPECT_EQ(SolutionParams.fBufferDensity, 0.99823f);
        EXPECT_EQ(SolutionParams.fRelViscosity, 1.0f);
        EXPECT_EQ(v[7], 0.99823f);
        EXPECT_NEAR(v[12], 0.01002, 1e-8);
        // The product must use the restored density, about 0.729, and not the refused one, which
        // would give 0.803.
        EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.73f * 0.99823f);
    }
    LocalSolventParams = solvent;
}

// The repair happens in Collect, before a simulation can use the value, and reaches both the
// vector and fInvariantD.
TEST_F(ModelParamsTest, InvariantDOfZeroIsRepairedWithAWarning) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    bModelContiSInvariantD = 1;
    fContiFf0 = 1.25f;
    ModelParams.pValue[11] = 0;
    CollectModelParams();
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "diffusion coefficient must be positive, current entry could cause crash\n"
              "has been changed to 1e-10!");
    EXPECT_EQ(boxes[0].caption, "Warning");
    // The slot counts in units of 1e-7 cm^2/s, so 0.001 is the 1e-10 named in the message.
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.001f);
    EXPECT_FLOAT_EQ(fInvariantD, 0.001f);
    // Slot 11 holds D here: the frictional ratio of the other c(s) models stays.
    EXPECT_FLOAT_EQ(fContiFf0, 1.25f);
}

}  // namespace
