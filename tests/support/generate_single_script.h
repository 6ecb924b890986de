// The answers a test scripts for Generate's Single between the first question
// and the parameter dialog, with no acceleration phase: the radial spacing
// (cm), the rotor speed as shown, the interval between scans (s), the number
// of scans and the noise. The question whether to fit with M and s comes
// before these only for some models, so each test answers it itself.
#pragma once

#include <string>

#include "platform/headless/headless.h"

namespace generatescript {

inline platform::headless::Session& AnswerSingleSettings(platform::headless::Session& session,
                                                         const std::string& spacing,
                                                         const std::string& interval,
                                                         const std::string& scans,
                                                         const std::string& noise) {
    return session.enter(spacing)
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enter(interval)
        .enter(scans)
        .enter(noise);
}

}  // namespace generatescript
