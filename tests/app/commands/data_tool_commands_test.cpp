// The commands of the repair, editing and saving tools: their questions and
// defaults, what Yes to "save data?" leads to, and help mode changing nothing.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/load_fixture.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/scan_set_writers.h"
#include "numerics/arrays.h"
#include "platform/replace_file.h"
#include "plot/main_plots.h"

namespace {

class DataToolCommandsTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        LoadDirectly(NumberedScans(2, "RA1"));
    }
    std::string InitialEntryOf(const std::string& prompt) const {
        for (const auto& event : session.events(platform::headless::Event::Kind::Prompt)) {
            if (event.text == prompt) {
                return event.initial;
            }
        }
        return "<not asked>";
    }
};

}  // namespace

TEST_F(DataToolCommandsTest, RecalibrationMapsTheTransitionsOntoTheAnswers) {
    session.enter("5.9").enter("7.1").answer(platform::IdNo, "save new data?");
    const float before = ppRadius[1][1];
    Command(549);
    const float a = (7.1f - 5.9f) / (7.15f - 5.85f);
    EXPECT_NEAR(a, 0.923077f, 1e-6);
    EXPECT_NEAR(ppRadius[1][1], a * before + 0.5f, 1e-5);
    EXPECT_EQ(CaptionOf("transition from"), "RECALIBRATE RADIUS");
}

TEST_F(DataToolCommandsTest, TimeOffsetOffersTheMatchingW2t) {
    pScanHeaders[1].fRpm = 40000;
    session.enter("600").cancel();
    Command(550);
    const std::string offered = InitialEntryOf("elapsed w^2t offset (rad^2/sec)");
    EXPECT_NEAR(std::stod(offered), 1.0528e10, 1e6) << offered;
    EXPECT_EQ(pScanHeaders[1].dRecordedTime, 1000);  // cancelled: nothing moved
}

TEST_F(DataToolCommandsTest, YesToSaveDataRunsSaveRawDataSet) {
    const std::string target = folder + "inverted/";
    std::filesystem::create_directories(target);
    session.answer(platform::IdYes, "save new data?")
        .answer(platform::IdNo, "wavelength/speed")
        .choose({target + "inv_.rxx"});
    Command(535);
    EXPECT_FLOAT_EQ(ppData[1][5], -1.0f);
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr;
    ASSERT_EQ(ReadScanFile((target + "inv_00001.RA1").c_str(), &header, &n, &radius, &signal,
                           nullptr, nullptr, 0),
              1);
    EXPECT_FLOAT_EQ(signal[5], -1.0f);
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    const auto dialogs = session.events(platform::headless::Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save raw data in new directory");
}

// Subtract Blank Scan ended without a blank, by Cancel at its file dialog or
// by a file that is no scan, leaves the scans as they were and offers no
// save; a blank read is subtracted and the new data offered for saving.
TEST_F(DataToolCommandsTest, BlankSubtractionOffersASaveOnlyOfSubtractedScans) {
    const std::string noScan = folder + "noscan.ra1";
    std::ofstream(noScan) << "this is no scan\n";
    const float first = ppData[1][1];
    session.cancel();
    Command(283);
    session.choose({noScan});
    Command(283);
    EXPECT_EQ(ppData[1][1], first);
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u)
        << session.transcriptText();
    EXPECT_EQ(CaptionOf(noScan), "LOAD ERROR");
    EXPECT_FALSE(session.shownBox("save data?"));

    session.clearTranscript();
    session.choose({folder + "00002.RA1"}).answer(platform::IdNo, "save data?");
    Command(283);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_NE(ppData[1][1], first);
}

TEST_F(DataToolCommandsTest, AThresholdBelowHalfAFringeIsRaised) {
    session.enter("0.3")
        .answer(platform::IdNo, "judge from residuals?")
        .answer(platform::IdNo, "save data?");
    window->CmRemoveFringeJumps();
    EXPECT_TRUE(session.shownBox("threshold cannot be smaller than 0.5"));
}

TEST_F(DataToolCommandsTest, RotorThreeIsNoRotor) {
    session.enter("3");
    Command(927);
    EXPECT_EQ(CaptionOf("invalid rotor"), "Undo Rotor Stretch");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(DataToolCommandsTest, TheDisplayedRangeIsExcludedAndHelpModeChangesNothing) {
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "help");
    Command(581);
    EXPECT_EQ(pnPoints[1], 61);
    CurrentPlots.pDataPlot->SetRanges(6.49f, 6.61f, 0, 2);
    session.answer(platform::IdYes, "region to exclude").answer(platform::IdNo, "save new data?");
    Command(581);
    // 6.50, 6.52 ... 6.60: six points of each scan.
    EXPECT_EQ(pnPoints[1], 55);
    EXPECT_EQ(pnPoints[2], 55);
}

TEST_F(DataToolCommandsTest, SubtractConstantLowersEveryPointAndItsGridRow) {
    session.enter("0.25").answer(platform::IdNo, "save data?");
    Command(634);
    EXPECT_EQ(CaptionOf("save data?"), "SAVE NEW DATA");
    for (int i = 1; i <= nScans; ++i) {
        EXPECT_FLOAT_EQ(ppData[i][1], 0.75f);
        EXPECT_FLOAT_EQ(ppData[i][pnPoints[i]], 0.75f);
        EXPECT_FLOAT_EQ(ppGridData[i][nGridPoints / 2], 0.75f);
    }
    // Cancel at the prompt ends the command.
    session.clearTranscript();
    session.cancel();
    Command(634);
    EXPECT_FLOAT_EQ(ppData[1][1], 0.75f);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST_F(DataToolCommandsTest, SubtractConstantWithoutScansAsksNothing) {
    FreeDataSet();
    Command(634);
    const std::vector<platform::headless::Event> boxes =
        session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "no data are loaded");
    EXPECT_EQ(boxes[0].caption, "Subtract Constant Value from Scan");
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
}

TEST_F(DataToolCommandsTest, FringeJumpRemovalTakesItsThresholdAndSide) {
    FitLeftLim = 6.1f;
    FitRightLim = 7.1f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    for (int k = 30; k <= pnPoints[1]; ++k) {
        ppData[1][k] += 1.0f;  // one fringe up from the 30th point (6.58 cm)
    }
    session.enter("0.8")
        .answer(platform::IdNo, "judge from residuals?")
        .answer(platform::IdNo, "save data?");
    Command(287);
    EXPECT_FLOAT_EQ(ppData[1][29], 1.0f);
    EXPECT_FLOAT_EQ(ppData[1][30], 1.0f);
    EXPECT_FLOAT_EQ(ppData[1][pnPoints[1]], 1.0f);
    const auto prompts = session.events(platform::headless::Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "REMOVE INTEGRAL FRINGE JUMP WITHIN SCAN");
    EXPECT_FLOAT_EQ(std::stof(prompts[0].initial), 0.8f);
    EXPECT_FALSE(session.shownBox("threshold cannot be smaller than 0.5"));
}

TEST_F(DataToolCommandsTest, HelpModeShowsTheHelpOfEveryToolAndChangesNothing) {
    bInterferenceData = 1;
    bFitRINoise = 1;
    FitControl.bFitTINoise = 1;
    pRINoise[1] = 0.5f;
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = 0.25f;
    }
    FitLeftLim = 6.1f;
    FitRightLim = 7.1f;
    for (int id : {508, 509, 519, 607, 634, 287, 220}) {
        session.clearTranscript();
        window->bHelpMode = 1;
        session.answer(platform::IdNo, "On-line help");
        Command(id);
        EXPECT_EQ(window->bHelpMode, 0) << id;
        EXPECT_FLOAT_EQ(ppData[1][10], 1.0f) << id;
        EXPECT_EQ(pRINoise[1], 0.5f) << id;
        EXPECT_EQ(pTINoise[1], 0.25f) << id;
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_EQ(boxes[0].caption, "HELP") << id;
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty()) << id;
    }
    bInterferenceData = 0;
}

namespace {

// Two interference scans, the second 2.4 fringes above the first at 7.0 cm.
class InterferenceOffsetCommandTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        LoadDirectly({WriteInterferenceScan("00001.IP1", 1000, 1.0f),
                      WriteInterferenceScan("00002.IP1", 1100, 3.4f)});
        ASSERT_EQ(bInterferenceData, 1);
    }
    std::string WriteInterferenceScan(const std::string& name, double time, float value) const {
        constexpr int n = 61;
        std::vector<float> radius(n + 1), signal(n + 1);
        for (int k = 1; k <= n; ++k) {
            radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
            signal[k] = value;
        }
        ScanHeader header = AbsorbanceScanHeader(time, 0);
        header.cType = 'P';
        header.fWavelength = 660;
        const std::string path = folder + name;
        EXPECT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), signal.data(), nullptr, "fringes",
                                  1, &header));
        return path;
    }
};

}  // namespace

TEST_F(InterferenceOffsetCommandTest, WholeFringesAreAlignedAndSavedUnderNamesStartingWithA) {
    const std::string target = folder + "aligned/";
    std::filesystem::create_directories(target);
    session.enter("7")
        .answer(platform::IdYes, "save new interference data?")
        .choose({target + "a0000x.rxx"});
    Command(220);
    EXPECT_NEAR(ppData[2][10], 1.4f, 1e-5);
    EXPECT_FLOAT_EQ(ppData[1][10], 1.0f);
    EXPECT_EQ(CaptionOf("save new interference data?"), "SAVE DATA");
    const auto dialogs = session.events(platform::headless::Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save aligned interference data as");
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr;
    ASSERT_EQ(ReadScanFile((target + "a0002.IP1").c_str(), &header, &n, &radius, &signal, nullptr,
                           nullptr, 0),
              1);
    EXPECT_EQ(n, 61);
    EXPECT_NEAR(signal[10], 1.4f, 1e-5);
    EXPECT_EQ(header.cType, 'P');
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    EXPECT_TRUE(std::filesystem::exists(target + "a0001.IP1"));
}

TEST_F(InterferenceOffsetCommandTest, NoToSavingKeepsTheAlignmentInMemoryOnly) {
    session.enter("7").answer(platform::IdNo, "save new interference data?");
    Command(220);
    EXPECT_NEAR(ppData[2][10], 1.4f, 1e-5);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::SaveDialog).empty());
    // Cancel at the radius changes nothing.
    session.cancel();
    ppData[2][10] = 5.0f;
    Command(220);
    EXPECT_FLOAT_EQ(ppData[2][10], 5.0f);
}

TEST_F(DataToolCommandsTest, InterferenceOffsetAsksNothingWithoutInterferenceData) {
    Command(220);
    const std::vector<platform::headless::Event> boxes =
        session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "the loaded scans are not interference data");
    EXPECT_EQ(boxes[0].caption, "Eliminate Interference Offset");
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
}

// The multi-speed load undoes the stretch into "unstretch" beside the scans
// without asking for a path; when that folder cannot be made it says so and
// writes nothing, rather than write beside the scans it was given.
TEST_F(DataToolCommandsTest, UnstretchingWithoutItsFolderWritesNothing) {
    WriteFile(folder + "unstretch", "a plain file where the folder would be");
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = files();
    bLoadingMultiSpeed = 1;
    session.enter("8");
    Command(927);
    bLoadingMultiSpeed = 0;
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(CaptionOf("could not make the folder " + folder + "unstretch"), "ERROR");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(LoadedNames().size(), 2u);
}

// The multi-speed load of good scans onto a full disk: the unstretched scans
// cannot be written, and the folder made for them goes with the failure.
TEST_F(DataToolCommandsTest, UnstretchingOntoAFullDiskLeavesNoEmptyFolder) {
    const std::vector<std::string> scans = NumberedScans(2, "RA1");
    session.choose(scans).enter("1").enter("8");
    {
        // Room for the list of the loaded scans, not for a scan.
        const platform::FailingWritesForTests full(400);
        Command(949);
    }
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("No space left on device")) << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(folder + "unstretch"));
}

TEST_F(DataToolCommandsTest, ReloadedUnstretchedScansAreWorkedOnInTheirNewFolder) {
    const std::string target = folder + "unstretch/";
    session.enter("8")
        .answer(platform::IdYes, "save new data?")
        .choose({target + "newscandata"})
        .answer(platform::IdNo, "maintain field?")
        .enterShown()
        .answer(platform::IdYes, "reload stretched data?");
    Command(927);
    ASSERT_EQ(session.pendingAnswers(), 0u);
    ASSERT_EQ(nScans, 2);
    // Named by their recorded times (1000 s and 1100 s).
    EXPECT_EQ(ppFileNames[1], "1000.RA1");
    EXPECT_EQ(WithTrailingSeparator(szDataFolder), target);
    EXPECT_EQ(szTmpParamsPath, target + "~tmppars.RA1");

    // A tool that rebuilds the file list from the loaded scans finds them.
    ASSERT_TRUE(SaveModifiedScans(1, 5, false));
    EXPECT_TRUE(std::filesystem::exists(target + "1000_mod.RA1"));
    EXPECT_FALSE(std::filesystem::exists(folder + "1000_mod.RA1"));
    ReloadDataSet(window.get());
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(pnPoints[1], 60);
}

namespace {

// The loaded scans as a column count their files do not have once read them:
// the fixture replaces the last radius of every loaded scan by 0, below half
// the first.
class ScansEndingAtRadiusZero : public DataToolCommandsTest {
  protected:
    void SetUp() override {
        DataToolCommandsTest::SetUp();
        for (int i = 1; i <= nScans; ++i) {
            ppRadius[i][pnPoints[i]] = 0;
        }
    }
};

}  // namespace

// A first radius no value can pass is never asked: the command says why, in
// one box before any question, and changes nothing.
TEST_F(ScansEndingAtRadiusZero, TheRadiusToolsSayWhyAndAskNothing) {
    const struct {
        int id;
        const char* command;
        const char* radius;
    } cases[] = {{886, "Mirror Image of Raw Data", "the first reference radius"},
                 {549, "Correct erroneous IF radial calibration", "the left transition"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        session.clearTranscript();
        const float first = ppRadius[1][1];
        Command(c.id);
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, c.command);
        EXPECT_NE(boxes[0].text.find(std::string("no radius to enter for ") + c.radius),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("(3 cm)"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(ppRadius[1][1], first);
        EXPECT_EQ(ppRadius[1][pnPoints[1]], 0);
    }
}

// With scans of 6.0 to 7.2 cm the first reference radius is asked with the
// range half the first radius to the last: a value outside it is asked
// again, one inside it mirrors the scans.
TEST_F(DataToolCommandsTest, MirrorImageAsksTheReferenceRadiiInTheScansRange) {
    session.answer(platform::IdOk, "mirror image")
        .enter("2.9")
        .enter("5.85")
        .enter("7.15")
        .answer(platform::IdNo, "upside-down")
        .answer(platform::IdNo, "save data?");
    Command(886);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto prompts = session.events(platform::headless::Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u) << session.transcriptText();
    EXPECT_EQ(prompts[0].text, "first reference radius (cm)");
    EXPECT_EQ(prompts[1].text, "first reference radius (cm)") << "2.9 lies below 3 cm";
    EXPECT_NEAR(ppRadius[1][1], 5.85f + 7.15f - 7.2f, 1e-4);
    EXPECT_NEAR(ppRadius[1][pnPoints[1]], 5.85f + 7.15f - 6.0f, 1e-4);
}
