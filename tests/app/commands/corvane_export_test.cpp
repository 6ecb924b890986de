// The experiment file for the sibling program: its type, file list and
// keyed values, the description rule, the questions and the rotor answer,
// the reload through the experiment-file loader, the model file's slots, and
// the export command.
#include <sstream>
#include <vector>

#include "app/load_fixture.h"
#include "data/corvane_export.h"
#include "state/serial_fit.h"
#include "tests/support/file_lines.h"

namespace {

// The tests export the loaded scans for the sibling program, read the written text back as lines
// and compare it. Lines near the top are checked by index, so their order is part of the format;
// lines repeated per scan or per species slot are counted by their key. The exporter takes its
// input from global state such as SolutionParams, Meniscus and the fit limits, which a test sets
// before the call. With bBatchMode set the values are written as they stand; otherwise the answers
// must be queued first, in the order of the questions.
class CorvaneExportTest : public LoadFixture {
  protected:
    // bBatchMode is a global that outlives the fixture, so a test that set it would silence the
    // questions of the next one.
    void TearDown() override {
        bBatchMode = 0;
        LoadFixture::TearDown();
    }
    // One scan, taken as velocity data: a single file loads only in
    // equilibrium mode, which is then left.
    void LoadOne(const std::string& name) {
        // Queued before the load, since the question comes up while LoadDirectly runs.
        session.answer(platform::IdYes, "switch to Equilibrium Data Mode?");
        LoadDirectly({WriteScan(name)});
        bEquilibriumData = 0;
    }
    // Matches substrings and counts a line once however often it holds the part. Keys with a slot
    // number need their closing parenthesis: "#1" alone would also match "#10".
    static int Count(const std::vector<std::string>& lines, const std::string& part) {
        int count = 0;
        for (const auto& line : lines) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

}  // namespace

TEST_F(CorvaneExportTest, OneVelocityScanInBatchModeAsksNothing) {
    LoadOne("a1.ra1");
    bBatchMode = 1;
    SolutionParams.fBufferDensity = 1.01f;
    ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (folder + "x.xp").c_str()));
    const auto lines = FileLines(folder + "x.xp");
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "0 (ExperimentType: SEDVELOCITY)");
    EXPECT_EQ(lines[2], "\"" + folder + "\" \" a1.ra1\"");
    EXPECT_EQ(lines[3], "1.010000 (fBufferDensity)");
    // This is 1.002 centipoise divided by 1000, which corresponds to a relative viscosity of 1.
    EXPECT_EQ(lines[4], "0.001002 (fBufferViscosity)");
    EXPECT_EQ(lines[15], "0.010000 (ExperimentalNoise)");
    EXPECT_EQ(lines[33], "1 (NFILES)");
    EXPECT_EQ(lines[37], "1.200000 (pathlength)");
    EXPECT_EQ(lines[38], "4 (rotor type:  FOURHOLE)");
    EXPECT_EQ(Count(lines, "ppMultiLocalExtraConcs"), 3);
    EXPECT_EQ(lines.back(), "1 (bITCUnmixedNeck)");
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
}

TEST_F(CorvaneExportTest, EquilibriumScansGiveTypeFourAndExtraLinesPerScan) {
    bEquilibriumData = 1;
    LoadDirectly(NumberedScans(3, "RA1"));
    bBatchMode = 1;
    ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (folder + "eq.xp").c_str()));
    auto lines = FileLines(folder + "eq.xp");
    EXPECT_EQ(lines[0], "4 (ExperimentType: MULTISEDEQ)");
    EXPECT_EQ(lines[15], "0.005000 (ExperimentalNoise)");
    // Three lines for each of the three scans; the single scan below gives three.
    EXPECT_EQ(Count(lines, "ppMultiLocalExtraConcs"), 9);
    EXPECT_EQ(Count(lines, "(ppMultiLocalExtraConcs[3][3])"), 1);
    FreeDataSet();
    // Set again after the data set is freed, so that the single file loads as equilibrium data.
    // Batch mode is still on for the second export.
    bEquilibriumData = 1;
    LoadDirectly({WriteScan("single.ra1")});
    ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (folder + "eq1.xp").c_str()));
    lines = FileLines(folder + "eq1.xp");
    EXPECT_EQ(lines[0], "3 (ExperimentType: SEDEQUILIBRIUM)");
    EXPECT_EQ(Count(lines, "ppMultiLocalExtraConcs"), 3);
}

TEST_F(CorvaneExportTest, DescriptionsStopAtTheFirstOtherCharacter) {
    // Letters, digits and blanks are kept up to the semicolon. A bracket in front leaves nothing,
    // a lone character also gives an empty text, and 150 characters are cut to 100.
    EXPECT_EQ(ExperimentDescription("Cell 2; 280nm"), "Cell 2");
    EXPECT_EQ(ExperimentDescription("[T OK]run"), "");
    EXPECT_EQ(ExperimentDescription("a"), "");
    EXPECT_EQ(ExperimentDescription(std::string(150, 'x').c_str()), std::string(100, 'x'));
}

TEST_F(CorvaneExportTest, AnsweredValuesAreWrittenAndKeptAndRotorSevenIsFour) {
    LoadOne("a1.ra1");
    // The viscosity is answered in centipoise, as its prompt asks.
    session.enter("1.02").enter("2").enter("0.75").enter("1.5").enter("7");
    // The five answers are used in order: density, viscosity, partial specific volume, path
    // length, rotor.
    ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (folder + "x.xp").c_str()));
    const auto lines = FileLines(folder + "x.xp");
    EXPECT_EQ(lines[3], "1.020000 (fBufferDensity)");
    // 2 centipoise / 1000 = 0.002, while the state keeps the ratio to water, 2 / 1.002.
    EXPECT_EQ(lines[4], "0.002000 (fBufferViscosity)");
    EXPECT_EQ(lines[5], "0.750000 (VBAR)");
    EXPECT_EQ(lines[37], "1.500000 (pathlength)");
    EXPECT_EQ(lines[38], "4 (rotor type:  FOURHOLE)");
    EXPECT_NEAR(SolutionParams.fRelViscosity, 2.0f / 1.002f, 1e-5);
    EXPECT_NEAR(SolutionParams.fVRho, 0.75f * 1.02f, 1e-6);
}

TEST_F(CorvaneExportTest, AnExportLoadsBackWithItsScansAndLimits) {
    LoadDirectly(NumberedScans(2, "RA1"));
    bBatchMode = 1;
    Meniscus.fValue = 5.95f;
    Bottom.fValue = 7.25f;
    FitLeftLim = 6.05f;
    FitRightLim = 7.0f;
    const std::vector<std::string> names = LoadedNames();
    ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (folder + "back.xp").c_str()));
    bBatchMode = 0;
    FreeDataSet();
    // Cleared so that the values checked after the reload can come only from the file.
    Meniscus = FitParam{};
    Bottom = FitParam{};
    FitLeftLim = FitRightLim = 0;
    window->LoadFileSet(folder + "back.xp");
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(LoadedNames(), names);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 5.95f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.25f);
    EXPECT_NEAR(FitLeftLim, 6.05f, 1e-5);
    EXPECT_NEAR(FitRightLim, 7.0f, 1e-5);
}

TEST_F(CorvaneExportTest, ThreePeaksAndTheDiscreteSpeciesFillFourSlots) {
    CorvaneModelSettings m;
    m.peaks.bConverted = 1;
    m.peaks.n = 3;
    // Peaks count from 1 and entry 0 is a filler, so n = 3 needs four entries. The discrete
    // species then takes slot n + 1 = 4.
    m.peaks.s = {0, 2, 5, 9};
    m.peaks.M = {0, 20000, 80000, 200000};
    m.withDiscrete = true;
    m.discreteM = 15000;
    m.discreteS = 1.5f;
    ASSERT_TRUE(ExportCorvaneModelFile(window.get(), m, (folder + "run_a.corvane").c_str(),
                                       (folder + "run.xp").c_str()));
    // The parameters go to the model file's name with _PAR appended; the model file itself names
    // both that file and the experiment file.
    const auto lines = FileLines(folder + "run_a.corvane_PAR");
    EXPECT_EQ(lines[0], "1000 (hybrid discrete - c(s) model) ");
    EXPECT_EQ(lines[2], "0 (resolution c(s) #1)");
    EXPECT_EQ(Count(lines, "80000.000000 (MCDglobM #2)"), 1);
    EXPECT_EQ(Count(lines, "15000.000000 (MCDglobM #4)"), 1);
    EXPECT_EQ(Count(lines, "1.500000 (MCDglobS #4)"), 1);
    for (const char* key : {"exist", "MCDfitM", "MCDfitS"}) {
        // A used slot has the flag as a plain 1, an empty one as 0.000000, so the two patterns
        // differ in format too.
        EXPECT_EQ(Count(lines, std::string("1 (") + key + " #4)"), 1) << key;
        EXPECT_EQ(Count(lines, std::string("0.000000 (") + key + " #5)"), 1) << key;
    }
    EXPECT_EQ(Count(lines, "0.000000 (MCDglobM #10)"), 1);
    const auto config = FileLines(folder + "run_a.corvane");
    EXPECT_EQ(config[1], "1 1 " + folder + "run.xp");
    EXPECT_EQ(Count(config, folder + "run_a.corvane_PAR"), 1);
    EXPECT_EQ(config.back(), "20 20 20 20 20 0 0");
}

TEST_F(CorvaneExportTest, TheCommandExportsAndStartsTheSiblingProgram) {
    LoadOne("a1.ra1");
    bBatchMode = 1;
    session.choose({folder + "cmd.xp"}).answer(platform::IdYes, "launch CORVANE with data?");
    Command(577);
    const auto started = session.events(platform::headless::Event::Kind::StartProgram);
    ASSERT_EQ(started.size(), 1u);
    // The program comes first and its one argument second: the experiment file, as no continuous
    // model is selected here.
    ASSERT_EQ(started[0].argv.size(), 2u);
    EXPECT_EQ(started[0].argv[1], folder + "cmd.xp");
}
