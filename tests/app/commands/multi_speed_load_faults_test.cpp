// Load Raw Multi-Speed Data (949) from the program's start-up, of scans in a
// folder where their unstretched copies cannot be written (a read-only
// folder, a full disk): the scans are not loaded uncorrected. The set loaded
// before stays, with its names, data, file list, folder and title; a box
// says that the load did not happen; the scans' folder is as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "platform/replace_file.h"
#include "tests/support/write_faults.h"

namespace {

using write_faults::Fault;

class MultiSpeedLoadFaults : public DataStatesFixture,
                             public ::testing::WithParamInterface<Fault> {};

TEST_P(MultiSpeedLoadFaults, KeepTheSetBeforeAndSaySo) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    const std::vector<std::string> names(ppFileNames.begin() + 1, ppFileNames.begin() + nScans + 1);
    const std::vector<std::string> list(ppListFiles.begin(), ppListFiles.end());
    const std::vector<float> firstScan(ppData[1] + 1, ppData[1] + pnPoints[1] + 1);
    const std::string dataFolder = szDataFolder;
    const std::string title = platform::mainWindow().title();

    // Scans of another run, at two speeds, in a folder of their own.
    const std::string other = session.programFolder() + "/multispeed/";
    std::filesystem::create_directories(other);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(other, 3)) {
        paths.push_back(other + name);
    }
    const std::map<std::string, std::string> files = write_faults::snapshot(other);

    // The written scans carry no time stamps: none are entered.
    session.choose(paths)
        .enter("1")
        .answer(platform::IdNo,
                "Attention: no time stamp information available - enter manually (version# >= 6)?")
        .enter("8");
    {
        const write_faults::ActiveFault fault(GetParam(), other, 400);
        Run(949);
    }
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox(write_faults::reasonOf(GetParam()))) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("the multi-speed scans were not loaded"))
        << session.transcriptText();

    ASSERT_EQ(nScans, int(names.size()));
    EXPECT_EQ(std::vector<std::string>(ppFileNames.begin() + 1, ppFileNames.begin() + nScans + 1),
              names);
    EXPECT_EQ(std::vector<float>(ppData[1] + 1, ppData[1] + pnPoints[1] + 1), firstScan);
    EXPECT_EQ(std::vector<std::string>(ppListFiles.begin(), ppListFiles.end()), list);
    EXPECT_EQ(szDataFolder, dataFolder);
    EXPECT_EQ(platform::mainWindow().title(), title);
    // The scans are as they were, and nothing is beside them: the list of
    // the scans is written only for a set the command keeps.
    EXPECT_TRUE(write_faults::snapshot(other) == files) << "the scans' folder changed";
    EXPECT_FALSE(std::filesystem::exists(other + "unstretch"));
    // The window paints the set put back.
    ASSERT_TRUE(session.window().paint(Main()));
}

INSTANTIATE_TEST_SUITE_P(Faults, MultiSpeedLoadFaults,
                         ::testing::Values(Fault::UnwritableFolder, Fault::FullAfterBytes),
                         [](const auto& info) { return write_faults::nameOf(info.param); });

}  // namespace
