// A change of model repaints the window at once: the plots and the fit
// information of the model before do not stay on the screen until some
// later repaint.
#include <gtest/gtest.h>

#include "app/started_program_fixture.h"
#include "state/model_flags.h"

namespace {

class ModelChange : public StartedProgramFixture {};

TEST_F(ModelChange, RequestsARepaint) {
    struct Step {
        int command;
        std::uint8_t* selected;
    };
    // c(s), c(M) with invariant D, then back to the discrete species.
    for (const Step& step : {Step{275, &bModelContinuousInS}, Step{277, &bModelCMInvariantD},
                             Step{198, &bModelDiscreteSpecies}}) {
        const int before = session.window().invalidateCount();
        Run(step.command);
        EXPECT_EQ(*step.selected, 1) << step.command;
        EXPECT_GT(session.window().invalidateCount(), before) << step.command;
    }
    // Choosing the model already selected changes nothing and repaints nothing.
    const int before = session.window().invalidateCount();
    Run(198);
    EXPECT_EQ(session.window().invalidateCount(), before);
}

}  // namespace
