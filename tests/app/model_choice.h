// A model command given as a user who takes what its questions show: each
// prompt answered with its entry, each question with No (no flotation, no
// plot, no new calibration). A question the command asked is answered when
// the command is given again.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace modelchoice {

// run gives the command (as the fixture's Run does); a command that asks
// more than eight questions fails the test.
inline void ChooseAnswering(platform::headless::Session& session, int id,
                            const std::function<void(int)>& run) {
    std::vector<bool> prompts;
    for (int attempt = 0; attempt < 8; ++attempt) {
        for (const bool prompt : prompts) {
            if (prompt) {
                session.enterShown();
            } else {
                session.answer(platform::IdNo);
            }
        }
        try {
            run(id);
            return;
        } catch (const platform::headless::UnansweredQuestion& question) {
            const std::string what = question.what();
            ASSERT_NE(what.find("question: "), std::string::npos) << what;
            prompts.push_back(what.find("question: prompt") != std::string::npos);
            session.dropPendingAnswers();
        }
    }
    FAIL() << "model " << id << " asks more than 8 questions";
}

}  // namespace modelchoice
