// Keys for a light-scattering time course under test: how many polls of the
// keyboard one window's distribution takes, and the keys posted so that each
// arrives while the course waits after a window.
#pragma once

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/time_resolved_dls.h"
#include "platform/headless/headless.h"

namespace dls_course {

// The polls one window's distribution takes, on the loaded data.
inline int PollsOfOneWindow(platform::headless::Session& session) {
    EXPECT_TRUE(SetupContiGrid());
    iSubsetFirst = iSubsetLast = 1;
    const int before = session.pollCount();
    RunContiSedSubset(nullptr);
    return session.pollCount() - before;
}

// The keys, the n-th posted after n windows' polls and a margin.
inline void KeysBetweenWindows(platform::headless::Session& session, const std::vector<int>& keys,
                               int pollsPerWindow) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int after = int(i + 1) * (pollsPerWindow + 200);
        for (const platform::Msg kind :
             {platform::Msg::KeyDown, platform::Msg::Char, platform::Msg::KeyUp}) {
            platform::Message message;
            message.kind = kind;
            message.code = keys[i];
            session.postAfterPolls(after, message);
        }
    }
}

}  // namespace dls_course
