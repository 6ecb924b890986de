// The fitting options by command id: the optimizer choice with its check
// marks and preference entry, the annealing schedule entered through its
// prompts, and the refresh options during a fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/shell_fixture.h"
#include "app/window/preference_file.h"
#include "state/preference_settings.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Starts the program's window with the start-up transcript dropped, so a test counts only the
// boxes and prompts of its own commands. The commands write their choices into the global
// FitControl, which is copied before each test and put back after it.
class FitAlgorithmCommands : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Taken before the window starts, so that TearDown gives back the record as it stood ahead
        // of anything the start-up or a command sets in it.
        saved_ = FitControl;
        MakeStartedWindow();
        session.clearTranscript();
    }
    void TearDown() override { FitControl = saved_; }

    // Line k of the preference file, counted from 1 and without its newline: for k = 3 the loop
    // steps past two newlines. The file must hold at least k lines. A last line without a newline
    // is returned whole, since substr stops at the end of the string.
    std::string Entry(int k) {
        std::string file = ReadFile(szPrefsFile);
        std::size_t start = 0;
        for (int line = 1; line < k; ++line) {
            start = file.find('\n', start) + 1;
        }
        return file.substr(start, file.find('\n', start) - start);
    }

    // Answers the four schedule prompts with what they show.
    void KeepSchedule() { session.enterShown().enterShown().enterShown().enterShown(); }

    FitControlRecord saved_;
};

TEST_F(FitAlgorithmCommands, EachOptimizerIsChosenAloneWithItsCheckMarkAndEntry) {
    struct Case {
        int command;
        std::uint8_t simplex, annealing, ml;
        const char* entry;
    };
    // The first row comes again at the end, so Marquardt-Levenberg is also chosen after another
    // optimizer was on and has to clear that one's flag, check mark and entry.
    const Case cases[] = {
        {824, 0, 0, 1, "3.000000"},
        {825, 0, 1, 0, "2.000000"},
        {826, 1, 0, 0, "1.000000"},
        {824, 0, 0, 1, "3.000000"},
    };
    for (const Case& c : cases) {
        // Only 825 asks for a schedule, and it does so before the save question, so its four
        // answers are queued first.
        if (c.command == 825) {
            KeepSchedule();
        }
        session.answer(IdYes, "save as default setting?");
        Command(c.command);
        EXPECT_EQ(FitControl.bAlgSimplex, c.simplex) << c.command;
        EXPECT_EQ(FitControl.bAlgAnnealing, c.annealing) << c.command;
        EXPECT_EQ(FitControl.bAlgML, c.ml) << c.command;
        EXPECT_EQ(menu().isChecked(826), c.simplex == 1) << c.command;
        EXPECT_EQ(menu().isChecked(825), c.annealing == 1) << c.command;
        EXPECT_EQ(menu().isChecked(824), c.ml == 1) << c.command;
        // Entry 12 keeps the choice as one number with six decimals: 1 for simplex, 2 for
        // annealing, 3 for Marquardt-Levenberg.
        EXPECT_EQ(Entry(12), c.entry) << c.command;
        // An answer left over would mean that a question expected here was not asked, and it would
        // be taken by a later command.
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

// No refuses only the writing: the optimizer is still switched for the session, while the file
// stays the same byte for byte.
TEST_F(FitAlgorithmCommands, NoKeepsThePreferenceFileAsItIs) {
    const std::string stored = ReadFile(szPrefsFile);
    session.answer(IdNo, "save as default setting?");
    Command(824);
    EXPECT_EQ(FitControl.bAlgML, 1);
    EXPECT_EQ(ReadFile(szPrefsFile), stored);
}

TEST_F(FitAlgorithmCommands, TheAnnealingScheduleIsTheOneEntered) {
    session.enter("0.5").enter("12").enter("40").enter("2");
    session.answer(IdNo, "save as default setting?");
    Command(825);
    // The one temperature entered sets both the starting and the current value. 0.5 has an exact
    // float form, so it can be compared for equality.
    EXPECT_EQ(FitControl.fAnnealTmax, 0.5f);
    EXPECT_EQ(FitControl.fAnnealT, 0.5f);
    EXPECT_EQ(FitControl.nAnnealTemperatures, 12);
    EXPECT_EQ(FitControl.nAnnealItersPerT, 40);
    EXPECT_EQ(FitControl.bAnnealFinalSimplex, 1);
    EXPECT_EQ(FitControl.bAnnealFinalML, 0);

    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    const char* texts[] = {"starting 'temperature' (rel increase glob.chisq)",
                           "# of temperature steps", "# of iterations per temperature",
                           "final ML (1), Simplex (2), or none (0)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(prompts[i].text, texts[i]);
        EXPECT_EQ(prompts[i].caption, "Fit With Simulated Annealing");
    }
    // Counts and the choice are shown as whole numbers.
    EXPECT_EQ(prompts[1].initial, "10");
    EXPECT_EQ(prompts[2].initial, "500");
    EXPECT_EQ(prompts[3].initial, "1") << "the final fit shown: Marquardt-Levenberg";
}

TEST_F(FitAlgorithmCommands, TheFinalFitPromptTakesOnlyOneOrTwo) {
    struct Case {
        const char* entry;
        std::uint8_t ml, simplex;
    };
    // A number that is no choice, a fraction among them, is refused and
    // asked again (here cancelled, keeping the choice before and ending the
    // command: nothing is offered to save).
    const Case cases[] = {{"1.0", 1, 0}, {"2", 0, 1}, {"0", 0, 0}, {"-0", 0, 0}};
    // The last two entries choose no final fit, so both flags are 0 when the refusals below start;
    // 1.5 cut down to 1 would then show as bAnnealFinalML set.
    for (const Case& c : cases) {
        session.enterShown().enterShown().enterShown().enter(c.entry);
        session.answer(IdNo, "save as default setting?");
        Command(825);
        EXPECT_EQ(FitControl.bAnnealFinalML, c.ml) << c.entry;
        EXPECT_EQ(FitControl.bAnnealFinalSimplex, c.simplex) << c.entry;
    }
    session.clearTranscript();
    for (const char* refused : {"3", "-1", "1.5"}) {
        session.enterShown().enterShown().enterShown().enter(refused).cancel();
        Command(825);
        EXPECT_EQ(FitControl.bAnnealFinalML, 0) << refused;
        EXPECT_EQ(FitControl.bAnnealFinalSimplex, 0) << refused;
    }
    EXPECT_TRUE(session.shownBox("the final fit must be finite, at least 0 and at most 2"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A Cancel keeps the setting and ends the command, nothing offered to save.
TEST_F(FitAlgorithmCommands, CancelKeepsASettingAndBadCountsAreRefused) {
    // The first prompt is cancelled, so just one prompt may appear.
    session.cancel();
    Command(825);
    EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 1u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("save as default setting?"));
    // 0.4 steps are none and -3 is no count: each is refused and asked again.
    session.enterShown().enter("0.4").enter("-3").cancel();
    Command(825);
    // Re-entering the temperature shown and cancelling at the step count leaves the whole schedule
    // at its starting values, including the settings whose prompts were not reached.
    EXPECT_EQ(FitControl.fAnnealTmax, 2.0f);
    EXPECT_EQ(FitControl.nAnnealTemperatures, 10);
    EXPECT_EQ(FitControl.nAnnealItersPerT, 500);
    EXPECT_EQ(FitControl.bAnnealFinalML, 1);
    // One box for 0.4 and one for -3; the Cancel that follows adds none.
    int refusals = 0;
    for (const Event& e : session.events(Event::Kind::Box)) {
        refusals += e.caption == "Input Error";
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(session.shownBox("# of temperature steps must be finite, at least 1 and at most"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// The interval is asked after the four plot questions, here because two of them were answered Yes.
// The first three answers land in entries 2 to 4 as 1 or 0, the interval in entry 15.
TEST_F(FitAlgorithmCommands, UpdatingPreferencesAreSetAndWritten) {
    session.answer(IdYes, "data and fit plot?")
        .answer(IdNo, "residuals plot?")
        .answer(IdYes, "residuals bitmap?")
        .answer(IdNo, "distribution plot?")
        .enter("2.5");
    Command(592);
    EXPECT_EQ(bUpdateDataPlotDuringFit, 1);
    EXPECT_EQ(bUpdateResidPlotDuringFit, 0);
    EXPECT_EQ(bUpdateBitmapDuringFit, 1);
    EXPECT_EQ(bUpdateDistPlotDuringFit, 0);
    EXPECT_EQ(fMaxUpdateInterval, 2.5f);
    EXPECT_EQ(Entry(2), "1");
    EXPECT_EQ(Entry(3), "0");
    EXPECT_EQ(Entry(4), "1");
    EXPECT_EQ(Entry(15), "2.5");
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "UPDATE DURING FIT");
    }
}

TEST_F(FitAlgorithmCommands, NoUpdatesSkipTheIntervalAndStillWriteTheFile) {
    // With the old file gone, the entries read below can only come from what this command writes.
    std::remove(szPrefsFile.c_str());
    session.answer(IdNo, "data and fit plot?")
        .answer(IdNo, "residuals plot?")
        .answer(IdNo, "residuals bitmap?")
        .answer(IdNo, "distribution plot?");
    Command(592);
    // With four No answers there is nothing to refresh, so no interval is asked and none is queued
    // above.
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_EQ(Entry(4), "0");
    EXPECT_EQ(Entry(5), "0");
}

}  // namespace
