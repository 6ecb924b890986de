// The commands of the repair, editing and saving tools: their questions and
// defaults, what Yes to "save data?" leads to, and help mode changing nothing.
#include <cmath>
#include <filesystem>

#include "data/scan_file.h"
#include "load_fixture.h"
#include "numerics/arrays.h"
#include "plot/main_plots.h"

namespace {

// Gives each test two freshly loaded scans. Answers are queued on the session before a command
// runs, and the recorded events, the arrays in memory or the saved files are examined afterwards.
class DataToolCommandsTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        // The hooks go in before the load so that they are already in place when the scans arrive;
        // a later test works on the data plot.
        InstallPlotLoadHooks();
        LoadDirectly(NumberedScans(2, "RA1"));
    }
    // Returns the text a prompt opened with, taken from the first prompt whose line matches
    // exactly.
    std::string InitialEntryOf(const std::string& prompt) const {
        for (const auto& event : session.events(platform::headless::Event::Kind::Prompt)) {
            if (event.text == prompt) {
                return event.initial;
            }
        }
        // A marker that is no number, so a test that parses the result fails when the prompt was
        // not shown.
        return "<not asked>";
    }
};

}  // namespace

TEST_F(DataToolCommandsTest, RecalibrationMapsTheTransitionsOntoTheAnswers) {
    session.enter("5.9").enter("7.1").answer(platform::IdNo, "save new data?");
    // Read before the command, which rewrites the radii in place.
    const float before = ppRadius[1][1];
    Command(549);
    // The transitions 5.85 and 7.15 move to 5.9 and 7.1, so the slope is 1.2 / 1.3 = 0.923077 and
    // the offset 5.9 - 0.923077 * 5.85 = 0.5. The upper end agrees: 6.6 + 0.5 = 7.1.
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
    // At 40000 rpm w is 4188.79 rad/s, and its square times 600 s gives about 1.05276e10; the
    // tolerance of 1e6 covers the rounding of the expected figure.
    EXPECT_NEAR(std::stod(offered), 1.0528e10, 1e6) << offered;
    EXPECT_EQ(pScanHeaders[1].dRecordedTime, 1000);  // cancelled: nothing moved
}

TEST_F(DataToolCommandsTest, YesToSaveDataRunsSaveRawDataSet) {
    const std::string target = folder + "inverted/";
    std::filesystem::create_directories(target);
    // Yes opens the save path, whose further question and file choice are queued here too. The
    // chosen inv_.rxx acts as a pattern: the first scan is read back from inv_00001.RA1.
    session.answer(platform::IdYes, "save new data?")
        .answer(platform::IdNo, "wavelenth/speed")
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
    // ReadScanFile allocated both arrays with indices from 1 to n, and the caller has to free them
    // with the same bounds.
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    const auto dialogs = session.events(platform::headless::Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save raw data in new directory");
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
    // Nothing left pending shows that the 3 was really asked for and taken, so the box is the
    // reply to it.
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(DataToolCommandsTest, TheDisplayedRangeIsExcludedAndHelpModeChangesNothing) {
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "help");
    Command(581);
    // In help mode the command asks its help question and leaves all 61 points. It also ends the
    // mode, as the second run excludes points without the flag being reset.
    EXPECT_EQ(pnPoints[1], 61);
    // The limits fall midway between points 0.02 apart, so rounding cannot tip an edge point in or
    // out: six go, and 61 - 6 = 55 remain.
    CurrentPlots.pDataPlot->SetRanges(6.49f, 6.61f, 0, 2);
    session.answer(platform::IdYes, "region to exclude").answer(platform::IdNo, "save new data?");
    Command(581);
    // 6.50, 6.52 ... 6.60: six points of each scan.
    EXPECT_EQ(pnPoints[1], 55);
    EXPECT_EQ(pnPoints[2], 55);
}
