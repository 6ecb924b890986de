// "Lamm Equation Parameters" as a user works it: the dialog shows the
// options, OK applies what was changed, a change is offered as the new
// default and the next start reads it back; bad entries keep the dialog
// open; the fixed time step and the initial distribution follow their rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/shell_fixture.h"
#include "app/window/lamm_preference_file.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "tests/support/lamm_options_guard.h"

namespace {

using platform::IdNo;
using platform::IdOk;
using platform::IdYes;
using platform::Transfer;
using platform::headless::Event;

constexpr const char* kSaveQuestion =
    "save new parameters as default? (reset defaults by deleting the file "
    "'velmorlammparams.ini' and restarting VELMOR)";

class LammOptionsCommand : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        Reset();
    }
    // The options every case starts from.
    void Reset() {
        bAutoFEAlgorithm = 1;
        bClaverie = 0;
        bMovingHat = 1;
        bFixedTimeStep = 0;
        bTimesFromW2t = 0;
        bRampRotorSpeed = 1;
        bUseSpeedSteps = 0;
        bIntensityData = 0;
        bModelZone = 0;
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
        dTruncateThreshold = 1e-6;
        LammSolverState.nGridSize = LammSolverState.nGridPoints = 1000;
        session.clearTranscript();
    }
    std::vector<Event> Dialogs() const { return session.events(Event::Kind::Dialog); }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

    modeltest::LammOptionsGuard guard;
};

// Changes that count as none: OK as shown, the two algorithms trading
// places, "check rotor acceleration" alone.
TEST_F(LammOptionsCommand, UnchangedOptionsAskNothing) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void(Transfer&)> edit;
    };
    const Case cases[] = {
        {"OK as shown", [] {}, [](Transfer&) {}},
        {"Claverie for the moving hat", [] { bAutoFEAlgorithm = 0; },
         [](Transfer& r) {
             LammField(r, 624).checked = true;
             LammField(r, 625).checked = false;
         }},
        {"check rotor acceleration alone", [] {},
         [](Transfer& r) { LammField(r, 924).checked = !LammField(r, 924).checked; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.before();
        session.dialog(c.edit);
        Command(611);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(Boxes().empty()) << session.transcriptText();
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].caption, "Numerical Control of Lamm Equation Solution");
    }
    EXPECT_EQ(bClaverie + bMovingHat, 1);
}

// The record shows the options in their formats: the tolerance in percent,
// the threshold as its exponent, the algorithm buttons only without the
// automatic choice.
TEST_F(LammOptionsCommand, TheDialogShowsTheOptions) {
    FitControl.fRestartTolerance = 0.01f;
    dBackDiffusionLevel = 1e-4;
    fPointsPerSigma = 5.0f;
    session.cancel();
    Command(611);
    ASSERT_EQ(Dialogs().size(), 1u);
    const auto dialogs = Dialogs();
    const Transfer& r = dialogs[0].before;
    ASSERT_EQ(r.fields.size(), 30u);
    EXPECT_EQ(LammField(r, 628).text, "1.000");
    EXPECT_EQ(LammField(r, 643).text, "-6.00");
    EXPECT_EQ(LammField(r, 614).text, "1.00e-04");
    EXPECT_EQ(LammField(r, 616).text, "1000");
    EXPECT_EQ(LammField(r, 617).text, "5.0");
    EXPECT_TRUE(LammField(r, 622).checked);
    EXPECT_FALSE(LammField(r, 625).checked);
    EXPECT_FALSE(LammField(r, 620).checked);
    EXPECT_TRUE(LammField(r, 621).checked);
    EXPECT_TRUE(Boxes().empty());
}

// A changed option is applied and offered as the default; Yes writes the
// file, and the next start of the program reads it back.
TEST_F(LammOptionsCommand, AChangedOptionBecomesTheDefaultOfTheNextStart) {
    std::filesystem::remove(szLammPrefsFile);
    session.dialog([](Transfer& r) {
        LammField(r, 643).text = "-8";
        LammField(r, 616).text = "750.9";
    });
    session.answer(IdYes, "save new parameters as default?");
    Command(611);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, kSaveQuestion);
    EXPECT_EQ(Boxes()[0].caption, "LAMM EQUATION PARAMETERS");
    EXPECT_DOUBLE_EQ(dTruncateThreshold, 1e-8);
    EXPECT_EQ(LammSolverState.nGridSize, 750);
    EXPECT_EQ(LammSolverState.nGridPoints, 750);
    ASSERT_TRUE(std::filesystem::exists(szLammPrefsFile));
    EXPECT_NE(ReadFile(szLammPrefsFile).find("\n-8.000000\n"), std::string::npos);

    dTruncateThreshold = 1e-6;
    LammSolverState.nGridSize = 1000;
    window.reset();
    MakeWindow();
    EXPECT_NEAR(dTruncateThreshold, 1e-8, 1e-14);
    EXPECT_EQ(LammSolverState.nGridSize, 750);

    // No leaves the file as it was.
    const std::string saved = ReadFile(szLammPrefsFile);
    session.clearTranscript();
    session.dialog([](Transfer& r) { LammField(r, 643).text = "-5"; });
    session.answer(IdNo, "save new parameters as default?");
    Command(611);
    EXPECT_DOUBLE_EQ(dTruncateThreshold, 1e-5);
    EXPECT_EQ(ReadFile(szLammPrefsFile), saved);
}

// Entries that are no numbers, negative or beyond the largest grid keep the
// dialog open with "Invalid Entry"; nothing is applied until they are put
// right.
TEST_F(LammOptionsCommand, BadEntriesKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {{616, "-10"}, {616, "1e9"}, {614, "abc"},
                          {628, "-1"},  {643, "x"},   {834, "-0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text);
        Reset();
        session.dialog([&](Transfer& r) { LammField(r, c.id).text = c.text; });
        session.cancel();
        Command(611);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.substr(0, 13), "Invalid Entry");
        EXPECT_EQ(boxes[0].caption, "Input Error");
        EXPECT_EQ(LammSolverState.nGridSize, 1000);
        EXPECT_DOUBLE_EQ(dTruncateThreshold, 1e-6);
    }
}

// Leaving the moving hat (chosen by hand, with a fixed step) for Claverie
// switches the fixed step off, says so and shows the dialog again.
TEST_F(LammOptionsCommand, LeavingTheMovingHatWithAFixedStepAsksAgain) {
    bAutoFEAlgorithm = 0;
    bFixedTimeStep = 1;
    session.dialog([](Transfer& r) {
        LammField(r, 624).checked = true;
        LammField(r, 625).checked = false;
    });
    session.dialog([](Transfer&) {});
    session.answer(IdNo, "save new parameters as default?");
    Command(611);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "switching off fixed dt - confirm");
    EXPECT_EQ(boxes[0].caption, "Sedimentation Analysis");
    EXPECT_EQ(boxes[1].text, kSaveQuestion);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(LammField(dialogs[1].before, 623).checked);
    EXPECT_TRUE(LammField(dialogs[1].before, 624).checked);
    EXPECT_EQ(bFixedTimeStep, 0);
    EXPECT_EQ(bClaverie, 1);
    EXPECT_EQ(bMovingHat, 0);
}

// Intensity data and zone models start from a constant loading: the
// experimental initial distribution never stays on, even after Cancel.
TEST_F(LammOptionsCommand, IntensityDataNeverKeepTheExperimentalInitialDistribution) {
    bIntensityData = 1;
    bExpInitialDist = 1;
    bConstantInitialDist = 0;
    session.cancel();
    Command(611);
    EXPECT_EQ(bExpInitialDist, 0);
    EXPECT_EQ(bConstantInitialDist, 1);

    session.dialog([](Transfer& r) { LammField(r, 630).checked = true; });
    Command(611);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bExpInitialDist, 0);
    EXPECT_EQ(bConstantInitialDist, 1);
}

// "using speedsteps" without data is refused in the error box and falls
// back to the ramp with the acceleration checked.
TEST_F(LammOptionsCommand, SpeedStepsNeedData) {
    bCheckRotorAcceleration = 0;
    session.dialog([](Transfer& r) {
        LammField(r, 944).checked = true;
        LammField(r, 621).checked = false;
    });
    Command(611);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "Error: Please Load SV Data First - speedsteps will be automatically loaded if "
              "speedsteps.txt is present");
    EXPECT_EQ(bUseSpeedSteps, 0);
    EXPECT_EQ(bRampRotorSpeed, 1);
    EXPECT_EQ(bTimesFromW2t, 0);
    EXPECT_EQ(bCheckRotorAcceleration, 1);
}

}  // namespace
