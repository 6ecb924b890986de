// The Monte-Carlo commands (296, 546) as a user meets them, on data of two
// species (3 and 7 S): what is said where no series can run, the count taken
// whole, a level outside (0, 1) asked again, the save dialog cancelled, the
// re-evaluation loops, the distribution the window shows afterwards, and the
// series in the van Holde-Weischet transform and its area extrapolation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/model_flags_fixture.h"
#include "app/program_startup_fixture.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/fraction_arrays.h"
#include "distributions/grid_arrays.h"
#include "distributions/monte_carlo.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

// The program as it starts, so that the two species are simulated with the
// hooks its start-up installs.
class MonteCarloCommands : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 0;
        folder = fs::path(session.tempFolder()) / "mc";
        fs::create_directories(folder);
    }
    void TearDown() override {
        FreeFractionArrays();
        ClearDistribution(false);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        FreeDataSet();
        ProgramStartupFixture::TearDown();
    }
    void LoadTwoSpecies() {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = 150;
        shape.spacing = 0.008;
        velocity_data::Make(shape);
        velocity_data::SelectCs(8, 15);
        SeedGaussianDeviate(3);
        session.clearTranscript();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::string Path() const { return (folder / "mc.dat").string(); }
    // 296 answered as a user starts a series: count simulations, the band at
    // 0.68, the files in the test's folder, none per iteration, no other
    // level afterwards.
    // Load New Files of the two species' scans, the van Holde-Weischet
    // transform at resolution 10 without the s(app) plot, and Run.
    void LoadAndRunTransform() {
        velocity_data::Make({.scans = 8, .interval = 900, .points = 400, .spacing = 0.003});
        const fs::path scans = fs::path(session.programFolder()) / "scans";
        fs::create_directories(scans);
        const std::vector<std::string> files =
            velocity_data::WriteScansAndFree(scans.string() + "/");
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8) << session.transcriptText();
        session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
            .enter("10")
            .answer(platform::IdNo, "show plot with extrapolation");
        Command(292);
        ASSERT_EQ(bModelVanHoldeWeischet, 1);
        Command(213);
        ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
        session.clearTranscript();
    }
    // 546 over 1-10 S with count simulations at the confidence level, no
    // other limits afterwards.
    void IntegratedSwSeries(const char* count, const char* level = "0.68") {
        session.answer(platform::IdYes, "It will not optimize")
            .enter(count)
            .enter(level)
            .enter("1")
            .enter("10")
            .choose({Path()})
            .answer(platform::IdNo, "write distribution to file at each iteration?")
            .answer(platform::IdNo, "other integration limits?");
        Command(546);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    void DistributionsSeries(const char* count) {
        session.answer(platform::IdYes, "only arising from the distribution and regularization")
            .enter(count)
            .enter("0.68")
            .choose({Path()})
            .answer(platform::IdNo, "write distribution to file at each iteration?")
            .cancel();
        Command(296);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

    fs::path folder;
};

// Where no series can run the commands say why at once, before the
// explanation of their statistics or any other question. A van
// Holde-Weischet transform chosen but not run has no fractions to make a
// grid of.
TEST_F(MonteCarloCommands, WithoutADistributionTheCommandsSayWhy) {
    enum class State { NothingLoaded, DiscreteModel, TransformNotRun };
    struct Case {
        const char* name;
        State state;
        int command;
        const char* caption;
        const char* why;
    };
    const char* const k296 = "Monte-Carlo for Distributions";
    const char* const k546 = "Monte-Carlo for integrated weight-average s values";
    const Case cases[] = {
        {"296, discrete model", State::DiscreteModel, 296, k296, kNoDistribution},
        {"546, discrete model", State::DiscreteModel, 546, k546, kNoDistribution},
        {"546, nothing loaded", State::NothingLoaded, 546, k546, kNoDataLoaded},
        {"296, transform not run", State::TransformNotRun, 296, k296, kNoDistribution},
        {"546, transform not run", State::TransformNotRun, 546, k546, kNoDistribution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDataSet();
        if (c.state != State::NothingLoaded) {
            LoadTwoSpecies();
            bModelContinuous = bModelVanHoldeWeischet = 0;
            bModelDiscreteSpecies = 1;
        }
        if (c.state == State::TransformNotRun) {
            session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
                .enter("10")
                .answer(platform::IdNo, "show plot with extrapolation");
            Command(292);
            ASSERT_EQ(bModelVanHoldeWeischet, 1);
        }
        session.clearTranscript();
        Command(c.command);
        const std::vector<Event> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.why);
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    }
}

// 25 simulations write files 0..25; a level of 68 is named and asked
// again; another level writes its band; Cancel ends with the measured data's
// distribution and no band.
TEST_F(MonteCarloCommands, DistributionsSeriesWithItsLevelLoop) {
    LoadTwoSpecies();
    session.answer(platform::IdYes, "only arising from the distribution and regularization")
        .enter("25")
        .enter("68")
        .enter("0.68")
        .choose({Path()})
        .answer(platform::IdYes, "write distribution to file at each iteration?")
        .enter("0.9")
        .cancel();
    Command(296);
    // A count is offered as a whole number.
    const auto prompts = session.events(platform::headless::Event::Kind::Prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0].text, "number of simulations");
    EXPECT_EQ(prompts[0].initial, "100");
    EXPECT_TRUE(session.shownBox("confidence level must be"));
    EXPECT_TRUE(fs::exists(folder / "25.dat"));
    EXPECT_FALSE(fs::exists(folder / "26.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim840.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim950.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim 50.dat"));
    EXPECT_FALSE(fs::exists(folder / "mc.dat"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(MCMean());
    ASSERT_TRUE(pContiDistPlot);
    // The measured data's distribution holds both species' loadings.
    float area = 0, mean = 0, total = 0;
    IntegrateDistribution(0, 15, &area, &mean, &total);
    EXPECT_NEAR(area, 1.0, 0.05);
    EXPECT_FALSE(bContiInnerRun);
    EXPECT_FALSE(bMonteCarloRunning);
}

TEST_F(MonteCarloCommands, CancelledSaveDialogRunsNothing) {
    LoadTwoSpecies();
    session.answer(platform::IdYes).enter("10").enter("0.68").cancel();
    Command(296);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(bMonteCarloRunning);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A folder that takes no file: a read-only one, or a disk that fills. Every
// iteration written gives one box at the first file, not one per iteration
// (or per band file); the command then ends, leaves the folder as it was and
// the measured data's distribution shown; without files per iteration the
// band's first file gives the one box.
TEST_F(MonteCarloCommands, AFolderThatTakesNoFileGivesOneBox) {
    using write_faults::Fault;
    for (const Fault fault : {Fault::UnwritableFolder, Fault::FullAfterBytes}) {
        for (const bool each : {true, false}) {
            SCOPED_TRACE(std::string(write_faults::nameOf(fault)) + (each ? ", each" : ""));
            LoadTwoSpecies();
            const auto before = write_faults::snapshot(folder.string());
            session.answer(platform::IdYes, "only arising from the distribution")
                .enter("20")
                .enter("0.68")
                .choose({Path()})
                .answer(each ? platform::IdYes : platform::IdNo,
                        "write distribution to file at each iteration?");
            if (!each) {
                session.cancel();
            }
            {
                const write_faults::ActiveFault active(fault, folder.string(), 0);
                Command(296);
            }
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            int failures = 0;
            for (const Event& box : Boxes()) {
                failures += box.text.find(write_faults::reasonOf(fault)) != std::string::npos;
            }
            EXPECT_EQ(failures, 1) << session.transcriptText();
            EXPECT_EQ(write_faults::snapshot(folder.string()), before);
            EXPECT_FALSE(bMonteCarloRunning);
            EXPECT_FALSE(MCMean());
            // An iteration file not written leaves no series: the result
            // shown before (none) is shown again. The band's files come
            // after a series held, which shows the measured data's result.
            EXPECT_EQ(pContiDistPlot != nullptr, !each);
            FreeDataSet();
        }
    }
}

// The sw series: the box after the series, other limits once, then No. The
// level 0.68 is shown as 68 %, and the files are offered in the folder of
// the loaded data, not in the one the program was started from.
TEST_F(MonteCarloCommands, IntegratedSwReportsAndAsksForOtherLimits) {
    LoadTwoSpecies();
    const std::string data = session.tempFolder() + "/data";
    szDataFolder = data + "/";
    szInitialDataFolder = session.programFolder();
    session.answer(platform::IdYes, "It will not optimize")
        .enter("10")
        .enter("0.68")
        .enter("1")
        .enter("10")
        .choose({Path()})
        .answer(platform::IdNo, "write distribution to file at each iteration?")
        .answer(platform::IdYes, "other integration limits?")
        .enter("5")
        .enter("10")
        .answer(platform::IdNo, "other integration limits?");
    Command(546);
    int reports = 0;
    for (const Event& box : Boxes()) {
        if (box.text.rfind("average sw = ", 0) == 0) {
            ++reports;
            EXPECT_NE(box.text.find("\n 68 % confidence interval from "), std::string::npos)
                << box.text;
        }
    }
    EXPECT_EQ(reports, 2);
    const auto dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, data);
    EXPECT_EQ(dialogs[0].initial, "mc.dat");
    EXPECT_FALSE(fs::exists(folder / "0.dat"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// 546 asks for the confidence level of the regularization: it takes every
// level the Parameters dialogs take for it, 0 (no regularization) among
// them, and names that range for the others, asking again; here the next
// prompt, or the one asked again, is cancelled and nothing runs.
TEST_F(MonteCarloCommands, IntegratedSwTakesTheLevelsTheDialogsTake) {
    LoadTwoSpecies();
    struct Case {
        const char* level;
        bool taken;
    };
    const Case cases[] = {
        {"0", true}, {"0.68", true}, {"1.05", true}, {"10", true}, {"-0.1", false}, {"10.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        session.clearTranscript();
        session.answer(platform::IdYes, "It will not optimize").enter("10").enter(c.level).cancel();
        Command(546);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(session.shownBox("confidence level must be finite, at least 0 and at most 10"),
                  !c.taken)
            << session.transcriptText();
        std::vector<std::string> asked;
        for (const Event& prompt : session.events(Event::Kind::Prompt)) {
            asked.push_back(prompt.text);
        }
        const std::string next = c.taken ? "left integration limit (smin)"
                                         : "confidence level of regularization (P-value, "
                                           "recommended 0.68)";
        ASSERT_EQ(asked.size(), 3u) << session.transcriptText();
        EXPECT_EQ(asked[2], next);
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_FALSE(bMonteCarloRunning);
    }
}

// At a level of 0 (no regularization, which is also the level of the
// interval) 546 computes no interval: it says so and reports the average sw
// and signal over 1-10 S with their standard deviations. The two species
// (3 S at 0.4, 7 S at 0.6) give an sw of 5.4 S and a signal of 1.0.
TEST_F(MonteCarloCommands, IntegratedSwAtLevelZeroSaysNoIntervalIsComputed) {
    LoadTwoSpecies();
    IntegratedSwSeries("10", "0");
    std::vector<std::string> reports;
    for (const Event& box : Boxes()) {
        if (box.text.rfind("average sw = ", 0) == 0) {
            reports.push_back(box.text);
        }
    }
    ASSERT_EQ(reports.size(), 1u) << session.transcriptText();
    const std::string& report = reports.front();
    EXPECT_NE(report.find("no confidence interval is computed at a confidence level of 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("confidence interval from"), std::string::npos) << report;
    float sw = 0, swSd = -1, c = 0, cSd = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "average sw = %f", &sw), 1) << report;
    ASSERT_EQ(std::sscanf(report.substr(report.find("(simple stddev")).c_str(),
                          "(simple stddev of all values = %f", &swSd),
              1)
        << report;
    ASSERT_EQ(std::sscanf(report.substr(report.find("average c")).c_str(),
                          "average c = %f, simple stddev %f", &c, &cSd),
              2)
        << report;
    EXPECT_NEAR(sw, 5.4, 0.3);
    EXPECT_NEAR(c, 1.0, 0.1);
    EXPECT_GT(swSd, 0.0f);
    EXPECT_LT(swSd, 0.5f);
    EXPECT_GT(cSd, 0.0f);
    EXPECT_LT(cSd, 0.1f);
}

// The rows "x y" of a curve file the series wrote.
std::vector<std::pair<double, double>> CurveFile(const fs::path& path) {
    std::vector<std::pair<double, double>> rows;
    std::FILE* f = std::fopen(path.string().c_str(), "r");
    double x = 0, y = 0;
    while (f && std::fscanf(f, "%lf %lf", &x, &y) == 2) {
        rows.emplace_back(x, y);
    }
    if (f) {
        std::fclose(f);
    }
    return rows;
}

// The area under a curve file's rows (trapezoids).
double AreaOf(const std::vector<std::pair<double, double>>& rows) {
    double area = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        area += 0.5 * (rows[k].second + rows[k - 1].second) * (rows[k].first - rows[k - 1].first);
    }
    return area;
}

// Load New Files, the van Holde-Weischet transform (at resolution 10) and
// Run, as a user takes them: both series then run, as c(s) series over the s
// of the transform's fractions. The mean of 296 holds the two species'
// loading (1.0) between its bands, 546 reports an sw over 1-10 S near the
// species' weight average (5.4 S), and afterwards the transform is the model
// again and Run draws its distribution.
TEST_F(MonteCarloCommands, VanHoldeWeischetDistributionTakesBothSeries) {
    ASSERT_NO_FATAL_FAILURE(LoadAndRunTransform());

    SeedGaussianDeviate(3);
    DistributionsSeries("20");
    EXPECT_FALSE(session.shownBox(kNoDistribution)) << session.transcriptText();
    for (const char* name : {"lim840.dat", "lim160.dat", "mean.dat"}) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
    const auto mean = CurveFile(folder / "mean.dat");
    const auto low = CurveFile(folder / "lim160.dat");
    const auto high = CurveFile(folder / "lim840.dat");
    ASSERT_GT(mean.size(), 4u);
    ASSERT_EQ(low.size(), mean.size());
    ASSERT_EQ(high.size(), mean.size());
    for (std::size_t k = 0; k < mean.size(); ++k) {
        EXPECT_LE(low[k].second, high[k].second) << "at " << mean[k].first << " S";
    }
    EXPECT_NEAR(AreaOf(mean), 1.0, 0.05);
    EXPECT_FALSE(bMonteCarloRunning);
    EXPECT_EQ(bModelVanHoldeWeischet, 1);
    EXPECT_EQ(bModelContinuous, 0);

    session.clearTranscript();
    IntegratedSwSeries("20");
    float sw = 0;
    for (const Event& box : Boxes()) {
        std::sscanf(box.text.c_str(), "average sw = %f", &sw);
    }
    EXPECT_GT(sw, 3.0f) << session.transcriptText();
    EXPECT_LT(sw, 7.0f) << session.transcriptText();
    EXPECT_NEAR(sw, 5.4f, 0.5f) << session.transcriptText();
    EXPECT_EQ(bModelVanHoldeWeischet, 1);
    EXPECT_EQ(bModelContinuous, 0);

    session.clearTranscript();
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    // The transform's integral distribution: its levels i/(resolution + 1).
    ASSERT_EQ(nKernelComponents, int(fContiResolution));
    EXPECT_NEAR(ContiArrays[1][1], 1.0f / (fContiResolution + 1), 1e-6);
}

// What the window shows of an analysis: every curve of the distribution
// plot (abscissa and values) and the fit of every scan.
struct MonteCarloShown {
    std::vector<std::vector<float>> curves;
    std::vector<std::vector<float>> fits;
    bool operator==(const MonteCarloShown&) const = default;
};

MonteCarloShown WhatIsShown() {
    MonteCarloShown shown;
    for (int i = 0; pContiDistPlot && i < pContiDistPlot->nCurves; ++i) {
        for (const CVector* v :
             {pContiDistPlot->ppCurves[i]->X(), pContiDistPlot->ppCurves[i]->Y()}) {
            std::vector<float>& values = shown.curves.emplace_back();
            for (std::uint32_t k = 0; k < v->Count(); ++k) {
                values.push_back(v->At(k));
            }
        }
    }
    for (int s = 1; s <= nScans; ++s) {
        shown.fits.emplace_back(ppFit[s] + 1, ppFit[s] + 1 + pnPoints[s]);
    }
    return shown;
}

// The van Holde-Weischet transform shown and either series run on it: the
// window shows the transform again afterwards, its plot's curves and the
// fits as they were, and the s(app) plot the user did not ask for stays
// away. The same for the extrapolation of ls-g*(s) area fractions.
TEST_F(MonteCarloCommands, TheTransformIsShownAgainAfterEitherSeries) {
    for (const bool areas : {false, true}) {
        SCOPED_TRACE(areas ? "area extrapolation" : "van Holde-Weischet");
        if (areas) {
            LoadTwoSpecies();
            session.answer(platform::IdNo, "show plot with extrapolation");
            Command(293);
            ASSERT_EQ(bLsgAreaExtrapolation, 1) << session.transcriptText();
            Command(213);
            session.clearTranscript();
        } else {
            ASSERT_NO_FATAL_FAILURE(LoadAndRunTransform());
        }
        const MonteCarloShown before = WhatIsShown();
        ASSERT_GE(before.curves.size(), 2u);
        if (!areas) {
            // The transform's integral levels i/(resolution + 1), not a c(s).
            ASSERT_EQ(before.curves[1].size(), std::size_t(fContiResolution));
            EXPECT_NEAR(before.curves[1].back(), fContiResolution / (fContiResolution + 1), 1e-6);
        }
        SeedGaussianDeviate(3);
        DistributionsSeries("5");
        EXPECT_TRUE(WhatIsShown() == before) << "after 296";
        IntegratedSwSeries("5");
        EXPECT_TRUE(WhatIsShown() == before) << "after 546";
        EXPECT_EQ(bExtrapolationPlotShown, 0);
        EXPECT_EQ(bModelVanHoldeWeischet, 1);
        EXPECT_EQ(bLsgAreaExtrapolation, areas);
        FreeDataSet();
    }
}

// The extrapolation of ls-g*(s) area fractions chosen (its grid 1-10 S on 50
// points) and Run: the series of 296 runs as one of c(s) on that grid, and
// its mean holds the two species' loading (1.0); the model is the
// extrapolation again afterwards.
TEST_F(MonteCarloCommands, AreaExtrapolationTakesTheSeriesOnItsGrid) {
    LoadTwoSpecies();
    session.answer(platform::IdNo, "show plot with extrapolation");
    Command(293);
    ASSERT_EQ(bLsgAreaExtrapolation, 1) << session.transcriptText();
    Command(213);
    session.clearTranscript();
    DistributionsSeries("10");
    const auto mean = CurveFile(folder / "mean.dat");
    ASSERT_GT(mean.size(), 4u) << session.transcriptText();
    EXPECT_NEAR(mean.front().first, 1.0, 1e-4);
    EXPECT_NEAR(mean.back().first, 10.0, 1e-4);
    EXPECT_NEAR(AreaOf(mean), 1.0, 0.05);
    EXPECT_EQ(bModelVanHoldeWeischet, 1);
    EXPECT_EQ(bLsgAreaExtrapolation, 1);
    EXPECT_EQ(bModelContinuous, 1);
}

}  // namespace
