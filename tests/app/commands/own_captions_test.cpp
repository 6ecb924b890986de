// The boxes and prompts of a command are captioned with that command's name,
// not another's, from the program's start-up: the note of the switch to
// Tikhonov-Phillips regularization that each ls-g*-based or zone model shows
// when maximum entropy was on, and the prompt of Data Mark Size. The menu
// names the speed-step files as they are called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/sigmoid_scans_at_startup.h"
#include "state/preference_settings.h"
#include "tests/support/lamm_options_guard.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

struct NoteCase {
    int command;
    const char* caption;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.command;
}

const NoteCase kNotes[] = {
    {288, "ls-g(s)"},
    {511, "Analytical Zone Centrifugation c(s)"},
    {510, "Analytical Zone Centrifugation ls-g*(s)"},
    {501, "Electrophoresis: ls-g*(v)"},
};

class OwnCaptions : public SigmoidScansAtStartup {
  private:
    // ls-g*(s) switches on the times from w^2t.
    modeltest::LammOptionsGuard lammOptions_;
};

class RegularizationNote : public OwnCaptions, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(RegularizationNote, NamesTheModelChosen) {
    const NoteCase& c = GetParam();
    bRegTikhonov = bRegShowBoth = 0;
    bRegMaxEnt = 1;
    Run(c.command);
    std::vector<Event> notes;
    for (const Event& box : session.events(Event::Kind::Box)) {
        if (box.text == "Please Note: Switching now to Tikhonov-Phillips Regularization") {
            notes.push_back(box);
        }
    }
    ASSERT_EQ(notes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(notes[0].caption, c.caption);
    EXPECT_EQ(bRegTikhonov, 1);
    EXPECT_TRUE(session.window().isChecked(c.command));
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, RegularizationNote, ::testing::ValuesIn(kNotes),
                         [](const auto& info) { return std::to_string(info.param.command); });

TEST_F(OwnCaptions, DataMarkSizeAsksUnderItsName) {
    LoadScans();
    session.enter("4");
    Run(211);
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u) << session.transcriptText();
    EXPECT_EQ(prompts[0].caption, "Data Mark Size");
    EXPECT_EQ(nCurrentSymbolSize, 4);
}

// Both items of the conversion, in the equilibrium tools and in the loading
// tools.
TEST_F(OwnCaptions, TheSpeedStepConversionNamesItsFiles) {
    std::vector<std::string> texts;
    const std::function<void(const std::vector<platform::MenuItem>&)> find =
        [&](const std::vector<platform::MenuItem>& items) {
            for (const platform::MenuItem& item : items) {
                if (item.id == 928) {
                    texts.push_back(item.text);
                }
                find(item.popup);
            }
        };
    find(session.window().menu());
    ASSERT_EQ(texts.size(), 2u);
    for (const std::string& text : texts) {
        EXPECT_EQ(text, "Convert speedsteps.txt And speedsteps.EQU");
    }
}

}  // namespace

// With nothing loaded, the switch between M and D that a command makes on
// its way says which temperature it assumes under that command's caption:
// Generate's Single (asked to fit with D and s, then cancelled at its first
// number), the nonideal single species and the electrophoresis Lamm model.
TEST_F(OwnCaptions, TheAssumedTemperatureIsSaidUnderTheCommandThatSwitches) {
    const modeltest::ModelGlobalsGuard model;
    struct Case {
        int command;
        const char* caption;
    };
    const Case cases[] = {{214, "GENERATE DATA"},
                          {227, "Single Species"},
                          {291, "Electrophoresis: Lamm equation for discrete species"}};
    for (const Case& c : cases) {
        if (!FitControl.bParamsAsM) {
            Run(217);
        }
        ASSERT_EQ(FitControl.bParamsAsM, 1);
        Run(198);
        session.clearTranscript();
        if (c.command == 214) {
            session.answer(platform::IdNo, "Fit with M and s instead D and s?").cancel();
        }
        Run(c.command);
        session.dropPendingAnswers();
        std::vector<Event> notes;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.text == "assuming t = 20 'C") {
                notes.push_back(box);
            }
        }
        ASSERT_EQ(notes.size(), 1u) << c.command << session.transcriptText();
        EXPECT_EQ(notes[0].caption, c.caption) << c.command;
    }
}
