// The extrapolation of ls-g*(s) area fractions on scans of one species
// solved by the Lamm equation (4.4 S, 6e-7 cm^2/s): the fractions stand at
// the species' s and the loading at its value; the subsets consecutive or
// sliding; lines through two subsets; what the analysis refuses; and the
// subset normal equations, whose centring makes them blind to the noise
// each variant removes.
#include "distributions/gs_extrapolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/fraction_arrays.h"
#include "distributions/grid_arrays.h"
#include "distributions/subset_normal_equations.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class GsExtrapolation : public ::testing::Test {
  protected:
    GsExtrapolation() {
        bGridLimitWarningAccepted = 1;
        bShowLsgExtrapolationPlot = 0;
        bConsecutiveSubsets = 1;
        bFitBoundaryFractions = 0;
        bRegMaxEnt = bRegShowBoth = 0;
        bWizardMessages = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
    }
    ~GsExtrapolation() override {
        FreeGsExtrapolationArrays();
        FreeFractionArrays();
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
    }

    // The analysis over 1..10 S on `grid` points with N fractions and k
    // scans per subset, as the model command and its dialog set it.
    static bool Run(int fractions, int perSubset, int grid = 50) {
        bModelContinuous = 1;
        bModelVanHoldeWeischet = 1;
        bLsgAreaExtrapolation = 1;
        float* slot = ModelParams.pValue;
        slot[1] = 1;
        slot[5] = 10;
        slot[9] = float(grid);
        slot[11] = float(fractions);
        slot[2] = 0.68f;
        slot[3] = float(perSubset);
        return RunGsExtrapolation(nullptr);
    }
    static void Scans(std::vector<double> times, double noise = 0, double spacing = 0.003) {
        boundary_scans::Shape shape;
        shape.times = std::move(times);
        shape.noise = noise;
        shape.spacing = spacing;
        boundary_scans::Make(shape);
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    // The texts drawn straight onto the window, as "x,y text".
    std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const platform::DrawOp& op : picture->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(std::to_string(text->p.x) + "," + std::to_string(text->p.y) +
                                    " " + text->text);
                }
            }
        }
        return texts;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(GsExtrapolation, FractionsStandAtTheSpeciesSAndTheLoadingIsFound) {
    Scans(boundary_scans::TwentyScans(), 0.002);
    ASSERT_TRUE(Run(20, 3));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(nKernelComponents, 50);
    for (int j = 5; j <= 16; ++j) {
        EXPECT_NEAR(ContiArrays[0][j], 4.4, 0.03 * 4.4) << "fraction " << j;
    }
    EXPECT_NEAR(fMeanLoading, 1.0, 0.03);
    // Fraction j of 20 stands at j/21 of the loading; the grid points past
    // the fractions repeat the last one.
    EXPECT_FLOAT_EQ(ContiArrays[1][20], 20 * fMeanLoading / 21);
    EXPECT_FLOAT_EQ(ContiArrays[1][50], ContiArrays[1][20]);
    EXPECT_FLOAT_EQ(ContiArrays[0][50], ContiArrays[0][20]);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);
    EXPECT_FALSE(FractionArrays.Allocated());
}

// The refinement fits the fraction lines to all scans: the fit does not get
// worse, and the fractions stay at the species' s.
TEST_F(GsExtrapolation, TheRefinementImprovesTheFitOfTheLines) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        times.push_back(3000 + 600 * i);
    }
    Scans(times, 0.002, 0.01);
    ASSERT_TRUE(Run(5, 3, 30));
    const float plain = FitControl.fRmsd;
    bFitBoundaryFractions = 1;
    ASSERT_TRUE(Run(5, 3, 30));
    EXPECT_LE(FitControl.fRmsd, plain * 1.0001f);
    for (int j = 2; j <= 4; ++j) {
        EXPECT_NEAR(ContiArrays[0][j], 4.4, 0.05 * 4.4) << j;
    }
    EXPECT_FALSE(FitControl.bStopFit);
}

// The refinement's lines on the window: the fraction and step at (10, 30),
// the rmsd at (10, 50), the loading at (10, 110) and the runs test at
// (10, 230).
TEST_F(GsExtrapolation, TheRefinementShowsItsProgressLines) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        times.push_back(3000 + 600 * i);
    }
    Scans(times, 0.002, 0.01);
    bFitBoundaryFractions = 1;
    session.window().clearDirectDrawing();
    ASSERT_TRUE(Run(5, 3, 30));
    const std::vector<std::string> drawn = DrawnTexts();
    const auto shown = [&](const std::string& start) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const std::string& op) { return op.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(shown("10,30 s1, step #0"));
    EXPECT_TRUE(shown("10,30 s5, step #"));
    EXPECT_TRUE(shown("10,50 rmsd="));
    EXPECT_TRUE(shown("10,110 loccload = "));
    EXPECT_TRUE(shown("10,230 Runs test Z (#stddev) = "));
}

// A key while the subsets are computed ends the analysis without a result
// or a word; a key during the refinement ends only the fraction being
// fitted: its evaluations stop short of those of the same run without a
// key, the fractions after it are fitted still and the result stands.
TEST_F(GsExtrapolation, AKeyEndsTheSubsetsOrOneFractionsRefinement) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        times.push_back(3000 + 600 * i);
    }
    Scans(times, 0.002, 0.01);
    bFitBoundaryFractions = 1;
    const auto pressKeyAfterPolls = [&](int polls) {
        platform::Message key;
        key.kind = platform::Msg::KeyDown;
        key.code = ' ';
        session.postAfterPolls(polls, key);
        key.kind = platform::Msg::KeyUp;
        session.postAfterPolls(polls, key);
    };
    // The fractions fitted in turn, with the evaluations each took, from
    // the lines the refinement shows at (10, 30).
    const auto fractionRuns = [&] {
        std::vector<std::pair<int, int>> runs;
        for (const std::string& op : DrawnTexts()) {
            int fraction = 0, step = 0;
            if (std::sscanf(op.c_str(), "10,30 s%d, step #%d", &fraction, &step) != 2) {
                continue;
            }
            if (runs.empty() || runs.back().first != fraction) {
                runs.emplace_back(fraction, 0);
            }
            ++runs.back().second;
        }
        return runs;
    };
    SeedGaussianDeviate(21);
    session.window().clearDirectDrawing();
    ASSERT_TRUE(Run(5, 3, 30));
    const std::vector<std::pair<int, int>> whole = fractionRuns();
    ASSERT_EQ(whole.size(), 10u) << "two sweeps over five fractions";

    pressKeyAfterPolls(0);
    session.clearTranscript();
    EXPECT_FALSE(Run(5, 3, 30));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(FractionArrays.Allocated());
    EXPECT_FALSE(FitControl.bStopFit);

    SeedGaussianDeviate(21);
    session.window().clearDirectDrawing();
    pressKeyAfterPolls(45);
    ASSERT_TRUE(Run(5, 3, 30));
    const std::vector<std::pair<int, int>> stopped = fractionRuns();
    ASSERT_EQ(stopped.size(), whole.size());
    std::size_t k = 0;
    while (k < whole.size() && stopped[k] == whole[k]) {
        ++k;
    }
    ASSERT_LT(k, whole.size()) << "the key changed nothing";
    EXPECT_EQ(stopped[k].first, whole[k].first);
    EXPECT_LT(stopped[k].second, whole[k].second);
    EXPECT_EQ(stopped.back().first, 5);
    EXPECT_FALSE(FitControl.bStopFit);
    for (int j = 2; j <= 4; ++j) {
        EXPECT_NEAR(ContiArrays[0][j], 4.4, 0.05 * 4.4) << j;
    }
}

TEST_F(GsExtrapolation, SubsetsAreConsecutiveOrSlide) {
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        times.push_back(3000 + 600 * i);
    }
    Scans(times, 0, 0.01);
    bShowLsgExtrapolationPlot = 1;
    const struct {
        bool consecutive;
        int count;
        double firstMean, lastMean;  // mean times of the first and last subset
    } cases[] = {{true, 3, 3600, 7200}, {false, 8, 3600, 7800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consecutive);
        bConsecutiveSubsets = c.consecutive;
        ASSERT_TRUE(Run(5, 3, 30));
        const SAppPlotValues& v = SAppPlotTable();
        ASSERT_EQ(v.m, c.count);
        EXPECT_FLOAT_EQ(v.x[1], float(1 / std::sqrt(c.firstMean)));
        EXPECT_FLOAT_EQ(v.x[c.count], float(1 / std::sqrt(c.lastMean)));
    }
    // Three scans, two per subset, sliding: each line runs through both.
    Scans({3000, 4500, 6000}, 0, 0.01);
    bConsecutiveSubsets = 0;
    ASSERT_TRUE(Run(5, 2, 30));
    const SAppPlotValues& v = SAppPlotTable();
    ASSERT_EQ(v.m, 2);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_NEAR(v.line(1, j), v.measured(1, j), 1e-4f);
        EXPECT_NEAR(v.line(2, j), v.measured(2, j), 1e-4f);
    }
}

TEST_F(GsExtrapolation, WhatCannotBeExtrapolatedIsSaidWithoutResult) {
    struct Case {
        const char* name;
        std::vector<double> times;
        int perSubset;
        const char* message;
    } cases[] = {
        {"one subset", {3000, 3600, 4200, 4800}, 3, "at least two subsets"},
        {"zero time", {0, 3600, 4200, 4800, 5400, 6000}, 3, "positive scan times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        Scans(c.times, 0, 0.01);
        EXPECT_FALSE(Run(5, c.perSubset, 30));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].text.find(c.message), std::string::npos);
        EXPECT_EQ(KernelArrayCount(), 0);
    }
    session.clearTranscript();
    Scans(boundary_scans::TwentyScans(), 0, 0.01);
    Meniscus.fValue = 0;
    EXPECT_FALSE(Run(5, 3, 30));
    EXPECT_TRUE(session.shownBox("set Meniscus and Bottom first"));
}

// The normal equations of a subset: plain sums by hand; each centred
// variant unchanged by the noise it removes added to the data.
TEST(SubsetNormalEquations, EachVariantIgnoresTheNoiseItRemoves) {
    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    // The simulation that makes the data marks its fit curves valid.
    const modeltest::Keep<std::uint8_t> fitCurves{CurrentPlots.bFitCurvesValid};
    boundary_scans::Shape shape;
    shape.times = {3000, 3600, 4200, 4800};
    shape.spacing = 0.02;
    boundary_scans::Make(shape);
    const int n = 3, points = nGridPoints;
    nKernelComponents = n;
    ASSERT_TRUE(AllocKernelArrays(n, nScans, points));
    ASSERT_TRUE(AllocNormalEquations(n, nScans, points));
    for (int i = 1; i <= n; ++i) {
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= points; ++k) {
                ContiKernel[i][s][k] = float(std::sin(0.3 * i * k + s) + 0.1 * i);
            }
        }
    }
    const auto rhs = [&](void (*variant)(int, int)) {
        variant(2, 4);
        return std::vector<double>{pNormalRhs[1], pNormalRhs[2], pNormalRhs[3],
                                   ppNormalMatrix[1][2], ppNormalMatrix[3][3]};
    };
    // Plain, by hand.
    const std::vector<double> plain = rhs(SubsetNormalEquations);
    double b2 = 0, a12 = 0;
    for (int s = 2; s <= 4; ++s) {
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            b2 += double(ContiKernel[2][s][k]) * ppGridData[s][k];
            a12 += double(ContiKernel[1][s][k]) * ContiKernel[2][s][k];
        }
    }
    EXPECT_NEAR(plain[1], b2, 1e-6 * std::fabs(b2) + 1e-9);
    EXPECT_NEAR(plain[3], a12, 1e-6 * std::fabs(a12));

    const struct {
        const char* name;
        void (*variant)(int, int);
        bool perPoint, perScan;
    } cases[] = {
        {"baseline", SubsetNormalEquationsBaseline, false, false},
        {"time-invariant", SubsetNormalEquationsTI, true, false},
        {"radial-invariant", SubsetNormalEquationsRI, false, true},
        {"both", SubsetNormalEquationsTIRI, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> before = rhs(c.variant);
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= points; ++k) {
                ppGridData[s][k] += float((c.perPoint ? 0.01 * std::cos(0.7 * k) : 0.02) +
                                          (c.perScan ? 0.03 * s : 0.0));
            }
        }
        const std::vector<double> after = rhs(c.variant);
        for (std::size_t q = 0; q < before.size(); ++q) {
            EXPECT_NEAR(after[q], before[q], 1e-4 * (std::fabs(before[q]) + 1)) << q;
        }
    }
    FreeKernelArrays(n);
    FreeNormalEquations(n);
    FreeDataSet();
    nKernelComponents = 0;
}

}  // namespace
