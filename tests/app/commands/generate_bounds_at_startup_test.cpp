// Generate Single (214) of the discrete species in the program as it starts,
// with values no particle has or that make the simulation long: a species
// the generator cannot simulate is refused in one box before the file is
// chosen and nothing is written; a simulation of a large s that Escape stops
// says so once and writes nothing either.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "data/data_set.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::headless::Event;

class GenerateBoundsAtStartup : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        folder = session.programFolder() + "/bounds/";
        std::filesystem::create_directories(folder);
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        session.clearTranscript();
    }
    void TearDown() override {
        // Back to the parameterization the program started with.
        if (startedAsM != (FitControl.bParamsAsM != 0)) {
            window().CmFitMandS();
        }
        bAbortComputation = 0;
        std::filesystem::remove_all(folder);
        ProgramStartupFixture::TearDown();
    }
    // Single with five scans 300 s apart and no noise, species 1 given the
    // molar mass or D (id 406) and s (id 407) in the Parameters dialog.
    void ScriptSingle(bool byMass, const std::string& massOrD, const std::string& s) {
        session.answer(byMass ? platform::IdYes : platform::IdNo, "Fit with M and s");
        generatescript::AnswerSingleSettings(session, "0.01", "300", "5", "0");
        session.dialog([=](platform::Transfer& record) {
            ParamsText(record, 406) = massOrD;
            ParamsText(record, 407) = s;
        });
    }
    // The same, species 1 holding the values already, as a parameter file
    // written by hand or by an older version leaves them: the dialog refuses
    // such values where they are typed, but takes the ones the program holds
    // back untouched.
    void ScriptSingleWithHeldSpecies(bool byMass, float conc, float massOrD, float s) {
        session.answer(byMass ? platform::IdYes : platform::IdNo, "Fit with M and s");
        generatescript::AnswerSingleSettings(session, "0.01", "300", "5", "0");
        session.dialog([=](platform::Transfer&) {
            DiscreteSpecies.pSpeciesConc[1] = conc;
            DiscreteSpecies.pMOrD[1] = massOrD;
            DiscreteSpecies.pS[1] = s;
        });
    }
    std::size_t FilesWritten() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++count;
        }
        return count;
    }

    std::string folder;
    const bool startedAsM = FitControl.bParamsAsM != 0;
};

// Each value the program holds for species 1 (its concentration, molar mass
// or D, and s) is refused once, naming the species, the quantity and its
// range; no file is chosen or written and no scans are loaded.
TEST_F(GenerateBoundsAtStartup, ASpeciesNoParticleMatchesIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        bool byMass;
        float conc;
        float massOrD;
        float s;
        const char* refusal;
    };
    const Case cases[] = {
        {true, 1.0f, 50000.0f, 1e30f,
         "no data generated: species 1 cannot be simulated: the s of species 1 must be finite, "
         "at least -1000000 and at most 1000000 (it is 1e+30)"},
        {true, 1.0f, -1.0f, 5.0f,
         "no data generated: species 1 cannot be simulated: the molar mass of species 1 must "
         "be finite, at least 1 and at most 1e+13 (it is -1)"},
        {true, 1.0f, 0.0f, 5.0f,
         "no data generated: species 1 cannot be simulated: the molar mass of species 1 must "
         "be finite, at least 1 and at most 1e+13 (it is 0)"},
        {true, 1.0f, 1e30f, 5.0f,
         "no data generated: species 1 cannot be simulated: the molar mass of species 1 must "
         "be finite, at least 1 and at most 1e+13 (it is 1e+30)"},
        {false, 1.0f, 1e30f, 5.0f,
         "no data generated: species 1 cannot be simulated: the D of species 1 must be finite, "
         "at least -100000 and at most 100000 (it is 1e+30)"},
        {true, std::nanf(""), 50000.0f, 5.0f,
         "no data generated: species 1 cannot be simulated: the concentration of species 1 "
         "must be finite, at least -1e+07 and at most 1e+07 (it is nan)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.conc) + ", " + std::to_string(c.massOrD) + ", " +
                     std::to_string(c.s));
        session.clearTranscript();
        ScriptSingleWithHeldSpecies(c.byMass, c.conc, c.massOrD, c.s);
        Command(214);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, c.refusal) << session.transcriptText();
        EXPECT_EQ(boxes.back().caption, "GENERATE DATA");
        int refusals = 0;
        for (const Event& box : boxes) {
            refusals += box.text.rfind("no data generated", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(refusals, 1);
        EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty()) << "no file is chosen";
        EXPECT_EQ(FilesWritten(), 0u);
        EXPECT_EQ(nScans, 0);
    }
}

// A species of 100000 S boundary sweeps to the bottom within the first
// second: the solver takes many short steps before the first scan. Escape,
// pressed once the scans are being simulated, ends the simulation with one
// box, and nothing is written.
TEST_F(GenerateBoundsAtStartup, EscapeStopsALongSimulationAndNothingIsWritten) {
    ScriptSingle(true, "50000", "100000");
    session.choose({folder + "0000x.ra0"});
    for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
        platform::Message key;
        key.kind = kind;
        key.code = platform::KeyEscape;
        session.postWhen([] { return bInteractiveRun != 0 && nScans == 5; }, key);
    }
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text,
              "no data generated: the simulation was stopped before its last scan");
    int stopped = 0;
    for (const Event& box : boxes) {
        stopped += box.text.find("stopped") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(stopped, 1) << session.transcriptText();
    EXPECT_EQ(FilesWritten(), 0u);
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(bAbortComputation, 1);
}

}  // namespace
