// The guard the tests that start the program hold: a program started and
// closed inside it leaves the model selection, the start species and the
// hook tables start-up fills as they were before, so that the next test finds
// no model selected and no hook reaching a window that is gone.
#include "tests/app/startup_state_kept.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "distributions/distribution_state.h"
#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "tests/app/model_flag_table.h"

namespace {

template <typename T>
void Clear(T& record) {
    if constexpr (std::is_array_v<T>) {
        std::fill(std::begin(record), std::end(record), std::remove_extent_t<T>{});
    } else {
        record = T{};
    }
}

TEST(StartupStateKept, AStartedProgramLeavesNothingOfItsStartBehind) {
    StartupStateKept outer;
    for (const NamedFlag& f : AllModelFlags()) {
        *f.flag = 0;
    }
    std::apply([](auto&... record) { (Clear(record), ...); }, StartupRecords());
    pExtraValue[1] = 7;
    {
        StartupStateKept kept;
        platform::headless::Session session;
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(platform::programFolder());
        TXLAApp app;
        app.InitMainWindow();
        app.MainWindow()->SetupWindow();
        // What start-up writes: the start model with its species, and hooks
        // of every kind, some reaching the window.
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        ASSERT_EQ(DiscreteSpecies.pPresent[1], 1);
        ASSERT_EQ(pExtraValue[1], 0);
        ASSERT_TRUE(LoadHooks.deletePlots);
        ASSERT_TRUE(RunEngines.runEqTest);
        ASSERT_TRUE(PlannerHooks.requestRedraw);
        ASSERT_TRUE(ModelResetHooks.closeEqTest);
    }
    for (const NamedFlag& f : AllModelFlags()) {
        EXPECT_EQ(*f.flag, 0) << f.name;
    }
    EXPECT_EQ(DiscreteSpecies.pPresent[1], 0);
    EXPECT_EQ(pExtraValue[1], 7);
    EXPECT_FALSE(LoadHooks.deletePlots);
    EXPECT_FALSE(RunEngines.runEqTest);
    EXPECT_FALSE(PlannerHooks.requestRedraw);
    EXPECT_FALSE(ModelResetHooks.closeEqTest);
}

// Every path InitProgramPaths builds, by name.
std::vector<std::pair<std::string, std::string>> ProgramPaths() {
    std::vector<std::pair<std::string, std::string>> paths = {
        {"szProgramFolder", szProgramFolder},
        {"szShippedFolder", szShippedFolder},
        {"szSettingsFolder", szSettingsFolder},
        {"szTempFolder", szTempFolder},
        {"szPrefsFile", szPrefsFile},
        {"szLammPrefsFile", szLammPrefsFile},
        {"szPlannerPrefsFile", szPlannerPrefsFile},
        {"szLastFolderFile", szLastFolderFile},
        {"szViscosityFile", szViscosityFile},
        {"szDensityFile", szDensityFile},
        {"szIntegrRangeFile", szIntegrRangeFile},
        {"szIntegrRangeFile2", szIntegrRangeFile2},
        {"szCorvaneExe", szCorvaneExe},
        {"szDistribScratch", szDistribScratch},
        {"szBoundaryFractsScratch", szBoundaryFractsScratch},
        {"szNonIdCtotScratch", szNonIdCtotScratch},
        {"szMLResultFile", szMLResultFile},
        {"szMofsFile", szMofsFile},
        {"szWormChainMofsFile", szWormChainMofsFile},
        {"szSedCoefficientFile", SolventGradientParams.szSedCoefficientFile},
        {"szDiffCoefficientFile", SolventGradientParams.szDiffCoefficientFile},
        {"szCosoluteDataFolder", SolventGradientParams.szCosoluteDataFolder},
    };
    for (int cue = 0; cue < kSoundCueCount; ++cue) {
        paths.emplace_back("szSoundFiles[" + std::to_string(cue) + "]", szSoundFiles[cue]);
    }
    return paths;
}

// A session's folder is removed at its end: no path of the program may point
// into it afterwards, where the next test would read or write.
TEST(StartupStateKept, NoPathPointsIntoTheFolderOfAnEndedSession) {
    StartupStateKept outer;
    std::string folder;
    {
        StartupStateKept kept;
        platform::headless::Session session;
        folder = session.programFolder();
        SetProgramFolder(folder);
        InitProgramPaths();
        for (const auto& [name, path] : ProgramPaths()) {
            ASSERT_EQ(path.rfind(folder, 0), 0u) << name << " " << path;
        }
    }
    for (const auto& [name, path] : ProgramPaths()) {
        EXPECT_EQ(path.find(folder), std::string::npos) << name << " " << path;
    }
}

// A Run sizes the grid and frees the grid's arrays at its end; the next test
// finds the size the arrays it has match.
TEST(StartupStateKept, TheSizeOfALastRunsGridGoesBack) {
    const int components = nKernelComponents;
    const int unknowns = nRegComponents;
    {
        StartupStateKept kept;
        nKernelComponents = nRegComponents = 100;
    }
    EXPECT_EQ(nKernelComponents, components);
    EXPECT_EQ(nRegComponents, unknowns);
}

}  // namespace
