// The data tools that change light-scattering records as they change scans
// (scale and noise, a constant subtracted; a region excluded is tested with
// the displayed region in ask_only_what_is_used_test.cpp), issued from
// the program's start-up with records loaded: each changes the records in
// memory and says what it did, and offers no save, since the raw data set is
// saved for scans only; the record files stay as they were. A radial
// resolution set with records loaded waits for the next scans.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class RecordTools : public DataStatesFixture {
  protected:
    std::vector<std::vector<float>> Signals() const {
        std::vector<std::vector<float>> signals;
        for (int s = 1; s <= nScans; ++s) {
            signals.emplace_back(ppData[s] + 1, ppData[s] + 1 + pnPoints[s]);
        }
        return signals;
    }
    std::string Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(RecordTools, ChangeTheRecordsInMemorySayWhatTheyDidAndOfferNoSave) {
    struct Case {
        int id;
        std::function<void(platform::headless::Session&)> answers;
        const char* caption;
        const char* said;
        // The signal the tool leaves of a point, from the one before.
        std::function<float(float)> after;
    };
    const Case cases[] = {
        {551, [](auto& s) { s.enter("2").enter("0"); }, "ADD NOISE TO DATA",
         "the signals are scaled by 2 and noise of magnitude 0 is added: the 3 "
         "light-scattering records are changed in memory",
         [](float y) { return 2 * y; }},
        {634, [](auto& s) { s.enter("0.25"); }, "SUBTRACT CONSTANT",
         "0.25 is subtracted from the signals: the 3 light-scattering records are changed in "
         "memory",
         [](float y) { return y - 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.id));
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        const std::string folder = session.programFolder() + "/data/";
        const std::string recordBefore = Bytes(folder + "m1.dlsdat");
        const std::vector<std::vector<float>> before = Signals();
        c.answers(session);
        Run(c.id);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty()) << session.transcriptText();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_FALSE(boxes.empty());
        const Event& said = boxes.back();
        EXPECT_EQ(said.caption, c.caption);
        EXPECT_NE(said.text.find(c.said), std::string::npos) << said.text;
        EXPECT_NE(said.text.find("record files are unchanged"), std::string::npos) << said.text;
        for (const Event& box : boxes) {
            EXPECT_FALSE(box.text.starts_with("save")) << box.text;
        }
        EXPECT_EQ(Bytes(folder + "m1.dlsdat"), recordBefore);
        const std::vector<std::vector<float>> now = Signals();
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t s = 0; s < now.size(); ++s) {
            ASSERT_EQ(now[s].size(), before[s].size());
            for (std::size_t k = 0; k < now[s].size(); ++k) {
                EXPECT_FLOAT_EQ(now[s][k], c.after(before[s][k])) << s << ", " << k;
            }
        }
    }
}

// A radial resolution set with records loaded applies to the next scans:
// the records are not offered a reload as scans, which would refuse them.
TEST_F(RecordTools, RadialResolutionIsKeptForTheNextScans) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const std::vector<std::vector<float>> before = Signals();
    session.enter("0.01").answer(platform::IdNo, "save as startup default?");
    Run(590);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FLOAT_EQ(fRadialResolution, 0.01f);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[1].caption, "SET RADIAL RESOLUTION");
    EXPECT_NE(boxes[1].text.find("applies to the next scans loaded"), std::string::npos);
    EXPECT_EQ(bDlsData, 1);
    EXPECT_EQ(Signals(), before);
}

}  // namespace
