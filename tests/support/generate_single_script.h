// The answers a test scripts for Generate's Single between the first question
// and the parameter dialog, with no acceleration phase: the radial spacing
// (cm), the rotor speed as shown, the interval between scans (s), the number
// of scans and the noise. The question whether to fit with M and s comes
// before these only for some models, so each test answers it itself. Then
// the whole of Single up to the scans, and the answer to the question before
// earlier scan files are replaced; and the answers to Generate Series.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// The settings above, the Parameters dialog taken as shown and the scans
// named "0000x.ra0" in the folder (ending in '/') chosen: the answers to
// Single for a model that simulates species of its own.
inline platform::headless::Session& AnswerSingle(platform::headless::Session& session,
                                                 const std::string& spacing,
                                                 const std::string& interval,
                                                 const std::string& scans, const std::string& noise,
                                                 const std::string& folder) {
    return AnswerSingleSettings(session, spacing, interval, scans, noise)
        .dialog([](platform::Transfer&) {})
        .choose({folder + "0000x.ra0"});
}

// The answers to Single for a model of discrete species that asks first
// whether to fit with M and s: No, then the answers above.
inline platform::headless::Session& AnswerSingleOfSpecies(
    platform::headless::Session& session, const std::string& spacing, const std::string& interval,
    const std::string& scans, const std::string& noise, const std::string& folder) {
    session.answer(platform::IdNo, "Fit with M and s");
    return AnswerSingle(session, spacing, interval, scans, noise, folder);
}

// The answers to Single for a continuous model, which simulates the
// distribution file: as above, and No to whether the file's distribution is
// normalized.
inline platform::headless::Session& AnswerSingleOfDistribution(
    platform::headless::Session& session, const std::string& spacing, const std::string& interval,
    const std::string& scans, const std::string& noise, const std::string& folder) {
    return AnswerSingle(session, spacing, interval, scans, noise, folder)
        .answer(platform::IdNo, "is synthetic distribution normalized?");
}

// The answers to Generate Series: the Parameters dialog taken as shown, the
// scans named "0000x.RA0" in the folder (ending in '/') chosen, one radial
// step of 0.005 cm, one rotor speed as shown, no acceleration phase, the
// interval shown, the number of scans, the noise levels given (one as shown
// when none is), one meniscus and one trace concentration as shown, and the
// offset of the folders' numbers.
inline platform::headless::Session& AnswerSeries(platform::headless::Session& session,
                                                 const std::string& folder,
                                                 const std::string& scans,
                                                 const std::vector<std::string>& noises,
                                                 const std::string& offset) {
    session.dialog([](platform::Transfer&) {})
        .choose({folder + "0000x.RA0"})
        .enter("1")
        .enter("0.005")
        .enter("1")
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enter(scans);
    if (noises.empty()) {
        session.enter("1").enterShown();
    } else {
        session.enter(std::to_string(noises.size()));
        for (const std::string& noise : noises) {
            session.enter(noise);
        }
    }
    return session.enter("1").enterShown().enter("1").enterShown().enter(offset);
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
