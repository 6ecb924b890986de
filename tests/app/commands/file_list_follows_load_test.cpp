// A load of new files makes the file list name the scans it loaded: a list a
// command left behind (Shift Scans to Undo Rotor Stretch sets it to the
// loaded scans and, without the reload, leaves it so) names the earlier set
// no longer, so that a save does not ask about the earlier set's files as
// loaded ones and the tools that read the list reach the set shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/sigmoid_scans_at_startup.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/loaded_scan_guard.h"
#include "tests/support/two_species_scan.h"

namespace {

struct NewLoad {
    const char* name;
    int command;
    // Chooses the scans, answering what the load asks.
    std::function<void(platform::headless::Session&, const std::vector<std::string>&)> choose;
};

class FileListFollowsLoad : public SigmoidScansAtStartup,
                            public ::testing::WithParamInterface<NewLoad> {};

TEST_P(FileListFollowsLoad, AfterShiftScansToUndoRotorStretch) {
    ASSERT_NO_FATAL_FAILURE(LoadScans());
    const std::string out = session.programFolder() + "/out/";
    std::filesystem::create_directories(out);
    session.enter("8")
        .answer(platform::IdYes, "save new data?")
        .choose({out + "newscandata"})
        .answer(platform::IdYes, "maintain field?")
        .enterShown()
        .answer(platform::IdNo, "reload stretched data?");
    Run(927);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::string earlierScan = session.programFolder() + "/scans/scan1.ra1";
    ASSERT_TRUE(IsLoadedScanFile(earlierScan)) << "the stretch names the loaded scans";

    const std::string folder = session.programFolder() + "/equilibrium/";
    std::filesystem::create_directories(folder);
    const std::vector<std::string> scans = {WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0),
                                            WriteTwoSpeciesScan(folder + "eq2.ra1", 2000, 0.5)};
    GetParam().choose(session, scans);
    Run(GetParam().command);
    ASSERT_EQ(nScans, 2) << session.transcriptText();

    EXPECT_EQ(std::vector<std::string>(ppListFiles.begin() + 1, ppListFiles.end()), scans);
    EXPECT_EQ(nListFiles, 2);
    EXPECT_FALSE(IsLoadedScanFile(earlierScan)) << "the earlier set is no longer loaded";
}

const NewLoad kNewLoads[] = {
    {"LoadSedimentationEquilibriumData", 515,
     [](platform::headless::Session& s, const std::vector<std::string>& scans) {
         s.choose(scans);
     }},
    {"LoadNewFiles", 200,
     [](platform::headless::Session& s, const std::vector<std::string>& scans) {
         s.choose(scans).enterShown();
     }},
};

INSTANTIATE_TEST_SUITE_P(NewSet, FileListFollowsLoad, ::testing::ValuesIn(kNewLoads),
                         [](const ::testing::TestParamInfo<NewLoad>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
