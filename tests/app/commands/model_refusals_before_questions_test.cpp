// Commands that compute with the chosen model on electrophoresis scans, on
// which the model's computation refuses them: Realtime Update Runs c(s) at
// every update, a Monte-Carlo series regularizes c(s) at every iteration
// (the area extrapolation's too). Each says so under its own caption before
// it asks anything, and starts nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "state/realtime_update.h"

namespace {

using platform::headless::Event;

class ModelRefusalsBeforeQuestions : public DataStatesFixture {
  protected:
    // The model chosen as a user chooses it, taking what it offers; then
    // the command, which shows one box and nothing else.
    void CheckRefusedAtOnce(int model, int command, const char* caption, const char* why) {
        for (int k = 0; k < 6; ++k) {
            session.answerAsOffered();
        }
        Run(model);
        session.dropPendingAnswers();
        session.clearTranscript();
        Run(command);
        std::vector<Event> boxes;
        for (const Event& e : session.transcript()) {
            if (e.kind == Event::Kind::Box) {
                boxes.push_back(e);
            } else {
                EXPECT_TRUE(e.kind == Event::Kind::Sound || e.kind == Event::Kind::Beep)
                    << session.transcriptText();
            }
        }
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, caption);
        EXPECT_NE(boxes[0].text.find(why), std::string::npos) << boxes[0].text;
    }
};

TEST_F(ModelRefusalsBeforeQuestions, OnElectrophoresisScans) {
    const char* const kWhy = "not implemented for electrophoresis data";
    const struct {
        int model;
        int command;
        const char* caption;
    } cases[] = {
        {275, 540, "Realtime Update of Files"},
        {293, 296, "Monte-Carlo for Distributions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command));
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Electrophoresis));
        ASSERT_NO_FATAL_FAILURE(CheckRefusedAtOnce(c.model, c.command, c.caption, kWhy));
        EXPECT_EQ(bRealtimeUpdate, 0);
    }
}

}  // namespace
