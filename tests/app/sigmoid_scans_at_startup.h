// The program as its start-up leaves it, with the sigmoid velocity scans
// loaded as a user loads them: by Load New Files, and for the size-and-shape
// models after the radial resolution they ask for has been set.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/sigmoid_scans.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

class SigmoidScansAtStartup : public StartedProgramFixture {
  protected:
    // Five sigmoid scans written into "scans/" beside the program and loaded
    // by Load New Files with the shown answer taken; the transcript cleared.
    void LoadScans() {
        const std::string folder = session.programFolder() + "/scans/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(folder, 5)) {
            paths.push_back(folder + name);
        }
        // The sigmoid scans carry no time stamps to check.
        bCheckTimeStamps = 0;
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, 5);
        ASSERT_TRUE(CurrentPlots.pDataPlot);
        session.clearTranscript();
    }

    // The radial resolution the size-and-shape models ask for (0.003 cm),
    // set by its command with nothing loaded; then the scans loaded as above.
    void LoadScansAtFineResolution() {
        session.enter("0.003").answer(platform::IdNo, "save as startup default?");
        Run(590);
        ASSERT_EQ(fRadialResolution, 0.003f);
        LoadScans();
    }
};
