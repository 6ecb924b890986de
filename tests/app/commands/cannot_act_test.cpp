// Menu commands that cannot act in the program's present state say why in
// one line, captioned with the command, instead of doing nothing: each
// started from the program's start-up, with nothing loaded or with scans
// loaded and nothing fitted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/dialogs/params_dialog.h"
#include "app/sigmoid_scans.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/dls_exports.h"

namespace {

using platform::headless::Event;

struct NoOpCase {
    const char* name;
    int command;
    bool withScans;  // velocity scans loaded first
    const char* caption;
    const char* text;
};

void PrintTo(const NoOpCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kNoNoise =
    "no systematic noise has been fitted: switch on TI or RI noise in Parameters and fit first";

const NoOpCase kNoOps[] = {
    {"UpdateSavedFitParameters", 827, false, "Update Saved Fit Parameters", kNoDataLoaded},
    {"UpdateSavedFitParametersOfADiscreteFit", 827, true, "Update Saved Fit Parameters",
     "fit parameters are saved for c(s) and c(s,ff0) fits of sedimentation velocity data only"},
    {"SaveContinuousDistribution", 271, true, "Save Continuous Distribution", kNoDistribution},
    {"SaveNoise", 252, true, "save Noise in file", kNoNoise},
    {"SubtractNoiseFromEqData", 253, false, "subtract Noise from Eq Data", kNoTiNoise},
    {"ShowLastFitInfo", 517, false, "Show Last Fit Info Again",
     "no data are loaded: there is no fit to show"},
    {"SubtractTiNoise", 508, true, "Subtract Calculated TI Noise", kNoTiNoise},
    {"SubtractRiNoise", 509, true, "Subtract Calculated RI Noise", kNoRiNoise},
    {"SubtractAllNoise", 519, false, "Subtract All Systematic Noise", kNoDataLoaded},
    {"SubtractAllNoiseWithoutNoise", 519, true, "Subtract All Systematic Noise", kNoRiNoise},
    {"RestoreTiNoise", 607, true, "Restore Original TI Noise", kNoTiNoise},
    {"SaveMeanDlsData", 500, true, "save mean DLS Data", kNoDlsData},
    {"ToggleG1G2", 898, false, "toggle intensity <-> field autocorrelation", kNoDlsData},
    {"MonteCarloForDistributions", 296, true, "Monte-Carlo for Distributions", kNoDistribution},
    {"PylixCofS", 899, true, "PYLIX c(s) plot", kNoDistribution},
    {"PylixDataFitResiduals", 900, false, "PYLIX data-fit-residuals plot", kNoDataLoaded},
    {"CopyPriorKnowledgeTable", 632, false, "Copy Prior Knowledge Table", kNoDataLoaded},
    {"CopyRiNoiseTable", 261, true, "Copy RI Noise Table", kNoRiNoise},
    {"CopyTiNoiseTable", 262, false, "Copy TI Noise Table", kNoDataLoaded},
    {"PrinterSetup", 233, false, "Printer Setup",
     "no printer has been chosen yet: Print chooses one first"},
    {"DataRange", 518, false, "Data Range", kNoDataLoaded},
    {"CopyDataTable", 258, false, "Copy Data Table", kNoDataLoaded},
    {"CopyResidualsTable", 260, false, "Copy Residuals Table", kNoDataLoaded},
    {"CopyDistribution", 274, true, "Copy Distribution", kNoDistribution},
    {"CopyDistributionPlot", 273, false, "Copy Distribution Plot", kNoDistribution},
};

class ScansLoaded : public StartedProgramFixture {
  protected:
    // Loads velocity scans as the user does, with Load New Files.
    void LoadScans() {
        const std::string folder = session.programFolder() + "/scans/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(folder, 5)) {
            paths.push_back(folder + name);
        }
        // The sigmoid scans carry no time stamps to check.
        bCheckTimeStamps = 0;
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, 5);
        session.clearTranscript();
    }
};

class CannotAct : public ScansLoaded, public ::testing::WithParamInterface<NoOpCase> {};

TEST_P(CannotAct, SaysWhyInOneLine) {
    const NoOpCase& c = GetParam();
    if (c.withScans) {
        LoadScans();
    }
    Run(c.command);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty());
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, CannotAct, ::testing::ValuesIn(kNoOps),
                         [](const auto& info) { return std::string(info.param.name); });

// Fit after every floated box of Parameters was cleared: the program starts
// with the discrete species selected, species 1 floated; with nothing left
// to vary the fit says so and ends as it began, with no fit computed, no
// fit information to show and no parameter changed.
TEST_F(ScansLoaded, FitWithNothingFloatedSaysWhyAndFitsNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadScans());
    session.dialog([](platform::Transfer& record) {
        for (int species = 0; species < 4; ++species) {
            for (int box = 402; box <= 404; ++box) {
                ParamsState(record, box + 7 * species) = false;
            }
        }
        for (int box : {431, 432, 434, 436, 455}) {
            ParamsState(record, box) = false;
        }
    });
    Run(212);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const DiscreteSpeciesRecord before = DiscreteSpecies;
    const std::vector<float> fitBefore(ppFit[1] + 1, ppFit[1] + pnPoints[1] + 1);
    session.clearTranscript();
    Run(215);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "FIT");
    EXPECT_EQ(boxes[0].text, "no parameter is floated: check the parameters to fit in Parameters");
    EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
    EXPECT_EQ(bFitInfoPending, 0) << "the next paint would show a fit's information";
    EXPECT_EQ(std::vector<float>(ppFit[1] + 1, ppFit[1] + pnPoints[1] + 1), fitBefore);
    EXPECT_EQ(DiscreteSpecies.pS[1], before.pS[1]);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], before.pMOrD[1]);
    EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], before.pSpeciesConc[1]);
}

class CannotActWithModel : public StartedProgramFixture {};

TEST_F(CannotActWithModel, GenerateSeriesOfAContinuousModelSaysItSimulatesDiscreteSpecies) {
    Run(275);  // Continuous c(s) Distribution
    session.clearTranscript();
    Run(647);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Generate Series");
    EXPECT_EQ(boxes[0].text,
              "a series is generated for Non-Interacting Discrete Species only: select that "
              "model first");
    EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
}

// A light-scattering converter given another instrument's export writes no
// file that the loader would refuse, and names the file it could not convert.
class WrongExport : public StartedProgramFixture {
  protected:
    std::string folder() { return session.programFolder() + "/dls/"; }
    std::string Export(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder());
        WriteFile(folder() + name, text);
        return folder() + name;
    }
    void ExpectRefused(const std::string& input) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "could not convert " + input +
                                         ": it holds no complete measurement of this export kind");
        EXPECT_EQ(boxes.back().caption, "MAKE DLS DATA");
    }
};

TEST_F(WrongExport, BicConverterNamesTheFileOfAnotherKind) {
    const std::string input = Export("ps99.dat", dls_exports::Ps99v52005());
    session.choose({input}).choose({folder() + "00001.dlsdat"});
    Run(527);
    ExpectRefused(input);
    EXPECT_FALSE(std::filesystem::exists(folder() + "ps99.dlsdat"));
}

TEST_F(WrongExport, Dynamics6ConverterWritesNoTableOfZeroLags) {
    const std::string input = Export("ps99.dat", dls_exports::Ps99v52005());
    session.answer(platform::IdYes, "Dynamics Version 6.2.05")
        .choose({input})
        .choose({folder() + "00001.dlsdat"})
        .enterShown()
        .enterShown()
        .enterShown()
        .enterShown()
        .enterShown();
    Run(584);
    ExpectRefused(input);
    EXPECT_FALSE(std::filesystem::exists(folder() + "00001.dlsdat"));
}

}  // namespace
