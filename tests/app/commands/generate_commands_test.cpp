// Generate Single (214) and Series (647) with the hooks the program installs:
// the refusals, the prompts with their defaults, the association constants
// stored in signal units, the save dialog given back whole, the generated
// scan files and their noise, and a series' numbered folders with their
// description and experiment files.
#include "app/commands/generate_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/wiring/loader_hooks.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "numerics/random_numbers.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "tests/app/failed_command_checks.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/write_faults.h"

namespace {

using platform::headless::Event;

class GenerateCommands : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallRunEngines();
        InstallGeneratorHooks();
        bModelDiscreteSpecies = 1;
        FitControl.bParamsAsM = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 0.5f;
        DiscreteSpecies.pMOrD[1] = 6.0f;
        DiscreteSpecies.pS[1] = 4.4f;
        Meniscus.fValue = 6.0f;
        CollectModelParams();
        session.clearTranscript();
    }
    void TearDown() override {
        FreeInitialProfile();
        SyntheticDataHooks = hooks_;
        RunEngines = engines_;
        bGeneratingSeries = 0;
        LoadFixture::TearDown();
    }
    // Answers the settings of Single up to the save dialog: dr, speed, no
    // acceleration phase, interval, scans, noise.
    void ScriptSingleSettings(const char* scans, const char* noise) {
        session.answer(platform::IdNo, "Fit with M and s")
            .enter("0.005")
            .enterShown()
            .answer(platform::IdNo, "acceleration phase")
            .enterShown()
            .enter(scans)
            .enter(noise);
    }
    std::vector<Event> Prompts() { return session.events(Event::Kind::Prompt); }

  private:
    SyntheticDataHookTable hooks_ = SyntheticDataHooks;
    RunEngineTable engines_ = RunEngines;
};

TEST_F(GenerateCommands, SingleWritesTheScansWithTheNoiseAsked) {
    ScriptSingleSettings("50", "0.01");
    session.dialog([](platform::Transfer&) {}).choose({folder + "0000x.RA0"});
    SeedGaussianDeviate(20261212);
    Command(214);
    // The prompts with their defaults, all captioned "GENERATE DATA".
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 5u);
    const char* texts[] = {"density of points dr (cm)", "rotor speed (rpm)",
                           "time interval of scans (sec)", "number of simulated scans",
                           "std of noise (OD)"};
    const char* defaults[] = {"1.000000e-03", "50000.000000", "300.000000", "50", "1.000000e-02"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prompts[i].text, texts[i]);
        EXPECT_EQ(prompts[i].caption, "GENERATE DATA");
        EXPECT_EQ(prompts[i].initial, defaults[i]);
    }
    ASSERT_EQ(nScans, 50);
    EXPECT_TRUE(std::filesystem::exists(folder + "00001.ra0"));
    EXPECT_TRUE(std::filesystem::exists(folder + "00050.ra0"));
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.2f);
    EXPECT_EQ(bInteractiveRun, 0);
    // Data minus model: the noise asked for, within 1 %.
    double sum = 0;
    long count = 0;
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            const double d = ppData[s][k] - ppFit[s][k];
            sum += d * d;
            ++count;
        }
    }
    EXPECT_NEAR(std::sqrt(sum / count), 0.01, 0.0001);
}

TEST_F(GenerateCommands, MonomerDimerConstantsAreStoredInSignalUnits) {
    bModelDiscreteSpecies = 0;
    bModelMonomerDimer = 1;
    const platform::FileDialogSpec before = window->ofnSelectFiles;
    const ModelParamsRecord paramsBefore = ModelParams;
    ScriptSingleSettings("5", "0");
    // The model's parameter dialog, which shows the model to be simulated,
    // is kept as it is shown; the save dialog follows.
    ModelParamsRecord shown;
    AssociationParamsRecord shownAssociation;
    session.enterShown().enterShown().enterShown().dialog([&](platform::Transfer&) {
        shown = ModelParams;
        shownAssociation = AssocParams;
    });
    session.cancel();
    Command(214);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 8u);
    EXPECT_EQ(prompts[5].text, "extinction coefficient [M^-1cm^-1]");
    EXPECT_EQ(prompts[6].text, "total molar concentration [uM]");
    EXPECT_EQ(prompts[7].text, "Ka12 [1/M]");
    EXPECT_NEAR(shown.pValue[3], 0.9208f, 1e-4f);
    EXPECT_NEAR(shown.pValue[11], 0.12f, 1e-6f);
    EXPECT_FLOAT_EQ(shownAssociation.fLogAssocK, shown.pValue[3]);
    EXPECT_FLOAT_EQ(shownAssociation.fLoadConc, shown.pValue[11]);
    // The cancelled save dialog generated nothing, left the parameters and
    // the shared record of the load dialogs as they were.
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(ModelParams.pValue[3], paramsBefore.pValue[3]);
    EXPECT_EQ(ModelParams.pValue[11], paramsBefore.pValue[11]);
    const auto saves = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].caption, "save generated data as");
    EXPECT_EQ(window->ofnSelectFiles.title, before.title);
    EXPECT_EQ(window->ofnSelectFiles.multiSelect, before.multiSelect);
    EXPECT_EQ(window->ofnSelectFiles.defaultExt, before.defaultExt);
}

TEST_F(GenerateCommands, SingleRefusesWhatItCannotSimulate) {
    bModelVanHoldeWeischet = 1;
    Command(214);
    EXPECT_TRUE(session.shownBox("no simulation for van Holde-Weischet boundaries implemented"));
    EXPECT_TRUE(Prompts().empty());
    bModelVanHoldeWeischet = 0;
    // A constant of 0 would be stored as the logarithm of 0: it is asked
    // for again.
    bModelDiscreteSpecies = 0;
    bModelMonomerDimer = 1;
    ScriptSingleSettings("5", "0");
    session.enterShown().enterShown().enter("0").cancel();
    Command(214);
    EXPECT_TRUE(session.shownBox("Ka12 must be finite, above 0 and at most 1e+15"));
    EXPECT_TRUE(std::isfinite(ModelParams.pValue[3]));
    EXPECT_EQ(nScans, 0);
    // Cancel at the first prompt ends the command.
    session.clearTranscript();
    session.answer(platform::IdNo, "Fit with M and s").cancel();
    Command(214);
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
}

// Generate with three measured scans 00001.ra0 ... loaded from the data
// folder: what a user loaded is neither overwritten unasked nor replaced by
// a set that failed.
class GenerateOverLoadedScans : public GenerateCommands {
  protected:
    void SetUp() override {
        GenerateCommands::SetUp();
        LoadDirectly(NumberedScans(3, "ra0"));
        loadedData_ = LoadedValues();
    }
    // Every loaded scan's values, in scan order.
    static std::vector<std::vector<float>> LoadedValues() {
        std::vector<std::vector<float>> values;
        for (int i = 1; i <= nScans; ++i) {
            values.emplace_back(ppData[i] + 1, ppData[i] + pnPoints[i] + 1);
        }
        return values;
    }
    // The loaded set is the one loaded in SetUp, as it was.
    void ExpectLoadedSetKept() {
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra0", "00002.ra0", "00003.ra0"}));
        EXPECT_EQ(LoadedValues(), loadedData_);
        EXPECT_EQ(szDataFolder, folder);
        EXPECT_EQ(bInteractiveRun, 0);
    }
    // Single with 3 scans without noise into the file chosen.
    void ScriptSingleInto(const std::string& chosen) {
        ScriptSingleSettings("3", "0");
        session.dialog([](platform::Transfer&) {}).choose({chosen});
    }

  private:
    std::vector<std::vector<float>> loadedData_;
};

TEST_F(GenerateOverLoadedScans, AsksOnceForTheSetAndOnNoWritesNothing) {
    const auto before = write_faults::snapshot(folder);
    ScriptSingleInto(folder + "0000x.RA0");
    const std::string question =
        "overwrite 3 existing scan files in " + folder.substr(0, folder.size() - 1) + "?";
    session.answer(platform::IdNo, question);
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    int questions = 0;
    for (const std::string& text : BoxTexts()) {
        questions += text.find("overwrite") != std::string::npos;
    }
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(session.shownBox(question));
    EXPECT_EQ(write_faults::snapshot(folder), before);
    ExpectLoadedSetKept();
}

TEST_F(GenerateOverLoadedScans, OnYesTheGeneratedSetReplacesTheLoadedOne) {
    const std::string first = ReadFile(folder + "00001.ra0");
    ScriptSingleInto(folder + "0000x.RA0");
    session.answer(platform::IdYes, "overwrite 3 existing scan files in");
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 3);
    EXPECT_NE(ReadFile(folder + "00001.ra0"), first);
    EXPECT_NE(ReadFile(folder + "00001.ra0").find("synthetic"), std::string::npos);
    // The model's plateau of the loading 0.5 (radially diluted by under 1 %
    // at 300 s), not the loaded flat signal of 1.
    EXPECT_NEAR(ppData[1][pnPoints[1] / 2], 0.5f, 0.01f);
}

TEST_F(GenerateOverLoadedScans, ElsewhereNothingIsAsked) {
    std::filesystem::create_directories(folder + "other");
    ScriptSingleInto(folder + "other/0000x.RA0");
    Command(214);
    EXPECT_FALSE(session.shownBox("overwrite"));
    EXPECT_EQ(nScans, 3);
    EXPECT_TRUE(std::filesystem::exists(folder + "other/00003.ra0"));
}

TEST_F(GenerateOverLoadedScans, AGenerationThatFailsKeepsTheLoadedSetAndLeavesNoFile) {
    const std::string out = folder + "out";
    std::filesystem::create_directories(out);
    for (const write_faults::Fault fault :
         {write_faults::Fault::UnwritableFolder, write_faults::Fault::FullAfterBytes,
          write_faults::Fault::ParentIsAFile}) {
        SCOPED_TRACE(write_faults::nameOf(fault));
        session.clearTranscript();
        const std::string target = fault == write_faults::Fault::ParentIsAFile
                                       ? write_faults::blockedPath(out, "0000x.RA0")
                                       : out + "/0000x.RA0";
        const auto before = write_faults::snapshot(folder);
        ScriptSingleInto(target);
        {
            write_faults::ActiveFault active(fault, out, 1000);
            Command(214);
        }
        EXPECT_EQ(write_faults::snapshot(folder), before);
        EXPECT_TRUE(session.shownBox(write_faults::reasonOf(fault))) << session.transcriptText();
        ExpectLoadedSetKept();
    }
}

TEST_F(GenerateOverLoadedScans, AContinuousModelWithoutItsDistributionKeepsTheLoadedSet) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = bModelContinuousInS = 1;
    FitControl.bParamsAsM = 1;
    // A grid of 0.1 to 10 S in 50 points, kept as the Parameters dialog shows it.
    fContiMin = ModelParams.pValue[1] = 0.1f;
    fContiMax = ModelParams.pValue[5] = 10.0f;
    fContiResolution = ModelParams.pValue[9] = 50;
    // f/f0, vbar, density and viscosity (poise) of a protein in water.
    ModelParams.pValue[11] = 1.2f;
    ModelParams.pValue[3] = 0.73f;
    ModelParams.pValue[7] = 0.998f;
    ModelParams.pValue[12] = 0.01002f;
    std::filesystem::create_directories(folder + "other");
    const auto before = write_faults::snapshot(folder);
    session.enter("0.005")
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enter("3")
        .enter("0.01")
        .dialog([](platform::Transfer&) {})
        .choose({folder + "other/0000x.RA0"})
        .answer(platform::IdNo, "normalized");
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("no data generated: the synthetic distribution"))
        << session.transcriptText();
    EXPECT_EQ(write_faults::snapshot(folder), before);
    ExpectLoadedSetKept();
}

TEST(AutomaticScanCount, TheFirstSpeciesReachesTheRightLimit) {
    EXPECT_EQ(AutomaticScanCount(4.4f, 50000, 300, 6.2f, 7.1f, 7.2f), 37);
    // Without a right limit (no data) the bottom less 0.01 cm counts.
    EXPECT_EQ(AutomaticScanCount(4.4f, 50000, 300, 6.2f, 0.0f, 7.2f), 40);
    EXPECT_EQ(AutomaticScanCount(0.0f, 50000, 300, 6.2f, 7.1f, 7.2f), 0);
    EXPECT_EQ(AutomaticScanCount(4.4f, 0, 300, 6.2f, 7.1f, 7.2f), 0);
    EXPECT_EQ(AutomaticScanCount(4.4f, 50000, 0, 6.2f, 7.1f, 7.2f), 0);
    EXPECT_EQ(AutomaticScanCount(4.4f, 50000, 1e6f, 6.2f, 7.1f, 7.2f), 0);
    // t = ln(7.1/6.2) / (s w^2): at 9700 rpm 995 intervals of 300 s, at
    // 9600 rpm 1016, more than a set may hold; at 1000 rpm 93638.
    EXPECT_EQ(AutomaticScanCount(4.4f, 9700, 300, 6.2f, 7.1f, 7.2f), 995);
    EXPECT_EQ(AutomaticScanCount(4.4f, 9600, 300, 6.2f, 7.1f, 7.2f), 0);
    EXPECT_EQ(AutomaticScanCount(4.4f, 1000, 300, 6.2f, 7.1f, 7.2f), 0);
}

class GenerateSeries : public GenerateCommands {
  protected:
    // Parameters OK, the file, counts 1 with the given offset and 3 scans.
    void ScriptSeries(const char* offset) {
        generatescript::AnswerSeries(session, folder, "3", {}, offset);
    }
};

TEST_F(GenerateSeries, OneCombinationMakesFolderOne) {
    SolutionParams.fBufferDensity = 1.01f;
    ScriptSeries("0");
    Command(647);
    const std::string set = folder + "1/";
    EXPECT_TRUE(std::filesystem::exists(set + "00001.ra0"));
    EXPECT_TRUE(std::filesystem::exists(set + "00003.ra0"));
    EXPECT_TRUE(std::filesystem::exists(set + "xp1.xp"));
    EXPECT_EQ(ReadFile(set + "info_1.txt"),
              "1.000000 (percent ctrace)\n0.005000 (dr)\n"
              "50000.000000 (omega)\n0.010000 (noise)\n"
              "6.200000 (meniscus)\n");
    for (const char* marker : {"tracepercent=1.000.info", "dr=0.0050_cm.info",
                               "omega=50000_rpm.info", "noise=0.010.info", "meniscus=6.200.info"}) {
        EXPECT_EQ(ReadFile(set + marker), "1") << marker;
    }
    EXPECT_NE(ReadFile(set + "xp1.xp").find("0.99823"), std::string::npos);
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 1.01f);
    EXPECT_FLOAT_EQ(DiscreteSpecies.pSpeciesConc[2], 0.01f);
    EXPECT_EQ(bGeneratingSeries, 0);
}

TEST_F(GenerateSeries, AnOffsetNumbersTheFoldersAndAnExistingFolderIsLeftAlone) {
    std::filesystem::create_directories(folder + "11");
    std::ofstream(folder + "11/info_1.txt") << "earlier series";
    ScriptSeries("10");
    Command(647);
    // One box says that the folder exists already and that no set was written.
    auto boxes = session.events(platform::headless::Event::Kind::Box);
    std::erase_if(boxes, [](const auto& box) { return box.buttons != platform::Buttons::Ok; });
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "the folder " + folder +
                                 "11/ exists already: a series writes only into new folders\n"
                                 "series stopped: 0 sets written");
    EXPECT_EQ(ReadFile(folder + "11/info_1.txt"), "earlier series");
    EXPECT_FALSE(std::filesystem::exists(folder + "11/00001.ra0"));
    std::filesystem::remove_all(folder + "11");
    session.clearTranscript();
    ScriptSeries("10");
    Command(647);
    EXPECT_TRUE(std::filesystem::exists(folder + "11/info_1.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "11/xp11.xp"));
}

// A set whose scans cannot be written ends the series: no experiment file
// names scans that are not there, and no further set is tried.
TEST_F(GenerateSeries, ASetThatCannotBeWrittenEndsTheSeries) {
    ScriptSeries("0");
    {
        const write_faults::ActiveFault full(write_faults::Fault::FullAfterBytes, folder, 1000);
        Command(647);
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(session.shownBox("No space left on device")) << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(folder + "1/00001.ra0"));
    EXPECT_FALSE(std::filesystem::exists(folder + "1/xp1.xp"));
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(bGeneratingSeries, 0);
}

// A full disk ends the series at the first file of its first set, in one box
// that says which file, why, and that no set was written; no folder is left.
TEST_F(GenerateSeries, AFullDiskIsSaidOnceWithTheSetsWritten) {
    ScriptSeries("0");
    {
        const write_faults::ActiveFault full(write_faults::Fault::FullAfterBytes, folder, 0);
        Command(647);
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
    auto boxes = session.events(Event::Kind::Box);
    std::erase_if(boxes, [](const Event& box) { return box.buttons != platform::Buttons::Ok; });
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "could not write " + folder + "1/info_1.txt: No space left on device" +
                                 "\nseries stopped: 0 sets written");
    EXPECT_FALSE(std::filesystem::exists(folder + "1"));
    EXPECT_EQ(bGeneratingSeries, 0);
}

// A numerical failure within the second set of two leaves no folder of that
// set; the first set stays written, and the window's one box says the
// failure and that one set was written.
TEST_F(GenerateSeries, AFailureInTheSecondSetLeavesNoFolderOfIt) {
    const auto twoNoiseLevels = [this](const char* offset) {
        generatescript::AnswerSeries(session, folder, "3", {"0.01", "0.02"}, offset);
    };
    int looks = 0;
    {
        const failedcommand::FailureAtQueueLook counting(session, 0);
        twoNoiseLevels("0");
        Command(647);
        looks = counting.Looks();
    }
    ASSERT_TRUE(std::filesystem::exists(folder + "2/xp2.xp")) << session.transcriptText();
    ASSERT_GT(looks, 2);
    session.clearTranscript();
    const failedcommand::FailureAtQueueLook failure(session, looks - 1);
    twoNoiseLevels("10");
    Command(647);
    ASSERT_TRUE(failure.Made());
    const std::vector<Event> said = failedcommand::SaidBoxes(session);
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_EQ(said[0].text, failedcommand::FailureAtQueueLook::Text(looks - 1) +
                                "\nseries stopped: 1 set written");
    EXPECT_TRUE(std::filesystem::exists(folder + "11/xp11.xp"));
    EXPECT_FALSE(std::filesystem::exists(folder + "12"));
    EXPECT_EQ(bGeneratingSeries, 0);
}

// Each value of a list is asked for by its number and the list's name, the
// percent sign of the trace concentration shown as it stands; a Cancel at
// the last value writes nothing.
TEST_F(GenerateSeries, EachValueOfAListIsAskedForByItsNumber) {
    session.dialog([](platform::Transfer&) {})
        .choose({folder + "0000x.RA0"})
        .enter("2")
        .enter("0.005")
        .enter("0.01")
        .enter("2")
        .enter("40000")
        .enter("50000")
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enter("3")
        .enter("1")
        .enterShown()
        .enter("1")
        .enterShown()
        .enter("2")
        .enter("1")
        .cancel();
    Command(647);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::vector<std::string> asked;
    for (const Event& prompt : Prompts()) {
        asked.push_back(prompt.text);
    }
    const std::vector<std::string> expected = {"# radial increments?",
                                               "1 - density of points dr (cm)",
                                               "2 - density of points dr (cm)",
                                               "# rotor speeds?",
                                               "1 - rotor speed (rpm)?",
                                               "2 - rotor speed (rpm)?",
                                               "time interval of scans (sec)",
                                               "number of simulated scans (0 for auto)",
                                               "# noise levels?",
                                               "1 - noise level?",
                                               "# menisci?",
                                               "1 - meniscus (cm)?",
                                               "# trace concentrations?",
                                               "1 - 2nd species concentration (%)?",
                                               "2 - 2nd species concentration (%)?"};
    EXPECT_EQ(asked, expected);
    EXPECT_FALSE(std::filesystem::exists(folder + "1"));
    EXPECT_EQ(bGeneratingSeries, 0);
}

TEST_F(GenerateSeries, OnlyDiscreteSpeciesAndNothingAfterACancel) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    Command(647);
    EXPECT_TRUE(
        session.shownBox("a series is generated for Non-Interacting Discrete Species only"));
    EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
    bModelContinuous = 0;
    bModelDiscreteSpecies = 1;
    session.dialog([](platform::Transfer&) {}).choose({folder + "0000x.RA0"}).enter("1").cancel();
    Command(647);
    EXPECT_EQ(Prompts().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder + "1"));
}

}  // namespace
