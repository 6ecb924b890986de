// Commands issued from the program's start-up in the orders users take, each
// asking only what it will use: a command that cannot act says so before it
// asks anything; a Cancel ends a command without a word; Generate Single
// from the test of approach to equilibrium generates; Exclude Region with
// the displayed region removes the points in it, or says in one box that
// none were removed; Transform s to Rh refuses a distribution of radii in
// its own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "lamm/geometry_fe_integrals.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "tests/app/failed_command_checks.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::headless::Event;

class AskOnlyWhatIsUsed : public DataStatesFixture {
  protected:
    // Every point of the loaded data, scan by scan.
    static std::vector<std::vector<float>> Radii() {
        std::vector<std::vector<float>> radii;
        for (int s = 1; s <= nScans; ++s) {
            radii.emplace_back(ppRadius[s] + 1, ppRadius[s] + 1 + pnPoints[s]);
        }
        return radii;
    }
    // The questions of every kind shown: boxes that ask, prompts, dialogs.
    std::vector<Event> Questions() const {
        std::vector<Event> asked;
        for (const Event& e : session.transcript()) {
            const bool box = e.kind == Event::Kind::Box && e.buttons != platform::Buttons::Ok;
            if (box || e.kind == Event::Kind::Prompt || e.kind == Event::Kind::Dialog ||
                e.kind == Event::Kind::OpenDialog || e.kind == Event::Kind::SaveDialog) {
                asked.push_back(e);
            }
        }
        return asked;
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
};

// Serialize Fit With PYLIX Monitoring runs with c(s) only, and the
// planner of Minimize Time to Equilibrium simulates sector-shaped cells only:
// each refuses in one box, before its first question.
TEST_F(AskOnlyWhatIsUsed, CommandsThatCannotActRefuseBeforeTheyAsk) {
    struct Case {
        const char* name;
        DataState state;
        int model;  // the model selected before the command (0: the load's)
        int id;
        std::string said;
    };
    const Case cases[] = {
        {"923 with discrete species", DataState::Velocity, 198, 923,
         "sorry, currently only envisioned for c(s)"},
        {"923 with discrete species of equilibrium scans", DataState::Equilibrium, 198, 923,
         "sorry, currently only envisioned for c(s)"},
        {"874 with electrophoresis scans", DataState::Electrophoresis, 0, 874,
         kSectorCellsOnlyRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Load(c.state));
        if (c.model) {
            Run(c.model);
            session.clearTranscript();
        }
        Run(c.id);
        EXPECT_TRUE(Questions().empty()) << session.transcriptText();
        const std::vector<Event> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, c.said);
    }
}

// In the test of approach to equilibrium, Generate Single leaves the test and
// makes the scans its questions asked for.
TEST_F(AskOnlyWhatIsUsed, GenerateSingleFromTheTestOfApproachToEquilibriumGenerates) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Equilibrium));
    for (int k = 0; k < 6; ++k) {
        session.answerAsOffered();
    }
    try {
        Run(645);
    } catch (const platform::headless::UnansweredQuestion&) {
    }
    session.dropPendingAnswers();
    ASSERT_TRUE(bEqTestMode) << session.transcriptText();
    session.clearTranscript();
    const std::string folder = session.programFolder() + "/generated/";
    std::filesystem::create_directories(folder);
    session.answer(platform::IdNo, "Fit with M and s");
    generatescript::AnswerSingle(session, "0.005", "300", "12", "0.01", folder);
    Run(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(bEqTestMode);
    EXPECT_EQ(nScans, 12) << session.transcriptText();
    EXPECT_TRUE(std::filesystem::exists(folder + "00012.ra0"));
}

// A Cancel at the first prompt of c(M) with power-law s(M) ends it: no
// second prompt, no word of missing information; plain c(M) stays.
TEST_F(AskOnlyWhatIsUsed, CancelAtThePowerLawEndsTheCommand) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    session.cancel();
    Run(278);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u) << session.transcriptText();
    EXPECT_EQ(prompts[0].text, "Using power-law s(M) = a*M^b. Enter a:");
    EXPECT_FALSE(session.shownBox("information missing")) << session.transcriptText();
    EXPECT_EQ(bModelPowerLaw, 0);
    EXPECT_EQ(bModelContinuous, 1);
}

// Exclude Region from Raw Data with the region displayed after the load
// (which reaches beyond the data) and with a region inside the data, on
// records and on scans: the points in the region are gone, or one box,
// before any question, says that none were excluded and no save is offered.
TEST_F(AskOnlyWhatIsUsed, ExcludeRegionRemovesThePointsOrSaysNoneWere) {
    for (const DataState state :
         {DataState::LightScattering, DataState::Velocity, DataState::Equilibrium}) {
        for (const bool narrowed : {false, true}) {
            SCOPED_TRACE(std::string(DataStateName(state)) + (narrowed ? ", narrowed" : ""));
            ASSERT_NO_FATAL_FAILURE(Load(state));
            CWINPlot* plot = CurrentPlots.pDataPlot.get();
            ASSERT_NE(plot, nullptr);
            if (narrowed) {
                // The middle tenth of the first scan's radii.
                const float first = ppRadius[1][1], last = ppRadius[1][pnPoints[1]];
                plot->SetRanges(first + 0.45f * (last - first), first + 0.55f * (last - first),
                                plot->fYMin, plot->fYMax);
            }
            const float from = plot->fXMin, to = plot->fXMax;
            const std::vector<std::vector<float>> before = Radii();
            session.answer(platform::IdYes, "region to exclude");
            if (state != DataState::LightScattering) {
                session.answer(platform::IdNo, "save new data?");
            }
            Run(581);
            const std::vector<std::vector<float>> after = Radii();
            const std::vector<Event> said = failedcommand::SaidBoxes(session);
            if (after == before) {
                // Nothing excluded: one box says so, and no save is offered.
                session.dropPendingAnswers();
                EXPECT_FALSE(narrowed);
                EXPECT_TRUE(Questions().empty()) << session.transcriptText();
                ASSERT_EQ(said.size(), 1u) << session.transcriptText();
                EXPECT_NE(said[0].text.find("no data were excluded"), std::string::npos)
                    << said[0].text;
                EXPECT_TRUE(std::ranges::none_of(Boxes(), [](const Event& box) {
                    return box.text.starts_with("save");
                })) << session.transcriptText();
                continue;
            }
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            for (const std::vector<float>& scan : after) {
                EXPECT_TRUE(
                    std::ranges::none_of(scan, [&](float r) { return r >= from && r <= to; }));
            }
            EXPECT_FALSE(session.shownBox("no data were excluded")) << session.transcriptText();
            if (state == DataState::LightScattering) {
                // Records are changed in memory only, and said so.
                ASSERT_FALSE(said.empty());
                EXPECT_NE(said.back().text.find("are excluded: the 3 light-scattering records are "
                                                "changed in memory"),
                          std::string::npos)
                    << said.back().text;
                EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
            }
        }
    }
}

// Transform s to Rh on a distribution of Stokes radii refuses it in its own
// words, before it asks.
TEST_F(AskOnlyWhatIsUsed, TransformToRhRefusesADistributionOfRadiiInItsOwnWords) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    Run(503);
    Run(213);
    session.clearTranscript();
    Run(525);
    EXPECT_TRUE(Questions().empty()) << session.transcriptText();
    const std::vector<Event> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_NE(boxes[0].text.find("only a distribution of s is transformed to Stokes radii"),
              std::string::npos)
        << boxes[0].text;
}

}  // namespace
