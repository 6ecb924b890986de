/*
 * The tests cover the judging of typed text as a number and the prompts that repeat until an
 * answer is acceptable or cancelled. Answers are queued in the session before a prompt function is
 * called, the prompt uses them up in order, and the recorded prompts, boxes and sounds are
 * examined afterwards. The later part does the same for prompts that check a field's range and
 * name the field in the refusal. Sound settings are globals, so the fixture holds a guard object
 * for them next to the session.
 */
#include "numerics/number_prompts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"
#include "sound_globals_guard.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// Both judgements are listed for each text, since a negative number passes the first and fails the
// second, while a text that is no number fails both.
struct NumberCase {
    const char* text;
    bool isNumber;
    bool isNonNegative;
};

// White space around the number is skipped; every spelling of zero is a
// number; a text that holds anything but one number, or whose value is not a
// finite float, is none.
const NumberCase kNumberCases[] = {
    {"0", true, true},           {"0.0", true, true},      {"00", true, true},
    {"-3", true, false},         {"1e5", true, true},      {"2abc", false, false},
    {" 7", true, true},          {"\t8.5", true, true},    {"+4", true, true},
    {"-0.5", true, false},       {"0abc", false, false},   {"", false, false},
    {"5\x01\x07", false, false}, {"5 junk", false, false}, {" 7 ", true, true},
    {"7\t", true, true},         {"-3 x", false, false},   {"0x10", false, false},
    {"1,5", false, false},       {" ", false, false},      {"abc", false, false},
    {"-0", true, true},          {".0", true, true},       {"+0", true, true},
    {" 0", true, true},          {"-0.0", true, true},     {"0e5", true, true},
    {"1e-60", true, true},       {"1e60", false, false},   {"-1e60", false, false},
    {"1e400", false, false},     {"inf", false, false},    {"nan", false, false},
    {"-", false, false},         {".", false, false},      {"e5", false, false},
    {"3.4e38", true, true},      {"1e-40", true, true},
};

// googletest finds this overload through the argument's type and uses it to print the parameter,
// so a failure shows the quoted text instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumberTexts : public ::testing::TestWithParam<NumberCase> {};

// The limits are those of float: 1e60 is an ordinary double but beyond the float maximum of about
// 3.4e38, so it is no number. 1e-60 merely shrinks to zero and is accepted. -0 counts as
// non-negative because it compares equal to 0.
TEST_P(NumberTexts, AreJudgedAsNumbers) {
    const NumberCase c = GetParam();
    EXPECT_EQ(IsNumber(c.text), c.isNumber) << '"' << c.text << '"';
    EXPECT_EQ(IsNonNegativeNumber(c.text), c.isNonNegative) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Prompts, NumberTexts, ::testing::ValuesIn(kNumberCases));

TEST(NumberTextsNull, AreNoNumbers) {
    EXPECT_FALSE(IsNumber(nullptr));
    EXPECT_FALSE(IsNonNegativeNumber(nullptr));
}

// A session that keeps the owner and the field width of every prompt.
class OwnerRecordingSession : public Session {
  public:
    // The call is recorded and then passed on unchanged, so the queued answers and the transcript
    // work as in the base class. Entry i of both lists belongs to the same prompt, and a repeated
    // question adds another entry.
    std::optional<std::string> promptLine(std::string_view caption, std::string_view prompt,
                                          std::string_view initial, int maxChars,
                                          platform::Owner owner) override {
        owners.push_back(owner);
        fieldWidths.push_back(maxChars);
        return Session::promptLine(caption, prompt, initial, maxChars, owner);
    }
    std::vector<platform::Owner> owners;
    std::vector<int> fieldWidths;
};

class NumberPrompt : public ::testing::Test {
  protected:
    std::vector<Event> prompts() const { return session.events(Event::Kind::Prompt); }
    std::vector<Event> beeps() const { return session.events(Event::Kind::Beep); }

    // Members are built in this order and destroyed in reverse, so the guard outlives the session.
    SoundGlobalsGuard soundGlobals;
    OwnerRecordingSession session;
};

// A default value and the exact text that the entry field must open with.
struct DefaultCase {
    float def;
    const char* shown;
};

// "%f" above 0.01, "%e" otherwise; a "%f" text too long for the 14-character
// field gives up decimals, then goes over to "%e".
const DefaultCase kDefaultCases[] = {
    {0.01f, "1.000000e-02"},
    {0.02f, "0.020000"},
    {-5.0f, "-5.000000e+00"},
    {0.0f, "0.000000e+00"},
    {50000.0f, "50000.000000"},
    {6.2f, "6.200000"},
    {1e-7f, "1.000000e-07"},
    {1234567.0f, "1234567.000000"},
    {1e7f, "10000000.00000"},
    {1e12f, "999999995904.0"},
    {8796093022208.0f, "8796093022208"},
    {1e14f, "1.000000e+14"},
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.def << " -> " << c.shown;
}

// The fixture supplies the session and the interface supplies the parameter, so each case gets a
// fresh session.
class PromptDefaults : public NumberPrompt, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(PromptDefaults, AreShownInTheEntry) {
    const DefaultCase c = GetParam();
    // The answer does not matter here; it lets the call return so that the first prompt can be
    // inspected.
    session.enter("1");
    float result = 0;
    ASSERT_TRUE(EnterFloat(&result, c.def, true, "value", "CAPTION"));
    ASSERT_EQ(prompts().size(), 1u);
    // 1e7 would be 15 characters with six decimals, so it keeps five. 1e12 is 999999995904 as a
    // float, and its 12 digits leave room for a point and one decimal. 1e14 has 15 digits even
    // without decimals, so it goes over to the exponent form.
    EXPECT_EQ(prompts()[0].initial, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptDefaults, ::testing::ValuesIn(kDefaultCases));

TEST_F(NumberPrompt, ShownDefaultIsReadBackAsTheSameFloat) {
    for (float def : {0.02f, 6.2f, 1234567.0f, 3.3333333f, 1e12f, 8796093022208.0f}) {
        // Clearing the transcript makes prompts()[0] the first prompt of this round rather than of
        // an earlier default.
        session.clearTranscript();
        session.enter("");  // rejected: the entry is then shown again as typed
        session.cancel();
        float unused = 0;
        EXPECT_FALSE(EnterFloat(&unused, def, true, nullptr, nullptr));
        const std::string shown = prompts()[0].initial;
        // An overlong text would not fit the 14-character field, and a cut one would read back as
        // another number.
        ASSERT_LE(shown.size(), 14u);
        // The tolerance is relative: 3.3333333 is shown as 3.333333, which is off by about 3e-7
        // where about 3e-6 is allowed.
        EXPECT_NEAR(std::stof(shown), def, def * 1e-6) << shown;
    }
}

TEST_F(NumberPrompt, WithoutDefaultTheEntryStartsEmpty) {
    session.enter("2.5");
    float result = 0;
    // The default of 3 is passed, but the false flag after it keeps it out of the entry.
    EXPECT_TRUE(EnterFloat(&result, 3.0f, false, "value", nullptr));
    EXPECT_EQ(prompts()[0].initial, "");
    EXPECT_EQ(result, 2.5f);
}

TEST_F(NumberPrompt, CaptionsAndPromptLines) {
    float result = 0;
    // One answer for each of the five calls below.
    session.enter("1").enter("1").enter("1").enter("1").enter("1");
    EnterFloat(&result, 0, false, "rotor speed (rpm)", nullptr);
    EnterPositiveFloat(&result, 0, false, nullptr, nullptr);
    EnterFloat(&result, 0, false, "p", "");
    EnterFloatInWindow(nullptr, &result, 0, false, "p", nullptr);
    EnterPositiveFloatInWindow(nullptr, &result, 0, false, "p", "SET PREFERENCE");
    const std::vector<Event> shown = prompts();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].caption, "enter float");
    EXPECT_EQ(shown[0].text, "rotor speed (rpm)");
    // A null caption is replaced by the default of the function called, whereas an empty caption
    // is kept as it is. A null prompt line becomes an empty one.
    EXPECT_EQ(shown[1].caption, "enter positive float");
    EXPECT_EQ(shown[1].text, "");
    EXPECT_EQ(shown[2].caption, "");
    EXPECT_EQ(shown[3].caption, "enter float");
    EXPECT_EQ(shown[4].caption, "SET PREFERENCE");
    for (int width : session.fieldWidths) {
        EXPECT_EQ(width, 14);
    }
}

TEST_F(NumberPrompt, OwnerIsTheMainWindowOnlyForTheInWindowVariantsWithAWindow) {
    float result = 0;
    for (int i = 0; i < 6; ++i) {
        session.enter("1");
    }
    // The window comes from the session itself; the last two calls pass null instead and must
    // report the same owner as the variants without a window.
    platform::Window* window = &session.window();
    EnterFloat(&result, 0, false, nullptr, nullptr);
    EnterPositiveFloat(&result, 0, false, nullptr, nullptr);
    EnterFloatInWindow(window, &result, 0, false, nullptr, nullptr);
    EnterPositiveFloatInWindow(window, &result, 0, false, nullptr, nullptr);
    EnterFloatInWindow(nullptr, &result, 0, false, nullptr, nullptr);
    EnterPositiveFloatInWindow(nullptr, &result, 0, false, nullptr, nullptr);
    using platform::Owner;
    EXPECT_EQ(session.owners, (std::vector<Owner>{Owner::None, Owner::None, Owner::MainWindow,
                                                  Owner::MainWindow, Owner::None, Owner::None}));
}

TEST_F(NumberPrompt, RejectedEntryIsNamedAndShownAgain) {
    session.enter("").enter("abc").enter("-2.5");
    float result = 0;
    EXPECT_TRUE(EnterFloat(&result, 1.0f, false, "enter value:", nullptr));
    EXPECT_EQ(result, -2.5f);
    const std::vector<Event> shown = prompts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].initial, "");
    // This entry is empty because the rejected answer was empty, and the next shows the rejected
    // abc. It is the last answer that is repeated, not the default.
    EXPECT_EQ(shown[1].initial, "");
    EXPECT_EQ(shown[2].initial, "abc");
    for (const Event& e : shown) {
        EXPECT_EQ(e.caption, "enter float");
        EXPECT_EQ(e.text, "enter value:");
    }
    // Each refusal names the field the prompt line asks for.
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    for (const Event& e : boxes) {
        // The name is taken from the prompt line "enter value:" without its leading "enter" and
        // its colon.
        EXPECT_EQ(e.text, "value must be finite");
        EXPECT_EQ(e.caption, "Input Error");
        EXPECT_EQ(e.owner, platform::Owner::None);
    }
}

TEST_F(NumberPrompt, PositiveVariantsAskAgainForNegativeNumbers) {
    session.enter("-1").enter("0");
    float result = 5;
    EXPECT_TRUE(EnterPositiveFloat(&result, 5.0f, true, nullptr, "ROTOR"));
    EXPECT_EQ(result, 0.0f);
    EXPECT_EQ(prompts()[1].initial, "-1");
    ASSERT_EQ(session.events(Event::Kind::Box).size(), 1u);
    // Without a prompt line the caption names the field.
    EXPECT_EQ(session.events(Event::Kind::Box)[0].text, "ROTOR must be finite and at least 0");

    session.enter("-0.5").enter("7e-3");
    EXPECT_TRUE(EnterPositiveFloatInWindow(&session.window(), &result, 1, true, nullptr, nullptr));
    EXPECT_FLOAT_EQ(result, 0.007f);
    // With neither prompt line nor caption, the name comes from the default caption "enter
    // positive float". The index is 1 because the box of the first call is still in the
    // transcript.
    EXPECT_EQ(session.events(Event::Kind::Box)[1].text,
              "positive float must be finite and at least 0");
    EXPECT_EQ(session.events(Event::Kind::Box)[1].owner, platform::Owner::MainWindow);
}

TEST_F(NumberPrompt, EverySpellingOfZeroIsTakenAsZero) {
    for (const char* zero : {"-0", "+0", ".0", " 0", "-0.0"}) {
        session.enter(zero);
        float result = 5;
        EXPECT_TRUE(EnterPositiveFloat(&result, 5.0f, true, "count", nullptr)) << zero;
        EXPECT_EQ(result, 0.0f) << zero;
        // -0 and 0 compare equal, so the check above cannot tell them apart. The sign bit shows
        // that a typed "-0" is stored as plain zero.
        EXPECT_FALSE(std::signbit(result)) << zero;
    }
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

TEST_F(NumberPrompt, AcceptedTextIsNarrowedToFloat) {
    session.enter("0.1").enter(" 12 ");
    float result = 0;
    EXPECT_TRUE(EnterFloat(&result, 0, false, nullptr, nullptr));
    // Exact equality holds because 0.1 is rounded to the nearest float, just like the literal;
    // compared with the double 0.1 it would fail.
    EXPECT_EQ(result, 0.1f);
    EXPECT_TRUE(EnterFloat(&result, 0, false, nullptr, nullptr));
    EXPECT_EQ(result, 12.0f);
}

TEST_F(NumberPrompt, NumberWithTextAfterItIsRefusedNotCut) {
    // A parser that stops at the first foreign character would accept 12 and 5 here. The whole
    // text has to be a number, so both are refused and the third answer is taken.
    session.enter("  12abc").enter("5\x01\x07").enter("12");
    float result = 0;
    EXPECT_TRUE(EnterFloat(&result, 0, false, "enter rotor speed:", nullptr));
    EXPECT_EQ(result, 12.0f);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "rotor speed must be finite");
    // The refused text comes back with its leading blanks, and the next one with its control
    // characters, so nothing is trimmed before it is shown again.
    EXPECT_EQ(prompts()[1].initial, "  12abc");
    EXPECT_EQ(prompts()[2].initial, "5\x01\x07");
}

TEST_F(NumberPrompt, CancelLeavesTheResultUntouched) {
    // 7 differs from the default of 3, so a cancel that stored the default would be noticed.
    float result = 7.0f;
    session.cancel();
    EXPECT_FALSE(EnterFloat(&result, 3.0f, true, nullptr, nullptr));
    EXPECT_EQ(result, 7.0f);

    // A cancel after a refused answer must behave just like one at the first prompt.
    session.enter("x").cancel();
    EXPECT_FALSE(
        EnterPositiveFloatInWindow(&session.window(), &result, 3.0f, true, nullptr, nullptr));
    EXPECT_EQ(result, 7.0f);
}

TEST_F(NumberPrompt, NumbersAreReadWithAPointWhateverTheLocale) {
    // The second name is tried when the first is not installed, and the test is skipped when
    // neither is. A German locale writes decimals with a comma, so a locale-aware parser would
    // stop at the point and read 0.5 as 0.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE")) {
        GTEST_SKIP() << "no German locale installed";
    }
    session.enter("0.5");
    float result = 0;
    const bool accepted = EnterFloat(&result, 0.25f, true, nullptr, nullptr);
    const std::string shown = prompts()[0].initial;
    // The locale belongs to the whole process, so it is put back as soon as the results are in
    // local variables and before the checks run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result, 0.5f);
    EXPECT_EQ(shown, "0.250000");
}

TEST_F(NumberPrompt, PlaysTheQuestionCueOnceBeforeAsking) {
    const std::string sounds = session.programFolder() + "/sounds";
    std::filesystem::create_directories(sounds);
    // The file is created before the variants are counted.
    std::ofstream(sounds + "/question.wav") << "RIFF";
    // The folder passed is the parent; the expected path shows that "/sounds" is added to it.
    SetSoundFolder(session.programFolder());
    CountSoundVariants();
    bPlaySounds = 1;
    // The empty answer is refused and forces a second prompt, which shows that the cue belongs to
    // the call and not to each question.
    session.enter("").enter("4");
    float result = 0;
    EXPECT_TRUE(EnterFloat(&result, 0, false, nullptr, nullptr));
    const std::vector<Event> all = session.transcript();
    ASSERT_GE(all.size(), 2u);
    // The cue must be the first event, ahead of the first prompt, and it is started without
    // waiting for its end.
    EXPECT_EQ(all[0].kind, Event::Kind::Sound);
    EXPECT_EQ(all[0].text, sounds + "/question.wav");
    EXPECT_FALSE(all[0].waitToEnd);
    EXPECT_EQ(session.events(Event::Kind::Sound).size(), 1u);
}

}  // namespace

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The range is above 1 and up to 100000. A named bound appears in the refusal by its name, so the
// text says "above s min" and not "above 1".
const NumberField kSMax{
    .name = "s max", .low = 1.0, .lowIncluded = false, .lowName = "s min", .high = 1e5};
// Without a high bound the refusal mentions the lower side alone.
const NumberField kWavelength{.name = "wavelength (nm)", .low = 0, .lowIncluded = false};
// lowIncluded is left at its default, and the cases below accept 0, so a bound belongs to the
// range unless the field says otherwise.
const NumberField kNoise{.name = "noise factor", .low = 0, .high = 1, .highIncluded = true};
const NumberField kOffset{.name = "time offset"};
// As a float 7.2 is about 7.1999998, which is below the double 7.2. A typed 7.2 is therefore
// refused only if the value and the bound are compared in the same precision.
const NumberField kBelow{
    .name = "upper radius", .high = 7.2, .highIncluded = false, .highName = "the bottom"};

// The field is held by pointer, which works because the fields are constants that live as long as
// the program.
struct RefusalCase {
    const NumberField* field;
    const char* typed;
    const char* refusal;  // empty: accepted
};

// Each field against the answers that cannot be its value: not a number,
// not finite (also after narrowing to float), and past either bound, with
// the bounds themselves on the side the field sets.
const RefusalCase kRefusalCases[] = {
    {&kSMax, "abc", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "nan", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "inf", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "1e30", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "1", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "0.5", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "5 junk", "s max must be finite, above s min and at most 100000"},
    {&kSMax, "5\x01\x07", "s max must be finite, above s min and at most 100000"},
    {&kSMax, " 5 ", ""},
    {&kSMax, "1.5", ""},
    {&kSMax, "100000", ""},
    {&kWavelength, "-5", "wavelength (nm) must be finite and above 0"},
    {&kWavelength, "0", "wavelength (nm) must be finite and above 0"},
    {&kWavelength, "1e39", "wavelength (nm) must be finite and above 0"},
    {&kWavelength, "632.8", ""},
    {&kNoise, "1e30", "noise factor must be finite, at least 0 and at most 1"},
    {&kNoise, "-0.1", "noise factor must be finite, at least 0 and at most 1"},
    {&kNoise, "0", ""},
    {&kNoise, "1", ""},
    {&kOffset, "-inf", "time offset must be finite"},
    {&kOffset, "-1e6", ""},
    {&kBelow, "7.2", "upper radius must be finite and below the bottom"},
    {&kBelow, "7.19", ""},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.field->name << " <- \"" << c.typed << '"';
}

class CheckedNumbers : public NumberPrompt, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CheckedNumbers, AreRefusedWithTheFieldAndItsRange) {
    const RefusalCase c = GetParam();
    // The refusal text is also the verdict: an empty string means the answer is accepted. 1e39 is
    // refused for the wavelength although that field has no upper bound, because it becomes
    // infinite as a float.
    EXPECT_EQ(NumberRefusal(*c.field, c.typed), c.refusal);

    // Through the prompt: a refused answer is said in a box and asked again
    // with the answer as typed (here then cancelled); an accepted one is
    // stored at once.
    session.enter(c.typed).cancel();
    // -7 is neither the default nor a value typed in the table, so any store by a refused prompt
    // would show.
    float result = -7;
    const bool entered =
        EnterCheckedFloat(&session.window(), *c.field, &result, 2, true, "value", "CAPTION");
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    if (std::string(c.refusal).empty()) {
        EXPECT_TRUE(entered);
        // The expected value goes through double to float as well, since 632.8 as a double would
        // not equal the stored float.
        EXPECT_EQ(result, static_cast<float>(std::strtod(c.typed, nullptr)));
        EXPECT_TRUE(boxes.empty());
        // An accepted answer ends the call at once, so the queued cancel stays unused and there is
        // no second prompt to check.
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.refusal);
    EXPECT_EQ(boxes[0].caption, "Input Error");
    EXPECT_EQ(boxes[0].owner, platform::Owner::MainWindow);
    ASSERT_GE(prompts().size(), 2u);
    // The default is shown without being checked against the field: 2 appears even for the noise
    // factor, whose upper bound is 1.
    EXPECT_EQ(prompts()[0].initial, "2.000000");
    EXPECT_EQ(prompts()[1].initial, c.typed);
    EXPECT_EQ(prompts()[1].caption, "CAPTION");
    EXPECT_FALSE(entered);
    EXPECT_EQ(result, -7.0f);
}

INSTANTIATE_TEST_SUITE_P(Prompts, CheckedNumbers, ::testing::ValuesIn(kRefusalCases));

TEST_F(NumberPrompt, CheckedPromptAsksUntilAnAnswerPasses) {
    // No cancel is queued, so the call can end only by accepting 532.
    session.enter("nan").enter("-5").enter("532");
    float result = 4;
    EXPECT_TRUE(EnterCheckedFloat(nullptr, kWavelength, &result, 500, true, nullptr, nullptr));
    EXPECT_EQ(result, 532.0f);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, platform::Owner::None);
    EXPECT_EQ(prompts().size(), 3u);
    EXPECT_EQ(prompts()[0].caption, "enter float");
    // The third prompt repeats the second answer, not the first one and not the default of 500.
    EXPECT_EQ(prompts()[2].initial, "-5");
    EXPECT_TRUE(beeps().empty());  // a reason is said, not just beeped
}

TEST(NumberRefusalBounds, InfiniteBoundsAreNoBounds) {
    const NumberField open{.name = "x", .low = -kInf, .high = kInf};
    // -3.4e38 lies just inside the float range, so nothing but the infinite lower bound could have
    // refused it.
    EXPECT_EQ(NumberRefusal(open, "-3.4e38"), "");
    // The text names no range, so infinite bounds read like bounds that were not set. A null
    // answer is refused like any text that is no number.
    EXPECT_EQ(NumberRefusal(open, nullptr), "x must be finite");
}

}  // namespace
