// The answers a test scripts for Generate's Single between the first question
// and the parameter dialog, with no acceleration phase: the radial spacing
// (cm), the rotor speed as shown, the interval between scans (s), the number
// of scans and the noise. The question whether to fit with M and s comes
// before these only for some models, so each test answers it itself. And the
// answer to the question before earlier scan files are replaced.
#pragma once

#include <filesystem>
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

// Generate asks once before it replaces scan files of the set's names: a
// test that makes fresh data where it made some before answers Yes, as a
// user who means to replace them does.
inline void AnswerOverwriteOfEarlierScans(platform::headless::Session& session,
                                          const std::string& folder) {
    if (std::filesystem::exists(folder + "00001.ra0")) {
        session.answer(platform::IdYes, "existing scan file");
    }
}

}  // namespace generatescript
