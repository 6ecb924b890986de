// The confidence-limit commands (285, 286) as a user meets them, on
// one-species scans the generator makes (4.4 S, 6e-7 cm^2/s, noise 0.005)
// and a fit of s and D: the prompts, the question, the texts of the
// intervals, a key press and the ways out.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "app/commands/solution_commands.h"
#include "data/synthetic_data.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class ConfidenceLimitCommands : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
    }

    // Ten scans 600 s apart, points every 0.005 cm, of the true species; then
    // s and D floated from 4.0 and 5.0 and fitted.
    void MakeDataAndFit() {
        // One boundary of 4.4 S is resolved by 200 points as by 2000; the
        // data are generated and fitted on the same grid.
        ASSERT_NO_FATAL_FAILURE(LammGridUpperLimit(200));
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        PutSpeciesOne(6.0f, 4.4f, false);
        SeedGaussianDeviate(2031);
        generatescript::AnswerOverwriteOfEarlierScans(session, folder);
        GenerateSyntheticData(window.get(), 0.005f, 50000, -1, 0.005f, 600, 0, 10,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, 10);
        PutSpeciesOne(5.0f, 4.0f, true);
        Command(215);
        ASSERT_NEAR(DiscreteSpecies.pS[1], 4.4f, 0.05f);
        session.clearTranscript();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
};

struct IntervalCase {
    const char* name;
    int command;
    bool asM;
    const char* caption;
    const char* question;  // a part of it
    const char* pattern;   // the result, its numbers as \S+
    float truth;
};

const IntervalCase kIntervals[] = {
    {"s", 285, false, "calculate error in s", "uncheck s (first component only)",
     R"(s = (\d+\.\d{3}) \[(\d+\.\d{3}), (\d+\.\d{3})\] S\n\(critical rmsd value is (\d+\.\d{6})\))",
     4.4f},
    {"D", 286, false, "calculate error in M", "uncheck M (first component only)",
     R"(D = (\d+\.\d{3}) \[(\d+\.\d{3}), (\d+\.\d{3})\] 1e-7 cm\^2/sec\n\(critical rmsd value is (\d+\.\d{6})\))",
     6.0f},
    {"M", 286, true, "calculate error in M", "uncheck M (first component only)",
     R"(M = (\d+) \[(\d+), (\d+)\] Da\n\(critical rmsd value is (\d+\.\d{6})\))", 0},
};

// Each command shows its interval around the best value, which it leaves in
// the model with the parameter held; the critical rmsd lies above the rmsd
// of the fit.
TEST_F(ConfidenceLimitCommands, EachCommandShowsItsIntervalAndCriticalRmsd) {
    for (const IntervalCase& c : kIntervals) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
        if (c.asM) {
            Command(217);
            ASSERT_EQ(FitControl.bParamsAsM, 1);
            session.clearTranscript();
        }
        const int slot = c.command == 285 ? 5 : 1;
        const float best = ModelParams.pValue[slot];
        const float rmsd = FitControl.fRmsd;
        session.enterShown().enterShown().answer(IdYes, c.question);
        Command(c.command);
        ASSERT_EQ(Boxes().size(), 2u) << session.transcriptText();
        const Event result = Boxes()[1];
        EXPECT_EQ(result.caption, c.caption);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(result.text, m, std::regex(c.pattern))) << result.text;
        const double shown = std::stod(m[1]), lower = std::stod(m[2]), upper = std::stod(m[3]);
        const double critical = std::stod(m[4]);
        EXPECT_NEAR(shown, best, c.asM ? 0.5 : 0.0005);
        EXPECT_LT(lower, best);
        EXPECT_GT(upper, best);
        if (c.truth > 0) {
            EXPECT_LT(lower, c.truth);
            EXPECT_GT(upper, c.truth);
        }
        EXPECT_GT(critical, rmsd);
        EXPECT_LT(critical, 1.05 * rmsd);
        EXPECT_EQ(ModelParams.pValue[slot], best);
        EXPECT_EQ(ModelParams.pFloated[slot], 0);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        if (c.asM) {
            FitControl.bParamsAsM = 0;
        }
        FreeDataSet();
        session.clearTranscript();
    }
}

// The prompts' defaults: level 0.683 and the step of the parameter (100 Da
// for M).
TEST_F(ConfidenceLimitCommands, PromptsOfferTheLevelAndTheStepOfTheParameter) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    session.enterShown().cancel();
    Command(285);
    session.enterShown().cancel();
    Command(217);
    ASSERT_EQ(FitControl.bParamsAsM, 1);
    Command(286);
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u) << session.transcriptText();
    EXPECT_EQ(prompts[0].text, "confidence level");
    EXPECT_EQ(prompts[0].caption, "calculate error in s");
    EXPECT_EQ(prompts[0].initial, "0.683000");
    EXPECT_EQ(prompts[1].text, "test interval for s");
    EXPECT_EQ(prompts[1].initial, "1.000000e-02");
    EXPECT_EQ(prompts[3].text, "test interval for M");
    EXPECT_EQ(prompts[3].caption, "calculate error in M");
    EXPECT_EQ(prompts[3].initial, "100.000000");
    EXPECT_TRUE(Boxes().empty());
    FitControl.bParamsAsM = 0;
}

// No to the question, a level outside (0, 1) named and asked again, and no
// data: nothing is searched and the model keeps s floated.
TEST_F(ConfidenceLimitCommands, WaysOutLeaveTheModelAsItWas) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    const float s = ModelParams.pValue[5];
    session.enter("1.5").enter("0.683").enterShown().answer(IdNo,
                                                            "are current parameters best fit?");
    Command(285);
    EXPECT_TRUE(session.shownBox("confidence level must be"));
    EXPECT_EQ(Boxes().size(), 2u) << session.transcriptText();
    EXPECT_EQ(ModelParams.pValue[5], s);
    EXPECT_EQ(ModelParams.pFloated[5], 1);
    EXPECT_EQ(session.pendingAnswers(), 0u);

    FreeDataSet();
    session.clearTranscript();
    Command(285);
    Command(286);
    ASSERT_EQ(Boxes().size(), 2u) << session.transcriptText();
    EXPECT_EQ(Boxes()[0].caption, "calculate error in s");
    EXPECT_EQ(Boxes()[1].caption, "calculate error in M");
    EXPECT_EQ(Boxes()[0].text, "no data are loaded");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

// A key press during the refits stops the search: both limits show 0.
TEST_F(ConfidenceLimitCommands, AKeyPressShowsNoLimits) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    char expected[64];
    std::snprintf(expected, sizeof expected, "s = %.3f [0.000, 0.000] S\n", ModelParams.pValue[5]);
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = ' ';
    session.postAfterPolls(20, key);
    key.kind = platform::Msg::KeyUp;
    session.postAfterPolls(20, key);
    session.enterShown().enterShown().answer(IdYes);
    Command(285);
    EXPECT_TRUE(session.shownBox(expected)) << session.transcriptText();
    const std::string said = Boxes().back().text;
    EXPECT_EQ(said.substr(said.rfind('\n')), "\nno limits found: stopped by a key press");
    FitControl.bStopFit = 0;
}

// Signals scaled a thousand-fold (551) make the gradient guard refuse every
// fit: the limits, shown as 0, say why beside the zeros, after the guard's
// own message.
TEST_F(ConfidenceLimitCommands, LimitsOfRefusedFitsSayWhyBesideTheZeros) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    bFlagStrongGradients = 1;
    fMaxGradient = 500;
    session.enter("1000").enter("0").answer(IdNo, "save data?");
    Command(551);
    session.clearTranscript();
    session.enterShown().enterShown().answer(IdYes);
    Command(285);
    const std::vector<Event> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u) << session.transcriptText();
    EXPECT_EQ(boxes[1].text.rfind("max gradient exceeded:", 0), 0u) << boxes[1].text;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        boxes[2].text, m,
        std::regex(R"(s = \d+\.\d{3} \[0\.000, 0\.000\] S\n\(critical rmsd value is \S+\)\n)"
                   R"(no limits found: every fit is refused - max gradient exceeded)")))
        << boxes[2].text;
    EXPECT_EQ(boxes[2].caption, "calculate error in s");
}

}  // namespace
