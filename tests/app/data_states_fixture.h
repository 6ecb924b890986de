// The program from its start-up in one of the data states a user meets:
// nothing loaded, velocity scans, equilibrium scans, light-scattering data,
// fluorescence velocity scans or electrophoresis scans, each loaded with the
// program's own load command as the user loads it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/sigmoid_scans.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "state/preference_settings.h"
#include "tests/support/dls_text.h"

enum class DataState {
    Nothing,
    Velocity,
    Equilibrium,
    LightScattering,
    Fluorescence,
    Electrophoresis
};

// The kind of data each data state loads.
inline DataKind KindOf(DataState state) {
    switch (state) {
        case DataState::Nothing:
            break;
        case DataState::Velocity:
            return kVelocityData;
        case DataState::Equilibrium:
            return kEquilibriumData;
        case DataState::LightScattering:
            return kLightScatteringData;
        case DataState::Fluorescence:
            return kFluorescenceData;
        case DataState::Electrophoresis:
            return kElectrophoresisData;
    }
    return kNothingLoaded;
}

inline const char* DataStateName(DataState state) {
    switch (state) {
        case DataState::Nothing:
            return "nothing loaded";
        case DataState::Velocity:
            return "velocity scans";
        case DataState::Equilibrium:
            return "equilibrium scans";
        case DataState::LightScattering:
            return "light-scattering data";
        case DataState::Fluorescence:
            return "fluorescence scans";
        case DataState::Electrophoresis:
            return "electrophoresis scans";
    }
    return "";
}

inline void PrintTo(DataState state, std::ostream* os) {
    *os << DataStateName(state);
}

// The state's name as a test name: "NothingLoaded", "VelocityScans"...
inline std::string DataStateTestName(DataState state) {
    std::string name;
    bool upper = true;
    for (const char* c = DataStateName(state); *c; ++c) {
        if (*c == ' ' || *c == '-') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return name;
}

inline constexpr DataState kDataStates[] = {DataState::Nothing, DataState::Velocity,
                                            DataState::Equilibrium, DataState::LightScattering};

class DataStatesFixture : public StartedProgramFixture {
  protected:
    // Loads the state's data (five scans or three measurements) with Load New
    // Files, Load Equilibrium Data, load DLS Data or Load Electrophoresis
    // Data; the transcript is cleared after it. The fluorescence scans are
    // velocity scans; the electrophoresis scans are the velocity scans loaded
    // as electrophoresis data. With restorePrevious the load's offer of the
    // previous analysis is taken.
    void Load(DataState state, bool restorePrevious = false) {
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        if (state == DataState::LightScattering) {
            paths = WritePlainMeasurements(folder, 3);
            session.choose(paths);
            if (restorePrevious) {
                session.answer(platform::IdYes, "load previous analysis?");
            }
            Run(298);
        } else if (state != DataState::Nothing) {
            const bool velocity = state != DataState::Equilibrium;
            const char type = state == DataState::Fluorescence ? 'F' : 'R';
            for (const std::string& name : WriteSigmoidScans(folder, 5, type)) {
                paths.push_back(folder + name);
            }
            // The sigmoid scans carry no time stamps to check.
            bCheckTimeStamps = 0;
            session.choose(paths);
            if (velocity) {
                session.enterShown();
            }
            if (restorePrevious) {
                session.answer(platform::IdYes, "load previous analysis?");
            }
            Run(state == DataState::Electrophoresis ? 290 : velocity ? 200 : 515);
        }
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
        ASSERT_EQ(bDlsData, state == DataState::LightScattering ? 1 : 0);
        ASSERT_EQ(bEquilibriumData, state == DataState::Equilibrium ? 1 : 0);
        ASSERT_EQ(bFluorescenceData, state == DataState::Fluorescence ? 1 : 0);
        ASSERT_EQ(bAltScanFormat, state == DataState::Electrophoresis ? 1 : 0);
        session.clearTranscript();
    }
    // The prompts shown with the given line, in the order they were asked.
    std::vector<platform::headless::Event> Prompts(const std::string& text) const {
        std::vector<platform::headless::Event> asked;
        for (const platform::headless::Event& e :
             session.events(platform::headless::Event::Kind::Prompt)) {
            if (e.text == text) {
                asked.push_back(e);
            }
        }
        return asked;
    }
    // The boxes in which prompts refused an answer (caption "Input Error").
    std::vector<platform::headless::Event> Refusals() const {
        std::vector<platform::headless::Event> refusals;
        for (const platform::headless::Event& e :
             session.events(platform::headless::Event::Kind::Box)) {
            if (e.caption == "Input Error") {
                refusals.push_back(e);
            }
        }
        return refusals;
    }
};
