// The values a prompt offers pass the prompt's own check: OK on every
// offered value goes through without a refusal, from the program's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/sigmoid_scans.h"
#include "app/started_program_fixture.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "plot/auxiliary_plots.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class OfferedValues : public StartedProgramFixture {
  protected:
    void TearDown() override {
        FreeAuxiliaryDisplay();
        bFullRepaintPending = false;
        bAuxiliaryPlotShown = false;
        StartedProgramFixture::TearDown();
    }
    std::vector<Event> Refusals() const {
        std::vector<Event> refusals;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.caption == "Input Error") {
                refusals.push_back(e);
            }
        }
        return refusals;
    }
};

// The reference radii lie outside the sample: 5.85 and 7.15 cm mirror a
// sample of 6.0 to 7.0 cm onto itself, its first point taking the last one's
// value.
TEST_F(OfferedValues, MirrorImageTakesItsReferenceRadii) {
    const std::string folder = session.programFolder() + "/scans/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(folder, 2)) {
        paths.push_back(folder + name);
    }
    // The sigmoid scans carry no time stamps to check.
    bCheckTimeStamps = 0;
    session.choose(paths).enterShown();
    Run(200);
    ASSERT_EQ(nScans, 2);
    const int n = pnPoints[1];
    const float firstRadius = ppRadius[1][1], lastRadius = ppRadius[1][n];
    const float lastValue = ppData[1][n];
    session.clearTranscript();
    session.answer(platform::IdOk, "mirror image")
        .enterShown()
        .enterShown()
        .answer(platform::IdNo, "upside-down")
        .answer(platform::IdNo, "save data?");
    Run(886);
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].initial, "5.850000");
    EXPECT_EQ(prompts[1].initial, "7.150000");
    EXPECT_FLOAT_EQ(ppRadius[1][1], 5.85f + 7.15f - lastRadius);
    EXPECT_FLOAT_EQ(ppRadius[1][n], 5.85f + 7.15f - firstRadius);
    EXPECT_FLOAT_EQ(ppData[1][1], lastValue);
}

TEST_F(OfferedValues, EstimateEquilibriumRotorSpeedsTakesItsMasses) {
    session.enterShown().enterShown().enterShown().enterShown();
    Run(875);
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].initial, "10000.000000");
    EXPECT_EQ(prompts[1].initial, "100000.000000");
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.rfind("first rotor speed of ", 0), 0u);
}

}  // namespace
