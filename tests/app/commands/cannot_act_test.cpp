// Menu commands that cannot act in the program's present state say why in
// one line, captioned with the command, instead of doing nothing: each
// started from the program's start-up, with nothing loaded or with scans
// loaded and nothing fitted.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/dialogs/params_dialog.h"
#include "app/sigmoid_scans_at_startup.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "app/window/plot_mouse_state.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/dls_exports.h"
#include "tests/support/generate_single_script.h"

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

const NoOpCase kNoOps[] = {
    {"UpdateSavedFitParameters", 827, false, "Update Saved Fit Parameters", kNoDataLoaded},
    {"UpdateSavedFitParametersOfADiscreteFit", 827, true, "Update Saved Fit Parameters",
     "fit parameters are saved for c(s) and c(s,ff0) fits of sedimentation velocity data only"},
    {"SaveContinuousDistribution", 271, true, "Save Continuous Distribution", kNoDistribution},
    {"SaveNoise", 252, true, "save Noise in file", kNoNoise},
    {"SubtractNoiseFromEqData", 253, false, "subtract Noise from Eq Data", kNoTiNoise},
    {"ShowLastFitInfo", 517, false, "Show Last Fit Info Again", kNoDataLoaded},
    {"ShowLastFitInfoBeforeAFit", 517, true, "Show Last Fit Info Again", kNoFit},
    {"IntegrateDistribution", 456, true, "integrate distribution", kNoDistribution},
    {"RescaleDistributionPlot", 457, true, "Rescale Distribution Plot", kNoDistribution},
    {"FullscaleDistributionPlot", 458, true, "Fullscale Distribution Plot", kNoDistribution},
    {"DifferentialToIntegral", 460, true, "transform differential to integral distribution",
     kNoDistribution},
    {"TransformCsToCM", 589, true, "transform c(s) to c(M)", kNoDistribution},
    {"ShowPeakMw", 608, true, "Show Peak Mw in c(s)", kNoDistribution},
    {"PriorKnowledgeDiscreteSpecies", 633, true, "Prior Knowledge of Discrete Species",
     kNoDistribution},
    {"TransformSToS20w", 836, true, "transform s-distribution to s20w-distribution",
     kNoDistribution},
    {"EliminateInterferenceOffsetOfAbsorbanceData", 220, true, "Eliminate Interference Offset",
     kNotInterferenceData},
    {"PseudoAbsorbanceOfAbsorbanceData", 289, true,
     "Save Intensity as 2 Pseudo Absorbance data sets", kNotIntensityData},
    {"StopRealtimeUpdateWhenNoneRuns", 541, true, "Stop Realtime Update", kNoRealtimeUpdate},
    {"CopyDataPlot", 205, false, "Copy Data Plot", kNoDataLoaded},
    {"CopyResidualsBitmap", 507, false, "Copy Residuals Bitmap", kNoDataLoaded},
    {"DataMarkSize", 211, false, "Data Mark Size", kNoDataLoaded},
    {"SaveRawDataSet", 263, false, "Save Raw Data Set", kNoDataLoaded},
    {"RadialDilution", 461, false, "calculate radial dilution", kNoDataLoaded},
    {"SubtractTiNoise", 508, true, "Subtract Calculated TI Noise", kNoTiNoise},
    {"SubtractRiNoise", 509, true, "Subtract Calculated RI Noise", kNoRiNoise},
    {"SubtractAllNoise", 519, false, "Subtract All Systematic Noise From Raw Data", kNoDataLoaded},
    {"SubtractAllNoiseWithoutNoise", 519, true, "Subtract All Systematic Noise", kNoNoise},
    {"RestoreTiNoise", 607, true, "Restore Original TI Noise", kNoTiNoise},
    {"SaveMeanDlsData", 500, true, "save mean DLS Data in velmor format", kNoDlsData},
    {"ToggleG1G2", 898, false, "toggle intensity <-> field autocorrelation fct", kNoDlsData},
    {"MonteCarloForDistributions", 296, true, "Monte-Carlo for Distributions", kNoDistribution},
    {"SetRange", 207, false, "Set Range", kNoDataLoaded},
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
    {"SaveFitData", 203, false, "Save Fit Data", kNoDataLoaded},
    {"SaveFitDataBeforeAFit", 203, true, "Save Fit Data", kNoFit},
    {"CopyFitParameters", 204, false, "Copy Fit Parameters", kNoDataLoaded},
    {"CopyFitParametersBeforeAFit", 204, true, "Copy Fit Parameters", kNoFit},
    {"CopyFitDataTableBeforeAFit", 259, true, "Copy Fit Data Table", kNoFit},
};

class ScansLoaded : public SigmoidScansAtStartup {};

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

// Every command of the table, issued with nothing loaded right after the
// program's start-up, either acts (shows a box, prompt, dialog or file
// dialog, writes the clipboard, starts a program, plays a sound, changes the
// menu or the title, quits) or says in one line, captioned with the
// command, why it cannot act now.
std::string MenuState(const std::vector<platform::MenuItem>& items) {
    std::string state;
    for (const platform::MenuItem& item : items) {
        state += item.text + "#" + std::to_string(item.id) + (item.checked ? "c" : "") +
                 (item.grayed ? "g" : "") + "(" + MenuState(item.popup) + ")";
    }
    return state;
}

// The few commands whose whole act with nothing loaded is a setting that
// shows later, and how the setting is read.
struct SilentSetting {
    int command;
    int (*read)();
};

const SilentSetting kSilentSettings[] = {
    {210, [] { return int(bMouseReadout); }},           // the pointer read-out
    {223, [] { return int(bSimulateToEquilibrium); }},  // simulate to equilibrium
    {925, [] { return int(FluorescenceSignalOptions.bJODepletion); }},
};

// The parameter is the command's id.
class NothingLoaded : public StartedProgramFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NothingLoaded, EveryCommandActsOrSaysWhy) {
    const CommandRow& entry = *FindCommand(GetParam());
    const std::string menuBefore = MenuState(session.window().menu());
    const std::string titleBefore = session.window().title();
    const int invalidatedBefore = session.window().invalidateCount();
    const SilentSetting* setting = nullptr;
    for (const SilentSetting& s : kSilentSettings) {
        setting = s.command == entry.id ? &s : setting;
    }
    const int settingBefore = setting ? setting->read() : 0;
    const CommandRefusal refusal = WhyCommandCannotAct(entry);
    const char* const why = refusal.why;
    bool asked = false;
    try {
        Run(entry.id);
    } catch (const platform::headless::UnansweredQuestion&) {
        asked = true;  // a prompt, question or dialog was shown
    }
    if (why) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_FALSE(refusal.caption.empty());
        EXPECT_EQ(boxes[0].caption, refusal.caption);
        EXPECT_EQ(boxes[0].text, why);
        EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
        EXPECT_FALSE(asked);
        return;
    }
    // The program took the item of a missing plotting program out of the
    // menu: the user cannot issue the command.
    if (!session.window().contains(entry.id) && InMainMenu(entry.id)) {
        return;
    }
    const bool acted =
        asked || !session.transcript().empty() ||
        MenuState(session.window().menu()) != menuBefore ||
        session.window().title() != titleBefore || session.quitCode() ||
        (setting && setting->read() != settingBefore) ||
        // Update Display repaints; the discrete species are the
        // model the program starts with, and stay selected.
        (entry.id == 257 && session.window().invalidateCount() > invalidatedBefore) ||
        (entry.id == 198 && bModelDiscreteSpecies && session.window().isChecked(198));
    EXPECT_TRUE(acted) << "command " << entry.id << " did nothing and said nothing";
}

std::vector<int> BuiltCommands() {
    std::vector<int> built;
    for (const CommandRow& entry : CommandTable()) {
        if (entry.handler) {
            built.push_back(entry.id);
        }
    }
    return built;
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, NothingLoaded, ::testing::ValuesIn(BuiltCommands()),
                         [](const auto& info) { return std::to_string(info.param); });

// Before a model has been run or fitted, the variance ratio gives the ratio
// and says in one line that there is no rmsd to compare, instead of a
// critical value for an rmsd of 0.
TEST_F(ScansLoaded, VarianceRatioBeforeAFitSaysThereIsNoRmsd) {
    ASSERT_NO_FATAL_FAILURE(LoadScans());
    session.enterShown().enterShown().enterShown();
    Run(272);
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[1].text, "no fit has been made yet: there is no current rmsd to compare");
    EXPECT_EQ(boxes[1].caption, "CALCULATE SOSQ RATIO");
}

// Degrees of freedom that are not above 0, or beyond those for which the F
// distribution can be computed (1e30 once ended the program), are refused at
// their prompt in one box; Cancel at the prompt that opens again ends the
// command, and the program goes on. The largest accepted give a ratio.
TEST_F(ScansLoaded, VarianceRatioRefusesDegreesOfFreedomItCannotCompute) {
    const struct {
        const char* first;
        const char* second;  // null: the first is refused
    } cases[] = {{"1e30", nullptr}, {"1000", "1e30"}, {"2e9", nullptr},
                 {"1000", "0"},     {"-3", nullptr},  {"1000", "1e10"}};
    for (const auto& c : cases) {
        session.clearTranscript();
        session.enterShown().enter(c.first);
        if (c.second) {
            session.enter(c.second);
        }
        session.cancel();
        Run(272);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.first;
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Input Error");
        EXPECT_EQ(boxes[0].text, "the degree of freedom must be finite, above 0 and at most 1e+09");
        EXPECT_FALSE(session.quitCode());
    }
    session.clearTranscript();
    session.enterShown().enter("1e9").enter("1e9");
    Run(272);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "CALCULATE SOSQ RATIO");
    EXPECT_NE(boxes[0].text.find("(n1=1000000000, n2=1000000000) is 1.0000"), std::string::npos)
        << boxes[0].text;
}

// Show Last Fit Info Again and the variance ratio on scans the program
// generated and loaded: before a Run each says in one line that no fit has
// been made; after it the fit text is drawn again and the ratio is compared
// with the rmsd of the Run.
TEST_F(ScansLoaded, FitInfoAndVarianceRatioFollowARun) {
    bWizardMessages = 0;
    const std::string folder = session.programFolder() + "/generated/";
    std::filesystem::create_directories(folder);
    generatescript::AnswerSingleOfSpecies(session, "0.005", "600", "5", "0.005", folder);
    Run(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 5);
    session.clearTranscript();
    Run(517);
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, kNoFit);
    EXPECT_EQ(boxes[0].caption, "Show Last Fit Info Again");

    Run(213);
    ASSERT_TRUE(CurrentPlots.bFitCurvesValid) << session.transcriptText();
    ASSERT_GT(FitControl.fRmsd, 0.0f);
    session.clearTranscript();
    session.window().clearDirectDrawing();
    Run(517);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_FALSE(session.window().directDrawing().empty()) << "the fit text is drawn again";
    session.enterShown().enterShown().enterShown();
    Run(272);
    boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    char rmsd[40];
    std::snprintf(rmsd, sizeof rmsd, "(%f)", double(FitControl.fRmsd));
    EXPECT_EQ(boxes[1].text.rfind(std::string("for current rmsd ") + rmsd, 0), 0u) << boxes[1].text;
}

// The two intensity savers, on intensity scans loaded with Load New Files,
// write beside them and say where in one box each.
TEST_F(ScansLoaded, IntensitySaversSayWhereTheyWrote) {
    const std::string folder = session.programFolder() + "/intensity/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int s = 1; s <= 3; ++s) {
        constexpr int kPoints = 61;
        std::vector<float> radius(kPoints + 1), sample(kPoints + 1), reference(kPoints + 1);
        for (int k = 1; k <= kPoints; ++k) {
            radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
            sample[k] = 1000.0f;
            reference[k] = 2000.0f;
        }
        ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
        header.cType = 'I';
        const std::string path = folder + "int" + std::to_string(s) + ".ri1";
        ASSERT_TRUE(WriteScanFile(path.c_str(), kPoints, radius.data(), sample.data(),
                                  reference.data(), "intensity", 1, &header));
        paths.push_back(path);
    }
    bCheckTimeStamps = 0;
    session.choose(paths).enterShown();
    Run(200);
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    ASSERT_EQ(bIntensityData, 1);
    const std::string savedIn = WithTrailingSeparator(szDataFolder);
    session.clearTranscript();
    Run(289);
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Save Intensity as 2 Pseudo Absorbance data sets");
    EXPECT_EQ(boxes[0].text,
              "the pseudo absorbance scans of the sample (S...) and of the reference (R...) were "
              "saved in " +
                  szDataFolder);
    EXPECT_TRUE(std::filesystem::exists(savedIn + "Snt1.ra1"));
    EXPECT_TRUE(std::filesystem::exists(savedIn + "Rnt1.ra1"));

    session.clearTranscript();
    Run(231);
    boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Save Intensity Data as Absorbance Data");
    EXPECT_EQ(boxes[0].text, "the absorbance scans were saved in " + szDataFolder);
    EXPECT_TRUE(std::filesystem::exists(savedIn + "int1.ra1"));
}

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
    void ExpectRefused(const std::string& input, const std::string& why) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "could not convert " + input + ": " + why);
        EXPECT_EQ(boxes.back().caption, "MAKE DLS DATA");
    }
};

TEST_F(WrongExport, BicConverterNamesTheFileOfAnotherKind) {
    const std::string input = Export("ps99.dat", dls_exports::Ps99v52005());
    session.choose({input}).choose({folder() + "00001.dlsdat"});
    Run(527);
    // Its channel counts are no counts: no row is read.
    ExpectRefused(input, "it holds no row of a correlation table");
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
    // The rows after "Coefficient" run into the next measurement's title.
    ExpectRefused(input, "line 9: Measurement is not a number");
    EXPECT_FALSE(std::filesystem::exists(folder() + "00001.dlsdat"));
}

}  // namespace
