// The Display commands that subtract the fitted noise (silent without their
// noise fitted, explained only with wizard messages and not during the
// real-time update) and "Data Range" with its zoom stack.
#include <algorithm>
#include <string>

#include "app/load_fixture.h"
#include "app/window/window_buttons.h"
#include "app/window_paint_fixture.h"
#include "data/data_tool_hooks.h"
#include "plot/data_plot_zoom.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

namespace {

// Holds three loaded scans of signal 1.0 with noise values planted by hand, so each command's
// effect can be read off one data point. The fit flags start at 0 while the noise arrays are
// already filled; a test switches on just the flags it needs.
class NoiseCommandsTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        LoadDirectly(NumberedScans(3, "RA1"));
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        bRealtimeUpdate = 0;
        bWizardMessages = 1;
        // RI noise is one value per scan, and scan 2 is the one Value() reads; TI noise is one
        // value per grid point, the same for every scan.
        pRINoise[2] = 0.5f;
        for (int k = 1; k <= nGridPoints; ++k) {
            pTINoise[k] = 0.25f;
        }
    }
    void TearDown() override {
        bRealtimeUpdate = 0;
        // The hook table is global, so it is emptied here to keep a test's hooks from reaching the
        // next one.
        DataToolHooks = DataToolHookTable{};
        LoadFixture::TearDown();
    }
    static float Value() { return ppData[2][30]; }
};

}  // namespace

TEST_F(NoiseCommandsTest, SubtractionsWithoutTheirNoiseFittedChangeNothingAndSayWhy) {
    for (int id : {508, 607, 509, 519}) {
        Command(id);
    }
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 4u);
    // TI noise alone does not make "subtract all" run.
    FitControl.bFitTINoise = 1;
    // The RI flag is still 0, so 519 leaves the data at 1.0 although TI is now marked as fitted.
    Command(519);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
}

TEST_F(NoiseCommandsTest, TheNotesComeOnlyWithWizardMessagesOutsideTheRealtimeUpdate) {
    bFitRINoise = 1;
    Command(509);
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    EXPECT_EQ(CaptionOf("subtracts the current calculated RI noise"), "ATTENTION");

    // Drops the note 509 just showed, since the check for no boxes below covers everything from
    // here on.
    session.clearTranscript();
    bWizardMessages = 0;
    FitControl.bFitTINoise = 1;
    Command(508);
    EXPECT_FLOAT_EQ(Value(), 0.25f);
    bWizardMessages = 1;
    bRealtimeUpdate = 1;
    // Adds the TI noise back: 0.25 + 0.25 = 0.5.
    Command(607);  // restore has no note in any case
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    // Set again so that the next result does not depend on what 509 left in the array: 0.5 - 0.25
    // - 0.5 = -0.25.
    pRINoise[2] = 0.5f;
    Command(519);
    EXPECT_FLOAT_EQ(Value(), -0.25f);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());

    bRealtimeUpdate = 0;
    pRINoise[2] = 0.1f;
    Command(519);
    EXPECT_EQ(CaptionOf("systematic (TI and RI) noise"), "ATTENTION");
}

TEST_F(NoiseCommandsTest, HelpModeShowsHelpAndChangesNothing) {
    bFitRINoise = 1;
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "help");
    Command(509);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(pRINoise[2], 0.5f);
}

TEST_F(NoiseCommandsTest, DataRangeStartsBelowTheMeniscusAndStopsAtLevelNine) {
    Meniscus.fValue = 5.90f;
    Command(518);
    EXPECT_EQ(nZoomLevel, 1);
    EXPECT_NEAR(fZoomXMin[1], 5.89f, 1e-6);
    EXPECT_NEAR(fZoomXMax[1], pGridRadius[iGridFitLast] + 0.01f, 1e-6);
    // Every scan is 1.0 in the fit range.
    EXPECT_NEAR(fZoomYMin[1], 0.9f, 1e-6);
    EXPECT_NEAR(fZoomYMax[1], 1.1f, 1e-6);
    // The first pass reaches level 2 and k = 7 reaches level 9. The last two passes overwrite
    // level 9, which ends with the meniscus of k = 9, while level 8 keeps that of k = 6.
    for (int k = 0; k < 10; ++k) {
        Meniscus.fValue = 5.80f + 0.001f * static_cast<float>(k);
        Command(518);
    }
    EXPECT_EQ(nZoomLevel, 9);
    EXPECT_NEAR(fZoomXMin[9], 5.80f + 0.009f - 0.01f, 1e-6);
    EXPECT_NEAR(fZoomXMin[8], 5.80f + 0.006f - 0.01f, 1e-6);
    // A new load starts again at full range.
    LoadDirectly(NumberedScans(2, "RA2"));
    EXPECT_EQ(nZoomLevel, 0);
}

TEST_F(NoiseCommandsTest, SubtractAllShowsTheRemoveButtonPressedThenReleased) {
    // The RI flag alone lets 519 run, yet both noises are subtracted: 1.0 - 0.25 - 0.5 = 0.25.
    bFitRINoise = 1;
    bWizardMessages = 0;
    MakeNoiseButtons();
    // Discards earlier drawing so that the two pictures counted below come from the command alone.
    session.window().clearDirectDrawing();
    Command(519);
    EXPECT_FLOAT_EQ(Value(), 0.25f);
    ASSERT_TRUE(pRemoveNoiseButton);
    EXPECT_EQ(pRemoveNoiseButton->bOn, 0);
    const auto drawings = session.window().directDrawing();
    ASSERT_EQ(drawings.size(), 2u);
    const auto pressed = window_paint_test::Describe(*drawings[0]);
    const auto released = window_paint_test::Describe(*drawings[1]);
    // The leading space makes the suffix match the whole colour number, not the tail of a longer
    // one.
    const std::string onFace = " " + std::to_string(pRemoveNoiseButton->crFaceOn);
    const auto hasOnFace = [&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("fill ") && l.ends_with(onFace);
        });
    };
    EXPECT_TRUE(hasOnFace(pressed));
    EXPECT_FALSE(hasOnFace(released));
    // The second picture is the button's plain face, as the window shows it.
    session.window().clearDirectDrawing();
    pRemoveNoiseButton->Show(session.window());
    EXPECT_EQ(window_paint_test::Describe(session.window().directDrawing()), released);
    FreeNoiseButtons();
}
