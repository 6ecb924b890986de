// The equilibrium exponential models by buoyant molar mass (284) and by s
// and D (523) run on the scans loaded, however they were loaded: equilibrium
// scans loaded with Load New Files are fitted by them after the model's own
// note that no equilibrium data are loaded; records, which have no radii,
// are still refused.
#include <gtest/gtest.h>

#include <string>

#include "app/commands/model_data_kinds.h"
#include "app/data_states_fixture.h"
#include "app/model_choice.h"
#include "fitting/rmsd.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace equilibrium_models_on_scans_test {

using platform::headless::Event;

TEST_F(DataStatesFixture, TheEquilibriumModelsRunOnScansLoadedWithLoadNewFiles) {
    bWizardMessages = 0;
    for (const int id : {284, 523}) {
        SCOPED_TRACE("model " + std::to_string(id));
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
        ASSERT_NO_FATAL_FAILURE(
            modelchoice::ChooseAnswering(session, id, [this](int command) { Run(command); }));
        session.dropPendingAnswers();
        ASSERT_NE(SelectedModel(), nullptr);
        ASSERT_EQ(SelectedModel()->id, id);
        EXPECT_TRUE(session.shownBox("please load equilibrium data")) << session.transcriptText();
        session.clearTranscript();
        try {
            Run(213);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The Run asked: it acts.
        }
        session.dropPendingAnswers();
        EXPECT_FALSE(session.shownBox("is not implemented for")) << session.transcriptText();
        session.clearTranscript();
    }
    EXPECT_FALSE(ModelRunsOnDataKind(284, kLightScatteringData));
}

}  // namespace equilibrium_models_on_scans_test
