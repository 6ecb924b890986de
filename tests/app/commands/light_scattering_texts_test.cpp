// What the program says to a user of light-scattering data, from its start-up
// with measurements loaded by load DLS Data: the noise commands and Copy
// Residuals Histogram say that such data have no systematic noise or
// histogram (their dialogs offer neither), instead of sending the user to a
// Parameters switch or a Display item that is not there; and the text of an
// I(Rh) fit speaks of lag times, not of a meniscus, a bottom or a vbar; and
// Save Fit Data with added noise refuses a noise level beyond what a
// correlation function holds, at its prompt, and leaves out a measurement
// whose noise level was cancelled; Monte-Carlo for integrated s values refuses
// such data; Serialize Fit names the ranges of a light-scattering
// distribution by its axis.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/data_states_fixture.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class LightScatteringTexts : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    }
    // Runs the I(Rh) distribution and answers Save Fit Data's file dialog
    // with a folder of its own, whose path it returns.
    std::string RunAndChooseFitsFolder() {
        Run(503);
        Run(213);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
        const std::string fits = session.programFolder() + "/data/fits/";
        std::filesystem::create_directories(fits);
        session.choose({fits + "f0000x.rxx"});
        return fits;
    }
};

struct LightScatteringRefusal {
    int command;
    const char* caption;
    const char* why;
};

void PrintTo(const LightScatteringRefusal& c, std::ostream* os) {
    *os << c.command;
}

const LightScatteringRefusal kLightScatteringRefusals[] = {
    {508, "Subtract Calculated TI Noise From Raw Data", kNoNoiseOfDlsData},
    {509, "Subtract Calculated RI Noise From Raw Data", kNoNoiseOfDlsData},
    {519, "Subtract All Systematic Noise From Raw Data", kNoNoiseOfDlsData},
    {607, "Restore Original TI Noise to Data", kNoNoiseOfDlsData},
    {252, "save Noise in file", kNoNoiseOfDlsData},
    {261, "Copy RI Noise Table", kNoNoiseOfDlsData},
    {262, "Copy TI Noise Table", kNoNoiseOfDlsData},
    {945, "Copy Residuals Histogram", kNoHistogramOfDlsData},
};

class LightScatteringRefusals : public LightScatteringTexts,
                                public ::testing::WithParamInterface<LightScatteringRefusal> {};

TEST_P(LightScatteringRefusals, SpeakOfLightScattering) {
    const LightScatteringRefusal& c = GetParam();
    Run(c.command);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.why);
    EXPECT_EQ(boxes[0].text.find("Parameters"), std::string::npos);
    EXPECT_EQ(boxes[0].text.find("Display"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, LightScatteringRefusals,
                         ::testing::ValuesIn(kLightScatteringRefusals),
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

// A noise level of 1e30 would leave no finite value to write: it is refused
// at its prompt, which opens again with the typed text, and every
// measurement is saved with the level then given.
TEST_F(LightScatteringTexts, SaveFitDataRefusesANoiseLevelBeyondTheCorrelation) {
    const std::string fits = RunAndChooseFitsFolder();
    for (int measurement = 1; measurement <= 3; ++measurement) {
        session.answer(platform::IdYes, "add noise?")
            .answer(platform::IdYes, "add noise to field autocorrelation?");
        if (measurement == 1) {
            session.enter("1e30").enter("-0.01");
        }
        session.enter("0.01");
    }
    Run(203);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 5u) << session.transcriptText();
    EXPECT_EQ(prompts[1].initial, "1e30");
    int refusals = 0;
    for (const Event& box : session.events(Event::Kind::Box)) {
        if (box.caption == "Input Error") {
            ++refusals;
            EXPECT_NE(box.text.find("the level of noise"), std::string::npos) << box.text;
        }
    }
    EXPECT_EQ(refusals, 2) << session.transcriptText();
    for (int k = 1; k <= 3; ++k) {
        const std::string file = fits + "f" + std::to_string(k) + ".dlsdat";
        EXPECT_TRUE(std::filesystem::exists(file)) << file << "\n" << session.transcriptText();
    }
}

// Cancel at the noise prompt, after a refused level, leaves that measurement
// out and names it; the others are written with their levels. Noise of 0.5
// and 1 (the largest levels taken) pushes values of the written g(2)-1 above
// 1 without the files being in another format: no box speaks of one.
TEST_F(LightScatteringTexts, SaveFitDataLeavesOutAMeasurementWhoseNoiseWasCancelled) {
    const std::string fits = RunAndChooseFitsFolder();
    const char* levels[] = {"0.5", nullptr, "1"};
    for (const char* level : levels) {
        session.answer(platform::IdYes, "add noise?")
            .answer(platform::IdYes, "add noise to field autocorrelation?");
        if (level) {
            session.enter(level);
        } else {
            session.enter("2").cancel();
        }
    }
    Run(203);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::vector<std::string> others;
    for (const Event& box : session.events(Event::Kind::Box)) {
        if (box.caption != "Input Error" && box.caption != "SAVE DLS DATA") {
            others.push_back(box.text);
        }
    }
    ASSERT_EQ(others.size(), 1u) << session.transcriptText();
    EXPECT_EQ(others[0], "not written, since its level of noise was cancelled: f2.dlsdat");
    EXPECT_TRUE(std::filesystem::exists(fits + "f1.dlsdat")) << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(fits + "f2.dlsdat"));
    EXPECT_TRUE(std::filesystem::exists(fits + "f3.dlsdat"));
}

// Monte-Carlo for integrated s values integrates a distribution in S, which
// light-scattering data do not have: the command says so before it asks
// anything.
TEST_F(LightScatteringTexts, MonteCarloForIntegratedSRefusesBeforeAsking) {
    Run(503);  // I(Rh) distribution
    Run(213);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    session.clearTranscript();
    Run(546);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Monte-Carlo for integrated weight-average s values");
    EXPECT_EQ(boxes[0].text,
              "integrated s values need sedimentation data: light-scattering data have no "
              "sedimentation coefficients");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

// Serialize Fit asks for the integration ranges of an I(Rh) distribution in
// its own axis, the decimal logarithm of the Stokes radius, not in s.
TEST_F(LightScatteringTexts, SerializeFitAsksForRangesOfTheStokesRadius) {
    Run(503);  // I(Rh) distribution
    Run(213);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    session.clearTranscript();
    if (bCheckTimeStamps) {
        session.answer(platform::IdYes, "Need to switch off time stamp check");
    }
    session.answer(platform::IdNo, "incremental cell number?")
        .answer(platform::IdYes, "incremental highest subdirectory?")
        .answer(platform::IdNo, "load xpfile")
        .enter("1")
        .enter("1")
        .answer(platform::IdNo, "fit each set?")
        .answer(platform::IdNo, "restore previous params")
        .answer(platform::IdYes, "with automatic integration?")
        .cancel()
        .answer(platform::IdNo, "with Monte-Carlo error analysis?");
    try {
        Run(593);
    } catch (const platform::headless::UnansweredQuestion&) {
        // The series itself, over a folder that holds no set, is not this
        // test's.
        session.dropPendingAnswers();
    }
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u) << session.transcriptText();
    EXPECT_EQ(prompts[2].text, "log10 Rh min (Rh in m) for integration");
    EXPECT_EQ(prompts[2].text.find("s min"), std::string::npos);
}

}  // namespace
