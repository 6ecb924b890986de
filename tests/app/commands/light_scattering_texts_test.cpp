// What the program says to a user of light-scattering data, from its start-up
// with measurements loaded by load DLS Data: the noise commands and Copy
// Residuals Histogram say that such data have no systematic noise or
// histogram (their dialogs offer neither), instead of sending the user to a
// Parameters switch or a Display item that is not there; and the text of an
// I(Rh) fit speaks of lag times, not of a meniscus, a bottom or a vbar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/data_states_fixture.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class LightScatteringTexts : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    }

  private:
    modeltest::Keep<std::uint8_t, std::uint8_t> keep_{bWizardMessages, bFitInfoPending};
};

struct RefusalCase {
    int command;
    const char* caption;
    const char* why;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.command;
}

const RefusalCase kRefusals[] = {
    {508, "Subtract Calculated TI Noise", kNoNoiseOfDlsData},
    {509, "Subtract Calculated RI Noise", kNoNoiseOfDlsData},
    {519, "Subtract All Systematic Noise", kNoNoiseOfDlsData},
    {607, "Restore Original TI Noise", kNoNoiseOfDlsData},
    {252, "save Noise in file", kNoNoiseOfDlsData},
    {261, "Copy RI Noise Table", kNoNoiseOfDlsData},
    {262, "Copy TI Noise Table", kNoNoiseOfDlsData},
    {945, "Copy Residuals Histogram", kNoHistogramOfDlsData},
};

class LightScatteringRefusals : public LightScatteringTexts,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LightScatteringRefusals, SpeakOfLightScattering) {
    const RefusalCase& c = GetParam();
    Run(c.command);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.why);
    EXPECT_EQ(boxes[0].text.find("Parameters"), std::string::npos);
    EXPECT_EQ(boxes[0].text.find("Display"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, LightScatteringRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::to_string(info.param.command); });

// The measurements span lags from 1 us to 100 us; the I(Rh) fit text, as
// Copy Fit Parameters puts it on the clipboard, gives that range and the one
// fitted, and no line of a sedimentation cell.
TEST_F(LightScatteringTexts, FitTextGivesTheLagTimes) {
    Run(503);  // I(Rh) distribution
    Run(213);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    session.clearTranscript();
    Run(204);
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
    ASSERT_EQ(copies.size(), 1u) << session.transcriptText();
    const std::string& text = copies[0].text;
    EXPECT_NE(text.find("measured lag times 1e-06 s to 0.0001 s"), std::string::npos) << text;
    EXPECT_NE(text.find("fitting lag times 1e-06 s to 0.0001 s"), std::string::npos) << text;
    for (const char* word : {"Meniscus", "Bottom", "vbar"}) {
        EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    }
}

}  // namespace
