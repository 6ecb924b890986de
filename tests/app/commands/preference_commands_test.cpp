/*
 * Runs the preference commands of a started window against a scripted session and checks what they
 * leave behind. A test queues its answers first, in the order the command will ask for them, then
 * dispatches the menu id through Command. It then compares up to four traces: the global setting,
 * the menu mark, the transcript of boxes and prompts, and the preference file on disk. The
 * transcript keeps growing within a test unless it is cleared, so counts and searches cover all
 * commands run since the last clearing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "app/window/preference_file.h"
#include "app/wiring/loader_hooks.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "plot/main_plots.h"
#include "plot/winplot.h"
#include "state/preference_settings.h"
#include "tests/app/sigmoid_scans.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class PreferenceCommands : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        // Cleared last, so that whatever the window start recorded does not count in a test's
        // events.
        session.clearTranscript();
    }
    // Entry k of the preference file as written.
    std::string Entry(int k) {
        // Read anew on each call, so calls before and after a command can be compared. Entries
        // count from 1, one per line: k = 3 skips two line ends. k must name an existing line.
        std::string file = ReadFile(szPrefsFile);
        std::size_t start = 0;
        for (int line = 1; line < k; ++line) {
            start = file.find('\n', start) + 1;
        }
        // On a last line without a line end, find gives npos and substr stops at the end of the
        // file.
        return file.substr(start, file.find('\n', start) - start);
    }
};

TEST_F(PreferenceCommands, ThreadCountsAreSetAndStored) {
    // The two counts differ, so a mix-up of the two settings or their entries would show.
    session.answer(IdYes, "Use Multiple Threads?").enter("4").enter("3");
    session.answer(IdYes, "save as default setting?");
    Command(648);
    EXPECT_EQ(bUseMultipleThreads, 1);
    EXPECT_EQ(nNEQThreads, 4);
    EXPECT_EQ(nLammThreads, 3);
    EXPECT_TRUE(menu().isChecked(648));
    EXPECT_EQ(Entry(11), "4.000000");
    EXPECT_EQ(Entry(14), "3.000000");
    const auto prompts = session.events(Event::Kind::Prompt);
    // Asserted, not just expected, because the next lines index both prompts.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "number of threads");
    EXPECT_EQ(prompts[1].text, "number of threads for Lamm equations");
}

TEST_F(PreferenceCommands, ThreadCountsBelowOneAreRefused) {
    const std::string stored = ReadFile(szPrefsFile);
    // The first count is asked for until 3 is accepted, after 0 and 0.5; the second refuses -2 and
    // takes 2. That makes three refusals, and 0.5 shows that a fraction below one is not rounded
    // up.
    session.answer(IdYes, "Use Multiple Threads?").enter("0").enter("0.5").enter("3");
    session.enter("-2").enter("2").answer(IdNo, "save as default setting?");
    Command(648);
    EXPECT_EQ(nNEQThreads, 3);
    EXPECT_EQ(nLammThreads, 2);
    int refusals = 0;
    for (const Event& e : session.events(Event::Kind::Box)) {
        refusals += e.text == "the number of threads must be finite, at least 1 and at most 1024";
    }
    EXPECT_EQ(refusals, 3);
    // The new counts hold for the running program, but No leaves the whole file as it was.
    EXPECT_EQ(ReadFile(szPrefsFile), stored);
}

// A Cancel at the first count switches the threads off, at the second
// leaves the Lamm equations one; either ends the command, nothing saved.
TEST_F(PreferenceCommands, CancelledThreadPromptsSwitchThreadingOff) {
    const std::string stored = ReadFile(szPrefsFile);
    session.answer(IdYes, "Use Multiple Threads?").cancel();
    Command(648);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(bUseMultipleThreads, 0);
    EXPECT_FALSE(menu().isChecked(648));
    // Counted before the second run adds its own prompts: the cancelled first count keeps the
    // second from being asked.
    EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 1u);
    session.answer(IdYes, "Use Multiple Threads?").enter("3").cancel();
    Command(648);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(bUseMultipleThreads, 1);
    EXPECT_EQ(nNEQThreads, 3);
    EXPECT_EQ(nLammThreads, 1);
    EXPECT_TRUE(menu().isChecked(648));
    // The transcript was not cleared in between, so this covers both cancelled runs.
    EXPECT_FALSE(session.shownBox("save as default setting?"));
    EXPECT_EQ(ReadFile(szPrefsFile), stored);
}

TEST_F(PreferenceCommands, NoThreadsMeansOneThreadEach) {
    session.answer(IdNo, "Use Multiple Threads?").answer(IdNo, "save as default setting?");
    Command(648);
    EXPECT_EQ(bUseMultipleThreads, 0);
    EXPECT_EQ(nNEQThreads, 1);
    EXPECT_EQ(nLammThreads, 1);
    EXPECT_FALSE(menu().isChecked(648));
}

struct SwitchCase {
    int command;
    const char* question;
    // Points at the live setting, so the value is read after the command has run.
    std::uint8_t* setting;
    int entry;
};

TEST_F(PreferenceCommands, SwitchesFollowTheAnswerAndAreStoredOnYes) {
    const SwitchCase cases[] = {
        {952, "Calculate Error Propagation from Residuals to Sw in Integration Range?",
         &bErrorPropagationSw, 19},
        {829, "Suppress Baseline Correlation in Max Ent?", &bSuppressBaselineCorrMaxEnt, 13},
        {894, "calculate with DLS data as g(2)-1 intensity autocorrelation function?",
         &bAlwaysLoadG2, 16},
        {594, "Play Sounds?", &bPlaySounds, 6},
    };
    for (const SwitchCase& c : cases) {
        // The off pass starts with 1.000000 stored by the on pass; answering No to saving must
        // keep that value although the setting is now 0.
        for (const bool on : {true, false}) {
            const std::string before = Entry(c.entry);
            session.answer(on ? IdYes : IdNo, c.question);
            session.answer(IdNo, "save as default setting?");
            Command(c.command);
            EXPECT_EQ(*c.setting, on) << c.command;
            EXPECT_EQ(menu().isChecked(c.command), on) << c.command;
            EXPECT_EQ(Entry(c.entry), before) << c.command;

            // The same answer again must give the same value: the command sets what was answered
            // and does not flip, or a second Yes would store 0.000000.
            session.answer(on ? IdYes : IdNo, c.question);
            session.answer(IdYes, "save as default setting?");
            Command(c.command);
            EXPECT_EQ(Entry(c.entry), on ? "1.000000" : "0.000000") << c.command;
        }
    }
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "SET PREFERENCE");
    }
}

TEST_F(PreferenceCommands, RegularizationIsChosenOnceAndStored) {
    ASSERT_TRUE(bRegMaxEnt);
    Command(295);  // already chosen: nothing
    EXPECT_TRUE(session.transcript().empty());

    session.answer(IdYes, "save new regularization as default setting?");
    Command(294);
    EXPECT_EQ(bRegTikhonov, 1);
    // A sum of 0 means that both other choices are off, as the three exclude each other.
    EXPECT_EQ(bRegMaxEnt + bRegShowBoth, 0);
    EXPECT_TRUE(menu().isChecked(294));
    EXPECT_FALSE(menu().isChecked(295));
    EXPECT_EQ(Entry(9), "2.000000");

    session.answer(IdNo, "save new regularization as default setting?");
    Command(642);
    EXPECT_EQ(bRegShowBoth, 1);
    EXPECT_TRUE(menu().isChecked(642));
    EXPECT_FALSE(menu().isChecked(294));
    // Still the 2 stored for command 294, since saving the newer choice was declined.
    EXPECT_EQ(Entry(9), "2.000000");
}

TEST_F(PreferenceCommands, OldFilenameConventionToggles) {
    Command(243);
    EXPECT_EQ(bOldFilenameConvention, 1);
    EXPECT_TRUE(menu().isChecked(243));
    Command(243);
    EXPECT_EQ(bOldFilenameConvention, 0);
    EXPECT_FALSE(menu().isChecked(243));
}

TEST_F(PreferenceCommands, ScreenshotCopiesTheClientArea) {
    menu().setClientSize({640, 480});
    Command(646);
    const auto copies = session.events(Event::Kind::ClipboardBitmap);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].bitmap.width, 640);
    EXPECT_EQ(copies[0].bitmap.height, 480);
}

TEST_F(PreferenceCommands, ExportMatricesToggles) {
    Command(877);
    EXPECT_EQ(bExportMatrices, 1);
    EXPECT_TRUE(session.shownBox("Export Matrices is ON"));
    Command(877);
    EXPECT_EQ(bExportMatrices, 0);
    EXPECT_TRUE(session.shownBox("Export Matrices is OFF"));
}

TEST_F(PreferenceCommands, DiagnosticsLogKeepsEveryText) {
    const std::string log = platform::tempFolder() + "/Velmordebug_t0.txt";
    Command(867);
    EXPECT_EQ(bDiagnosticsOutput, 1);
    EXPECT_EQ(bLammDiagnostics, 1);
    EXPECT_EQ(bThreadDiagnostics, 1);
    EXPECT_TRUE(menu().isChecked(867));
    // Switching on writes nothing yet; the heading appears together with the first text, and later
    // texts follow without a separator.
    EXPECT_EQ(ReadFile(log), "");

    window->WriteDebugLog("first text");
    window->WriteDebugLog(" second");
    EXPECT_EQ(ReadFile(log),
              "\nstarting new velmor debugging session for thread #0first text second");

    Command(867);
    EXPECT_EQ(bDiagnosticsOutput, 0);
    EXPECT_FALSE(menu().isChecked(867));
    window->WriteDebugLog("ignored");
    // Switching off also leaves nothing of the earlier texts to read.
    EXPECT_EQ(ReadFile(log), "");
}

// The scan-colour switch flips the setting and its mark, offers to store it
// as entry 7, and colours the loaded scans anew: from the colour cycle (red
// first) when off, from the time ramp when on.
TEST_F(PreferenceCommands, ScanColoursFromTimeToggleAndRecolourThePlots) {
    InstallPlotLoadHooks();
    // The synthetic scans carry no time stamps to check.
    bCheckTimeStamps = 0;
    LoadSigmoidScans(window.get(), session.programFolder() + "/", 3);
    ASSERT_NE(CurrentPlots.pDataPlot, nullptr);
    bScanColorFromTime = 1;
    BuildDataPlots();
    // Taken while the switch is on, as the reference for the colour that must return after two
    // flips.
    const platform::Rgb ramp = CurrentPlots.pDataPlot->GetCurveColor(0);
    session.clearTranscript();

    session.answer(IdYes, "save as default setting?");
    Command(609);
    EXPECT_EQ(bScanColorFromTime, 0);
    EXPECT_FALSE(menu().isChecked(609));
    EXPECT_EQ(Entry(7), "0.000000");
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveColor(0), platform::rgb(255, 0, 0));
    EXPECT_EQ(CurrentPlots.pResidualPlot->GetCurveColor(0), platform::rgb(255, 0, 0));
    EXPECT_GT(menu().invalidateCount(), 0);

    session.answer(IdNo, "save as default setting?");
    Command(609);
    EXPECT_EQ(bScanColorFromTime, 1);
    EXPECT_TRUE(menu().isChecked(609));
    EXPECT_EQ(Entry(7), "0.000000") << "not stored on No";
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveColor(0), ramp);
    FreeDataSet();
    // The hooks are global and would otherwise stay installed for later tests.
    LoadHooks = DataSetHooks{};
}

// A stored setting that is off clears the mark the menu starts with.
TEST_F(PreferenceCommands, TheScanColourMarkFollowsTheStoredSetting) {
    ASSERT_TRUE(SetProgramPreference(7, 0));
    // The window from SetUp started before the entry was changed, so a second start is needed to
    // read it.
    MakeStartedWindow();
    ASSERT_EQ(bScanColorFromTime, 0);
    EXPECT_FALSE(menu().isChecked(609));
}

}  // namespace
