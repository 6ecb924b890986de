// Values typed into a dialog that no computation could finish with are
// refused where they are typed, from the program's start-up: Generate's
// Single with an s of 1e30 writes no file, and points per sigma of 1e30 in
// the Lamm options leaves the next Run as it was. And OK on a dialog left as
// it opened keeps what the program holds: a range that the hybrid model
// shows rounded comes back to c(s) unchanged, and an f/f0 below 1 that a Fit
// left is kept, not refused, while the fit text says it fits no particle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "distributions/grid_arrays.h"
#include "fitting/conti_param_lines.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"

namespace {

using platform::IdCancel;
using platform::IdNo;
using platform::Transfer;
using platform::headless::Event;

class TypedBoundsAtStartup : public GenerateAtStartupFixture {
  protected:
    // The boxes that refused an entry, by their text.
    std::vector<std::string> Refusals() const {
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.caption == "Input Error") {
                texts.push_back(e.text);
            }
        }
        return texts;
    }
    int FilesWritten() const {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        return files;
    }
};

TEST_F(TypedBoundsAtStartup, GenerateSingleRefusesAnSOf1e30AndWritesNothing) {
    Command(198);
    ASSERT_NO_FATAL_FAILURE(EnterParameters([](Transfer& r) {
        ParamsState(r, 401) = true;
        ParamsText(r, 405) = "0.5";
        ParamsText(r, 407) = "4.4";
        ParamsText(r, 435) = "6.0";
        ParamsText(r, 437) = "7.2";
    }));
    session.clearTranscript();
    session.answer(IdNo, "Fit with M and s");
    generatescript::AnswerSingleSettings(session, "0.005", "300", "12", "0.005")
        .dialog([](Transfer& r) { ParamsText(r, 407) = "1e30"; })
        .dialog([](Transfer&) {}, IdCancel);
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(Refusals(), std::vector<std::string>{"Invalid Entry\ns of species 1 must be finite, "
                                                   "at least -1000000 and at most 1000000"})
        << session.transcriptText();
    // The last box is the refusal: nothing after it was computed or said.
    EXPECT_EQ(session.events(Event::Kind::Box).back().caption, "Input Error");
    EXPECT_EQ(FilesWritten(), 0);
    EXPECT_EQ(nScans, 0);
    EXPECT_FLOAT_EQ(DiscreteSpecies.pS[1], 4.4f);
}

TEST_F(TypedBoundsAtStartup, PointsPerSigmaOf1e30IsRefusedAndTheRunAfterIsAsBefore) {
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    const float pointsPerSigma = fPointsPerSigma;
    session.clearTranscript();
    session.dialog([](Transfer& r) { LammField(r, 617).text = "1e30"; })
        .dialog([](Transfer&) {}, IdCancel);
    Command(611);
    EXPECT_EQ(Refusals(),
              std::vector<std::string>{
                  "Invalid Entry\npoints per sigma must be finite, at least 1 and at "
                  "most 1000"})
        << session.transcriptText();
    EXPECT_EQ(fPointsPerSigma, pointsPerSigma);
    session.clearTranscript();
    Command(213);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    ASSERT_GT(nKernelComponents, 1);
    ASSERT_NE(ContiArrays[1], nullptr);
}

// The hybrid model shows the range it takes over without decimals; OK on
// its dialog left as it opened gives the range back to c(s) as it was.
TEST_F(TypedBoundsAtStartup, TheHybridGivesBackTheRangeOfCofSUnchanged) {
    Command(275);
    ASSERT_NO_FATAL_FAILURE(EnterParameters([](Transfer& r) {
        ParamsText(r, 406) = "0.37";
        ParamsText(r, 407) = "19.63";
    }));
    ASSERT_EQ(fContiMin, 0.37f);
    ASSERT_EQ(fContiMax, 19.63f);
    session.clearTranscript();
    std::vector<std::string> shown;
    session.dialog([&shown](Transfer& r) { shown = {ParamsText(r, 406), ParamsText(r, 407)}; });
    Command(950);
    Command(212);
    EXPECT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "20"})) << session.transcriptText();
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    Command(275);
    EXPECT_EQ(fContiMin, 0.37f);
    EXPECT_EQ(fContiMax, 19.63f);
}

TEST_F(TypedBoundsAtStartup, AFrictionalRatioBelowOneLeftByAFitIsKeptAndSaidInTheFitText) {
    ASSERT_NO_FATAL_FAILURE(ChooseCofS());
    // What a Fit of f/f0 with a vbar not the sample's leaves (the Fit
    // bounds f/f0 at 0 only).
    ModelParams.pValue[11] = fContiFf0 = 0.9002f;
    session.clearTranscript();
    std::string shown;
    session.dialog([&shown](Transfer& r) { shown = ParamsText(r, 419); });
    Command(212);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_EQ(bParamsDialogAccepted, 1);
    EXPECT_EQ(shown, "0.90020");
    EXPECT_EQ(ModelParams.pValue[11], 0.9002f);
    EXPECT_EQ(ContiShapeLine(),
              "frict ratio = 0.900200 - below 1 fits no particle: check the vbar");
    // Typed, the same value is refused.
    session.clearTranscript();
    session.dialog([](Transfer& r) { ParamsText(r, 419) = "0.9002"; })
        .dialog([](Transfer&) {}, IdCancel);
    Command(212);
    EXPECT_EQ(Refusals(), std::vector<std::string>{"Invalid Entry\nfrictional ratio f/f0 must be "
                                                   "finite, at least 1 and at most 100"});
}

}  // namespace
