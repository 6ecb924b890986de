// The whole time-to-equilibrium optimisation on a cheap set-up (a coarse
// grid of 20 points, scans 2 h apart, epsilon 0.05, two programme parameters): a key pressed
// during a refinement ends it early and the results are still written, and
// a key at any phase ends the refinement it lands in and leaves every
// simulation whole; repeated searches keep the best; annealing runs only in
// the unrounded refinement; with a second species a programme still beats
// constant speed; a sample no programme can bring faster gets constant speed;
// the constant-speed reference doubles its duration until it reaches
// equilibrium and says so when it never does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"
#include "state/preference_settings.h"
#include "tests/equilibrium/planner_sample.h"

namespace {

namespace fs = std::filesystem;

// "(round) evaluations: t h | om(0)=rpm | decay-time = h h | first | ... | last".
const std::regex kProgress(
    R"(^\(\d+\) \d{2,}: \d+\.\d{3} h \| om\(0\)=\d+ \| decay-time = \d+\.\d h \| -?\d+\.\d{6} \| \.\.\. \| -?\d+\.\d{6}$)");

class PlannerRefinement : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = FitControl;
        FitControl.bAlgAnnealing = 0;
        FitControl.bAlgSimplex = 1;
        FitControl.bStopFit = 0;
        Sample(false);
        folder_ = session_.programFolder();
        std::ofstream(folder_ + "/params.ini") << "0\n";
        PlannerRunPaths = {folder_ + "/params.ini", folder_ + "/result.txt", "", ""};
    }
    void TearDown() override {
        FitControl = saved_;
        TimeToEqParams = TimeToEqParamsRecord{};
        PlannerRunPaths = {};
        FreeAuxiliaryDisplay();
        ReleasePlannerProgressPlot();
    }
    // The sample (with its second species or not) at the cheap settings.
    static void Sample(bool second) {
        TimeToEqParamsRecord& p = TimeToEqParams;
        planner_test::SetSampleRecord(p, second);
        p.m2 = 130000;
        p.ff0_2 = 1.4f;
        p.gridSetting = 20;
        p.scanInterval = 7200;
        p.targetRmsd = 0.05f;
        p.profileParamCount = 2;
        p.saveScans = 0;
        p.saveEquMethod = 0;
        p.maxSimTime = 100;
    }
    // The optimisation from the same random start; its objective calls.
    static long Optimize() {
        SeedGaussianDeviate(11);
        const long before = nPlannerObjectiveCalls;
        OptimizeTimeToEq(nullptr, {});
        return nPlannerObjectiveCalls - before;
    }
    void PressKeyAfterPolls(int polls) {
        platform::Message key;
        key.kind = platform::Msg::KeyDown;
        key.code = ' ';
        session_.postAfterPolls(polls, key);
        key.kind = platform::Msg::KeyUp;
        session_.postAfterPolls(polls, key);
    }

    platform::headless::Session session_;
    FitControlRecord saved_;
    std::string folder_;
};

// A key pressed some evaluations into the first refinement ends it (the
// second refinement then starts from where it stopped; how far the first got
// depends on the machine's speed, so the courses are not compared), the
// programme is no slower than constant speed, and the result files are
// written all the same.
TEST_F(PlannerRefinement, AKeyEndsTheRefinementAndTheResultsAreWritten) {
    const long alone = Optimize();
    const float tConst = TimeToEqParams.tConst;
    fs::remove(folder_ + "/result.txt");
    Sample(false);
    PressKeyAfterPolls(30);
    const long stopped = Optimize();
    std::printf("evaluations: %ld alone, %ld with a key\n", alone, stopped);
    EXPECT_EQ(session_.queuedMessages(), 0u);
    EXPECT_FLOAT_EQ(TimeToEqParams.tConst, tConst);
    EXPECT_LE(TimeToEqParams.tOpt, TimeToEqParams.tConst);
    EXPECT_EQ(FitControl.bStopFit, 0);
    for (const char* name : {"result.txt", "optimized_DeltaEQ.txt", "constantspeed_DeltaEQ.txt"}) {
        EXPECT_TRUE(fs::exists(folder_ + "/" + name)) << name;
    }
    EXPECT_TRUE(pAuxiliaryPlot);
    // The progress went to the window's top left: round, evaluations, time,
    // the start speed and the decay time of the programme.
    int progress = 0;
    for (const auto& picture : session_.window().directDrawing()) {
        for (const auto& op : picture->ops()) {
            const auto* text = std::get_if<platform::op::TextOut>(&op);
            if (text && text->p.x == 50 && text->p.y == 10) {
                ++progress;
                EXPECT_TRUE(std::regex_search(text->text, kProgress)) << text->text;
            }
        }
    }
    EXPECT_GT(progress, 0);
}

// Two searches from the same random start as one: the first of them is
// that one search, and the better of the two is kept.
TEST_F(PlannerRefinement, RepeatedSearchesKeepTheBest) {
    const long once = Optimize();
    const float single = TimeToEqParams.tOpt;
    Sample(false);
    TimeToEqParams.repeats = 2;
    const long twice = Optimize();
    std::printf("t(opt) %.2f h once (%ld evaluations), %.2f h of two (%ld)\n", single, once,
                TimeToEqParams.tOpt, twice);
    EXPECT_GT(twice, once);
    EXPECT_LE(TimeToEqParams.tOpt, single);
    EXPECT_LE(TimeToEqParams.tOpt, TimeToEqParams.tConst);
}

// With annealing chosen, the refinement at rpm rounding 1.0 anneals (the
// annealing generator is re-seeded and its temperatures counted as rounds);
// the one that rounds speeds to 100 rpm does not.
TEST_F(PlannerRefinement, AnnealingOnlyAtRounding1) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    FitControl.bAlgAnnealing = 1;
    FitControl.fAnnealTmax = FitControl.fAnnealT = 0.5f;
    FitControl.nAnnealTemperatures = 2;
    FitControl.nAnnealItersPerT = 4;
    p.simDuration = 30 * 3600.0f;
    for (const float rounding : {1.0f, 100.0f}) {
        SCOPED_TRACE(rounding);
        p.profileParams.assign(p.profileParamCount + 1, 1.0f);
        p.rpmRoundingStep = rounding;
        FitControl.iAnnealSeed = 7;
        SeedGaussianDeviate(5);
        RefineProgrammeSimplex(nullptr);
        // The annealing generator moved on from the state it was given.
        EXPECT_EQ(FitControl.iAnnealSeed != 7, rounding == 1.0f);
        EXPECT_FLOAT_EQ(FitControl.fAnnealT, 0.5f);
        EXPECT_GT(p.tOpt, 0);
    }
}

// 130 kDa at a fraction of 0.3 beside the 65 kDa: both species are
// simulated, and the start programme (a 2.2-fold overspeed decaying over
// 5 h) reaches equilibrium before constant speed does.
TEST_F(PlannerRefinement, WithASecondSpeciesTheProgrammeBeatsConstantSpeed) {
    Sample(true);
    TimeToEqParamsRecord& p = TimeToEqParams;
    p.simDuration = 40 * 3600.0f;
    std::vector<float> constant = {0, 1, 0};
    std::vector<float> programme = {0, 1, 1};
    const float tConst = ApproachToEqSimplexSim(constant.data(), nullptr);
    ASSERT_TRUE(p.pEqSimResult);
    EXPECT_EQ(p.pEqSimResult->speciesCount, 2);
    const float tOpt = ApproachToEqSimplexSim(programme.data(), nullptr);
    std::printf("two species: %.1f h at constant speed, %.1f h with the start programme\n", tConst,
                tOpt);
    EXPECT_LT(tOpt, tConst);
    EXPECT_LT(tConst, 1e9f);
}

// Constant speed simulated for too short a time is simulated again for
// twice as long, up to four times; beyond that the command says so and ends.
TEST_F(PlannerRefinement, ConstantSpeedDoublesItsDurationOrSaysItNeverReaches) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    p.maxSimTime = 2;
    Optimize();
    std::printf("t(const) %.1f h reached within %.0f h\n", p.tConst, p.maxSimTime);
    EXPECT_GT(p.tConst, 0);
    EXPECT_LE(p.tConst, p.maxSimTime);
    EXPECT_GT(p.tConst, p.maxSimTime / 2 - p.scanInterval / 3600);
    EXPECT_GT(p.maxSimTime, 2);
    EXPECT_FALSE(session_.shownBox("constant speed does not reach"));

    Sample(false);
    fs::remove(folder_ + "/result.txt");
    p.maxSimTime = 0.5f;
    session_.clearTranscript();
    SeedGaussianDeviate(11);
    EXPECT_EQ(OptimizeTimeToEq(nullptr, {}), 0.0f);
    const auto boxes = session_.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session_.transcriptText();
    EXPECT_EQ(boxes[0].text, "constant speed does not reach epsilon = 0.0500 within 8 h");
    EXPECT_EQ(boxes[0].caption, "CALCULATE MINIMUM TIME TO EQ");
    EXPECT_FALSE(fs::exists(folder_ + "/result.txt"));
}

// The planner's simulations never take a key themselves: every evaluation
// polls the keyboard once, after its simulation, so a key posted after k
// polls is taken by evaluation k + 1 of a refinement. A key taken while the
// start simplex is evaluated ends the refinement there: no vertex after it
// is evaluated, the programme stays, and tOpt is that programme's own time.
// A key taken inside the simplex ends it early with a time that is again the
// programme's own.
TEST_F(PlannerRefinement, AKeyEndsTheRefinementItLandsIn) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    p.simDuration = 30 * 3600.0f;
    const std::vector<float> start = {0, 1, 1};
    const auto refine = [&] {
        p.profileParams = start;
        SeedGaussianDeviate(5);
        const long before = nPlannerObjectiveCalls;
        RefineProgrammeSimplex(nullptr);
        return nPlannerObjectiveCalls - before;
    };
    const long alone = refine();
    const int n = p.profileParamCount;
    struct Case {
        const char* phase;
        int polls;
        bool programmeKept;
    };
    for (const Case& c : {Case{"first vertex", 0, true}, Case{"last vertex", n, true},
                          Case{"simplex", n + 8, false}}) {
        SCOPED_TRACE(c.phase);
        PressKeyAfterPolls(c.polls);
        const long calls = refine();
        EXPECT_EQ(session_.queuedMessages(), 0u);
        EXPECT_LT(calls, alone);
        if (c.programmeKept) {
            EXPECT_EQ(calls, c.polls + 2);
            EXPECT_EQ(p.profileParams, start);
        }
        const float reported = p.tOpt;
        FitControl.bStopFit = 0;
        EXPECT_EQ(ApproachToEqSimplexSim(p.profileParams.data(), nullptr), reported);
    }
}

// A key pressed while constant speed is simulated (here: already waiting when
// the command starts) leaves t(const) as it is without a key and ends the
// first refinement instead; the results are written.
TEST_F(PlannerRefinement, AKeyDuringTheConstantSpeedRunEndsTheFirstRefinement) {
    const long alone = Optimize();
    const float tConst = TimeToEqParams.tConst;
    ASSERT_GT(tConst, 0);
    fs::remove(folder_ + "/result.txt");
    Sample(false);
    PressKeyAfterPolls(0);
    const long stopped = Optimize();
    EXPECT_EQ(session_.queuedMessages(), 0u);
    EXPECT_EQ(TimeToEqParams.tConst, tConst);
    EXPECT_LT(stopped, alone);
    EXPECT_LE(TimeToEqParams.tOpt, TimeToEqParams.tConst);
    EXPECT_EQ(FitControl.bStopFit, 0);
    EXPECT_TRUE(fs::exists(folder_ + "/result.txt"));
}

// A sample already at equilibrium at the final speed is there by the first
// scan at constant speed, and no programme can be faster: the result is
// constant speed, as amplitudes 0 in the exponential form and factors 1 in
// the piecewise one, and the written step table holds only the final speed.
TEST_F(PlannerRefinement, NoFasterProgrammeGivesConstantSpeed) {
    struct Case {
        const char* form;
        bool exponential;
        std::vector<float> constant;
    };
    for (const Case& c :
         {Case{"exponential", true, {0, 1, 0}}, Case{"piecewise", false, {0, 1, 1}}}) {
        SCOPED_TRACE(c.form);
        Sample(false);
        TimeToEqParamsRecord& p = TimeToEqParams;
        p.exponentialProfile = c.exponential;
        p.initialRpm = p.finalRpm;
        fs::remove(folder_ + "/result.txt");
        Optimize();
        EXPECT_EQ(p.tConst, p.scanInterval / 3600);
        EXPECT_EQ(p.tOpt, p.tConst);
        ASSERT_EQ(p.profileParams.size(), c.constant.size());
        for (std::size_t i = 1; i < c.constant.size(); ++i) {
            EXPECT_EQ(p.profileParams[i], c.constant[i]) << "parameter " << i;
        }
        CRotorSpeedProfile written;
        ASSERT_TRUE(written.Load((folder_ + "/result.txt").c_str()));
        ASSERT_GE(written.nSteps, 1);
        for (int i = 1; i <= written.nSteps; ++i) {
            EXPECT_EQ(written.pStepRpm[i], p.finalRpm) << "step " << i;
        }
    }
}

}  // namespace
