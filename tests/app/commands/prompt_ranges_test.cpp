// The number prompts of Generate and of the data tools, reached from the
// program's start as a user reaches them: a value no cell, rotor, scanner or
// sample has (0, 1e30, -1 where impossible) is refused in a box that names
// the field and its range and asked for again, and the value the prompt
// offers is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/scan_file.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using platform::headless::Event;

// One answer of the script that leads to a prompt or ends the command.
struct PromptStep {
    // Yes, No and Ok answer a message box and Enter types into a prompt, so these four use the
    // text below. Shown takes the value the prompt already holds. Shown, Cancel, DialogOk and
    // ChooseFile ignore the text and can leave it out.
    enum Kind { Enter, Shown, Yes, No, Ok, Cancel, DialogOk, ChooseFile } kind;
    const char* text = "";  // the entry, or the text the box holds
};

// The two steps that carry no text get a constant, so that the lists below read as a sequence of
// answers.
constexpr PromptStep kShown{PromptStep::Shown};
constexpr PromptStep kCancel{PromptStep::Cancel};

// One row is one prompt, reached by one command. For each entry of bad the test plays before, the
// bad value, the offered value and after, in that order, and the command must use up exactly these
// answers. A step too many or too few in a row fails the test even if the range check itself is
// right.
struct RangeCase {
    // Becomes part of the test's name, so it must be unique among the rows and made of letters and
    // digits only.
    const char* name;
    int command;
    DataState data;
    // May be null when the command needs no flag; the test checks for that both before setting it
    // and before putting it back.
    std::uint8_t* flag;              // set after loading: a model, or the kind of data
    std::vector<PromptStep> before;  // the answers up to the prompt
    // Compared in full with the text of the prompt, and the first match counts, so an earlier
    // prompt of the same command must not carry the same line.
    const char* prompt;              // the prompt line
    // Every value here must draw the same refusal. Zero is listed only where the range leaves it
    // out, so the rows for noise and acceleration, whose ranges start at 0, begin with -1 instead.
    std::vector<const char*> bad;
    // Compared in full, so the limits must be spelled as the box prints them, for example 1e+12
    // and not 1e12.
    const char* refusal;            // what the box says of each of them
    // Typed as text and not taken with Shown, because after a refusal the prompt holds the refused
    // entry and Shown would send that back.
    const char* offered;            // the value the prompt offers
    // Empty when the command ends by itself once the value is taken, as with OilVolume. Otherwise
    // it answers what still follows, mostly by cancelling the next prompt.
    std::vector<PromptStep> after;  // the offered value taken, what ends the command
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as RangeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

// The lists for command 214 build on each other in the order in which it asks. This one stops
// before its first prompt, the radial step.
const std::vector<PromptStep> kSingleFirst{{PromptStep::No, "Fit with M and s"}};
// Takes the radial step and the rotor speed as shown and declines the acceleration phase, which
// would ask for an acceleration first. The next prompt is the time interval.
const std::vector<PromptStep> kSingleToInterval{
    {PromptStep::No, "Fit with M and s"}, kShown, kShown, {PromptStep::No, "acceleration phase"}};
// Goes on from the time interval by taking the interval, the number of scans and the noise as
// shown. What is asked next depends on the model flag; with bModelMonomerDimer set it is the
// extinction coefficient.
const std::vector<PromptStep> kSingleToAssociation{{PromptStep::No, "Fit with M and s"},
                                                   kShown,
                                                   kShown,
                                                   {PromptStep::No, "acceleration phase"},
                                                   kShown,
                                                   kShown,
                                                   kShown};
// Command 647 opens with a dialog and a file choice before its first prompt, so each series list
// has to start with these two.
const std::vector<PromptStep> kSeriesFirst{{PromptStep::DialogOk}, {PromptStep::ChooseFile}};

// Takes the first list by value and extends that copy, so the shared lists stay as they are. Lists
// built with it must be defined below the ones they use, since these constants are initialised in
// the order in which they appear.
std::vector<PromptStep> Then(std::vector<PromptStep> steps, const std::vector<PromptStep>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// A series of one radial increment and one speed, without acceleration, up
// to its scan count; then one noise level, up to its menisci.
const std::vector<PromptStep> kSeriesToScans =
    Then(kSeriesFirst, {{PromptStep::Enter, "1"},
                        kShown,
                        {PromptStep::Enter, "1"},
                        kShown,
                        {PromptStep::No, "acceleration phase"},
                        kShown});
// Takes the scan count as shown, then types 1 for each list length and takes the one value that
// follows. A longer list would ask for more values and shift every later answer by one or more
// prompts.
const std::vector<PromptStep> kSeriesToMeniscus =
    Then(kSeriesToScans, {kShown, {PromptStep::Enter, "1"}, kShown, {PromptStep::Enter, "1"}});

// Many rows add a value just past a limit to the plain 0, -1 and 1e30, such as 1001 scans where
// 1000 is the most. Some limits depend on earlier answers: MirrorSecondRadius takes 5.85 as the
// first radius, so 5.85 is refused for the second, which must lie above it. When a command gains
// or loses a question, the lists before and after it have to change in each row that passes it.
const RangeCase kCases[] = {
    {"SingleRadialStep",
     214,
     DataState::Nothing,
     nullptr,
     kSingleFirst,
     "density of points dr (cm)",
     {"0", "1e30", "-1", "1"},
     "the radial step dr must be finite, at least 0.0001 and at most 0.1",
     "0.001",
     {kCancel}},
    {"SingleRotorSpeed",
     214,
     DataState::Nothing,
     nullptr,
     Then(kSingleFirst, {kShown}),
     "rotor speed (rpm)",
     {"0", "1e30", "-1"},
     "the rotor speed must be finite, at least 100 and at most 200000",
     "50000",
     {{PromptStep::No, "acceleration phase"}, kCancel}},
    {"SingleAcceleration",
     214,
     DataState::Nothing,
     nullptr,
     Then(kSingleFirst, {kShown, kShown, {PromptStep::Yes, "acceleration phase"}}),
     "acceleration (rpm/sec)",
     {"-1", "1e30"},
     "the acceleration must be finite, at least 0 and at most 10000",
     "200",
     {kCancel}},
    {"SingleTimeInterval",
     214,
     DataState::Nothing,
     nullptr,
     kSingleToInterval,
     "time interval of scans (sec)",
     {"0", "1e30", "-1"},
     "the time interval must be finite, at least 0.1 and at most 100000",
     "300",
     {kCancel}},
    {"SingleNumberOfScans",
     214,
     DataState::Nothing,
     nullptr,
     Then(kSingleToInterval, {kShown}),
     "number of simulated scans",
     {"0", "1e30", "-1", "1001"},
     "the number of scans must be finite, at least 1 and at most 1000",
     "50",
     {kCancel}},
    {"SingleNoise",
     214,
     DataState::Nothing,
     nullptr,
     Then(kSingleToInterval, {kShown, kShown}),
     "std of noise (OD)",
     {"-1", "1e30"},
     "the std of noise must be finite, at least 0 and at most 1000",
     "0.01",
     {kCancel}},
    {"SingleExtinction",
     214,
     DataState::Nothing,
     &bModelMonomerDimer,
     kSingleToAssociation,
     "extinction coefficient [M^-1cm^-1]",
     {"0", "1e30", "-1"},
     "the extinction coefficient must be finite, above 0 and at most 1e+12",
     "100000",
     {kCancel}},
    {"SingleConcentration",
     214,
     DataState::Nothing,
     &bModelMonomerDimer,
     Then(kSingleToAssociation, {kShown}),
     "total molar concentration [uM]",
     {"0", "1e30", "-1"},
     "the total molar concentration must be finite, above 0 and at most 100000",
     "1",
     {kCancel}},
    {"SingleAssociationConstant",
     214,
     DataState::Nothing,
     &bModelMonomerDimer,
     Then(kSingleToAssociation, {kShown, kShown}),
     "Ka12 [1/M]",
     {"0", "1e30", "-1"},
     "Ka12 must be finite, above 0 and at most 1e+15",
     "500000",
     {kCancel}},
    {"SeriesListLength",
     647,
     DataState::Nothing,
     &bModelDiscreteSpecies,
     kSeriesFirst,
     "# radial increments?",
     {"0", "1e30", "-1"},
     "the number of values must be finite, at least 1 and at most 100",
     "2",
     {kCancel}},
    {"SeriesMeniscus",
     647,
     DataState::Nothing,
     &bModelDiscreteSpecies,
     kSeriesToMeniscus,
     "1 - meniscus (cm)?",
     {"0", "1e30", "7.2"},
     "the meniscus must be finite, above 0 and below the bottom",
     "6.2",
     {kCancel}},
    {"SeriesAutomaticScans",
     647,
     DataState::Nothing,
     &bModelDiscreteSpecies,
     kSeriesToScans,
     "number of simulated scans (0 for auto)",
     {"-1", "1e30"},
     "the number of scans must be finite, at least 0 and at most 1000",
     "0",
     {kCancel}},
    {"SeriesTraceConcentration",
     647,
     DataState::Nothing,
     &bModelDiscreteSpecies,
     Then(kSeriesToMeniscus, {kShown, {PromptStep::Enter, "1"}}),
     "1 - 2nd species concentration (%)?",
     {"-1", "101", "1e30"},
     "the concentration must be finite, at least 0 and at most 100",
     "1",
     {kCancel}},
    {"MirrorFirstRadius",
     886,
     DataState::Velocity,
     nullptr,
     {{PromptStep::Ok, "mirror image"}},
     "first reference radius (cm)",
     {"0", "1e30", "-1", "7.3"},
     "the first reference radius must be finite, at least 3 and at most 7.2",
     "5.85",
     {kCancel}},
    {"MirrorSecondRadius",
     886,
     DataState::Velocity,
     nullptr,
     {{PromptStep::Ok, "mirror image"}, kShown},
     "second reference radius (cm)",
     {"0", "1e30", "-1", "5.85", "14.5"},
     "the second reference radius must be finite, above the first reference radius and at most "
     "14.4",
     "7.15",
     {{PromptStep::No, "upside-down"}, {PromptStep::No, "save data?"}}},
    {"RecalibrationLeftTransition",
     549,
     DataState::Velocity,
     nullptr,
     {},
     "left transition grey-black was at",
     {"0", "1e30", "-1", "7.3"},
     "the left transition must be finite, at least 3 and at most 7.2",
     "5.9",
     {kCancel}},
    {"TimeOffset",
     550,
     DataState::Velocity,
     nullptr,
     {},
     "elapsed time offset (sec)",
     {"1e30", "-1e30", "4e8"},
     "the time offset must be finite, at least -3.2e+08 and at most 3.2e+08",
     "0",
     {kShown, {PromptStep::No, "save new data?"}}},
    {"W2tOffset",
     550,
     DataState::Velocity,
     nullptr,
     {kShown},
     "elapsed w^2t offset (rad^2/sec)",
     {"1e30", "-1e30"},
     "the w^2t offset must be finite, at least -1.403677e+17 and at most 1.403677e+17",
     "0",
     {{PromptStep::No, "save new data?"}}},
    {"ScaleFactor",
     551,
     DataState::Velocity,
     nullptr,
     {},
     "scale factor for scan signals",
     {"0", "1e30", "-1"},
     "the scale factor must be finite, above 0 and at most 1000",
     "1",
     {kCancel}},
    {"NoiseAdded",
     551,
     DataState::Velocity,
     nullptr,
     {kShown},
     "enter magnitude of noise",
     {"-1", "1e30"},
     "the magnitude of noise must be finite, at least 0 and at most 1000",
     "0.005",
     {{PromptStep::No, "save data?"}}},
    {"SubtractedConstant",
     634,
     DataState::Velocity,
     nullptr,
     {},
     "subtract constant (e.g. known baseline)",
     {"1e30", "-1e30"},
     "the constant must be finite, at least -1e+07 and at most 1e+07",
     "0",
     {{PromptStep::No, "save data?"}}},
    {"FringeJumpThreshold",
     287,
     DataState::Velocity,
     nullptr,
     {},
     "enter threshold value",
     {"1e30", "101"},
     "threshold value must be finite and at most 100",
     "0.8",
     {{PromptStep::No, "judge from residuals?"}, {PromptStep::No, "save data?"}}},
    {"InterferenceSortRadius",
     220,
     DataState::Velocity,
     &bInterferenceData,
     {},
     "sort at radius (cm)",
     {"0", "1e30", "-1", "7.3"},
     "the radius must be finite, at least 6 and at most 7.2",
     "7",
     {{PromptStep::No, "save new interference data?"}}},
    {"StretchRotor",
     927,
     DataState::Velocity,
     nullptr,
     {},
     "rotor (4 or 8)",
     {"1e30", "-1", "9"},
     "the rotor must be finite, at least 0 and at most 8",
     "8",
     {{PromptStep::No, "save new data?"}, {PromptStep::No, "maintain field?"}, kCancel}},
    {"StretchModule",
     927,
     DataState::Velocity,
     nullptr,
     {kShown,
      {PromptStep::Yes, "save new data?"},
      {PromptStep::ChooseFile},
      {PromptStep::No, "maintain field?"}},
     "stretch module",
     {"0", "1e30", "-1"},
     "the stretch module must be finite, above 0 and at most 0.0001",
     "9.59e-6",
     {{PromptStep::No, "reload stretched data?"}}},
    {"StokesRadiiViscosity",
     536,
     DataState::LightScattering,
     nullptr,
     {},
     "absolute viscosity of solvent (Poise)",
     {"0", "-1", "1e30"},
     "the viscosity of the solvent must be finite, at least 0.0001 and at most 100",
     "0.01002",
     {}},
    {"OilVolume",
     281,
     DataState::Nothing,
     nullptr,
     {},
     "enter volume of oil used in run [ml]",
     {"-1", "1e30", "3"},
     "the volume of oil must be finite, at least 0 and at most 2",
     "0.05",
     {}},
    {"SpeedStepRate",
     947,
     DataState::Velocity,
     nullptr,
     {},
     "acceleration rate (rpm/sec)",
     {"0", "-1", "1e30"},
     "the rate must be finite, above 0 and at most 10000",
     "280",
     {kCancel}},
    {"SerialFitFirstCell",
     593,
     DataState::Velocity,
     nullptr,
     {{PromptStep::Yes, "incremental cell number?"},
      {PromptStep::No, "incremental highest subdirectory?"}},
     "minimum cell number value",
     {"0", "9", "1e30", "-1"},
     "the minimum cell number must be finite, at least 1 and at most 8",
     "1",
     {kCancel}},
    {"FitUpdatingInterval",
     592,
     DataState::Nothing,
     nullptr,
     {{PromptStep::Yes, "data and fit plot?"},
      {PromptStep::No, "residuals plot?"},
      {PromptStep::No, "residuals bitmap?"},
      {PromptStep::No, "distribution plot?"}},
     "max updating interval (sec)",
     {"-1", "1e30", "3601"},
     "the max updating interval must be finite, at least 0 and at most 3600",
     "2",
     {}},
};

using PromptRangesAtStart = DataStatesFixture;

// Turns the step lists of a row into scripted answers of the session. The test calls Script twice
// around the two typed values, and only then runs the command.
class PromptRanges : public DataStatesFixture, public ::testing::WithParamInterface<RangeCase> {
  protected:
    // Only lines the answers up; nothing is shown until Run starts the command. The order of the
    // calls is therefore the order in which the prompts, boxes and dialogs must come.
    void Script(const std::vector<PromptStep>& steps) {
        for (const PromptStep& step : steps) {
            switch (step.kind) {
                case PromptStep::Enter:
                    session.enter(step.text);
                    break;
                case PromptStep::Shown:
                    session.enterShown();
                    break;
                case PromptStep::Yes:
                    // The text has to match the box that is open, which ties the answer to one
                    // question and not just to its place in the list.
                    session.answer(platform::IdYes, step.text);
                    break;
                case PromptStep::No:
                    session.answer(platform::IdNo, step.text);
                    break;
                case PromptStep::Ok:
                    session.answer(platform::IdOk, step.text);
                    break;
                case PromptStep::Cancel:
                    session.cancel();
                    break;
                case PromptStep::DialogOk:
                    // The callback changes nothing, so the dialog is confirmed with the values it
                    // came up with.
                    session.dialog([](platform::Transfer&) {});
                    break;
                case PromptStep::ChooseFile: {
                    // A folder of its own for each answer: what one answer
                    // saved is not in the way of the next.
                    const std::string folder =
                        session.programFolder() + "/data/chosen" + std::to_string(++chosen_);
                    // Made while the script is lined up, so the folder is there before the command
                    // gets to the file choice. A folder that already exists is no error here.
                    std::filesystem::create_directories(folder);
                    session.choose({folder + "/0000x.RA0"});
                    break;
                }
            }
        }
    }

  private:
    // Counts up over all bad values of a row and starts again for each row, as GoogleTest builds a
    // new fixture object for every test. StretchModule, with three bad values and one file choice
    // in each pass, uses chosen1 to chosen3.
    int chosen_ = 0;
};

// Plays the whole command once for each bad value, then reads the transcript for one refusal and
// for the same prompt asked twice in a row.
TEST_P(PromptRanges, RefuseWhatNoSampleHasAndTakeTheOfferedValue) {
    const RangeCase& c = GetParam();
    // The flag is a global that outlives this test, so its value is kept and put back after the
    // loop. The 0 for a null pointer is never written anywhere.
    const std::uint8_t flagBefore = c.flag ? *c.flag : 0;
    for (const char* bad : c.bad) {
        SCOPED_TRACE(bad);
        // A command that went through changed the scans: each answer meets
        // them as loaded.
        ASSERT_NO_FATAL_FAILURE(Load(c.data));
        // Set on each pass, after Load, so that the command finds it set whatever loading did to
        // it.
        if (c.flag) {
            *c.flag = 1;
        }
        Script(c.before);
        // For SingleRotorSpeed and the bad value 0 the full script is No, Shown, 0, 50000, No,
        // Cancel: the refusal uses up one extra entry at the same prompt.
        session.enter(bad).enter(c.offered);
        Script(c.after);
        Run(c.command);
        // An answer left over means that the command ended or branched earlier than the script
        // expects. The test stops here, as the checks below would then read a different course of
        // prompts.
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<Event> refusals = Refusals();
        // Exactly one refusal covers both halves of the test: the bad value was refused, and
        // neither the offered value nor any answer before or after it was.
        ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
        EXPECT_EQ(refusals[0].text, c.refusal);
        // The refused value is asked for again as typed; the offered value
        // typed then is taken.
        const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
        // Skips the prompts answered by the steps before. For SingleRotorSpeed the first prompt is
        // the radial step, so at stops at 1 and the repeated prompt is at 2.
        std::size_t at = 0;
        while (at < prompts.size() && prompts[at].text != c.prompt) {
            ++at;
        }
        // Catches two cases at once: the prompt never came, which leaves at equal to the size, or
        // it came last and was not asked again. It also keeps the index at + 1 below within range.
        ASSERT_LT(at + 1, prompts.size()) << session.transcriptText();
        EXPECT_EQ(prompts[at + 1].text, c.prompt);
        // The entry must come back character for character, so 1e30 stays 1e30 and is not
        // reformatted as a number.
        EXPECT_EQ(prompts[at + 1].initial, bad);
    }
    if (c.flag) {
        *c.flag = flagBefore;
    }
}

// The generator turns the row's name into the test's name, which lets a single prompt be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(StartedProgram, PromptRanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every answer taken, a set the cell leaves no room for is not generated
// without a word: a meniscus that the loaded model put beyond the bottom of
// the generated cell is named.
TEST_F(PromptRangesAtStart, GenerateSaysWhenNothingWasGenerated) {
    // Selects the model whose meniscus is set next; both must be in place before the command runs.
    bModelDiscreteSpecies = 1;
    // Puts the meniscus 0.3 cm past the bottom of the generated cell at 7.2 cm, a value that comes
    // from the model here and is not typed into a prompt.
    ModelParams.pValue[kMeniscusSlot] = 7.5f;
    // The file chosen at the end of the script lies in this folder, so it is made first.
    std::filesystem::create_directories(session.programFolder() + "/data");
    // Up to the noise these are the answers of kSingleToAssociation. With this model a dialog and
    // the file choice follow.
    session.answer(platform::IdNo, "Fit with M and s")
        .enterShown()
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enterShown()
        .enterShown()
        .dialog([](platform::Transfer&) {})
        .choose({session.programFolder() + "/data/0000x.RA0"});
    Run(214);
    // All answers must be used up, the file choice included, which shows that the message below
    // ends a command that was answered to the end and not one cut short.
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox(
        "no data generated: the meniscus at 7.5 cm lies beyond the bottom at 7.2 cm"))
        << session.transcriptText();
    // The message alone is not enough: no scans may be left loaded either.
    EXPECT_EQ(nScans, 0);
}

}  // namespace
