// Uses of the commands with kinds of data they are meant for, written down
// apart from the declaration of data kinds: each command, issued from the
// program's start-up with the kind loaded, does what it is for (asks its
// first question, opens its dialog, selects its model) instead of refusing.
// A declaration that refuses one of these uses fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "state/model_flags.h"
#include "tests/support/file_lines.h"

namespace {

using platform::headless::Event;

struct MeantUse {
    const char* name;
    int id;
    DataState state;
    // What the command shows first: a box's or prompt's line, a dialog's
    // title; or nothing, when the command selects its model without asking.
    Event::Kind shows;
    const char* text;
    // The model flag the command sets, if it selects a model.
    const std::uint8_t* selects = nullptr;
};

const MeantUse kMeantUses[] = {
    // Records are scaled, noised, cut and shifted as scans are.
    {"AddNoiseToRecords", 551, DataState::LightScattering, Event::Kind::Prompt,
     "scale factor for scan signals"},
    // The region displayed after the load holds every point of the records:
    // it is weighed as a region of scans is, and said before any question.
    {"ExcludeRegionOfRecords", 581, DataState::LightScattering, Event::Kind::Box,
     "the region -6.0000 - -4.0000 cm would leave fewer than two points in m1.dlsdat\nno data "
     "were excluded"},
    {"SubtractConstantFromRecords", 634, DataState::LightScattering, Event::Kind::Prompt,
     "subtract constant (e.g. known baseline)"},
    // Settings are chosen with any data or none.
    {"VRhoWithRecords", 218, DataState::LightScattering, Event::Kind::Prompt,
     "partial spec. volume = "},
    {"VRhoWithNothing", 218, DataState::Nothing, Event::Kind::Prompt, "partial spec. volume = "},
    {"PolynomOrderWithRecords", 219, DataState::LightScattering, Event::Kind::Prompt,
     "polynom order = "},
    {"LammParametersWithRecords", 611, DataState::LightScattering, Event::Kind::Dialog,
     "Numerical Control of Lamm Equation Solution"},
    // Models whose selection refuses no data.
    {"ZoneSpeciesWithRecords", 246, DataState::LightScattering, Event::Kind::Sound, nullptr,
     &bModelZone},
    {"Geometry282WithRecords", 282, DataState::LightScattering, Event::Kind::Sound, nullptr,
     &bModelGeometry282},
    {"SedEqBuoyantMassWithRecords", 284, DataState::LightScattering, Event::Kind::Box,
     "please load equilibrium data", &bModelSedEq[0]},
    {"SedEqFromSAndDWithRecords", 523, DataState::LightScattering, Event::Kind::Box,
     "please load equilibrium data", &bModelSedEq[1]},
    {"DiscreteSpeciesWithRecords", 198, DataState::LightScattering, Event::Kind::Sound, nullptr,
     &bModelDiscreteSpecies},
    // Commands for some kinds of scans, with the kind they are for.
    {"NonidealSingleWithVelocityScans", 227, DataState::Velocity, Event::Kind::Sound, nullptr,
     &bModelNonidealSingle},
    {"CvWithElectrophoresisScans", 513, DataState::Electrophoresis, Event::Kind::Sound, nullptr,
     &bModelContiV},
    {"HistogramWithVelocityScans", 943, DataState::Velocity, Event::Kind::Box,
     "switch default histogram display on?"},
    {"SortFluorescenceScans", 903, DataState::Fluorescence, Event::Kind::Box,
     "sort all data in this folder?"},
};

void PrintTo(const MeantUse& use, std::ostream* os) {
    *os << use.name;
}

class MeantUses : public DataStatesFixture, public ::testing::WithParamInterface<MeantUse> {};

// The first event the command showed, sounds aside; none when it showed
// nothing.
std::vector<Event> ShownEvents(const std::vector<Event>& transcript) {
    std::vector<Event> shown;
    for (const Event& e : transcript) {
        if (e.kind != Event::Kind::Sound && e.kind != Event::Kind::Beep) {
            shown.push_back(e);
        }
    }
    return shown;
}

TEST_P(MeantUses, TheCommandDoesWhatItIsFor) {
    const MeantUse& use = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(use.state));
    // The first question is declined, so that it stands in the transcript and
    // the command ends there.
    if (use.shows == Event::Kind::Prompt || use.shows == Event::Kind::Dialog) {
        session.cancel();
    } else if (use.shows == Event::Kind::Box && std::string(use.text).ends_with('?')) {
        session.answer(platform::IdNo, use.text);
    }
    try {
        Run(use.id);
    } catch (const platform::headless::UnansweredQuestion&) {
        // A question after the first: the first is in the transcript.
    }
    session.dropPendingAnswers();
    const std::vector<Event> shown = ShownEvents(session.transcript());
    if (!use.text) {
        EXPECT_TRUE(shown.empty()) << session.transcriptText();
    } else {
        ASSERT_FALSE(shown.empty()) << session.transcriptText();
        EXPECT_EQ(shown[0].kind, use.shows) << session.transcriptText();
        const std::string& said =
            use.shows == Event::Kind::Dialog ? shown[0].caption : shown[0].text;
        EXPECT_EQ(said, use.text) << session.transcriptText();
    }
    if (use.selects) {
        EXPECT_EQ(*use.selects, 1) << session.transcriptText();
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, MeantUses, ::testing::ValuesIn(kMeantUses),
                         [](const auto& info) { return std::string(info.param.name); });

// Records have an experiment file of their own type for the sibling program:
// no optics are asked for them, and the file says a light-scattering
// experiment with its fixed noise, centerpiece, path length and no rotor.
TEST_F(DataStatesFixture, ExportWritesTheExperimentFileOfRecords) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const std::string xp = session.tempFolder() + "/records.xp";
    session.choose({xp}).enterShown().enterShown().enterShown();
    session.answer(platform::IdNo, "launch CORVANE with data?");
    Run(577);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(Prompts("optical pathlength (cm)").empty());
    EXPECT_TRUE(Prompts("rotor type (4 or 8)").empty());
    const std::vector<std::string> lines = FileLines(xp);
    ASSERT_FALSE(lines.empty()) << session.transcriptText();
    EXPECT_EQ(lines[0], "1 (ExperimentType: DLS)");
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("0.000100 (ExperimentalNoise)"));
    EXPECT_TRUE(has("0 (Centerpiece)"));
    EXPECT_TRUE(has("1.000000 (pathlength)"));
    EXPECT_TRUE(has("0 (rotor type:  NOROTOR)"));
}

}  // namespace
