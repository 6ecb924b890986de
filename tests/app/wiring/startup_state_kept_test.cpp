// The guard the tests that start the program hold: a program started and
// closed inside it leaves the model selection, the start species and the
// hook tables start-up fills as they were before, and what its commands keep
// for their next use, so that the next test finds no model selected, no hook
// reaching a window that is gone and no path into a removed folder.
#include "tests/app/startup_state_kept.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/commands/generate_commands.h"
#include "app/window/plot_programs.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "data/load_data.h"
#include "distributions/distribution_state.h"
#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "state/scratch_paths.h"
#include "state/solvent_gradient_params.h"
#include "tests/app/model_flag_table.h"
#include "tests/app/window_messages.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/two_species_scan.h"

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

// Every path of the program: those InitProgramPaths builds, and those set
// outside it, the plot programs' that the window's set-up looks for beside
// the program and the data set's scratch files that a load puts beside the
// data.
std::vector<std::pair<std::string, std::string>> EveryPath() {
    std::vector<std::pair<std::string, std::string>> paths = ProgramPaths();
    paths.insert(paths.end(), {
                                  {"szTarvu3dstPath", szTarvu3dstPath},
                                  {"szTarvu3dmoPath", szTarvu3dmoPath},
                                  {"szTarvundfPath", szTarvundfPath},
                                  {"szTarvundfdPath", szTarvundfdPath},
                                  {"szTarvusasPath", szTarvusasPath},
                                  {"szTarvuxelPath", szTarvuxelPath},
                                  {"szTmpParamsPath", szTmpParamsPath},
                                  {"szSdistPath", szSdistPath},
                                  {"szNotesPath", szNotesPath},
                              });
    return paths;
}

// A program started inside its own guard, in a session folder of its own.
struct ProgramInsideTheGuard {
    ProgramInsideTheGuard() : folder(session.programFolder()) {
        // The application is made once its folder is set, as start-up makes it.
        SetProgramFolder(folder);
        app.emplace();
        app->InitMainWindow();
        app->MainWindow()->SetupWindow();
    }

    StartupStateKept kept;
    platform::headless::Session session;
    const std::string folder;
    std::optional<TXLAApp> app;
};

// A session's folder is removed at its end: no path of the program may point
// into it afterwards, where the next test would read or write.
TEST(StartupStateKept, NoPathPointsIntoTheFolderOfAnEndedSession) {
    StartupStateKept outer;
    std::string folder;
    {
        ProgramInsideTheGuard program;
        folder = program.folder;
        TXLAApp& app = *program.app;
        const std::string data = folder + "/data/";
        std::filesystem::create_directories(data);
        const std::vector<std::string> scans = {WriteTwoSpeciesScan(data + "00001.ra1", 1000, 1.0),
                                                WriteTwoSpeciesScan(data + "00002.ra1", 2000, 1.0)};
        EXPECT_EQ(LoadAllData(app.MainWindow(), SelectionFromPaths(scans)), LoadResult::Loaded);
        for (const auto& [name, path] : EveryPath()) {
            EXPECT_EQ(path.rfind(folder, 0), 0u) << name << " " << path;
        }
        FreeDataSet();
        FreeFileList();
    }
    for (const auto& [name, path] : EveryPath()) {
        EXPECT_EQ(path.find(folder), std::string::npos) << name << " " << path;
    }
}

// What the commands keep for their next use in a session goes back with it:
// the step of a load, which the next load's prompt offers, and the file a
// Generate wrote, which would point the next test's save dialog into a
// removed folder.
TEST(StartupStateKept, WhatCommandsKeepForTheirNextUseGoesBack) {
    StartupStateKept outer;
    const int step = nLoadEveryNth;
    const std::string generated = szGeneratedFile;
    std::string folder;
    {
        ProgramInsideTheGuard program;
        folder = program.folder;
        platform::headless::Session& session = program.session;
        TXLAWindow& window = *program.app->MainWindow();
        bCheckTimeStamps = 0;
        const std::string data = folder + "/data/";
        std::filesystem::create_directories(data + "generated");
        std::vector<std::string> scans;
        for (int k = 1; k <= 3; ++k) {
            scans.push_back(
                WriteTwoSpeciesScan(data + "0000" + std::to_string(k) + ".ra1", 1000 * k, 1.0));
        }
        session.choose(scans).enter("2");
        windowmessages::PostCode(session, window, platform::Msg::Command, 200);
        ASSERT_EQ(nScans, 2) << session.transcriptText();
        ASSERT_EQ(nLoadEveryNth, 2);

        session.answer(platform::IdNo, "Fit with M and s");
        generatescript::AnswerSingle(session, "0.005", "300", "3", "0", data + "generated/");
        windowmessages::PostCode(session, window, platform::Msg::Command, 214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_TRUE(std::filesystem::exists(data + "generated/00003.ra0"))
            << session.transcriptText();
        ASSERT_EQ(szGeneratedFile.rfind(folder, 0), 0u) << szGeneratedFile;
        FreeDataSet();
        FreeFileList();
        // The loading profile Generate leaves as the set's initial one.
        FreeInitialProfile();
    }
    EXPECT_EQ(nLoadEveryNth, step);
    EXPECT_EQ(szGeneratedFile, generated);
    EXPECT_EQ(szGeneratedFile.find(folder), std::string::npos);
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
