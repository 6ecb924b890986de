// Prompts and results that took a wrong number or gave a wrong reason, from
// the program's start-up: "load every n'th file" takes a whole step from 1
// on, a count takes no fraction, Calculate M(s) gives no mass to a sinking
// particle with a negative s, vbar(M) refuses values no relation has and
// answers a refused scale by asking again, and Fit M and s says under its
// own caption that it assumes 20 'C, and an empty coefficient file is said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/sigmoid_scans.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "state/continuous_model_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/solvent_gradient_params.h"

namespace {

using platform::headless::Event;

class WrongNumberPrompts : public DataStatesFixture {
  protected:
    std::vector<std::string> RefusalTexts() const {
        std::vector<std::string> texts;
        for (const Event& e : Refusals()) {
            texts.push_back(e.text);
        }
        return texts;
    }
};

TEST_F(WrongNumberPrompts, LoadEveryNthFileTakesAWholeStepFromOne) {
    const std::string folder = session.programFolder() + "/data/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(folder, 4)) {
        paths.push_back(folder + name);
    }
    bCheckTimeStamps = 0;
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"0", "n must be finite, at least 1 and at most 1000000"},
        {"-1", "n must be finite, at least 1 and at most 1000000"},
        {"1e30", "n must be finite, at least 1 and at most 1000000"},
        {"2.5", "n must be a whole number, at least 1 and at most 1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        session.clearTranscript();
        session.choose(paths).enter(c.typed).enter("2");
        Run(200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(RefusalTexts(), std::vector<std::string>{c.refusal});
        const std::vector<Event> asked = Prompts("load every n'th file:");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].initial, c.typed);
        EXPECT_EQ(nScans, 2);
    }
}

// Generate's number of scans: 5.8 is not taken for 5.
TEST_F(WrongNumberPrompts, ACountTakesNoFraction) {
    session.answer(platform::IdNo, "Fit with M and s")
        .enterShown()
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enter("5.8")
        .cancel();
    Run(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(RefusalTexts(),
              std::vector<std::string>{"the number of scans must be a whole number, at least 1 and "
                                       "at most 1000"});
    const std::vector<Event> asked = Prompts("number of simulated scans");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].initial, "5.8");
    EXPECT_EQ(nScans, 0);
}

// In the solution the program starts with (vbar 0.73 in water) a particle
// sinks: an s below 0 has no mass, an s above 0 has one.
TEST_F(WrongNumberPrompts, CalculateMOfSGivesNoMassForTheWrongSign) {
    ASSERT_LT(SolutionParams.fVRho, 1.0f);
    const struct {
        const char* s;
        const char* said;
    } cases[] = {{"-5", "the values entered give no positive M"}, {"5", " M="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        session.clearTranscript();
        session.enter(c.s).enterShown();
        Run(606);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find(c.said), std::string::npos) << boxes[0].text;
    }
}

// Each refused value is asked for again with the text typed, and the
// relation is switched on with the values then given; "information
// missing" is said only after a Cancel.
TEST_F(WrongNumberPrompts, VbarOfMRefusesValuesNoRelationHas) {
    session.enter("1e30").enter("0.7").enter("1e30").enter("0.01").enter("5.8").enter("1e30");
    session.enter("3");
    Run(279);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(RefusalTexts(),
              (std::vector<std::string>{
                  "the zero offset v0 must be finite, at least 0.04 and at most 3",
                  "the increment a must be finite, at least -3 and at most 3",
                  "the M-scale s must be a whole number, at least -30 and at most 30",
                  "the M-scale s must be finite, at least -30 and at most 30"}));
    EXPECT_EQ(bModelVbarM, 1);
    EXPECT_DOUBLE_EQ(dVbarOfMOffset, 0.7f);
    EXPECT_DOUBLE_EQ(dVbarOfMIncrement, 0.01f);
    EXPECT_EQ(iVbarOfMScale, 3);
    EXPECT_FALSE(session.shownBox("information missing"));
    EXPECT_EQ(Prompts("Enter M-scale s:").back().initial, "1e30");
}

TEST_F(WrongNumberPrompts, FitMAndSSaysItsAssumedTemperatureUnderItsName) {
    Run(217);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "assuming t = 20 'C");
    EXPECT_EQ(boxes[0].caption, "Fit M and s");
}

// A density law chosen in the Inhomogeneous Solvent dialog from an empty
// file would be taken as no law at all: the file is named in a box and the
// law the dialog had stays.
TEST_F(WrongNumberPrompts, AnEmptyCoefficientFileIsSaid) {
    const std::string empty = session.programFolder() + "/density.dat";
    std::ofstream(empty).flush();
    const std::string before = szDensityFile;
    session.dialog([](platform::Transfer& record) { DensgradField(record, 860).checked = true; })
        .choose({empty});
    Run(542);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("Could Not Open New DENSITY(c) Data File: " + empty +
                                 " holds no coefficient"))
        << session.transcriptText();
    EXPECT_EQ(szDensityFile, before);
}

}  // namespace
