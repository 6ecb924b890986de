// The prompts that ask for a physical quantity of a sample, its solvent, the
// rotor or the cell, reached from the program's start-up as a user reaches
// them: a value no sample or instrument has (1e30, 0 or -1 where the
// quantity cannot be), and a number with text or control characters after
// it, is refused in a box that names the field and its range and asked for
// again with the answer as typed; the value the prompt offers is taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "state/model_params.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;

// One row is one prompt of one command. The suite runs the whole command again for each entry in
// bad and once more for the offered value, so the row must say how to get from the start of the
// command to its prompt.
struct QuantityPrompt {
    const char* name;
    int command;
    // The data the test loads before the runs. A command that needs scans is given Velocity or
    // Equilibrium, the others start from an empty program.
    DataState data;
    // What the user answers before the prompt: the offered values of the
    // prompts before it, a file dialog, a question.
    std::function<void(Session&)> before;
    // Asked compares this with the recorded text for equality, so the closing space of a text such
    // as "buffer density = " counts.
    const char* prompt;
    // The full text of the box, with the range as the program prints it. A change of a limit in
    // the program has to be made here too.
    const char* refusal;
    // Each entry must lie outside the range in refusal or be no plain number. A quantity that may
    // be 0 therefore leaves "0" out, as the hydration rows do.
    std::vector<const char*> bad;
};

// GoogleTest finds this overload by the argument's type when it names the parameter of a failed
// test. Without it the struct would be printed as raw bytes.
void PrintTo(const QuantityPrompt& c, std::ostream* os) {
    *os << c.name;
}

// Takes the offered value of the given number of prompts, so the number is the count of prompts
// ahead of the tested one: 0 queues nothing and the first prompt is the tested one. A prompt added
// to a command earlier on shifts the number in each later row of that command.
std::function<void(Session&)> PromptsShown(int prompts) {
    // The count is captured by value because the returned function is called long after this one
    // has ended.
    return [prompts](Session& s) {
        for (int i = 0; i < prompts; ++i) {
            s.enterShown();
        }
    };
}

// The entries no quantity that is an amount takes.
const std::vector<const char*> kNotAnAmount = {"1e30", "0", "-1", "5\x01\x07", "5 junk"};
// The entries a quantity that may be 0 or below still refuses.
const std::vector<const char*> kNotAValue = {"1e30", "-1e30", "5\x01\x07", "5 junk"};

// The shared messages are constants because several commands ask for the same quantity and must
// refuse it with the same words and range.
constexpr const char* kMassMessage = "the molar mass must be finite, at least 1 and at most 1e+13";
constexpr const char* kVbarMessage =
    "the partial specific volume must be finite, at least 0.04 and at most 3";
constexpr const char* kDensityMessage =
    "the buffer density must be finite, at least 0.5 and at most 3";
constexpr const char* kPoise =
    "the absolute viscosity must be finite, at least 0.0001 and at most 100";

// The rows copy kNotAnAmount and kNotAValue while the program starts, so both lists must stay
// above the table in this file: variables of one file are initialised in the order they are
// written. Not each prompt of a command has a row: in command 270 the hydration comes after three
// prompts and the density after five, so the one between them is only answered.
const QuantityPrompt kQuantityPrompts[] = {
    {"AxialRatioMass", 270, DataState::Nothing, PromptsShown(0), "enter molar mass [Da]",
     kMassMessage, kNotAnAmount},
    {"AxialRatioS", 270, DataState::Nothing, PromptsShown(1), "enter sedimentation coefficient [S]",
     "the s-value must be finite, at least -1000000 and at most 1000000", kNotAValue},
    {"AxialRatioVbar", 270, DataState::Nothing, PromptsShown(2),
     "enter partial specific volume [ml/g]", kVbarMessage, kNotAnAmount},
    {"AxialRatioHydration",
     270,
     DataState::Nothing,
     PromptsShown(3),
     "enter hydration [g/g]",
     "the hydration must be finite, at least 0 and at most 10",
     {"1e30", "-1", "5\x01\x07", "5 junk"}},
    {"AxialRatioDensity", 270, DataState::Nothing, PromptsShown(5), "enter buffer density [g/ml]",
     kDensityMessage, kNotAnAmount},
    {"AxialRatioViscosity", 270, DataState::Nothing, PromptsShown(6),
     "enter absolute viscosity (Poise)", kPoise, kNotAnAmount},
    {"S20wS", 582, DataState::Nothing, PromptsShown(0), "enter experimental s-value",
     "the s-value must be finite, at least -1000000 and at most 1000000", kNotAValue},
    {"S20wVbarXp", 582, DataState::Nothing, PromptsShown(1),
     "partial specific volume at (xp) [ml/g]", kVbarMessage, kNotAnAmount},
    {"S20wVbar20", 582, DataState::Nothing, PromptsShown(2),
     "enter partial specific volume at (20,w) [ml/g]", kVbarMessage, kNotAnAmount},
    {"S20wDensity", 582, DataState::Nothing, PromptsShown(3), "enter buffer density [g/ml]",
     kDensityMessage, kNotAnAmount},
    {"S20wViscosity", 582, DataState::Nothing, PromptsShown(4), "enter absolute viscosity (Poise)",
     kPoise, kNotAnAmount},
    {"SphereMass", 276, DataState::Nothing, PromptsShown(0), "enter molar mass [Da]", kMassMessage,
     kNotAnAmount},
    {"SphereOfRadius", 830, DataState::Nothing, PromptsShown(0), "enter particle radius [nm]",
     "the particle radius must be finite, above 0 and at most 100000", kNotAnAmount},
    {"FrictionRadius", 578, DataState::Velocity, PromptsShown(1), "enter radius position [cm]",
     "the radius position must be finite, above 0 and at most 100", kNotAnAmount},
    {"FrictionRatio", 578, DataState::Velocity, PromptsShown(2), "enter frictional ratio",
     "the frictional ratio must be finite, at least 1 and at most 100", kNotAnAmount},
    {"FrictionRotorSpeed", 578, DataState::Velocity, PromptsShown(3), "enter rotor speed [rpm]",
     "the rotor speed must be finite, at least 100 and at most 200000", kNotAnAmount},
    {"FrictionMass", 578, DataState::Velocity, PromptsShown(4), "enter molar mass [Da]",
     kMassMessage, kNotAnAmount},
    {"FrictionRelativeViscosity", 578, DataState::Velocity, PromptsShown(6),
     "enter solution relative viscosity",
     "the relative viscosity must be finite, at least 0.01 and at most 10000", kNotAnAmount},
    {"MofS", 606, DataState::Nothing, PromptsShown(1), "enter hydrated frictional ratio",
     "the frictional ratio must be finite, at least 1 and at most 100", kNotAnAmount},
    {"RadialDilutionS", 461, DataState::Velocity, PromptsShown(0), "enter s-value [S]",
     "the s-value must be finite, at least -1000000 and at most 1000000", kNotAValue},
    {"SequenceTemperature",
     895,
     DataState::Nothing,
     [](Session& s) { PromptsShown(1)(s.text("MKWVTFISLLCLFSSAYSRGVFRRC")); },
     "enter temperature (C)",
     "the temperature must be finite, above -273.15 and at most 300",
     {"1e30", "-300", "5\x01\x07", "5 junk"}},
    {"SequenceRefractiveIndex", 895, DataState::Nothing,
     [](Session& s) { PromptsShown(2)(s.text("MKWVTFISLLCLFSSAYSRGVFRRC")); },
     "enter refractive index of buffer at 25 C",
     "the refractive index of buffer must be finite, at least 1 and at most 3", kNotAnAmount},
    {"EqSpeedLowestMass", 875, DataState::Nothing, PromptsShown(0), "lowest Mw of interest (Da)",
     "the lowest Mw must be finite, at least 1 and at most 1e+13", kNotAnAmount},
    {"EqSpeedBottom", 875, DataState::Nothing, [](Session& s) { s.enter("10000").enter("100000"); },
     "bottom (cm)", "the bottom must be finite, above 0 and at most 100", kNotAnAmount},
    {"VbarOfTheSolution", 218, DataState::Velocity, PromptsShown(0),
     "partial spec. volume = ", kVbarMessage, kNotAnAmount},
    {"VbarAt20", 218, DataState::Velocity, PromptsShown(1),
     "partial spec. volume at 20C = ", kVbarMessage, kNotAnAmount},
    {"BufferDensity", 218, DataState::Velocity, PromptsShown(2),
     "buffer density = ", kDensityMessage, kNotAnAmount},
    {"PolynomOrder",
     219,
     DataState::Velocity,
     PromptsShown(0),
     "polynom order = ",
     "the polynom order must be finite, at least 0 and at most 10",
     {"1e30", "-1", "11", "5\x01\x07", "5 junk"}},
    {"ExtrapolationFactor", 219, DataState::Velocity, PromptsShown(1),
     "extrapolation distance factor",
     "the extrapolation distance factor must be finite, above 0 and at most 100", kNotAnAmount},
    {"ExportDensity", 577, DataState::Velocity,
     [](Session& s) { s.choose({s.tempFolder() + "/data.xp"}); }, "buffer density (g/ml)",
     kDensityMessage, kNotAnAmount},
    {"ExportPathLength", 577, DataState::Velocity,
     [](Session& s) { PromptsShown(3)(s.choose({s.tempFolder() + "/data.xp"})); },
     "optical pathlength (cm)",
     "the optical pathlength must be finite, at least 0.001 and at most 10", kNotAnAmount},
    {"SortedEqExtinction",
     579,
     DataState::Equilibrium,
     [](Session& s) {
         // The argument is evaluated before the call, so the file and the Yes are queued ahead of
         // the two offered values.
         PromptsShown(2)(s.choose({s.tempFolder() + "/eq.ra1"}).answer(IdYes, "make xp files?"));
     },
     "molar extinction coefficient A",
     "extinction coefficient A must be finite, at least 0 and at most 1e+12",
     {"1e30", "-1", "5\x01\x07", "5 junk"}},
    // The cell of the model is taken: its rotor speed, mass, vbar, density,
    // temperature and s are offered.
    {"BroadeningRatio", 889, DataState::Nothing,
     [](Session& s) {
         // No data are loaded for this row, so the cell is set by hand. It happens here because
         // before runs inside RunWith, after Load, and again for each entry.
         Meniscus.fValue = 6.2f;
         Bottom.fValue = 7.2f;
         PromptsShown(6)(s);
     },
     "enter ratio delta-s/s", "the ratio delta-s/s must be finite, above 0 and at most 10",
     kNotAnAmount},
    {"ExportViscosity", 577, DataState::Velocity,
     [](Session& s) { PromptsShown(1)(s.choose({s.tempFolder() + "/data.xp"})); },
     "buffer viscosity (cPoise)",
     "the buffer viscosity in cP must be finite, at least 0.01 and at most 10000", kNotAnAmount},
};

// The loading and the session come from DataStatesFixture. WithParamInterface only adds GetParam,
// so that one test body serves the whole table.
class QuantityPrompts : public DataStatesFixture,
                        public ::testing::WithParamInterface<QuantityPrompt> {
  protected:
    // Runs the command with the answers before the prompt, then the entry
    // (the offered value when null), then Cancel; a run that asks more than
    // the script holds ends there.
    void RunWith(const QuantityPrompt& c, const char* entry) {
        // The runs of one test share a session. Asked and Refusals read the transcript, so it must
        // hold this run alone.
        session.clearTranscript();
        // The order of the script matters: a refused entry makes the prompt come again and the
        // Cancel ends that second asking, while an accepted entry leaves the Cancel for whatever
        // the command asks next.
        c.before(session);
        (entry ? session.enter(entry) : session.enterShown()).cancel();
        try {
            Run(c.command);
        } catch (const platform::headless::UnansweredQuestion&) {
            // Answers still waiting would otherwise be given to the prompts of the next run.
            session.dropPendingAnswers();
        }
    }
    // Each asking is an event of its own, so the size tells the outcome: one when the entry was
    // taken, two when it was refused once and asked for again.
    std::vector<Event> Asked(const QuantityPrompt& c) const {
        std::vector<Event> asked;
        for (const Event& e : session.events(Event::Kind::Prompt)) {
            if (e.text == c.prompt) {
                asked.push_back(e);
            }
        }
        return asked;
    }
};

// For AxialRatioMass and "0" the first prompt gets "0", a box refuses it, the second prompt opens
// with "0" in it and is cancelled. With five bad entries and the offered value that row makes six
// runs of command 270.
TEST_P(QuantityPrompts, RefuseWhatNoSampleHasAndTakeTheOfferedValue) {
    const QuantityPrompt& c = GetParam();
    // A failed ASSERT inside Load would only leave Load. The wrapper ends the test as well, so the
    // commands do not run on data that were not loaded.
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    for (const char* bad : c.bad) {
        RunWith(c, bad);
        const std::vector<Event> asked = Asked(c);
        // This has to be an ASSERT because the next check reads the second element.
        ASSERT_EQ(asked.size(), 2u) << '"' << bad << "\"\n" << session.transcriptText();
        // The control characters must come back unchanged too, so that the user sees what was
        // really typed.
        EXPECT_EQ(asked[1].initial, bad);
        const std::vector<Event> refusals = Refusals();
        // Exactly one box: the Cancel of the second asking must not be taken as another bad value.
        ASSERT_EQ(refusals.size(), 1u) << '"' << bad << "\"\n" << session.transcriptText();
        EXPECT_EQ(refusals[0].text, c.refusal) << '"' << bad << '"';
    }
    // The offered value is confirmed after the bad entries, so this also shows that none of them
    // has become the value on offer.
    RunWith(c, nullptr);
    EXPECT_EQ(Asked(c).size(), 1u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
}

// The row's name ends the test's name. GoogleTest accepts only letters, digits and underscores
// there, and each name may occur once.
INSTANTIATE_TEST_SUITE_P(StartedProgram, QuantityPrompts, ::testing::ValuesIn(kQuantityPrompts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
