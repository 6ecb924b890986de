// Generate Series (647) from the program's start-up: a key pressed while the
// series runs ends it, between two sets or after the scan in progress of a
// set, and the box says how many sets were written; the set that was
// stopped leaves nothing behind. An automatic scan count at a speed too low
// for the cell makes no set, and says so once. A key during Single's
// simulation writes no set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_at_startup_fixture.h"
#include "data/data_set.h"
#include "numerics/key_polling.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::headless::Event;

class GenerateSeriesStop : public RunAtStartupFixture {
  protected:
    void SetUp() override {
        RunAtStartupFixture::SetUp();
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        folder = session.programFolder() + "/series/";
        std::filesystem::create_directories(folder);
        SeedGaussianDeviate(75);
    }
    // A series of three sets (trace concentrations 1, 2 and 3 %) at the
    // given speed, with the given number of scans each, numbered from 1.
    void ScriptSeries(const std::string& rpm, const std::string& scans) {
        session.dialog([](platform::Transfer&) {})
            .choose({folder + "0000x.RA0"})
            .enter("1")
            .enter("0.01")
            .enter("1")
            .enter(rpm)
            .answer(platform::IdNo, "acceleration phase")
            .enter("600")
            .enter(scans)
            .enter("1")
            .enterShown()
            .enter("1")
            .enterShown()
            .enter("3")
            .enter("1")
            .enter("2")
            .enter("3")
            .enter("0");
    }
    int ScanFilesIn(const std::string& set) const {
        int files = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder + set, error)) {
            files += entry.path().extension() == ".ra0";
        }
        return files;
    }
    // The boxes that say something, not the questions.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.buttons == platform::Buttons::Ok) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }
    static platform::Message Key(platform::Msg kind) {
        platform::Message message;
        message.kind = kind;
        message.code = 'X';
        return message;
    }

    std::string folder;
};

// The key arrives once the first set is written whole (its experiment file
// is the last thing written for it), or once the second set's folder is
// made and its simulation is under way.
struct StopCase {
    const char* name;
    const char* arrivesWhenExists;
    const char* said;
};

TEST_F(GenerateSeriesStop, AKeyEndsTheSeriesAndTheBoxCountsTheSetsWritten) {
    const StopCase cases[] = {
        {"between sets", "1/xp1.xp", "series stopped by a key: 1 set written"},
        {"in the second set", "2/info_2.txt",
         "series stopped: 1 set written; the simulation of the set in "},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        session.clearTranscript();
        const std::string trigger = folder + c.arrivesWhenExists;
        const auto ready = [trigger] { return std::filesystem::exists(trigger); };
        session.postWhen(ready, Key(platform::Msg::KeyDown));
        session.postWhen(ready, Key(platform::Msg::KeyUp));
        ScriptSeries("50000", "4");
        Command(647);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(ScanFilesIn("1/"), 4);
        EXPECT_TRUE(std::filesystem::exists(folder + "1/xp1.xp"));
        // The stopped set and the one after it leave no folder.
        EXPECT_FALSE(std::filesystem::exists(folder + "2")) << session.transcriptText();
        EXPECT_FALSE(std::filesystem::exists(folder + "3"));
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_TRUE(boxes[0].starts_with(c.said)) << boxes[0];
        // The first set stays loaded, whole.
        EXPECT_EQ(nScans, 4);
        EXPECT_EQ(bGeneratingSeries, 0);
    }
}

TEST_F(GenerateSeriesStop, NoKeyMakesEverySet) {
    ScriptSeries("50000", "4");
    Command(647);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    for (const char* set : {"1/", "2/", "3/"}) {
        EXPECT_EQ(ScanFilesIn(set), 4) << set;
    }
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
}

// A key pressed in the window before the series began (here an arrow, which
// the window only notes while no cursor is shown) does not stop it.
TEST_F(GenerateSeriesStop, AKeyPressedBeforeTheSeriesDoesNotStopIt) {
    windowmessages::PostCode(session, window(), platform::Msg::KeyDown, platform::KeyRight);
    windowmessages::PostCode(session, window(), platform::Msg::KeyUp, platform::KeyRight);
    ASSERT_EQ(bKeyInterrupt, 1);
    ScriptSeries("50000", "4");
    Command(647);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    for (const char* set : {"1/", "2/", "3/"}) {
        EXPECT_EQ(ScanFilesIn(set), 4) << set;
    }
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
}

// At 1000 rpm the first species would need tens of thousands of scans 600 s
// apart to reach the end of the cell: more than a set may hold.
TEST_F(GenerateSeriesStop, AnAutomaticCountAtTooLowASpeedMakesNoSet) {
    ScriptSeries("1000", "0");
    Command(647);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_NE(boxes[0].find("at 1000 rpm"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("the speed is too low for the run"), std::string::npos) << boxes[0];
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(nScans, 0);
}

// A key pressed while Single simulates its set stops the simulation after
// the scan in progress: the scans after it were never simulated, so no set
// is written and the program keeps what it had.
TEST_F(GenerateSeriesStop, SingleStoppedByAKeyWritesNoSet) {
    const auto simulating = [] { return nScans > 0; };
    session.postWhen(simulating, Key(platform::Msg::KeyDown));
    session.postWhen(simulating, Key(platform::Msg::KeyUp));
    generatescript::AnswerSingleOfSpecies(session, "0.01", "600", "4", "0.01", folder);
    Command(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    // After the note of the temperature the parameterization assumes.
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(),
              "no data generated: the simulation was stopped before its last scan")
        << session.transcriptText();
    EXPECT_EQ(ScanFilesIn(""), 0);
    EXPECT_EQ(nScans, 0);
}

}  // namespace
