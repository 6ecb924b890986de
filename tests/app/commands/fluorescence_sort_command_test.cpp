// "Sort Fluorescence Data To Disk" for the loaded scans, from the program's
// start-up with fluorescence scans loaded by their command: the copies are
// written as one set, so that a "sorted" folder the program may not write
// in, or a disk that fills at the third copy, leaves every file as it was,
// with one box under the sort's caption and no ok sound; once the folder
// takes them, every copy holds its scan's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "data/fluorescence_sort.h"
#include "numerics/sound_cues.h"
#include "numerics/sound_globals_guard.h"
#include "platform/replace_file.h"
#include "tests/support/write_faults.h"

namespace {

using platform::headless::Event;
using write_faults::Fault;

class FluorescenceSortCommand : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        // The user's sounds on, with an ok cue in the program's folder.
        std::filesystem::create_directories(session.programFolder() + "/sounds");
        std::ofstream(session.programFolder() + "/sounds/ok.wav") << "RIFF";
        SetSoundFolder(session.programFolder());
        CountSoundVariants();
        bPlaySounds = 1;
        Load(DataState::Fluorescence);
        data = szDataFolder;
        sorted = data + "sorted/";
    }

    // Sorts the loaded scans, not the whole folder.
    void SortLoadedScans() {
        session.clearTranscript();
        session.answer(platform::IdNo, "sort all data in this folder?");
        Run(903);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

    // The boxes after the question.
    std::vector<Event> Said() const {
        std::vector<Event> boxes = session.events(Event::Kind::Box);
        if (!boxes.empty() && boxes.front().text == "sort all data in this folder?") {
            boxes.erase(boxes.begin());
        }
        return boxes;
    }

    int OkSounds() const {
        const std::vector<Event> sounds = session.events(Event::Kind::Sound);
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const Event& e) {
            return e.text.ends_with("/ok.wav");
        }));
    }

    SoundGlobalsGuard sounds;
    std::string data;
    std::string sorted;
};

TEST_F(FluorescenceSortCommand, WritesEveryCopyOrNone) {
    std::filesystem::create_directories(sorted);
    const std::map<std::string, std::string> before = write_faults::snapshot(data);
    // The bytes of the first two scans and one more: the disk fills while
    // the third copy is written.
    std::size_t twoScans = 0;
    for (int i = 1; i <= 2; ++i) {
        twoScans += before.at(ppFilePaths[piScanOrder[i]]).size();
    }
    const struct {
        Fault fault;
        const char* reason;
    } faults[] = {{Fault::UnwritableFolder, "Permission denied"},
                  {Fault::FullAfterBytes, "No space left on device"}};
    for (const auto& f : faults) {
        SCOPED_TRACE(write_faults::nameOf(f.fault));
        {
            std::optional<write_faults::UnwritableFolder> unwritable;
            std::optional<platform::FailingWritesForTests> full;
            if (f.fault == Fault::UnwritableFolder) {
                unwritable.emplace(sorted);
            } else {
                full.emplace(twoScans + 1, ENOSPC,
                             platform::FailingWritesForTests::Count::AcrossFiles);
            }
            SortLoadedScans();
        }
        EXPECT_EQ(write_faults::snapshot(data), before);
        const std::vector<Event> boxes = Said();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, kFluorescenceSortCaption);
        EXPECT_NE(boxes[0].text.find("could not open " + sorted), std::string::npos)
            << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(f.reason), std::string::npos) << boxes[0].text;
        EXPECT_EQ(OkSounds(), 0);
    }

    SortLoadedScans();
    EXPECT_TRUE(Said().empty()) << session.transcriptText();
    EXPECT_EQ(OkSounds(), 1);
    const std::map<std::string, std::string> after = write_faults::snapshot(data);
    ASSERT_EQ(after.size(), before.size() + static_cast<std::size_t>(nScans));
    for (int i = 1; i <= nScans; ++i) {
        const std::string copy = sorted + SortedFluorescenceName(ppFileNames[i], pScanHeaders[i]);
        ASSERT_EQ(after.count(copy), 1u) << copy;
        EXPECT_EQ(after.at(copy), before.at(ppFilePaths[i])) << copy;
    }
}

// Without fluorescence scans the sort says what it needs, in one box under
// its caption, and writes nothing: with nothing loaded that data are to be
// loaded, with other data that they are to be fluorescence scans.
class FluorescenceSortWithoutFluorescenceScans : public DataStatesFixture,
                                                 public ::testing::WithParamInterface<DataState> {};

TEST_P(FluorescenceSortWithoutFluorescenceScans, SaysWhatItNeeds) {
    ASSERT_NO_FATAL_FAILURE(Load(GetParam()));
    const std::string folder = session.programFolder();
    const std::map<std::string, std::string> before = write_faults::snapshot(folder);
    Run(903);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Sort Fluorescence AUC data");
    if (GetParam() == DataState::Nothing) {
        EXPECT_EQ(boxes[0].text, "please load data");
    } else {
        EXPECT_EQ(boxes[0].text.rfind("please load fluorescence data: ", 0), 0u) << boxes[0].text;
    }
    EXPECT_EQ(write_faults::snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(States, FluorescenceSortWithoutFluorescenceScans,
                         ::testing::Values(DataState::Nothing, DataState::Velocity,
                                           DataState::Equilibrium, DataState::LightScattering,
                                           DataState::Electrophoresis),
                         [](const auto& info) { return DataStateTestName(info.param); });

}  // namespace
