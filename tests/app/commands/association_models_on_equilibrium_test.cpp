// The self-association and A + B models sediment their species in the Lamm
// equation, which equilibrium scans are not simulated with: chosen with
// equilibrium scans loaded, a Fit refuses at once in one box naming the
// model, instead of repeating a warning at every evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_states_fixture.h"

namespace {

using platform::headless::Event;

class AssociationModelsOnEquilibrium : public DataStatesFixture {};

TEST_F(AssociationModelsOnEquilibrium, AFitRefusesOnceNamingTheModel) {
    const struct {
        int id;
        const char* name;
    } models[] = {
        {228, "monomer-dimer-tetramer self-association"},
        {520, "monomer-tetramer-octamer self-association"},
        {267, "reacting system A + B = AB"},
    };
    constexpr int kFit = 215;
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Equilibrium));
        // The model as a user chooses it, taking what it offers.
        for (int k = 0; k < 8; ++k) {
            session.answerAsOffered();
        }
        Run(model.id);
        session.dropPendingAnswers();
        session.clearTranscript();
        Run(kFit);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find(std::string("\"") + model.name + "\""), std::string::npos)
            << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("equilibrium"), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    }
}

}  // namespace
