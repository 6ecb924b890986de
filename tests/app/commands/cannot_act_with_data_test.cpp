// Commands that have what the command table asks for, but not what they act
// on, say why in one line captioned with the command, from the program's
// start-up with data loaded: the running integral of light-scattering and
// van Holde-Weischet distributions, the residuals histogram of
// light-scattering data, the discrete-species prior of an
// ls-g*(s) distribution; 6-channel cuts outside the scans are refused at
// their prompts, naming the radii of the scans. The Stokes
// radii of a c(s) whose grid starts at 0 S are made without an error box,
// keeping the area. A data folder the program may not write in is said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/calculators/calculator_boxes.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/lamm_options_guard.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/write_faults.h"

namespace {

using platform::headless::Event;

class CannotActWithData : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }
    // The one box the command showed, captioned with it, in one line.
    void ExpectSaidWhy(const std::string& caption, const std::string& why) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, caption);
        EXPECT_EQ(boxes[0].text, why);
        EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    }
    // Five velocity scans that Generate's Single makes of the discrete
    // species the program starts with, and loads.
    void GenerateScans() {
        const std::string folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
        // The same noise every time: the analyses run on it must not vary
        // with the clock.
        SeedGaussianDeviate(4093);
        generatescript::AnswerSingleOfSpecies(session, "0.005", "600", "5", "0.005", folder);
        Run(214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5);
        session.clearTranscript();
    }
    // The model chosen from its menu item and run on the loaded data.
    void RunModel(int model) {
        Run(model);
        Run(213);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
        session.clearTranscript();
    }

  private:
    // ls-g*(s) switches on the times from w^2t.
    modeltest::LammOptionsGuard lammOptions_;
};

// The scan tools that do not apply to light-scattering data refuse it in one
// box captioned with the tool before they ask anything, and end there: no
// question, file dialog or offer to save follows.
TEST_F(CannotActWithData, ScanToolsRefuseLightScatteringDataBeforeAsking) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    for (const int command : {535, 886, 283, 459, 549, 828, 579, 917, 524, 645, 591}) {
        session.clearTranscript();
        Run(command);
        ASSERT_NO_FATAL_FAILURE(
            ExpectSaidWhy(CommandCaption(command), "not implemented for DLS data"))
            << command;
        EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty()) << command;
        EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty()) << command;
    }
}

// The calculators of a sedimentation boundary say that they need
// sedimentation scans, not that fitting limits are missing.
TEST_F(CannotActWithData, BoundaryCalculatorsSayTheyNeedSedimentationScans) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    for (const int command : {461, 462, 545}) {
        session.clearTranscript();
        Run(command);
        ASSERT_NO_FATAL_FAILURE(ExpectSaidWhy(CommandCaption(command), kNeedsSedimentationScans))
            << command;
    }
}

TEST_F(CannotActWithData, LightScatteringDistributionIsNotMadeIntegralNorHistogrammed) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    ASSERT_NO_FATAL_FAILURE(RunModel(503));  // I(Rh) distribution
    const std::vector<float> before(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1);
    Run(460);
    ExpectSaidWhy("transform differential to integral distribution",
                  "a light-scattering distribution is not transformed to an integral one");
    EXPECT_EQ(std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1),
              before);
    session.clearTranscript();
    Run(943);
    ExpectSaidWhy("Show Residuals Histogram",
                  "the residuals histogram is not shown for light-scattering data");
}

TEST_F(CannotActWithData, VanHoldeWeischetDistributionIsIntegralAlready) {
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
        .enter("10")
        .answer(platform::IdNo, "show plot with extrapolation");
    ASSERT_NO_FATAL_FAILURE(RunModel(292));
    const std::vector<float> before(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1);
    Run(460);
    ExpectSaidWhy("transform differential to integral distribution",
                  "the van Holde-Weischet distribution is an integral one already");
    EXPECT_EQ(std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1),
              before);
}

TEST_F(CannotActWithData, LsgStarDistributionGivesNoDiscreteSpeciesPrior) {
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    ASSERT_NO_FATAL_FAILURE(RunModel(288));  // ls-g*(s)
    Run(633);
    ExpectSaidWhy("Prior Knowledge of Discrete Species",
                  "discrete species are taken from the peaks of a c(s)-type distribution only, "
                  "not of the van Holde-Weischet, ls-g* or hybrid analyses: choose c(s) and Run "
                  "first");
    EXPECT_EQ(bPriorFromPeaks, 0);
}

struct CutCase {
    const char* name;
    const char* inner;
    const char* outer;
    const char* why;  // null: the three subsets are written
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

// The sigmoid scans span 6.0 to 7.2 cm.
const CutCase kCuts[] = {
    {"InnerCutBeforeTheScans", "5.9", "6.8",
     "the inner cut must be finite, at least the first radius of the scans (6.000 cm) and below "
     "the last radius of the scans (7.200 cm)"},
    {"OuterCutBeyondTheScans", "6.4", "7.5",
     "the outer cut must be finite, at least the inner cut and below the last radius of the scans "
     "(7.200 cm)"},
    {"CutsInFallingOrder", "6.8", "6.4",
     "the outer cut must be finite, at least the inner cut and below the last radius of the scans "
     "(7.200 cm)"},
    {"OuterCutAtTheLastRadius", "6.4", "7.2",
     "the outer cut must be finite, at least the inner cut and below the last radius of the scans "
     "(7.200 cm)"},
    {"OuterCutBeyondAnyRadius", "6.4", "1e30",
     "the outer cut must be finite, at least the inner cut and below the last radius of the scans "
     "(7.200 cm)"},
    {"CutsInside", "6.4", "6.8", nullptr},
};

class SixChannelCuts : public CannotActWithData, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SixChannelCuts, OutsideTheScansAreRefusedInOneLine) {
    const CutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    const std::string written = WithTrailingSeparator(szDataFolder) + "m" + ppFileNames[1];
    // A refused cut is asked for again: a refused inner cut takes the next
    // answer in its place, and Cancel at the prompt after ends the command.
    session.enter(c.inner).enter(c.outer);
    if (c.why) {
        session.cancel();
    }
    Run(524);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    if (c.why) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Input Error");
        EXPECT_EQ(boxes[0].text, c.why);
        EXPECT_FALSE(std::filesystem::exists(written));
    } else {
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, SixChannelCuts, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// Trapezoid area of the shown distribution over its grid.
double Area() {
    double area = 0;
    for (int i = 1; i < nKernelComponents; ++i) {
        area += 0.5 * (double(ContiArrays[1][i]) + ContiArrays[1][i + 1]) *
                (double(ContiArrays[0][i + 1]) - ContiArrays[0][i]);
    }
    return area;
}

// c(s) over 0 to 15 S of generated scans: the grid point at 0 S has Stokes radius 0, the
// others grow from it, and the area over the radii is the area over s.
TEST_F(CannotActWithData, StokesRadiiOfAGridFromZeroKeepTheArea) {
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    Run(275);
    session.dialog([](platform::Transfer& record) {
        ParamsText(record, 405) = "20";
        ParamsText(record, 406) = "0";
        ParamsText(record, 407) = "15";
        ParamsText(record, 419) = "1.25";
        ParamsText(record, 420) = "0.73";
        ParamsText(record, 421) = "0.99823";
        ParamsText(record, 426) = "0.01002";
        ParamsState(record, 416) = false;
    });
    Run(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    ASSERT_NO_FATAL_FAILURE(RunModel(275));
    ASSERT_EQ(nKernelComponents, 20);
    ASSERT_EQ(ContiArrays[0][1], 0.0f);
    const double before = Area();
    ASSERT_GT(before, 0);
    session.answer(platform::IdYes, "transform s to s20?")
        .enter("0.73")
        .enter("0.73")
        .enter("0.99823")
        .enter("0.01002")
        .answer(platform::IdYes, "transform s20 to Stokes-Radius?")
        .answer(platform::IdNo, "correct distribution c(R) for a size-dependent signal a(R)?");
    Run(525);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    for (const Event& box : session.events(Event::Kind::Box)) {
        EXPECT_EQ(box.text.find("CalculateRadius"), std::string::npos) << box.text;
        EXPECT_NE(box.caption, "Error") << box.text;
    }
    EXPECT_EQ(bDistributionInStokesRadii, 1);
    EXPECT_EQ(ContiArrays[0][1], 0.0f);
    for (int i = 2; i <= nKernelComponents; ++i) {
        EXPECT_GT(ContiArrays[0][i], ContiArrays[0][i - 1]) << i;
    }
    EXPECT_NEAR(Area(), before, 1e-5 * before);
}

// The transform to Stokes radii refuses, at its prompt and in one box, a
// solvent value that no solvent or sample has (0 or below among them), instead of a box for every
// grid point later; Cancel at the prompt that opens again ends the command with the distribution as
// it was. A particle as dense as the buffer has no s20,w: one box says so.
TEST_F(CannotActWithData, ASolventValueNotAboveZeroIsRefusedAtItsPrompt) {
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    ASSERT_NO_FATAL_FAILURE(RunModel(275));
    const std::vector<float> grid(ContiArrays[0] + 1, ContiArrays[0] + nKernelComponents + 1);
    const char* const kShown = nullptr;
    const struct {
        const char* answers[4];  // vbar20, vbar, density, viscosity; null: the shown value
        const char* refusal;
    } cases[] = {
        {{"0"}, "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {{"-1"}, "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {{kShown, "0"}, "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {{kShown, kShown, "-1"}, "the buffer density must be finite, at least 0.5 and at most 3"},
        {{kShown, kShown, kShown, "0"},
         "the absolute viscosity must be finite, at least 0.0001 and at most 100"},
    };
    for (const auto& c : cases) {
        session.clearTranscript();
        session.answer(platform::IdYes, "transform s to s20?");
        for (const char* answer : c.answers) {
            if (answer) {
                session.enter(answer);
                break;
            }
            session.enterShown();
        }
        session.cancel();
        Run(525);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.refusal;
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
        EXPECT_EQ(boxes[1].text, c.refusal);
        EXPECT_EQ(bDistributionTransformed, 0);
        EXPECT_EQ(std::vector<float>(ContiArrays[0] + 1, ContiArrays[0] + nKernelComponents + 1),
                  grid);
    }
    session.clearTranscript();
    session.answer(platform::IdYes, "transform s to s20?")
        .enter("0.73")
        .enter("1")
        .enter("1")
        .enterShown();
    Run(525);
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[1].text, "could not calculate s20 from sapp in distribution");
    EXPECT_EQ(bDistributionTransformed, 0);
    EXPECT_EQ(std::vector<float>(ContiArrays[0] + 1, ContiArrays[0] + nKernelComponents + 1), grid);
}

// A data folder the program may not write in: the files it keeps beside the
// data (the list of the loaded scans, ScanRms.dat, the s grid of a c(s) Run)
// cannot be written, and that is said once for the folder, not at every load
// and Run.
TEST_F(CannotActWithData, AReadOnlyDataFolderIsSaidOnce) {
    const std::string folder = session.programFolder() + "/readonly/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(folder, 5)) {
        paths.push_back(folder + name);
    }
    // The sigmoid scans carry no time stamps to check.
    bCheckTimeStamps = 0;
    const write_faults::UnwritableFolder unwritable(folder);
    for (int load = 1; load <= 2; ++load) {
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, 5) << session.transcriptText();
    }
    Run(275);
    Run(213);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    // The boxes that speak of the folder (the c(s) Run may warn of the
    // sigmoid boundary's s in a box of its own).
    std::vector<Event> boxes;
    for (const Event& box : session.events(Event::Kind::Box)) {
        if (box.text.find(folder) != std::string::npos) {
            boxes.push_back(box);
        }
    }
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    const std::string named = "the program's files beside the data are not written in " +
                              folder.substr(0, folder.size() - 1) + ": this is said once";
    EXPECT_TRUE(boxes[0].text.ends_with("\n" + named)) << boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder + "list.ra1"));
}

// The Monte-Carlo for integrated s values of a c(s) asks for smax above
// smin: an empty range (smin = smax) has no average s to give confidence
// limits of, and is asked for again.
TEST_F(CannotActWithData, MonteCarloOfIntegratedSRefusesAnEmptyRange) {
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    Run(275);
    session.dialog([](platform::Transfer& record) { ParamsText(record, 405) = "20"; });
    Run(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    ASSERT_NO_FATAL_FAILURE(RunModel(275));
    for (const char* limit : {"0", "-1", "4"}) {
        SCOPED_TRACE(limit);
        session.clearTranscript();
        session.answer(platform::IdYes, "continue?")
            .enterShown()
            .enterShown()
            .enter(limit)
            .enter(limit)
            .cancel();
        Run(546);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<Event> refusals = Refusals();
        ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
        EXPECT_EQ(refusals[0].text,
                  "right integration limit (smax) must be finite, above smin and at most 1000000");
        EXPECT_FALSE(session.shownBox("average sw"));
    }
}

}  // namespace
