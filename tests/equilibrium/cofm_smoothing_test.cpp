// c(M) smoothing of the M* display run from its button, end to end with the
// program's engines: one scan from meniscus to bottom of a 50 kDa species
// (or an equal mixture of 50 and 100 kDa), whose loading (the sector mean
// of the profile, in closed form) and molar masses are the truth of the
// distribution's statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/load_hooks.h"
#include "equilibrium/cofm_statistics.h"
#include "equilibrium/mstar_buttons.h"
#include "fitting/model_params_transfer.h"
#include "mstar_fixture.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdNo;
using platform::headless::Event;

constexpr double kRm = 6.90;
constexpr double kRb = 7.20;

class CofMSmoothing : public MstarFixture {
  protected:
    void SetUp() override {
        MstarFixture::SetUp();
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
    }
    void TearDown() override {
        MstarFixture::TearDown();
        LoadHooks = DataSetHooks{};
        RunEngines = RunEngineTable{};
    }
    static double Loading(double mass, double a0) {
        const double x = K(12000.0) * mass * (kRb * kRb - kRm * kRm);
        return a0 * std::expm1(x) / x;
    }
    // One scan reaching from the meniscus to beyond the bottom, with seeded
    // Gaussian noise of the given size.
    void LoadCell(EqProfile profile, float noise) {
        profile.from = 6.90;
        profile.to = 7.21;
        profile.step = 0.002;
        profile.noise = noise;
        SeedGaussianDeviate(42);
        LoadEq({profile});
        // The runs take meniscus and bottom from the parameter slots.
        CollectModelParams();
    }
    // Two noise-free scans of one cell, at 12000 and at 15000 rpm.
    void LoadTwoSpeeds() {
        EqProfile first;
        first.from = 6.90;
        first.to = 7.21;
        first.step = 0.002;
        EqProfile second = first;
        second.rpm = 15000.0;
        LoadEq({first, second});
    }
    // The statistics' numbers: total loading and signal-average M (kDa).
    static std::pair<double, double> TotalAndMean() {
        const std::vector<std::string> lines = MstarCofMStatisticsLines();
        double total = 0.0;
        double mean = 0.0;
        std::sscanf(lines[1].c_str(), "total loading signal c(M) = %lf", &total);
        std::sscanf(lines[2].c_str(), "signal average Mw = %lf", &mean);
        return {total, mean};
    }
    // The button: the offered range taken, the baseline fixed.
    void SwitchOn() {
        session.enterShown().enterShown().answer(IdNo, "determine Baseline from c(M)?");
        HandleMstarButtonClick(6);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    modeltest::ModelGlobalsGuard modelGuard;
};

TEST_F(CofMSmoothing, OneScanRunsAndReentersWithSmoothing) {
    struct Case {
        const char* name;
        std::vector<EqSpecies> species;
        float noise;
        double totalTolerance;
        double massTolerance;
        double mass;
    };
    const double a0Half50 = 0.5 / Loading(50000.0, 1.0);
    const double a0Half100 = 0.5 / Loading(100000.0, 1.0);
    const Case cases[] = {
        {"no noise", {{50000.0, 0.3}}, 0.0f, 0.002, 0.005, 50.0},
        {"noise 0.005", {{50000.0, 0.3}}, 0.005f, 0.01, 0.02, 50.0},
        {"mixture", {{50000.0, a0Half50}, {100000.0, a0Half100}}, 0.0f, 0.01, 0.03, 75.0},
    };
    for (const Case& c : cases) {
        LeaveMstarDisplay();
        EqProfile profile;
        profile.species = c.species;
        LoadCell(profile, c.noise);
        FitControl.bFitTINoise = 1;
        Enter();
        SwitchOn();
        ASSERT_TRUE(bCofMSmoothing) << c.name;
        ASSERT_TRUE(bEqDisplayActive) << c.name;
        EXPECT_EQ(FitControl.bFitTINoise, 0) << c.name;
        EXPECT_EQ(MstarButtons[6]->bOn, 1) << c.name;
        EXPECT_EQ(MstarButtons[1], nullptr) << c.name;
        double truth = 0.0;
        for (const EqSpecies& s : c.species) {
            truth += Loading(s.mass, s.a0);
        }
        const auto [total, mean] = TotalAndMean();
        EXPECT_NEAR(total, truth, c.totalTolerance * truth) << c.name;
        EXPECT_NEAR(mean, c.mass, c.massTolerance * c.mass) << c.name;
        bCofMSmoothing = 0;
    }
    EXPECT_TRUE(session.window().isChecked(294));
    EXPECT_FALSE(session.window().isChecked(295));
    EXPECT_FALSE(session.window().isChecked(642));
    EXPECT_FLOAT_EQ(fConfidenceLevel, 1.01f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 1.01f);
}

// The five statistics lines stand at x 275, y 30 to 110, in every repaint
// while the smoothing is on, and leave with it.
TEST_F(CofMSmoothing, StatisticsLinesStayThroughRepaints) {
    LoadCell(EqProfile{}, 0.0f);
    Enter();
    SwitchOn();
    ASSERT_TRUE(bCofMSmoothing);
    const auto linesAt275 = [&] {
        session.window().paint(*window);
        std::vector<std::string> found;
        for (const std::string& op : window_paint_test::Describe(*session.window().lastPaint())) {
            if (op.rfind("text 275,", 0) == 0) {
                found.push_back(op);
            }
        }
        return found;
    };
    const std::vector<std::string> lines = MstarCofMStatisticsLines();
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::string> expected;
    for (int k = 0; k < 5; ++k) {
        expected.push_back("text 275," + std::to_string(30 + 20 * k) + " " + lines[k]);
    }
    EXPECT_EQ(lines[0].rfind("rmsd = ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Mz = ", 0), 0u);
    for (int paint = 1; paint <= 2; ++paint) {
        EXPECT_EQ(linesAt275(), expected) << "paint " << paint;
    }
    HandleMstarButtonClick(6);
    ASSERT_FALSE(bCofMSmoothing);
    EXPECT_TRUE(linesAt275().empty());
}

// The range offered: half the smallest and twice the largest Mwavg; without
// a positive Mwavg the current grid; answers in the wrong order swapped.
// Several scans with per-scan baselines are fitted with the bottom floated,
// told instead of asked about the baseline.
TEST_F(CofMSmoothing, RangeOfferedAndSeveralScansFitted) {
    LoadTwoSpeeds();
    bFitRINoise = 1;
    int fits = 0;
    // The stand-in Fit computes the fits it is given.
    const modeltest::Keep<std::uint8_t> fitCurves(CurrentPlots.bFitCurvesValid);
    RunEngines.fitContiModel = [&](TXLAWindow*) {
        ++fits;
        CurrentPlots.bFitCurvesValid = 1;
    };
    struct Case {
        const char* name;
        float mw1, mw2;
        const char* low;
        const char* high;
        std::string lowAnswer, highAnswer;
        float gridMin, gridMax;
    };
    const Case cases[] = {
        {"from Mwavg", 61.7f, 80.2f, "30.000000", "160.000000", "30", "160", 30000, 160000},
        {"no positive Mwavg", 0.0f, 80.2f, "30.000000", "160.000000", "200", "20", 20000, 200000},
    };
    for (const Case& c : cases) {
        Enter();
        pMstarMwavg[1] = c.mw1;
        pMstarMwavg[2] = c.mw2;
        session.clearTranscript();
        session.enter(c.lowAnswer).enter(c.highAnswer);
        HandleMstarButtonClick(6);
        const auto prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), 2u) << c.name;
        EXPECT_EQ(prompts[0].text, "min Mw (kDa)");
        EXPECT_EQ(prompts[1].text, "max Mw (kDa)");
        EXPECT_EQ(prompts[0].caption, "M* transformation");
        // Without a positive Mwavg the grid the first case set is offered.
        EXPECT_EQ(prompts[0].initial, c.low) << c.name;
        EXPECT_EQ(prompts[1].initial, c.high) << c.name;
        EXPECT_TRUE(session.shownBox("recalculating individual baselines from c(M)"));
        EXPECT_FALSE(session.shownBox("determine Baseline from c(M)?"));
        EXPECT_FLOAT_EQ(fContiMin, c.gridMin) << c.name;
        EXPECT_FLOAT_EQ(fContiMax, c.gridMax) << c.name;
        EXPECT_EQ(Bottom.bFloated, 1);
        EXPECT_EQ(bFitRINoise, 1);
        EXPECT_TRUE(bCofMSmoothing);
        bCofMSmoothing = 0;
        LeaveMstarDisplay();
    }
    EXPECT_EQ(fits, 2);
    bFitRINoise = 0;
}

// A Fit of the smoothing that fails (its failure passes on to the window,
// which says it) leaves batch mode off and the noise choice as it was: a
// later save or series asks its questions again.
TEST_F(CofMSmoothing, AFailedFitLeavesNoBatchModeBehind) {
    LoadTwoSpeeds();
    bFitRINoise = 1;
    bBatchMode = 0;
    RunEngines.fitContiModel = [](TXLAWindow*) {
        EXPECT_EQ(bBatchMode, 1) << "the Fit runs in batch mode";
        throw NumericalFailure("the fit failed");
    };
    Enter();
    pMstarMwavg[1] = 61.7f;
    pMstarMwavg[2] = 80.2f;
    session.enter("30").enter("160");
    EXPECT_THROW(HandleMstarButtonClick(6), NumericalFailure);
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bFitRINoise, 1);
}

}  // namespace
