/*
 * Sends the Run (213) and Fit (215) commands to a headless window and checks which entry of the
 * global RunEngines table each model selection reaches. The fixture swaps the table's entries for
 * stubs that append their names to one list, so the tests read dispatch and order from that list
 * and no real computation is needed. Selection flags, fit limits and the table are globals: the
 * fixture copies some of them at construction and writes them back in TearDown, and the loops
 * clear the flags they set. Other tests replace or empty entries to look at the state during a
 * run, or set limits that make Fit ask a question first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/distribution_state.h"
#include "numerics/sound_cues.h"
#include "numerics/sound_globals_guard.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// A window whose Run and Fit engines record their calls by name, with one
// scan loaded (Run needs scans).
class RunFit : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        LoadHeaders({20.0f});
        bWizardMessages = 0;
        // Builds one stub per engine. The stub keeps the bare name pointer, which is sound because
        // string literals last for the whole program, and it keeps a pointer to this fixture to
        // reach the list.
        auto record = [this](const char* name) {
            return [this, name](TXLAWindow*) { calls.emplace_back(name); };
        };
        RunEngines.runEqTest = record("RunEqTest");
        RunEngines.runTimeResolvedDls = record("RunTimeResolvedDLS");
        RunEngines.runContiSed = record("RunContiSed");
        RunEngines.runSedEqSingle = record("RunSedEqSingle");
        RunEngines.runGsExtrapolation = record("RunGsExtrapolation");
        RunEngines.runVanHoldeWeischet = record("RunVanHoldeWeischet");
        RunEngines.runDiscreteSed = record("RunDiscreteSed");
        RunEngines.fitContiModel = record("FitContiModel");
        RunEngines.fitSedEqSingle = record("FitSedEqSingle");
        RunEngines.fitDiscreteModel = record("FitDiscreteModel");
        RunEngines.displayBestParams = record("DisplayBestParams");
    }
    void TearDown() override {
        FreeDataSet();
        // The stubs point into this fixture, so the former engines must be back before it is
        // destroyed; a later call through a stub would write to a list that no longer exists.
        RunEngines = engines_;
        LoadHooks = loadHooks_;
        FitLeftLim = leftLim_;
        FitRightLim = rightLim_;
        bPriorFromPeaks = priorFromPeaks_;
        bPeakPriorOneRun = peakPriorOneRun_;
        bFitInfoPending = fitInfoPending_;
        ModelWindowFixture::TearDown();
    }

    std::vector<std::string> calls;
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

  private:
    // These initializers run when the fixture is constructed, before SetUp loads a scan and
    // installs the stubs, so they hold the values from before the test.
    RunEngineTable engines_ = RunEngines;
    DataSetHooks loadHooks_ = LoadHooks;
    float leftLim_ = FitLeftLim;
    float rightLim_ = FitRightLim;
    std::uint8_t priorFromPeaks_ = bPriorFromPeaks;
    std::uint8_t peakPriorOneRun_ = bPeakPriorOneRun;
    std::uint8_t fitInfoPending_ = bFitInfoPending;
};

struct DispatchCase {
    const char* name;
    // Pointers to the global flags, so that one loop can set a case's flags and clear the same
    // ones afterwards. An empty list tests the selection with no flag set.
    std::vector<std::uint8_t*> flags;
    const char* run;                    // none: the model is not for the data loaded
    std::vector<std::string> fitCalls;  // the engines Fit calls, in order
};

TEST_F(RunFit, EachSelectionReachesExactlyOneEngine) {
    // Cases with two model flags fix which one wins: test mode and van Holde-Weischet both go
    // before continuous, and the area extrapolation goes before plain van Holde-Weischet. For the
    // last two, Fit calls the run engine again and does not display best parameters.
    const DispatchCase cases[] = {
        {"discrete species",
         {&bModelDiscreteSpecies},
         "RunDiscreteSed",
         {"FitDiscreteModel", "DisplayBestParams"}},
        {"nothing selected", {}, "RunDiscreteSed", {"FitDiscreteModel", "DisplayBestParams"}},
        {"c(s)",
         {&bModelContinuous, &bModelContinuousInS},
         "RunContiSed",
         {"FitContiModel", "DisplayBestParams"}},
        // The time course of light-scattering records reaches no engine on
        // the scan loaded here.
        {"I(Rh,t) on scans", {&bModelContinuous, &bModelDlsRhTime}, nullptr, {}},
        {"equilibrium, buoyant mass",
         {&bModelSedEq[0], &bEquilibriumData},
         "RunSedEqSingle",
         {"FitSedEqSingle", "DisplayBestParams"}},
        {"equilibrium, from s and D",
         {&bModelSedEq[1], &bEquilibriumData},
         "RunSedEqSingle",
         {"FitSedEqSingle", "DisplayBestParams"}},
        {"van Holde-Weischet",
         {&bModelVanHoldeWeischet},
         "RunVanHoldeWeischet",
         {"RunVanHoldeWeischet"}},
        {"continuous with van Holde-Weischet",
         {&bModelContinuous, &bModelVanHoldeWeischet},
         "RunVanHoldeWeischet",
         {"RunVanHoldeWeischet"}},
        {"area extrapolation",
         {&bModelVanHoldeWeischet, &bLsgAreaExtrapolation},
         "RunGsExtrapolation",
         {"RunGsExtrapolation"}},
        {"test mode over c(s)",
         {&bEqTestMode, &bModelContinuous},
         "RunEqTest",
         {"RunEqTest", "DisplayBestParams"}},
    };
    // Each case sends Run and then Fit under the same flags. The expectations inside do not end
    // the test on failure, so the flags are cleared for the next case even after a mismatch.
    for (const DispatchCase& c : cases) {
        for (std::uint8_t* f : c.flags) {
            *f = 1;
        }
        calls.clear();
        Command(213);
        // A null run name has to become an empty list here, because a std::string must not be
        // built from a null pointer.
        EXPECT_EQ(calls, c.run ? std::vector<std::string>{c.run} : std::vector<std::string>{})
            << c.name;
        // Without this, Run's entry would stand in front of Fit's: c(s) would give RunContiSed,
        // FitContiModel, DisplayBestParams instead of the last two.
        calls.clear();
        Command(215);
        EXPECT_EQ(calls, c.fitCalls) << c.name;
        EXPECT_EQ(window->bFitInProgress, 0) << c.name;
        for (std::uint8_t* f : c.flags) {
            *f = 0;
        }
    }
}

TEST_F(RunFit, RunHoldsThePaintAndLeavesTheFitInformationPending) {
    // All four flags start at 1, so the zeros expected later can only come from the command.
    bSuppressDistributionPlot = 1;
    bDataChanged = 1;
    bPeakPriorOneRun = 1;
    bPriorFromPeaks = 1;
    bool engineRan = false;
    // The in-progress flags are back at 0 once the command returns, so they can only be checked
    // from inside the engine. Capturing locals by reference works because the command calls the
    // engine before it returns.
    RunEngines.runDiscreteSed = [&](TXLAWindow* w) {
        engineRan = true;
        EXPECT_EQ(w->bRunInProgress, 1);
        EXPECT_EQ(bInteractiveRun, 1);
        EXPECT_EQ(bPriorFromPeaks, 0) << "the one-run prior is gone before the engine runs";
        EXPECT_EQ(bPeakPriorOneRun, 0);
        EXPECT_FALSE(menu().paint(*w, false)) << "Paint declines during the run";
        // Its fits computed, marked current as every engine marks them.
        CurrentPlots.bFitCurvesValid = 1;
    };
    Command(213);
    // Guards the checks inside the stub: had the engine not been called, none of them would have
    // run and the test could pass without them.
    EXPECT_TRUE(engineRan);
    EXPECT_EQ(window->bRunInProgress, 0);
    EXPECT_EQ(bInteractiveRun, 0);
    EXPECT_EQ(bFitInfoPending, 1);
    EXPECT_EQ(bDataChanged, 0);
    EXPECT_EQ(bSuppressDistributionPlot, 0);
}

// A model whose engine this build lacks is neither run nor fitted: one box
// says so, with no fit-done cue, no fit information and no flag changed,
// while a model with an engine still ends with the cue.
TEST_F(RunFit, AModelWithoutEngineSaysItCannotBeFittedYet) {
    const SoundGlobalsGuard sounds;
    const std::string folder = session.programFolder() + "/sounds";
    std::filesystem::create_directories(folder);
    for (const char* cue : {"info.wav", "fitdone.wav"}) {
        std::ofstream(folder + "/" + cue) << "RIFF";
    }
    SetSoundFolder(session.programFolder());
    CountSoundVariants();
    bPlaySounds = 1;
    // Matches on the end of the text, so the folder in front does not matter and info.wav is not
    // counted.
    auto fitDoneCues = [this] {
        int n = 0;
        for (const Event& e : session.events(Event::Kind::Sound)) {
            n += e.text.ends_with("fitdone.wav") ? 1 : 0;
        }
        return n;
    };

    struct Case {
        const char* name;
        std::vector<std::uint8_t*> flags;
        // Names the table entry to empty for this case; null leaves the table whole.
        RunEngineTable::Engine RunEngineTable::*missing;
        const char* box;  // nullptr: the engine is there
    };
    // The last case is the control: it shows that the cue does sound in this set-up, so a count of
    // zero in the other cases means something.
    const Case cases[] = {
        {"c(s) without its fit",
         {&bModelContinuous, &bModelContinuousInS},
         &RunEngineTable::fitContiModel,
         "This model cannot be fitted yet."},
        {"discrete without its fit",
         {&bModelDiscreteSpecies},
         &RunEngineTable::fitDiscreteModel,
         "This model cannot be fitted yet."},
        {"equilibrium without its fit",
         {&bModelSedEq[0], &bEquilibriumData},
         &RunEngineTable::fitSedEqSingle,
         "This model cannot be fitted yet."},
        {"c(s) with its fit", {&bModelContinuous, &bModelContinuousInS}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t* f : c.flags) {
            *f = 1;
        }
        // Copies the table with its recording stubs, so that the entry emptied for this case is
        // there again for the next one.
        const RunEngineTable kept = RunEngines;
        if (c.missing) {
            RunEngines.*c.missing = nullptr;
        }
        calls.clear();
        // Boxes and sounds are counted from the transcript, so it is emptied to make the counts
        // below belong to this case alone.
        session.clearTranscript();
        bFitInfoPending = 0;
        bDataChanged = 1;
        Command(215);
        EXPECT_EQ(window->bFitInProgress, 0);
        if (c.box) {
            EXPECT_TRUE(calls.empty()) << "no fit information for a fit that did not run";
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, c.box);
            EXPECT_EQ(fitDoneCues(), 0);
            EXPECT_EQ(bFitInfoPending, 0);
            EXPECT_EQ(bDataChanged, 1);
        } else {
            EXPECT_EQ(calls.size(), 2u);
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(fitDoneCues(), 1);
            EXPECT_EQ(bFitInfoPending, 1);
        }
        RunEngines = kept;
        for (std::uint8_t* f : c.flags) {
            *f = 0;
        }
    }
}

TEST_F(RunFit, AModelWithoutRunEngineSaysItCannotBeRunYet) {
    // A value-initialized table has no engine at all, so the default selection finds none to run.
    RunEngines = RunEngineTable{};
    bFitInfoPending = 0;
    bDataChanged = 1;
    Command(213);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "This model cannot be run yet.");
    EXPECT_EQ(window->bRunInProgress, 0);
    EXPECT_EQ(bFitInfoPending, 0);
    EXPECT_EQ(bDataChanged, 1);
}

TEST_F(RunFit, FloatedMeniscusOutsideTheLeftLimitIsRepairedOnlyWhenTheUserAgrees) {
    Meniscus.bFloated = 1;
    // The left limit 6.05 lies below the largest meniscus 6.10, which is the conflict that brings
    // up the question.
    FitLeftLim = 6.05f;
    FitControl.fMeniscusMax = 6.10f;
    session.answer(IdNo, "Fix by repositioning maximum meniscus?");
    Command(215);
    EXPECT_TRUE(calls.empty()) << "No computes nothing";
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.10f);
    EXPECT_EQ(window->bFitInProgress, 0);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "PROBLEM WITH FITTING");
    EXPECT_EQ(boxes[0].text,
              "Left fitting limit is at smaller radius than maximum potential meniscus "
              "value.\nThis could cause problems during the fit.\nFix by repositioning maximum "
              "meniscus?");

    // The No above left both values as they were, so the same command asks again. Yes moves the
    // maximum to 0.001 below the left limit: 6.05 - 0.001 = 6.049.
    session.answer(IdYes, "maximum meniscus");
    Command(215);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.049f);
    EXPECT_EQ(calls, (std::vector<std::string>{"FitDiscreteModel", "DisplayBestParams"}));
}

TEST_F(RunFit, FloatedBottomInsideTheRightLimitIsMirrored) {
    Bottom.bFloated = 1;
    // The conflict at the other end: the right limit 7.15 lies above the smallest bottom 7.10, and
    // Yes moves that minimum to 0.001 above the limit, 7.151.
    FitRightLim = 7.15f;
    FitControl.fBottomMin = 7.10f;
    session.answer(IdYes, "Fix by repositioning minimum bottom?");
    Command(215);
    EXPECT_FLOAT_EQ(FitControl.fBottomMin, 7.151f);
    EXPECT_EQ(calls, (std::vector<std::string>{"FitDiscreteModel", "DisplayBestParams"}));
}

TEST_F(RunFit, NoRangeQuestionWhenNotFloatedOrWithoutRanges) {
    struct Case {
        const char* name;
        int floated;
        float leftLim;
        // Each case takes away one condition for the question. A zero limit counts as not set: 0.0
        // is below 6.10 and would otherwise be a conflict. In the last case 6.20 is above 6.10, so
        // the range is already inside the limit.
        float maxMeniscus;
    } cases[] = {{"not floated", 0, 6.05f, 6.10f},
                 {"no left limit", 1, 0.0f, 6.10f},
                 {"no meniscus range", 1, 6.05f, 0.0f},
                 {"limit beyond the range", 1, 6.20f, 6.10f}};
    for (const Case& c : cases) {
        Meniscus.bFloated = c.floated;
        FitLeftLim = c.leftLim;
        FitControl.fMeniscusMax = c.maxMeniscus;
        calls.clear();
        Command(215);
        // Two calls, the fit and the display, show that Fit went ahead without waiting for an
        // answer.
        EXPECT_EQ(calls.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, c.maxMeniscus) << c.name;
    }
    // The transcript is not cleared between cases, so this one check covers all four.
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

TEST_F(RunFit, SimulationToEquilibriumToggles) {
    // Expects the flag to be 0 at the start, as the first command has to turn it on.
    Command(223);
    EXPECT_EQ(bSimulateToEquilibrium, 1);
    Command(223);
    EXPECT_EQ(bSimulateToEquilibrium, 0);
}

TEST_F(RunFit, AReloadRunsTheSelectedModel) {
    // The hook is called directly below, so the test stops here if it is not set.
    ASSERT_TRUE(LoadHooks.runAfterLoad);
    // This flag alone is enough to reach the continuous engine; bModelContinuousInS is not needed.
    bModelContinuous = 1;
    LoadHooks.runAfterLoad(window.get());
    EXPECT_EQ(calls, std::vector<std::string>{"RunContiSed"});
}

}  // namespace
