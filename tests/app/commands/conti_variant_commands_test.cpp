// The c(s) and c(M) variant commands of the Model menu as a user chooses
// them: from a discrete model, from c(s) and from c(M), with and without
// data; their refusals, the help mode, the regularization notes and the
// prompts of the c(M) relations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/commands/conti_s_variants.h"
#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "app/variant_values.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using platform::headless::Event;

class ContiVariantCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        // A grid the test holds is handed back before the data set is freed;
        // one the program built is freed with the data set.
        if (pGridRadius == radii_.data()) {
            nGridPoints = gridPoints_;
            pGridRadius = gridRadius_;
        }
        FreeDataSet();
        nGridPoints = gridPoints_;
        pGridRadius = gridRadius_;
        ModelWindowFixture::TearDown();
    }
    // A common radial grid of this step (cm), held by the test.
    void RadialGrid(float step) {
        radii_.assign(51, 0.0f);
        for (int j = 1; j <= 50; ++j) {
            radii_[j] = 6.0f + step * float(j - 1);
        }
        pGridRadius = radii_.data();
        nGridPoints = 50;
    }
    // The starting selection: 0 a discrete model, 1 c(s), 2 c(M).
    void StartFrom(int start) {
        FitControl.bParamsAsM = 0;
        bModelDiscreteSpecies = 1;
        menu().checkItem(198, true);
        if (start == 1) {
            Command(275);
        } else if (start == 2) {
            Command(235);
        }
        session.clearTranscript();
    }

    // Scans of the two species made by the per-species solver with the
    // fixed-grid scheme, the simulation hooks the window installed set aside
    // meanwhile, on a common grid of 0.003 cm as the size-and-shape models
    // ask for.
    static void MakeScans(const velocity_data::Shape& shape) {
        const SimulationHooksRecord hooks = SimulationHooks;
        SimulationHooks = SimulationHooksRecord{};
        bClaverie = bAutoFEAlgorithm = 1;
        fRadialResolution = 0.003f;
        velocity_data::Make(shape);
        SimulationHooks = hooks;
    }

    VariantValuesAtStart values_;

  private:
    int gridPoints_ = nGridPoints;
    float* gridRadius_ = pGridRadius;
    std::vector<float> radii_;
};

// s (S) of a compact sphere of mass M (g/mol) with f/f0 1.2 in water, vbar
// 0.73 ml/g: M (1 - vbar rho) / (N_A 6 pi eta R f/f0).
double VariantSphereS(double mass) {
    const double avogadro = 6.02214076e23;
    const double radius = std::cbrt(3 * mass * 0.73 / (4 * M_PI * avogadro));
    return mass * (1 - 0.73) / (avogadro * 6 * M_PI * 0.01002 * radius * 1.2) * 1e13;
}

struct VariantCase {
    int item;
    std::uint8_t* flag;
    std::vector<int> siblings;
    float min, max;  // the default range (S)
    bool massAndS;
    std::map<int, float> slots;  // presets (with the start values of the settings)
};

const std::vector<VariantCase>& VariantCases() {
    static const std::vector<VariantCase> cases = {
        {531, &bModelContiSPlusDiscrete, {585, 587}, 0, 20, false, {{10, 1.0f}, {6, 0.34f}}},
        {587, &bModelContiSMsTable, {585, 531}, 2, 20, true, {{10, 350}, {6, 0.34f}}},
        {514, &bModelConformational, {}, 0, 20, false, {{10, 200000}, {6, 7}, {8, 10}}},
        {548, &bModelBimodal, {}, 0, 20, false, {{10, 2}, {6, 10}, {8, 20}}},
        {870,
         &bModelBimodalPlusDiscrete,
         {},
         0,
         20,
         false,
         {{10, 2}, {6, 10}, {8, 20}, {16, 350}, {17, 0.34f}}},
        {602, &bModelFixFf0FloatVbar, {}, 2, 20, false, {{11, 0.73f}, {3, 1.2f}}},
        {872, &bModelScalingLaw, {}, 0.5f, 20, false, {{11, 0.003f}, {18, 0.667f}}},
        {603, &bModelWormlike, {}, 2, 20, false, {{10, 23}, {11, 36}, {6, 9000}, {8, 0.4f}}},
        {595, &bModelCsFf0, {598}, 2, 20, true, {{10, 1}, {6, 2}, {8, 10}}},
        {598,
         &bModelCsFf0Discrete,
         {595},
         0.1f,
         20,
         true,
         {{10, 1}, {6, 2}, {8, 10}, {16, 350}, {17, 0.34f}}},
        {526, &bModelContiSInvariantD, {}, 2, 20, false, {{11, 5}}},
        {521, &bModelLinearRods, {}, 2, 20, false, {{11, 10000}}},
        {585,
         &bModelContiSDiscreteFromEst,
         {531, 587},
         2,
         20,
         true,
         {{10, 350}, {6, 0.34f}, {20, -8}, {21, -8}}},
    };
    return cases;
}

// Every variant from each starting selection, with and without data: only
// its own flag and item, plain c(s) cleared, the range converted from molar
// masses or defaulted, and its presets in the parameter vector.
TEST_F(ContiVariantCommands, EachVariantSelectsItselfFromEveryStart) {
    for (const VariantCase& c : VariantCases()) {
        for (int start = 0; start < 3; ++start) {
            for (bool data : {false, true}) {
                SCOPED_TRACE("item " + std::to_string(c.item) + " from " + std::to_string(start) +
                             (data ? " with data" : " without data"));
                for (const NamedFlag& f : AllModelFlags()) {
                    *f.flag = 0;
                }
                FreeDataSet();
                SolutionParams = SolutionParamsRecord{};
                FitControl.bParamsAsM = 0;
                menu().checkItem(217, false);
                FitControl.bFitTINoise = 0;
                bFitRINoise = 0;
                fContiMin = 10000;
                fContiMax = 500000;
                fContiFf0 = 1.2f;
                bContiFf0Floated = 1;
                // No continuous model left before, as at the start.
                ContiModelsLeft = {};
                if (data) {
                    LoadHeaders({4.0f, 20.0f});
                }
                StartFrom(start);
                Command(c.item);
                EXPECT_EQ(*c.flag, 1);
                EXPECT_EQ(bModelContinuous, 1);
                EXPECT_EQ(bModelContinuousInS, 0);
                EXPECT_EQ(bModelDiscreteSpecies, 0);
                // 521 and 585 have no menu item.
                if (c.item != 521 && c.item != 585) {
                    EXPECT_TRUE(menu().isChecked(c.item));
                    EXPECT_TRUE(menu().isEnabled(c.item));
                }
                for (int id : {235, 275, 198}) {
                    EXPECT_FALSE(menu().isChecked(id)) << id;
                }
                for (int id : c.siblings) {
                    EXPECT_FALSE(menu().isChecked(id)) << id;
                }
                EXPECT_EQ(FitControl.bParamsAsM, c.massAndS ? 1 : 0);
                EXPECT_EQ(menu().isChecked(217), c.massAndS);
                // The solution constants stay what the base step put there.
                EXPECT_FLOAT_EQ(ModelParams.pValue[2], fContiConfidenceLevel);
                EXPECT_FLOAT_EQ(ModelParams.pValue[4], SolutionParams.fHydration);
                if (c.item != 602) {
                    EXPECT_FLOAT_EQ(ModelParams.pValue[3], SolutionParams.fVbar);
                }
                // The molar-mass range of the start or of c(M) is converted
                // to s with data loaded, the s range of c(s) taken over;
                // without data to convert at, the variant takes its default.
                if (data) {
                    EXPECT_NEAR(fContiMin, VariantSphereS(10000), VariantSphereS(10000) * 0.002);
                    EXPECT_NEAR(fContiMax, VariantSphereS(500000), VariantSphereS(500000) * 0.002);
                } else if (start == 1) {
                    EXPECT_EQ(fContiMin, 0.0f);
                    EXPECT_EQ(fContiMax, 15.0f);
                } else {
                    EXPECT_EQ(fContiMin, c.min);
                    EXPECT_EQ(fContiMax, c.max);
                }
                EXPECT_EQ(ModelParams.pValue[1], fContiMin);
                EXPECT_EQ(ModelParams.pValue[5], fContiMax);
                for (const auto& [slot, value] : c.slots) {
                    // 531 gives the component's M with the M and s
                    // parameterization, else its D; 870 its M.
                    EXPECT_FLOAT_EQ(ModelParams.pValue[slot], value) << "slot " << slot;
                }
                const bool ownSlot11 = c.item == 526 || c.item == 521;
                if (!ownSlot11 && c.item != 531 && c.item != 514 && c.item != 548 &&
                    c.item != 870 && c.item != 585) {
                    EXPECT_EQ(bContiFf0Floated, 0);
                }
                int others = 0;
                for (const ContiSVariant& v : ContiSVariants()) {
                    others += v.item != c.item && (*v.flag || (v.flagByMass && *v.flagByMass));
                }
                EXPECT_EQ(others, 0);
                EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
            }
        }
    }
}

// c(s) chosen over a variant clears the variant and its check mark.
TEST_F(ContiVariantCommands, PlainCofSClearsTheVariant) {
    for (const VariantCase& c : VariantCases()) {
        StartFrom(1);
        Command(c.item);
        ASSERT_EQ(*c.flag, 1) << c.item;
        Command(275);
        EXPECT_EQ(*c.flag, 0) << c.item;
        EXPECT_FALSE(menu().isChecked(c.item)) << c.item;
        EXPECT_TRUE(menu().isChecked(275)) << c.item;
        EXPECT_EQ(bModelContinuousInS, 1) << c.item;
    }
}

TEST_F(ContiVariantCommands, TheDiscreteComponentGoesByMassWithTheMassParameterization) {
    StartFrom(1);
    FitControl.bParamsAsM = 1;
    fDiscreteM = 42000;
    bDiscreteMFloated = 1;
    Command(531);
    EXPECT_EQ(bDiscreteComponentByMass, 1);
    EXPECT_EQ(bModelContiSPlusDiscrete, 0);
    EXPECT_EQ(ModelParams.pValue[10], 42000.0f);
    EXPECT_EQ(ModelParams.pFloated[10], 1);
    EXPECT_TRUE(menu().isChecked(531));
    // Chosen again it changes nothing.
    ModelParams.pValue[10] = 7;
    Command(531);
    EXPECT_EQ(ModelParams.pValue[10], 7.0f);
}

TEST_F(ContiVariantCommands, SizeAndShapePresetsTheSecondDimension) {
    fRegWeight2D = 3;
    b2DPlotMvsS = 1;
    StartFrom(1);
    Command(595);
    EXPECT_EQ(fRegWeight2D, 1.0f);
    EXPECT_EQ(b2DPlotMvsS, 0);
    EXPECT_EQ(ModelParams.pFloated[11], 0);
}

// Refusals leave the previous selection as it was.
TEST_F(ContiVariantCommands, RefusalsLeaveTheSelection) {
    struct Case {
        int item;
        void (*arrange)();
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {548, [] { bDlsData = 1; }, "this model is not implemented for DLS data", "ERROR"},
        {595, [] { BufferSedParams.bBufferMismatchOn = 1; },
         "this model does not work in buffer mismatch mode", "ERROR"},
        {598, [] { BufferSedParams.bBufferMismatchOn = 1; },
         "this model does not work in buffer mismatch mode", "ERROR"},
        {585, [] { FitControl.bFitTINoise = 1; },
         "need to run normal c(s) first, to get estimates for baselines", "ERROR"},
        {277, [] { bDlsData = 1; }, "this model is not implemented for DLS data", "ERROR"},
    };
    for (const Case& c : cases) {
        BufferSedParams.bBufferMismatchOn = 0;
        bDlsData = 0;
        FitControl.bFitTINoise = 0;
        StartFrom(2);
        c.arrange();
        Command(c.item);
        EXPECT_EQ(bModelContinuous, 1) << c.item;
        EXPECT_EQ(bModelContinuousInS, 0) << c.item;
        EXPECT_TRUE(menu().isChecked(235)) << c.item;
        EXPECT_FALSE(menu().isChecked(c.item)) << c.item;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.item;
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
    }
    // From plain c(s) the estimates exist: 585 goes on with noise fitted.
    bDlsData = 0;
    FitControl.bFitTINoise = 1;
    StartFrom(1);
    Command(585);
    EXPECT_EQ(bModelContiSDiscreteFromEst, 1);
}

TEST_F(ContiVariantCommands, SizeAndShapeAsksForPreAveragedData) {
    for (float step : {0.001f, 0.0011f}) {
        StartFrom(1);
        RadialGrid(step);
        Command(595);
        const bool refused = step < 0.00105f;
        EXPECT_EQ(bModelCsFf0, refused ? 0 : 1) << step;
        EXPECT_EQ(bModelContinuousInS, refused ? 1 : 0) << step;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), refused ? 1u : 0u) << step;
        if (refused) {
            EXPECT_EQ(boxes[0].text,
                      "radial pre-averaging of data points is recommended (at 0.003)!\n(Loading "
                      "Options->Set Radial Resolution)\nThe c(s,ff0) model was not selected.");
            EXPECT_EQ(boxes[0].caption, "ATTENTION");
        }
    }
    // Between the two size-and-shape models the data are not asked about.
    RadialGrid(0.001f);
    Command(598);
    EXPECT_EQ(bModelCsFf0Discrete, 1);
}

// A variant that has no help test of its own, chosen in help mode from a
// discrete model: the help prompt, and nothing selected.
TEST_F(ContiVariantCommands, HelpModeShowsThePromptAndSelectsNothing) {
    for (int item : {548, 870, 531, 602, 872, 603, 595, 598, 585}) {
        StartFrom(0);
        window->bHelpMode = 1;
        session.answer(platform::IdNo, "On-line help");
        Command(item);
        EXPECT_EQ(window->bHelpMode, 0) << item;
        EXPECT_EQ(bModelDiscreteSpecies, 1) << item;
        EXPECT_EQ(bModelContinuous, 0) << item;
        EXPECT_EQ(bModelContinuousInS, 0) << item;
        EXPECT_TRUE(menu().isChecked(198)) << item;
        EXPECT_FALSE(menu().isChecked(item)) << item;
    }
    // From c(M) the help mode does not turn the selection into c(s).
    StartFrom(2);
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "On-line help");
    Command(595);
    EXPECT_EQ(bModelContinuousInS, 0);
    EXPECT_TRUE(menu().isChecked(235));
}

TEST_F(ContiVariantCommands, SecondDerivativeSwitchesToMaximumEntropyOnceWithANote) {
    StartFrom(1);
    bRegTikhonov = 1;
    bRegMaxEnt = 0;
    Command(548);
    Command(870);
    const auto texts = BoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Please Note: Switching now to Maximum Entropy Regularization");
    EXPECT_EQ(bRegMaxEnt, 1);
    EXPECT_EQ(bRegTikhonov, 0);
    EXPECT_TRUE(menu().isChecked(295));
}

TEST_F(ContiVariantCommands, InvariantBuoyantMassSaysWhatTheDistributionBecomes) {
    StartFrom(1);
    Command(277);
    EXPECT_EQ(bModelCMInvariantD, 1);
    EXPECT_EQ(bModelContinuousInS, 0);
    EXPECT_TRUE(menu().isChecked(277));
    EXPECT_TRUE(menu().isChecked(235));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"distribution will be c(Mbuoyant)"});
}

// The power law s = a M^b: a Cancel at either value ends the command there
// without a word; a non-positive or non-finite a switches the relation off
// with a word; either way c(M) stays.
TEST_F(ContiVariantCommands, PowerLawTakesOnlyAPositiveCoefficient) {
    struct Case {
        const char* a;  // null: cancelled
        const char* b;
        bool on;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"0.02", "0.5", true, {"using power law s(M) \n(disregard f/f0 and viscosity entry)"}},
        {nullptr, "0.5", false, {}},
        {"0.02", nullptr, false, {}},
        {"0", "0.5", false, {"information missing, switching off s(M)"}},
        {"-0.01", "0.5", false, {"information missing, switching off s(M)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a ? c.a : "a cancelled");
        dPowerLawA = 0.0159;
        dPowerLawB = 0.47;
        StartFrom(2);
        std::size_t asked = 0;
        for (const char* entry : {c.a, c.b}) {
            ++asked;
            if (entry == nullptr) {
                session.cancel();
                break;
            }
            session.enter(entry);
        }
        Command(278);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        EXPECT_EQ(session.events(Event::Kind::Prompt).size(), asked) << session.transcriptText();
        EXPECT_EQ(bModelPowerLaw, c.on ? 1 : 0);
        EXPECT_EQ(bModelContinuous, 1);
        EXPECT_EQ(BoxTexts(), c.said);
        if (c.on) {
            EXPECT_DOUBLE_EQ(dPowerLawA, 0.02f);
            EXPECT_DOUBLE_EQ(dPowerLawB, 0.5f);
        } else {
            EXPECT_DOUBLE_EQ(dPowerLawA, 0.0159);
        }
    }
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Using power-law s(M) = a*M^b. Enter a:");
    EXPECT_EQ(prompts[1].text, "Using power-law s(M) = a*M^b. Enter b:");
}

TEST_F(ContiVariantCommands, VbarOfMNeedsAllThreeValues) {
    StartFrom(1);
    session.enter("1.0").enter("0.02").enter("7");
    Command(279);
    EXPECT_EQ(bModelVbarM, 1);
    EXPECT_TRUE(menu().isChecked(279));
    EXPECT_DOUBLE_EQ(dVbarOfMOffset, 1.0);
    EXPECT_DOUBLE_EQ(dVbarOfMIncrement, 0.02f);
    EXPECT_EQ(iVbarOfMScale, 7);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"using vbar(M)= v0 + a*[(M/10^s)]^1/3",
                                                    "using vbar(M) relationship \n(disregard vbar "
                                                    "entry)"}));
    for (int cancelled = 0; cancelled < 3; ++cancelled) {
        StartFrom(2);
        for (int k = 0; k < cancelled; ++k) {
            session.enterShown();
        }
        session.cancel();
        Command(279);
        EXPECT_EQ(bModelVbarM, 0) << cancelled;
        EXPECT_FALSE(menu().isChecked(279)) << cancelled;
        EXPECT_TRUE(menu().isChecked(235)) << cancelled;
        // The Cancel ends the command without a word.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"using vbar(M)= v0 + a*[(M/10^s)]^1/3"});
        EXPECT_EQ(iVbarOfMScale, 7);
    }
}

// Run of every variant reaches the continuous run and Fit the continuous
// fit (engines that record their calls stand in for them), on one scan.
TEST_F(ContiVariantCommands, RunAndFitOfEachVariantReachTheContinuousEngines) {
    const RunEngineTable engines = RunEngines;
    std::vector<std::string> calls;
    RunEngines.runContiSed = [&](TXLAWindow*) { calls.emplace_back("RunContiSed"); };
    RunEngines.fitContiModel = [&](TXLAWindow*) { calls.emplace_back("FitContiModel"); };
    RunEngines.displayBestParams = [&](TXLAWindow*) { calls.emplace_back("DisplayBestParams"); };
    const std::uint8_t wizard = bWizardMessages;
    bWizardMessages = 0;
    for (int item : {277, 279, 887, 514, 548, 870, 531, 602, 872, 603, 595, 598, 585, 521, 526, 288,
                     539, 950}) {
        StartFrom(2);
        if (item == 279) {
            session.enterShown().enterShown().enterShown();
        }
        if (item == 887) {
            session.answer(platform::IdNo, "calibration?");
        }
        Command(item);
        LoadHeaders({20.0f});
        calls.clear();
        Command(213);
        EXPECT_EQ(calls, std::vector<std::string>{"RunContiSed"}) << item;
        calls.clear();
        Command(215);
        EXPECT_EQ(calls, (std::vector<std::string>{"FitContiModel", "DisplayBestParams"})) << item;
        FreeDataSet();
    }
    RunEngines = engines;
    bWizardMessages = wizard;
}

// Run of each variant with the program's own engines on scans of two
// species (3 and 7 S, 10 scans of 300 radii, noise 0.005), chosen from a
// discrete model with its prompts answered and a coarse grid: a finite,
// non-negative distribution with signal and a finite residual below ten
// times the noise, no box; 585 keeps its refusal.
TEST_F(ContiVariantCommands, RunOfEachVariantGivesAFiniteDistribution) {
    const std::string sdist = szSdistPath, wormTable = szWormChainMofsFile;
    szSdistPath = session.tempFolder() + "/sdist.dat";
    szWormChainMofsFile = session.programFolder() + "/~WormChain_mofs.dat";
    const RunEngineTable engines = RunEngines;
    InstallRunEngines();
    const std::uint8_t wizard = bWizardMessages;
    bWizardMessages = 0;
    velocity_data::Shape shape;
    shape.scans = 10;
    shape.interval = 1200;
    shape.points = 150;
    shape.spacing = 0.008;
    MakeScans(shape);
    struct Case {
        int item;
        std::function<void()> answers;
        const char* refusal;
    };
    const Case cases[] = {
        {277, [] {}, nullptr},
        {278, [this] { session.enterShown().enterShown(); }, nullptr},
        {279, [this] { session.enter("0.70").enter("0.05").enter("5"); }, nullptr},
        {887, [this] { session.answer(platform::IdNo, "calibration?"); }, nullptr},
        {514, [] {}, nullptr},
        {548, [] {}, nullptr},
        {870, [] {}, nullptr},
        {531, [] {}, nullptr},
        {602, [] {}, nullptr},
        {872, [] {}, nullptr},
        {603, [] {}, nullptr},
        {595, [] {}, nullptr},
        {598, [] {}, nullptr},
        {585, [] {}, "no kernels can be computed for this model"},
        {521, [] {}, nullptr},
        {526, [] {}, nullptr},
        {288, [] {}, nullptr},
        {539, [] {}, nullptr},
        {950, [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        // As at the start: no continuous model left before, c(M)'s range.
        ContiModelsLeft = {};
        fContiMin = 10000;
        fContiMax = 500000;
        StartFrom(0);
        c.answers();
        Command(c.item);
        ModelParams.pValue[9] = 30;
        if (bModelCsFf0 || bModelCsFf0Discrete) {
            ModelParams.pValue[8] = 4;
        }
        session.clearTranscript();
        Command(213);
        const std::vector<std::string> boxes = BoxTexts();
        if (c.refusal != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.refusal), std::string::npos) << boxes[0];
            continue;
        }
        ASSERT_TRUE(boxes.empty()) << session.transcriptText();
        ASSERT_NE(ContiArrays[1], nullptr);
        ASSERT_GE(nKernelComponents, 30);
        double signal = 0;
        for (int i = 1; i <= nKernelComponents; ++i) {
            ASSERT_TRUE(std::isfinite(ContiArrays[1][i])) << i;
            EXPECT_GE(ContiArrays[1][i], 0) << i;
            signal += ContiArrays[1][i];
        }
        EXPECT_GT(signal, 0);
        const float rmsd = CalculateRmsd();
        std::printf("%d: rmsd %.5f\n", c.item, rmsd);
        EXPECT_TRUE(std::isfinite(rmsd));
        EXPECT_LT(rmsd, 10 * shape.noise);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
    }
    RunEngines = engines;
    bWizardMessages = wizard;
    szSdistPath = sdist;
    szWormChainMofsFile = wormTable;
}

// Run of c(s,f/f0) through the Run command twice: the second keeps the
// kernels and equations of the first (no Lamm solutions) and gives the same
// distribution; after the vbar changed in the parameters the next Run
// solves them again.
TEST_F(ContiVariantCommands, ASecondRunOfSizeAndShapeKeepsItsKernels) {
    const RunEngineTable engines = RunEngines;
    InstallRunEngines();
    const std::uint8_t wizard = bWizardMessages, diagnostics = bDiagnosticsOutput;
    bWizardMessages = 0;
    velocity_data::Shape shape;
    shape.scans = 10;
    shape.interval = 1200;
    shape.points = 150;
    shape.spacing = 0.008;
    MakeScans(shape);
    StartFrom(0);
    Command(595);
    ModelParams.pValue[9] = 20;
    ModelParams.pValue[8] = 4;
    std::string log;
    bDiagnosticsOutput = 1;
    LoadHooks.writeDebugLog = [&log](TXLAWindow*, const std::string& text) { log += text; };
    const auto solved = [&log] { return log.find("Enter RunSVContiSedList") != std::string::npos; };
    const auto solution = [] {
        return std::vector<float>(p2DValues + 1, p2DValues + n2DComponents + 1);
    };
    Command(213);
    EXPECT_TRUE(solved());
    const std::vector<float> first = solution();
    log.clear();
    Command(213);
    EXPECT_FALSE(solved());
    EXPECT_EQ(solution(), first);
    ModelParams.pValue[3] = 0.70f;
    log.clear();
    Command(213);
    EXPECT_TRUE(solved());
    EXPECT_NE(solution(), first);
    LoadHooks.writeDebugLog = nullptr;
    FreeKernelArrays(0);
    FreeNormalEquations(0);
    ClearDistribution(false);
    RunEngines = engines;
    bWizardMessages = wizard;
    bDiagnosticsOutput = diagnostics;
}

}  // namespace
