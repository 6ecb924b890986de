// The step hook of the global solvers under scripted steps, the report of the
// solver's result codes, and the two questions the solvers ask the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/speed_steps.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_progress.h"
#include "fitting/species_loop.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_support.h"
#include "lamm/lamm_ideal.h"
#include "simulation_fixture.h"
#include "state/local_solvent_params.h"
#include "state/reacting_system_params.h"
#include "state/run_state.h"
#include "state/solvent_gradient_params.h"

namespace {

using simtest::SimulationTest;

// One text drawing as the hook made it, so a test can check the wording and the place together.
struct DrawnText {
    platform::Point p;
    std::string text;
};

// Holds the state a solver would have just after its start, set by hand: species 1, heading for
// scan 1 at 1200 s, time still 0. No Lamm equation is solved; StepUntil plays the solver and the
// tests watch what the hook does to the shared LammSolverState.
class SimulationProgress : public SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        MakeScans({1200, 2400, 3600});
        bClaverie = 1;
        bMovingHat = 0;
        bModelContinuous = 0;
        bSimulateToEquilibrium = 0;
        bTrackTotalAmount = 0;
        // Replacing the whole record also clears the grid size, so this must come before
        // nGridPoints is set and the arrays are allocated.
        LammSolverState = LammSolverStateRecord{};
        LammSolverState.nGridPoints = 601;
        ASSERT_TRUE(AllocLammArrays());
        // A straight line keeps its values under linear interpolation, so the expected signal at
        // any radius is known: 0.5 at r = 6.5.
        SetProfile([](double r) { return r - 6.0; });
        LammSolverState.iSpecies = 1;
        LammSolverState.iNextScan = 1;
        LammSolverState.dNextScanTime = 1200;
        LammSolverState.bContinue = 1;
        bAbortComputation = 0;
    }

    // Fills the arrays from index 1 to nAllocatedPoints, so they must be allocated first. The
    // plain function pointer accepts only lambdas without captures.
    static void SetProfile(double (*c)(double)) {
        for (int i = 1; i <= LammSolverState.nAllocatedPoints; ++i) {
            LammSolverArrays.pConc[i] = c(LammSolverArrays.pRadius[i]);
        }
    }

    // A solver stepping by `step` seconds, stopping where it is told to;
    // every call of the hook is one accepted step.
    void StepUntil(double end, double step, const std::function<void()>& beforeHook = {}) {
        LammSolverStateRecord& s = LammSolverState;
        while (s.bContinue && s.dTime < end) {
            double next = s.dTime + step;
            // Shortens a step that would pass the stop time. At 2350 s with a step of 100 and a
            // stop at 2400, next drops from 2450 to 2400 and dDt becomes 50.
            if (s.bStopAtTime && next > s.dStopTime) {
                next = s.dStopTime;
            }
            // Taken from the shortened end and before dTime moves on, so the hook sees the step
            // that was really made.
            s.dDt = next - s.dTime;
            s.dTime = next;
            ++s.nSteps;
            // Runs after the clock has moved but before the hook, so a profile that depends on
            // time is already that of the new time when the hook reads it.
            if (beforeHook) {
                beforeHook();
            }
            // The hook steers the loop through bContinue, bStopAtTime and dStopTime, which the
            // next pass reads again. The 0.25 comes back as "ri=0.250000" in the progress lines.
            ShowSimulationProgress(0.25);
        }
    }

    // Gathers the texts in drawing order across all direct drawings and skips other kinds of
    // operation, so indices into the result follow the order of the hook's calls.
    std::vector<DrawnText> Texts() {
        std::vector<DrawnText> texts;
        for (const auto& drawing : session.window().directDrawing()) {
            for (const auto& op : drawing->ops()) {
                if (const auto* t = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back({t->p, t->text});
                }
            }
        }
        return texts;
    }

    // The fixture owns the window, so the reference holds until the fixture ends or a second call
    // replaces the window.
    TXLAWindow& Window() {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        window_ = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        return *window_;
    }

    // As a member of the derived class it is destroyed before the headless session in the base
    // fixture.
    std::unique_ptr<TXLAWindow> window_;
};

TEST_F(SimulationProgress, EachScanTimeAddsTheProfileAndMovesOn) {
    // The end lies far past the last scan, so only the hook clearing bContinue can end the loop at
    // 3600 s.
    StepUntil(1e6, 100);
    EXPECT_EQ(LammSolverState.bContinue, 0);
    EXPECT_EQ(LammSolverState.iNextScan, 3);
    // The fits start at zero, so a profile added once gives 0.5 at r = 6.5 and one added twice
    // would give 1.0. Every 50th of the 601 points is enough for a straight line.
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; j += 50) {
            ASSERT_NEAR(ppFit[i][j], ppRadius[i][j] - 6.0, 1e-5) << i << " " << j;
        }
    }
    // The solver ended right at the last scan.
    EXPECT_EQ(LammSolverState.dTime, 3600);
}

TEST_F(SimulationProgress, TheSolverIsToldToStopAtTheNextScan) {
    // Steps of 100 reach scan 1 at 1200 s and the loop ends at 1300 s, so exactly one scan has
    // been passed.
    StepUntil(1250, 100);
    EXPECT_EQ(LammSolverState.iNextScan, 2);
    EXPECT_EQ(LammSolverState.dNextScanTime, 2400);
    EXPECT_EQ(LammSolverState.bStopAtTime, 1);
    EXPECT_EQ(LammSolverState.dStopTime, 2400);
}

TEST_F(SimulationProgress, WithTheEquilibriumToggleTheSolutionRunsOn) {
    bSimulateToEquilibrium = 1;
    // Here the limit of 5000 s ends the loop, not the hook: after the scan at 3600 s the next scan
    // time is put off to 1e8 s and the stop is lifted.
    StepUntil(5000, 100);
    EXPECT_EQ(LammSolverState.bContinue, 1);
    EXPECT_EQ(LammSolverState.dNextScanTime, 1e8);
    EXPECT_EQ(LammSolverState.bStopAtTime, 0);
    EXPECT_GE(LammSolverState.dTime, 5000);
}

TEST_F(SimulationProgress, TheRunOnEndsAtItsEndAndNeverAddsAScanTwice) {
    bSimulateToEquilibrium = 1;
    StepUntil(3600, 100);
    const auto fits = Fits();
    // From 3600 s, one hundred steps of 1e6 s first pass 1e8. The upper bound below allows an
    // overshoot of less than one step; if the hook failed to end the run, another step would go
    // beyond it.
    StepUntil(1e8 + 1e6, 1e6);
    EXPECT_EQ(LammSolverState.bContinue, 0);
    EXPECT_LE(LammSolverState.dTime, 1e8 + 1e6);
    EXPECT_GE(LammSolverState.dTime, 1e8);
    EXPECT_EQ(Fits(), fits);
    // A further call after the end adds nothing either.
    ShowSimulationProgress(0);
    EXPECT_EQ(Fits(), fits);
}

TEST_F(SimulationProgress, GridSignalsWhenTheLinearPartNeedsThem) {
    DiscreteSpecies.pPresent[2] = 1;
    AllocComponentGridArrays();
    bLinearAmplitudes = 1;
    LammSolverState.iSpecies = 2;
    StepUntil(1e6, 100);
    // Indexed by species, scan and common grid point. Grid points beyond the bottom are left out
    // of the comparison.
    for (int k = 1; k <= nGridPoints && pGridRadius[k] <= Bottom.fValue; k += 50) {
        ASSERT_NEAR(ppSpeciesGridSignal[2][3][k], pGridRadius[k] - 6.0, 1e-5) << k;
    }
    // The signal must not go into the fits as well: this point at r = 6.198 would then hold 0.198.
    EXPECT_EQ(ppFit[3][100], 0);
}

TEST_F(SimulationProgress, ProgressLinesOnlyInAnInteractiveRun) {
    LammSolverState.pProgressWindow = &Window();
    // Drops whatever was drawn before, so the texts found below come from the hook alone.
    session.window().clearDirectDrawing();
    StepUntil(300, 100);
    EXPECT_TRUE(Texts().empty());

    bInteractiveRun = 1;
    // A single step from 300 to 400 s, the fourth in all, which is why the count reads 4 and four
    // lines are expected rather than a multiple of four.
    StepUntil(400, 100);
    const std::vector<DrawnText> texts = Texts();
    // Stops the test before the indexing below if lines are missing. The count is drawn first but
    // stands second on screen, at y = 90 below the step size at 70.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "#it = 4   ");
    EXPECT_EQ(texts[0].p.y, 90);
    EXPECT_EQ(texts[1].text, "dt = 100.000000 sec  ");
    EXPECT_EQ(texts[1].p.y, 70);
    EXPECT_EQ(texts[2].text, "t = 400 sec  ");
    EXPECT_EQ(texts[2].p.y, 110);
    EXPECT_EQ(texts[3].text, "ri=0.250000  ");
    EXPECT_EQ(texts[3].p.y, 130);
    for (const auto& t : texts) {
        EXPECT_EQ(t.p.x, 10);
    }
}

TEST_F(SimulationProgress, TimeResolutionAssemblesTheScanFromOneHundredSegments) {
    bSimulateTimeResolution = 1;
    fScanVelocity = 2.43f;
    // The velocity is per minute, hence the 60: 1.2 / 0.0405 is about 29.6 s for the whole radial
    // range. The sweep from 1200 s is therefore over before the run ends at 1250 s.
    const double sweep = 1.2 / (2.43 / 60);
    // Each grid point shows the time at which the scanner passed it.
    StepUntil(1250, 1, [] {
        for (int i = 1; i <= LammSolverState.nAllocatedPoints; ++i) {
            LammSolverArrays.pConc[i] = LammSolverState.dTime;
        }
    });
    EXPECT_EQ(LammSolverState.iNextScan, 2);
    const int n = pnPoints[1];
    EXPECT_NEAR(ppFit[1][1], 1200, 1e-3);
    EXPECT_NEAR(ppFit[1][n], 1200 + sweep, 0.5);
    // In between the scanner's own time at that radius.
    const int mid = n / 2;
    // Point 300 lies at r = 6.598, passed about 14.8 s into the sweep, so near 1214.8 s. The
    // tolerance is two of the hundred segments plus one solver step, about 1.6 s.
    const double expected = 1200 + (ppRadius[1][mid] - 6.0) / (2.43 / 60);
    EXPECT_NEAR(ppFit[1][mid], expected, 2 * sweep / 100 + 1);
    // Times must not fall with the radius; a segment put in the wrong place or taken from the
    // wrong moment would break the order.
    for (int j = 2; j <= n; ++j) {
        ASSERT_GE(ppFit[1][j], ppFit[1][j - 1]) << j;
    }
}

TEST_F(SimulationProgress, AKeyPressStopsTheSolve) {
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = platform::KeyEscape;
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    session.post(down);
    session.post(up);
    StepUntil(1e6, 100);
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_EQ(LammSolverState.bContinue, 0);
    EXPECT_LE(LammSolverState.dTime, 1200);
    // The flag is global and SimulationTest::SetUp does not reset it, so the test clears it
    // itself.
    bAbortComputation = 0;
}

TEST_F(SimulationProgress, AKeyPressIsLeftToTheReactingMonitor) {
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = platform::KeyEscape;
    session.post(down);
    bReactingMonitorKeys = 1;
    StepUntil(1e6, 100);
    bReactingMonitorKeys = 0;
    EXPECT_EQ(bAbortComputation, 0);
    EXPECT_EQ(LammSolverState.iNextScan, 3);
    // The message must still be queued, not merely ignored: the hook may not take it from the
    // queue while the monitor handles the keys.
    EXPECT_EQ(session.queuedMessages(), 1u);
}

// The co-solute's profile is saved at each scan only while the present
// solution steps it: one a former solution left behind is not this
// solution's (the associating and reacting solvers carry no co-solute).
TEST_F(SimulationProgress, OnlyTheCosoluteOfThePresentSolutionIsSaved) {
    const std::filesystem::path folder = std::filesystem::path(session.tempFolder()) / "cosolute";
    std::filesystem::create_directories(folder);
    for (int k = 1; k <= nScans; ++k) {
        // The saved profiles carry the scans' file names, which is how the check below finds one
        // file per scan.
        ppFileNames[k] = "scan" + std::to_string(k) + ".ra1";
    }
    bInhomogeneousSolvent = 1;
    SolventGradientParamsRecord& g = SolventGradientParams;
    g.bCosoluteActive = 1;
    g.bPlotCosoluteData = 1;
    g.bSaveCosoluteData = 1;
    g.nCosoluteGridPoints = 50;
    g.szCosoluteDataFolder = folder.string() + "/";
    LammSolverState.dRpm = simtest::kRpm;
    // A former solution's co-solute.
    ASSERT_TRUE(InitCosoluteGradient());
    // The co-solute set up above is the leftover of the first pass. The folder is emptied in each
    // pass, so files of one cannot count for the other.
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "started by the solver" : "left behind");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Reaching the last scan clears bContinue, so each pass needs a new start. The order
        // matters too: only a co-solute set up after this call belongs to the new solution.
        StartGlobalSolution(nullptr, 0);
        if (started) {
            ASSERT_TRUE(InitCosoluteGradient());
        }
        StepUntil(1e6, 100);
        ASSERT_EQ(LammSolverState.iNextScan, 3);
        for (int k = 1; k <= nScans; ++k) {
            EXPECT_EQ(std::filesystem::exists(folder / ppFileNames[k]), started) << k;
        }
    }
    // The fixture's TearDown frees the data set but not these arrays.
    FreeCosoluteArrays();
}

// Starts with no scans and no Lamm arrays, since codes can be reported without them; tests that
// need scans make their own.
class SimulationErrors : public SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        LammSolverState = LammSolverStateRecord{};
    }
};

TEST_F(SimulationErrors, EachCodeHasItsMessage) {
    const struct {
        int status;
        const char* text;
        const char* caption;
    } cases[] = {
        {kLammGridAllocationFailed, "could not allocate Lamm simulation arrays",
         "ERROR in simulation"},
        {kLammSingularMatrix, "singular tridiagonal matrix!", "ERROR in simulation"},
        {kLammDiscretizationError, "change grid size and readjust max dc/c",
         "DISCRETIZATION ERROR"},
        {kLammInvalidSettings, nullptr, nullptr},
        {kLammSolved, nullptr, nullptr},
    };
    for (const bool fitRunning : {false, true}) {
        FitControl.bFitRunning = fitRunning;
        // Cleared once for each setting of fitRunning and not between rounds, so the second round
        // shows what the first one silenced.
        LammSolverState.bSimErrorShown = 0;
        for (int round = 1; round <= 2; ++round) {
            for (const auto& c : cases) {
                session.clearTranscript();
                ReportSimulationError(nullptr, c.status);
                const auto boxes = session.events(platform::headless::Event::Kind::Box);
                // Outside a fit each message appears in both rounds, six boxes in all; within a
                // fit only in the first, three boxes. One code's message does not silence
                // another's.
                const bool shown = c.text != nullptr && (!fitRunning || round == 1);
                ASSERT_EQ(boxes.size(), shown ? 1u : 0u) << c.status << " round " << round;
                if (shown) {
                    EXPECT_EQ(boxes[0].text, c.text);
                    EXPECT_EQ(boxes[0].caption, c.caption);
                }
            }
        }
    }
    // Success is the last code reported, so these also show that reporting it leaves the earlier
    // failure flags standing.
    EXPECT_EQ(LammSolverState.bSolverFailed, 1);
    EXPECT_EQ(LammSolverState.bDiscretizationError, 1);
}

TEST_F(SimulationErrors, SlowAccelerationWritesTheTwoStepProfileAndEndsTheRun) {
    MakeScans({1200, 2400});
    // The trailing slash is needed because file names are appended directly, as in the check for
    // speedsteps.txt below.
    szDataFolder = session.tempFolder() + "/";
    for (int i = 1; i <= nScans; ++i) {
        // 100 rpm/s over 500 s gives the 50000 rpm of the scans, a quarter of the fixture's usual
        // 400 rpm/s.
        pScanHeaders[i].dEstAcceleration = 100;
        pScanHeaders[i].dEstAccelDuration = 500;
    }
    bRampRotorSpeed = 1;
    bCheckRotorAcceleration = 1;
    SetSpecies(1, 0.6f, 6.0f, 4.4f);
    SetSpecies(2, 0.25f, 1.0f, 20.0f);
    CollectModelParams();
    // A marker no real loading would have. Finding it unchanged after the run shows that the run
    // ended before this loading was written.
    fSpeciesLoading[2] = -1;
    session.answer(platform::IdYes, "initial low-speed phase")
        .answer(platform::IdYes, "temperature equilibrated")
        .enter("3000")
        .enter("280")
        .answer(platform::IdYes, "speedsteps.txt");
    RunDiscreteSed(nullptr);
    // No answer left over means that each scripted question and entry really came up.
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(std::filesystem::exists(szDataFolder + "speedsteps.txt"));
    EXPECT_EQ(fSpeciesLoading[2], -1);
    EXPECT_EQ(bAbortComputation, 1);
    bAbortComputation = 0;
    szDataFolder.clear();
    // The run leaves the profile behind in a global pointer. It is deleted, nulled and switched
    // off together so that later code does not follow a dangling pointer.
    delete pSpeedProfile;
    pSpeedProfile = nullptr;
    bUseSpeedSteps = 0;
}

TEST_F(SimulationErrors, NotEquilibratedAdvisesTimesFromW2t) {
    MakeScans({1200});
    int optionDialogs = 0;
    // The counter is a local captured by reference, so this hook must not outlive the test; the
    // fixture gives the hook table back.
    SimulationHooks.openLammOptions = [&](TXLAWindow*) { ++optionDialogs; };
    session.answer(platform::IdYes, "initial low-speed phase")
        .answer(platform::IdNo, "temperature equilibrated");
    ReportSimulationError(nullptr, kLammSlowAcceleration);
    EXPECT_TRUE(session.shownBox("SV requires temperature equilibration at 0 rpm"));
    EXPECT_EQ(optionDialogs, 1);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST(RampRotorSpeed, FollowsTheRampThenHoldsTheSetSpeed) {
    // This test has no fixture, so it needs its own guard for the global solver state it changes.
    modeltest::ModelGlobalsGuard guard;
    LammSolverStateRecord& s = LammSolverState;
    s.dRpmFinal = 50000;
    s.dAccelRate = 250;
    s.dAccelEndTime = 200;
    s.bAccelerating = 1;
    // The speed for a step is the root mean square of the speeds at its two ends. From 0 to 10 s
    // these are 0 and 2500 rpm, which gives about 1768 rpm.
    EXPECT_NEAR(GetRampRotorSpeed(0, 10), 250 * 10 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(s.bAccelerating, 1);
    EXPECT_NEAR(GetRampRotorSpeed(100, 10), std::sqrt(0.5 * (25000.0 * 25000 + 27500.0 * 27500)),
                1e-6);
    // The step that crosses the ramp's end is limited to the set speed.
    EXPECT_EQ(GetRampRotorSpeed(199, 10), 50000);
    // The flag follows the start of the step: 199 s is still before the end at 200 s, so only the
    // next call, starting at 200, clears it.
    EXPECT_EQ(s.bAccelerating, 1);
    EXPECT_EQ(GetRampRotorSpeed(200, 10), 50000);
    EXPECT_EQ(s.bAccelerating, 0);
    s.bAccelerating = 1;
    // So short a ramp counts as none: already at time 0 the set speed is returned and the flag
    // drops, while the 200 s ramp gave a ramp speed there.
    s.dAccelEndTime = 9.9;
    EXPECT_EQ(GetRampRotorSpeed(0, 1), 50000);
    EXPECT_EQ(s.bAccelerating, 0);
}

class BackDiffusion : public SimulationTest {};

TEST_F(BackDiffusion, NegligibleOnlyForASteepEquilibriumGradient) {
    MakeScans({1200});
    bShutOffBackDiffusion = 1;
    dBackDiffusionLevel = 1e-4;
    EXPECT_TRUE(IsBackDiffusionNegligible(100, 1e-8));
    EXPECT_FALSE(IsBackDiffusionNegligible(1, 1e-6));
    // A negative or zero first argument and a zero second one all answer false, although the other
    // value is the one accepted above.
    EXPECT_FALSE(IsBackDiffusionNegligible(-100, 1e-8));
    EXPECT_FALSE(IsBackDiffusionNegligible(0, 1e-8));
    EXPECT_FALSE(IsBackDiffusionNegligible(100, 0));
    // Repeats the accepted pair with only the switch changed, so the switch alone turns the
    // answer.
    bShutOffBackDiffusion = 0;
    EXPECT_FALSE(IsBackDiffusionNegligible(100, 1e-8));
}

}  // namespace
