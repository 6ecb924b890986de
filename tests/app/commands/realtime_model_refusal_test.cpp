// Realtime Update Runs the chosen model at every update: with scans the
// model's Run refuses (c(s) on electrophoresis scans), the update says so
// under its own caption before it asks anything, and starts nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "state/realtime_update.h"

namespace {

using platform::headless::Event;

class RealtimeModelRefusal : public DataStatesFixture {};

TEST_F(RealtimeModelRefusal, IsSaidBeforeAnyQuestion) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Electrophoresis));
    // c(s), as a user chooses it; whatever it asks is taken as offered.
    for (int k = 0; k < 4; ++k) {
        session.answerAsOffered();
    }
    Run(275);
    session.dropPendingAnswers();
    session.clearTranscript();
    Run(540);
    const std::vector<Event> shown = session.transcript();
    std::vector<Event> boxes;
    for (const Event& e : shown) {
        if (e.kind == Event::Kind::Box) {
            boxes.push_back(e);
        } else {
            EXPECT_TRUE(e.kind == Event::Kind::Sound || e.kind == Event::Kind::Beep)
                << session.transcriptText();
        }
    }
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Realtime Update of Files");
    EXPECT_EQ(bRealtimeUpdate, 0);
}

}  // namespace
