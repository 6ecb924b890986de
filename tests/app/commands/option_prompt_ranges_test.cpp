// Prompts of option and data commands that ask for one number, from the
// program's start-up with velocity scans loaded: a value no cell, detector or
// scan has is refused in a box that names the field and its range, the
// prompt opening again with the text as typed; Cancel then keeps the value
// the command had (and writes nothing). Set fit limits for meniscus & bottom
// (240), Signal Magnification Radial Gradient (907), Signal Radial
// Convolution (912), Signal Magnification Drift With Time (910), Nonlinear
// Detection (908) and Save 6-channel Raw Data in 3 Subsets (524).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "fitting/meniscus_bottom_limits.h"
#include "state/fluorescence_options.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;

class OptionPromptRanges : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    }
    void TearDown() override {
        bMeniscusBottomRangesUserSet = 0;
        DataStatesFixture::TearDown();
    }
    // The files of the data folder, to see that nothing was written.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(szDataFolder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct PromptCase {
    const char* name;
    int command;
    // The answers before the prompt under test (its Cancel ends the command).
    std::function<void(Session&)> before;
    std::vector<const char*> bad;
    // The refusal, given the radii of the first scan (for the cuts).
    std::function<std::string()> refusal;
};

std::string PromptText(const char* text) {
    return text;
}

// The radius of the first scan's point k as the cut's bounds name it.
std::string Radius(int k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(ppRadius[1][k]));
    return text;
}

std::string CutRefusal(const char* cut, const char* low) {
    return std::string(cut) + " must be finite, at least " + low + " and below the last radius " +
           "of the scans (" + Radius(pnPoints[1]) + " cm)";
}

void NoPromptAnswers(Session&) {}

// Signal Magnification Drift With Time up to its linear drift, or to the
// exponential model's prompts with the linear drift declined.
void UpToLinearDrift(Session& s) {
    s.answer(IdYes, "proceed anyway?").answer(IdYes, "use linear temporal magnification drift?");
}
void UpToExponentialModel(Session& s) {
    s.answer(IdYes, "proceed anyway?")
        .answer(IdNo, "use linear temporal magnification drift?")
        .answer(IdYes, "use exponential photophysics model?");
}
// Nonlinear Detection up to its power.
void UpToDetectionPower(Session& s) {
    s.answer(IdYes, "proceed anyway?").answer(IdYes, "account for nonlinear detection");
}

TEST_F(OptionPromptRanges, ValuesNoCellOrDetectorHasAreRefusedNamingTheRange) {
    const PromptCase cases[] = {
        {"meniscus upper limit",
         240,
         NoPromptAnswers,
         {"1e30", "72"},
         [] { return PromptText("upper limit must be finite, at least 0 and below the bottom"); }},
        {"bottom upper limit",
         240,
         [](Session& s) { s.enterShown().enterShown(); },
         {"1e30", "-1"},
         [] { return PromptText("upper limit must be finite, at least 0 and at most 100"); }},
        {"1+da/dr",
         907,
         [](Session& s) {
             s.answer(IdYes, "proceed anyway?").answer(IdYes, "use radial magnification gradient?");
         },
         {"-1", "1e30", "0"},
         [] { return PromptText("1+da/dr must be finite, at least 0.5 and at most 2"); }},
        {"dist factor",
         912,
         [](Session& s) {
             s.answer(IdYes, "proceed anyway?")
                 .answer(IdYes, "use radial convolution?")
                 .enterShown()
                 .answer(IdNo, "fit characteristic convolution width?");
         },
         {"1e30", "-1"},
         [] { return PromptText("the dist factor must be finite, at least 0 and at most 10"); }},
        {"linear drift",
         910,
         UpToLinearDrift,
         {"1e30", "-101", "150"},
         [] { return PromptText("the drift must be finite, at least -100 and at most 100"); }},
        {"photophysics rate",
         910,
         UpToExponentialModel,
         {"1e30", "-1", "4000"},
         [] { return PromptText("the rate must be finite, at least 0 and at most 3600"); }},
        {"limiting signal level",
         910,
         [](Session& s) {
             UpToExponentialModel(s);
             s.enterShown();
         },
         {"1e30", "-1", "1001"},
         [] {
             return PromptText(
                 "the limiting signal level must be finite, at least 0 and at most 1000");
         }},
        {"inner cut",
         524,
         NoPromptAnswers,
         {"0", "-1", "1e30"},
         [] {
             return CutRefusal("the inner cut",
                               ("the first radius of the scans (" + Radius(1) + " cm)").c_str());
         }},
        {"outer cut",
         524,
         [](Session& s) { s.enter(Radius(pnPoints[1] / 2)); },
         {"0", "-1", "1e30"},
         [] { return CutRefusal("the outer cut", "the inner cut"); }},
        {"detection power",
         908,
         UpToDetectionPower,
         {"1e30", "0", "-1", "6"},
         [] {
             return PromptText("the power coefficient must be finite, at least 0.01 and at most 5");
         }},
        {"detection baseline",
         908,
         [](Session& s) {
             UpToDetectionPower(s);
             s.enterShown().answer(IdNo, "fit power coefficient?");
         },
         {"1e30", "-2e7"},
         [] {
             return PromptText("the baseline must be finite, at least -1e+07 and at most 1e+07");
         }},
    };
    for (const PromptCase& c : cases) {
        for (const char* bad : c.bad) {
            SCOPED_TRACE(std::string(c.name) + " " + bad);
            const FluorescenceSignalOptionsRecord options = FluorescenceSignalOptions;
            const NonlinearDetectionStateRecord detection = NonlinearDetectionState;
            const std::vector<std::string> files = DataFiles();
            session.clearTranscript();
            c.before(session);
            session.enter(bad).cancel();
            Run(c.command);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            std::vector<Event> refusals;
            for (const Event& box : session.events(Event::Kind::Box)) {
                if (box.caption == "Input Error") {
                    refusals.push_back(box);
                }
            }
            ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
            EXPECT_EQ(refusals[0].text, c.refusal());
            const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
            EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [bad](const Event& p) {
                return p.initial == bad;
            })) << "asked again with the answer as typed";
            EXPECT_EQ(FluorescenceSignalOptions.fMagnificationFactor, options.fMagnificationFactor);
            EXPECT_EQ(FluorescenceSignalOptions.fConvolutionRange, options.fConvolutionRange);
            EXPECT_EQ(FluorescenceSignalOptions.fLinearDriftPerHour, options.fLinearDriftPerHour);
            EXPECT_EQ(FluorescenceSignalOptions.fExpRatePerHour, options.fExpRatePerHour);
            EXPECT_EQ(FluorescenceSignalOptions.fExpLevel, options.fExpLevel);
            EXPECT_EQ(NonlinearDetectionState.fNLDPower, detection.fNLDPower);
            EXPECT_EQ(NonlinearDetectionState.fNLDBaseline, detection.fNLDBaseline);
            // Nothing is written beside the scans: Nonlinear Detection shows
            // the data anew, but they have no fit whose rms per scan would
            // go into "ScanRms.dat".
            EXPECT_EQ(DataFiles(), files);
        }
    }
}

}  // namespace
