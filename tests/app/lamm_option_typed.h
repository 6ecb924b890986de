// The Lamm equation's options typed and confirmed by their command, as a
// user sets the solver for an analysis: the offer to save the options as
// the default declined.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/dialogs/lamm_options_dialog.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"

namespace lammoption {

// The field typed with the value and the options confirmed; issue runs a
// command of the window the session serves.
inline void Type(platform::headless::Session& session, const std::function<void(int)>& issue,
                 int field, int value) {
    session.dialog([field, value](platform::Transfer& record) {
        LammField(record, field).text = std::to_string(value);
    });
    session.answer(platform::IdNo,
                   "save new parameters as default? (reset defaults by deleting the file "
                   "'velmorlammparams.ini' and restarting VELMOR)");
    issue(611);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
}

// The grid set coarse: the points of the fixed grid and the upper limit of
// the grid the solver chooses for each kernel from its boundary's width. A
// test that looks at what a model offers, keeps or finds, not at how finely
// it solves the equation, pays for a fraction of the continuous models' 500
// points and of the start's limit of 2000 on sharp boundaries.
inline void CoarseGrid(platform::headless::Session& session, const std::function<void(int)>& issue,
                       int points) {
    // A value the options already hold is not typed again: the options
    // confirmed unchanged offer no save.
    if (LammSolverState.nGridPoints != points) {
        ASSERT_NO_FATAL_FAILURE(Type(session, issue, 616, points));
    }
    if (nGridUpperLimit != points) {
        ASSERT_NO_FATAL_FAILURE(Type(session, issue, 619, points));
    }
    ASSERT_EQ(LammSolverState.nGridPoints, points);
    ASSERT_EQ(nGridUpperLimit, points);
}

}  // namespace lammoption
