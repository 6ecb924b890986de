// The fluorescence signal option commands by id: the question asked without
// fluorescence data, the questions and prompts of each option in order with
// their captions, what the answers store, the check marks of both ids of a
// pair, Cancel keeping a value, a refused entry asked again, and the
// depletion's switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "data/scan_file.h"
#include "state/fluorescence_options.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Runs the option commands in a started window and reads the outcome from the shared
// FluorescenceSignalOptions record, the menu's check marks and the session's transcript. A test
// first queues the answers with answer, enter or cancel, then issues the command, which uses them
// up in order. A pendingAnswers count of 0 afterwards shows that the command asked for as much as
// was scripted. The options and bFluorescenceData are globals that outlive a test, so the fixture
// copies them when it is constructed and puts them back in TearDown.
class FluorescenceOptionCommands : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        // Drops what the start-up put in the transcript, so that the boxes, prompts and
        // empty-transcript checks count the command's own events.
        session.clearTranscript();
        // With this flag at 0 the option commands first ask whether to proceed; at 1 a test's
        // script can begin with the option's own question.
        bFluorescenceData = 1;
    }
    void TearDown() override {
        FluorescenceSignalOptions = saved_;
        bFluorescenceData = fluorescence_;
    }

    // The texts and captions of the boxes and prompts shown, in order.
    std::vector<std::string> Asked() {
        // Joins text and caption into one string, so that a single comparison of vectors checks
        // wording, caption, order and number at once. Events of other kinds are left out.
        std::vector<std::string> asked;
        for (const Event& e : session.transcript()) {
            if (e.kind == Event::Kind::Box || e.kind == Event::Kind::Prompt) {
                asked.push_back(e.text + " | " + e.caption);
            }
        }
        return asked;
    }

    // Member initializers run before SetUp, so both copies hold the globals as they were before
    // the window was started and before SetUp sets bFluorescenceData.
    FluorescenceSignalOptionsRecord saved_ = FluorescenceSignalOptions;
    std::uint8_t fluorescence_ = bFluorescenceData;
};

// An option's command, the id of its pair that has the menu item, its on
// switch, one of its fit flags and the caption of its command.
struct OptionCase {
    int command, menuId;
    // Pointers to members let one loop set and read a different flag of the same record for each
    // row.
    std::uint8_t FluorescenceSignalOptionsRecord::*on;
    std::uint8_t FluorescenceSignalOptionsRecord::*fit;
    const char* caption;
};
// Each option has two rows, one for each id of its pair, and both name the same menu item. The two
// drift rows watch different fit flags, bFitLinearDrift for 910 and bFitExpRate for 909, so that
// the linear and the exponential part are both seen to be cleared.
const OptionCase kOptions[] = {
    {912, 912, &FluorescenceSignalOptionsRecord::bRadialConvolution,
     &FluorescenceSignalOptionsRecord::bFitConvolutionWidth, "Signal Radial Convolution"},
    {911, 912, &FluorescenceSignalOptionsRecord::bRadialConvolution,
     &FluorescenceSignalOptionsRecord::bFitConvolutionWidth, "Signal Radial Convolution"},
    {914, 914, &FluorescenceSignalOptionsRecord::bExcitationShadow,
     &FluorescenceSignalOptionsRecord::bFitConeRadius, "Signal Excitation Shadow"},
    {913, 914, &FluorescenceSignalOptionsRecord::bExcitationShadow,
     &FluorescenceSignalOptionsRecord::bFitConeRadius, "Signal Excitation Shadow"},
    {910, 910, &FluorescenceSignalOptionsRecord::bSignalDrift,
     &FluorescenceSignalOptionsRecord::bFitLinearDrift, "Signal Amplitude Change With Time"},
    {909, 910, &FluorescenceSignalOptionsRecord::bSignalDrift,
     &FluorescenceSignalOptionsRecord::bFitExpRate, "Signal Amplitude Change With Time"},
    {907, 907, &FluorescenceSignalOptionsRecord::bMagnificationGradient,
     &FluorescenceSignalOptionsRecord::bFitMagnification, "Signal Amplitude Change With Radius"},
    {905, 907, &FluorescenceSignalOptionsRecord::bMagnificationGradient,
     &FluorescenceSignalOptionsRecord::bFitMagnification, "Signal Amplitude Change With Radius"},
};

TEST_F(FluorescenceOptionCommands, WithOtherDataNoSwitchesTheOptionOff) {
    bFluorescenceData = 0;
    for (const OptionCase& c : kOptions) {
        // The switch, the fit flag and the check mark are all set first; otherwise zeros
        // afterwards would not show that the command cleared them.
        FluorescenceSignalOptions.*c.on = 1;
        FluorescenceSignalOptions.*c.fit = 1;
        menu().checkItem(c.menuId, true);
        session.clearTranscript();
        session.answer(IdNo, "proceed anyway?");
        Command(c.command);
        EXPECT_EQ(FluorescenceSignalOptions.*c.on, 0) << c.command;
        EXPECT_EQ(FluorescenceSignalOptions.*c.fit, 0) << c.command;
        EXPECT_FALSE(menu().isChecked(c.menuId)) << c.command;
        // The list must match in full, so a No here also means that none of the option's own
        // questions follow.
        EXPECT_EQ(Asked(),
                  std::vector<std::string>{
                      std::string("this is intended for fluorescence data - proceed anyway? | ") +
                      c.caption})
            << c.command;
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

TEST_F(FluorescenceOptionCommands, YesToTheQuestionGoesOnAsWithFluorescenceData) {
    bFluorescenceData = 0;
    // The answers go, in order, to the fluorescence question, the shadow question, the cone radius
    // prompt and the question whether to fit that radius.
    session.answer(IdYes, "proceed anyway?").answer(IdYes).enter("0.05").answer(IdNo);
    Command(914);
    EXPECT_EQ(FluorescenceSignalOptions.bExcitationShadow, 1);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fShadowConeRadius, 0.05f);
    EXPECT_TRUE(menu().isChecked(914));
}

// Each option's questions and prompts in order, answered; what is stored.
TEST_F(FluorescenceOptionCommands, TheAnswersAreStoredAndBothIdsCheckedWhileOn) {
    using Options = FluorescenceSignalOptionsRecord;
    struct Case {
        const char* name;
        int command, menuId;
        std::function<void(platform::headless::Session&)> answers;
        // The full sequence expected from Asked(), so a question too many, missing or out of order
        // fails the case.
        std::vector<std::string> asked;
        std::function<void(const Options&)> expect;
        // Whether the menu item is to be checked after the command; its opposite is set
        // beforehand.
        bool checked;
    };
    // These endings have the form in which Asked() joins a caption to its text.
    const std::string conv = " | Signal Radial Convolution";
    const std::string shadow = " | Signal Excitation Shadow";
    const std::string time = " | Signal Amplitude Change With Time";
    const std::string radius = " | Signal Amplitude Change With Radius";
    const Case cases[] = {
        {"convolution on",
         912,
         912,
         [](auto& s) { s.answer(IdYes).enter("0.02").answer(IdYes).enter("3"); },
         {"use radial convolution?" + conv, "characteristic width (cm)" + conv,
          "fit characteristic convolution width?" + conv, "consider dist factor" + conv},
         [](const Options& f) {
             EXPECT_EQ(f.bRadialConvolution, 1);
             EXPECT_FLOAT_EQ(f.fConvolutionWidth, 0.02f);
             EXPECT_EQ(f.bFitConvolutionWidth, 1);
             EXPECT_FLOAT_EQ(f.fConvolutionRange, 3.0f);
         },
         true},
        {"convolution off",
         911,
         912,
         [](auto& s) { s.answer(IdNo); },
         {"use radial convolution?" + conv},
         [](const Options& f) {
             // The No must clear the fit flag along with the switch, as no fit question follows to
             // do so.
             EXPECT_EQ(f.bRadialConvolution, 0);
             EXPECT_EQ(f.bFitConvolutionWidth, 0);
         },
         false},
        {"shadow on",
         914,
         914,
         [](auto& s) { s.answer(IdYes).enter("0.05").answer(IdYes); },
         {"account for excitation shadow at bottom of cell??" + shadow, "cone radius (cm)" + shadow,
          "fit cone radius?" + shadow},
         [](const Options& f) {
             EXPECT_EQ(f.bExcitationShadow, 1);
             EXPECT_FLOAT_EQ(f.fShadowConeRadius, 0.05f);
             EXPECT_EQ(f.bFitConeRadius, 1);
         },
         true},
        {"gradient on",
         907,
         907,
         [](auto& s) { s.answer(IdYes).enter("1.05").answer(IdNo); },
         {"use radial magnification gradient?" + radius, "1+da/dr" + radius,
          "fit radial magnification gradient?" + radius},
         [](const Options& f) {
             EXPECT_EQ(f.bMagnificationGradient, 1);
             EXPECT_FLOAT_EQ(f.fMagnificationFactor, 1.05f);
             EXPECT_EQ(f.bFitMagnification, 0);
         },
         true},
        {"drift linear and exponential",
         910,
         910,
         [](auto& s) {
             // The drift is typed in percent per hour and stored as a fraction: 5 becomes 0.05.
             s.answer(IdYes).enter("5").answer(IdNo);
             // The rate is stored as typed, 0.5, while the level is typed in percent, so 70
             // becomes 0.7. The level's fit question comes before the rate's, so Yes then No
             // leaves bFitExpLevel at 1 and bFitExpRate at 0.
             s.answer(IdYes).enter("0.5").enter("70").answer(IdYes).answer(IdNo);
         },
         {"use linear temporal magnification drift?" + time, "(df/dt) [%/h]" + time,
          "fit temporal magnification drift?" + time, "use exponential photophysics model?" + time,
          "rate [per h]" + time, "limiting signal level [%]" + time,
          "fit limiting signal level?" + time, "fit temporal magnification drift?" + time},
         [](const Options& f) {
             EXPECT_EQ(f.bSignalDrift, 1);
             EXPECT_EQ(f.bLinearDrift, 1);
             EXPECT_FLOAT_EQ(f.fLinearDriftPerHour, 0.05f);
             EXPECT_EQ(f.bFitLinearDrift, 0);
             EXPECT_EQ(f.bExpDrift, 1);
             EXPECT_FLOAT_EQ(f.fExpRatePerHour, 0.5f);
             EXPECT_FLOAT_EQ(f.fExpLevel, 0.7f);
             EXPECT_EQ(f.bFitExpLevel, 1);
             EXPECT_EQ(f.bFitExpRate, 0);
         },
         true},
        {"drift linear only",
         909,
         910,
         [](auto& s) { s.answer(IdYes).enterShown().answer(IdYes).answer(IdNo); },
         {"use linear temporal magnification drift?" + time, "(df/dt) [%/h]" + time,
          "fit temporal magnification drift?" + time, "use exponential photophysics model?" + time},
         [](const Options& f) {
             EXPECT_EQ(f.bSignalDrift, 1);
             EXPECT_EQ(f.bLinearDrift, 1);
             EXPECT_EQ(f.bFitLinearDrift, 1);
             EXPECT_EQ(f.bExpDrift, 0);
             // The bitwise or is 0 only if both flags are 0.
             EXPECT_EQ(f.bFitExpRate | f.bFitExpLevel, 0);
         },
         true},
        {"drift neither",
         910,
         910,
         [](auto& s) { s.answer(IdNo).answer(IdNo); },
         {"use linear temporal magnification drift?" + time,
          "use exponential photophysics model?" + time},
         [](const Options& f) {
             EXPECT_EQ(f.bSignalDrift | f.bLinearDrift | f.bExpDrift, 0);
             EXPECT_EQ(f.bFitLinearDrift | f.bFitExpRate | f.bFitExpLevel, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        // Every flag on before, so that what the answers leave off shows.
        Options& f = FluorescenceSignalOptions;
        f.bSignalDrift = f.bLinearDrift = f.bExpDrift = 1;
        f.bFitLinearDrift = f.bFitExpRate = f.bFitExpLevel = 1;
        f.bRadialConvolution = f.bFitConvolutionWidth = 1;
        // Starting from the opposite mark makes the later check fail if the command leaves the
        // menu item alone.
        menu().checkItem(c.menuId, !c.checked);
        session.clearTranscript();
        // The answers have to be queued before the command runs, since it takes them while it is
        // asking.
        c.answers(session);
        Command(c.command);
        EXPECT_EQ(Asked(), c.asked) << c.name;
        c.expect(FluorescenceSignalOptions);
        EXPECT_EQ(menu().isChecked(c.menuId), c.checked) << c.name;
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.name;
    }
}

// A prompt shows the value in its unit; a Cancel keeps the value and ends
// the command, the option as far as it was set.
TEST_F(FluorescenceOptionCommands, PromptsShowTheValueAndCancelKeepsItAndEndsTheCommand) {
    FluorescenceSignalOptions.fLinearDriftPerHour = 0.05f;
    FluorescenceSignalOptions.fExpLevel = 0.7f;
    // The Yes is stored before the drift prompt opens, so after the Cancel bLinearDrift stays 1
    // and the item stays checked although no value was entered.
    session.answer(IdYes).cancel();
    Command(910);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fLinearDriftPerHour, 0.05f);
    EXPECT_EQ(FluorescenceSignalOptions.bLinearDrift, 1);
    EXPECT_TRUE(menu().isChecked(910));
    auto prompts = session.events(Event::Kind::Prompt);
    // Stops the test here if the count is wrong, as the next check indexes the list.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(std::stof(prompts[0].initial), 5.0f) << "the drift is shown in %/h";
    // The one box is the linear drift question: neither its fit question nor the exponential
    // model's question may come after the Cancel.
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u) << session.transcriptText();
    session.clearTranscript();
    // Here the Cancel meets the second prompt of the exponential model. The rate of 0.2 entered
    // before it is kept, and the level stays at 0.7.
    session.answer(IdNo).answer(IdYes).enter("0.2").cancel();
    Command(910);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fExpLevel, 0.7f);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fExpRatePerHour, 0.2f);
    prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(std::stof(prompts[1].initial), 70.0f) << "the level is shown in %";
    // The two boxes are the linear and the exponential question; the fit questions that would
    // follow the level prompt are not reached.
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 2u) << session.transcriptText();
}

// A value the option cannot take is refused where it is typed, named, and
// asked for again.
TEST_F(FluorescenceOptionCommands, ARefusedEntryIsNamedAndAskedAgain) {
    struct Case {
        int command;
        // Each script holds a bad entry and then a good one. The good one is used up only if the
        // prompt comes back, which the pendingAnswers check confirms.
        std::function<void(platform::headless::Session&)> answers;
        const char* refusal;
        std::function<void()> expect;
    };
    // The entries cover a value below 0, values above 10, one that is not a number and 1e300,
    // which is beyond the range of a float. Rows of the same option end on different good values,
    // such as 0.03 and 0.04, so a value left by the row before cannot pass for the new one.
    const Case cases[] = {
        {914, [](auto& s) { s.answer(IdYes).enter("-0.1").enter("0.03").answer(IdNo); },
         "the cone radius must be finite, at least 0 and at most 10",
         [] { EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fShadowConeRadius, 0.03f); }},
        {914, [](auto& s) { s.answer(IdYes).enter("1e30").enter("0.04").answer(IdNo); },
         "the cone radius must be finite, at least 0 and at most 10",
         [] { EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fShadowConeRadius, 0.04f); }},
        {912, [](auto& s) { s.answer(IdYes).enter("nan").enter("0.01").answer(IdNo).enter("2.5"); },
         "the convolution width must be finite, at least 0 and at most 10",
         [] { EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fConvolutionWidth, 0.01f); }},
        {912,
         [](auto& s) { s.answer(IdYes).enter("1e30").enter("0.02").answer(IdNo).enter("2.5"); },
         "the convolution width must be finite, at least 0 and at most 10",
         [] { EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fConvolutionWidth, 0.02f); }},
        {907, [](auto& s) { s.answer(IdYes).enter("1e300").enter("0.98").answer(IdNo); },
         "1+da/dr must be finite",
         [] { EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fMagnificationFactor, 0.98f); }},
    };
    for (const Case& c : cases) {
        session.clearTranscript();
        c.answers(session);
        Command(c.command);
        c.expect();
        bool named = false;
        // The questions are boxes too, so all boxes are searched, and the refusal need only be
        // part of a box's text.
        for (const Event& box : session.events(Event::Kind::Box)) {
            named = named || box.text.find(c.refusal) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.refusal;
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.command;
    }
}

TEST_F(FluorescenceOptionCommands, TheDepletionSwitchTogglesAndKeepsItsValues) {
    FluorescenceSignalOptions.fJOS = 4.5f;
    FluorescenceSignalOptions.bFitJOKs = 1;
    // The first run expects 1, so the test relies on the depletion being off at the start; the
    // second run brings it back to 0.
    Command(925);
    EXPECT_EQ(FluorescenceSignalOptions.bJODepletion, 1);
    Command(925);
    EXPECT_EQ(FluorescenceSignalOptions.bJODepletion, 0);
    // Compared exactly, which is sound because 4.5 has an exact binary form and the switch is not
    // to touch it.
    EXPECT_EQ(FluorescenceSignalOptions.fJOS, 4.5f);
    EXPECT_EQ(FluorescenceSignalOptions.bFitJOKs, 1);
    EXPECT_TRUE(session.transcript().empty()) << "nothing is asked";
}

}  // namespace
