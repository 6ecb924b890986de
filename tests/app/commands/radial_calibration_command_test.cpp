// "Correct erroneous IF radial calibration" from the program's start-up with
// velocity scans loaded: the entered transitions map 5.85 and 7.15 cm onto
// themselves, and transitions that would collapse, mirror or grossly scale
// the radii are refused, naming the field, before any scan changes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"

namespace {

using platform::headless::Event;

// Every array of every loaded scan, byte for byte.
std::vector<std::vector<char>> ScanBytes() {
    std::vector<std::vector<char>> bytes;
    for (int s = 1; s <= nScans; ++s) {
        for (float* column : {ppRadius[s], ppData[s], ppThirdColumn[s]}) {
            std::vector<char> copy(sizeof(float) * pnPoints[s]);
            if (column) {
                std::memcpy(copy.data(), column + 1, copy.size());
            }
            bytes.push_back(copy);
        }
    }
    return bytes;
}

class RadialCalibration : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    }
    // The command opens with an information box, then asks the transitions.
    void Recalibrate() { Run(549); }
};

TEST_F(RadialCalibration, TheTransitionsAreMappedOntoTheAnswers) {
    std::vector<std::vector<float>> before;
    for (int s = 1; s <= nScans; ++s) {
        before.emplace_back(ppRadius[s] + 1, ppRadius[s] + 1 + pnPoints[s]);
    }
    session.enterShown().enterShown().answer(platform::IdNo, "save new data?");
    Recalibrate();
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].initial, "5.900000");
    EXPECT_EQ(prompts[1].initial, "7.100000");
    // 5.85 cm goes to 5.9 cm and 7.15 cm to 7.1 cm, linearly in between.
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            const double r = before[s - 1][k - 1];
            const double expected = 5.9 + (r - 5.85) * (7.1 - 5.9) / (7.15 - 5.85);
            ASSERT_NEAR(ppRadius[s][k], expected, 2e-6) << "scan " << s << " point " << k;
        }
    }
}

struct Refusal {
    const char* name;
    std::vector<const char*> answers;  // the answers up to the refused one
    const char* box;                   // what the refusal says
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

const Refusal kRefusals[] = {
    {"equal transitions",
     {"5.9", "5.9"},
     "the right transition must be finite and above the left transition"},
    {"the right transition left of the left one",
     {"7.1", "5.9"},
     "the right transition must be finite and above the left transition"},
    {"both at 0", {"0"}, "the left transition must be finite, at least 3 and at most 7.2"},
    {"a negative transition",
     {"-1"},
     "the left transition must be finite, at least 3 and at most 7.2"},
    {"radii scaled to a tenth",
     {"5.9", "6.03"},
     "the right transition at 6.03 cm would scale every radius by 0.1: a radial calibration is "
     "not off by more than a factor of 2, the scale must lie between 0.5 and 2"},
    {"radii scaled threefold",
     {"5.9", "9.8"},
     "the right transition at 9.8 cm would scale every radius by 3: a radial calibration is not "
     "off by more than a factor of 2, the scale must lie between 0.5 and 2"},
    {"radii scaled beyond any number",
     {"5.9", "1e30"},
     "the right transition at 1e+30 cm would scale every radius by 7.69231e+29: a radial "
     "calibration is not off by more than a factor of 2, the scale must lie between 0.5 and 2"},
};

class RadialCalibrationRefusals : public RadialCalibration,
                                  public ::testing::WithParamInterface<Refusal> {};

TEST_P(RadialCalibrationRefusals, NameTheFieldAndChangeNoScan) {
    const Refusal& r = GetParam();
    const auto before = ScanBytes();
    for (const char* answer : r.answers) {
        session.enter(answer);
    }
    // The refused answer is asked for again: Cancel there ends the command.
    session.cancel();
    Recalibrate();
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[1].text, r.box);
    EXPECT_EQ(boxes[1].caption, "Input Error");
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), r.answers.size() + 1);
    EXPECT_EQ(prompts.back().initial, r.answers.back());
    EXPECT_TRUE(ScanBytes() == before);
    EXPECT_FALSE(session.shownBox("save new data?"));
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, RadialCalibrationRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
