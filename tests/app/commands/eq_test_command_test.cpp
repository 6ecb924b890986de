// The EQ TEST as the user meets it through "Test Approach to Equilibrium":
// series by cell, wavelength and speed, the questions per series, the rmsd
// of every scan against the latest against a difference known in closed
// form, the plots, the result files, and the ways back to the data plots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "app/hooks/run_engines.h"
#include "data/load_hooks.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/eq_test_plots.h"
#include "equilibrium/mstar_fixture.h"
#include "platform/replace_file.h"
#include "plot/auxiliary_plots.h"
#include "plot/data_plot_zoom.h"
#include "state/realtime_update.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// One scan: cell, wavelength, speed, recorded time (s), a constant offset and
// the amplitude of a sine of period 0.1 cm added to the 50 kDa profile.
struct SeriesScan {
    int cell = 1;
    float wavelength = 280.0f;
    float rpm = 10000.0f;
    double time = 3600.0;
    double offset = 0.0;
    double sine = 0.0;
};

class EqTestCommand : public MstarFixture {
  protected:
    void SetUp() override {
        MstarFixture::SetUp();
        InstallEqTestHooks(*window);
    }
    void TearDown() override {
        CloseEqTest(*window);
        FreeEqTestArrays();
        EqTestSeries = EqTestSeriesTable{};
        bEqTestMode = 0;
        bEqTestHighlight = 0;
        bUseSpeedSteps = 0;
        FreeAuxiliaryDisplay();
        RunEngines = RunEngineTable{};
        MstarFixture::TearDown();
    }
    void Load(const std::vector<SeriesScan>& scans, float left = 6.92f, float right = 7.12f) {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < scans.size(); ++k) {
            const SeriesScan& s = scans[k];
            std::vector<float> radius{0}, signal{0}, third{0};
            EqProfile p;
            p.rpm = s.rpm;
            for (int i = 0; i <= 290; ++i) {
                const double r = 6.905 + 0.001 * i;
                radius.push_back(static_cast<float>(r));
                signal.push_back(static_cast<float>(
                    Signal(p, r) + s.offset +
                    s.sine * std::sin(2.0 * std::numbers::pi * (r - 6.9) / 0.1)));
                third.push_back(0.0f);
            }
            ScanHeader header = AbsorbanceScanHeader(s.time, 0);
            header.iCell = s.cell;
            header.fWavelength = s.wavelength;
            header.fRpm = s.rpm;
            char name[32];
            std::snprintf(name, sizeof name, "%05d.ra%d", static_cast<int>(k) + 1, s.cell);
            const std::string path = folder + name;
            ASSERT_TRUE(WriteScanFile(path.c_str(), 291, radius.data(), signal.data(), third.data(),
                                      "eq scan", 1, &header));
            paths.push_back(path);
        }
        Meniscus.fValue = 6.90f;
        Bottom.fValue = 7.20f;
        FitLeftLim = left;
        FitRightLim = right;
        bEquilibriumData = 1;
        LoadDirectly(paths);
    }
    std::string Saved(int k) const {
        return ReadFile(folder + "approach_to_eq_test_" + std::to_string(k) + ".txt");
    }
    static std::vector<std::string> CurveNames(const CWINPlot& plot) {
        return std::vector<std::string>(plot.ppszCurveName.begin(),
                                        plot.ppszCurveName.begin() + plot.nCurves);
    }
};

// Three speeds of one cell, three scans at 10 krpm, two at 15 and one at 20:
// no include question (one cell); the limits asked per series; the time
// course of the two series with several scans, the 20 krpm series listed
// only; rmsd of a sine of amplitude a over whole periods is a / sqrt(2), the
// offsets do not count.
TEST_F(EqTestCommand, SeriesOfOneCellAreComparedWithTheirLatestScan) {
    szTmpParamsPath = folder + "tmp.params";
    Load({{1, 280, 10000, 3600, 0.01, 0.004},
          {1, 280, 10000, 7200, 0.02, 0.002},
          {1, 280, 10000, 10800, 0.03, 0.0},
          {1, 280, 15000, 14400, 0.0, 0.002},
          {1, 280, 15000, 18000, 0.0, 0.0},
          {1, 280, 20000, 21600, 0.0, 0.0}});
    session.answer(IdYes, "accept radial limits for comparison of 10 krpm series?")
        .answer(IdYes, "accept radial limits for comparison of 15 krpm series?")
        .answer(IdYes, "accept radial limits for comparison of 20 krpm series?")
        .answer(IdYes, "save approach to equilibrium data?")
        .choose({folder + "approach_to_eq_test.txt"})
        .answer(IdNo, "realtime update?");
    Command(645);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("Include this"));
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "EQ TEST") << e.text;
    }
    ASSERT_TRUE(bEqTestMode);
    ASSERT_TRUE(bEqTestPlotsActive);
    ASSERT_EQ(EqTestSeries.nSeries(), 3);
    const EqSeries& slow = EqTestSeries.series[0];
    ASSERT_EQ(slow.scans, (std::vector<int>{1, 2, 3}));
    const double tolerance = 0.01;
    EXPECT_NEAR(slow.rmsd[1], 0.004 / std::sqrt(2.0), tolerance * 0.004 / std::sqrt(2.0));
    EXPECT_NEAR(slow.rmsd[2], 0.002 / std::sqrt(2.0), tolerance * 0.002 / std::sqrt(2.0));
    EXPECT_FLOAT_EQ(slow.timeDifference[1], -2.0f);
    EXPECT_FLOAT_EQ(slow.timeDifference[2], -1.0f);
    EXPECT_FLOAT_EQ(slow.fLastRmsd, slow.rmsd[2]);

    const CWINPlot& course = *CurrentPlots.pDataPlot;
    EXPECT_EQ(course.szYLabel, "rmsd difference");
    EXPECT_EQ(course.szXLabel, "time difference to last scan in series (hours)");
    EXPECT_EQ(CurveNames(course),
              (std::vector<std::string>{"cell 1, 280 nm, 10 krpm (>= 00001.ra1)",
                                        "cell 1, 280 nm, 15 krpm (>= 00004.ra1)"}));
    // Only the top speed shows its last difference; its series has one scan.
    const CWINPlot& difference = *CurrentPlots.pResidualPlot;
    EXPECT_EQ(difference.szYLabel, "difference last 2 scans");
    EXPECT_EQ(difference.szXLabel, "radius (cm)");
    EXPECT_EQ(difference.nCurves, 0);
    EXPECT_EQ(EqTestInsetPlot()->szYLabel, "relative signal of last scan");

    EXPECT_EQ(Saved(1), "1.000000 -2.000000 " + std::to_string(slow.rmsd[1]) +
                            "\n2.000000 -1.000000 " + std::to_string(slow.rmsd[2]) + "\n");
    EXPECT_FALSE(Saved(2).empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "approach_to_eq_test_3.txt"));
}

// Two cells: the include question per (cell, wavelength); No excludes the
// series and leaves its number out of the files; the difference plot names
// the top-speed series with its rmsd.
TEST_F(EqTestCommand, SeriesOfSeveralCellsAreAskedForAndExcluded) {
    szTmpParamsPath = folder + "tmp.params";
    Load({{1, 280, 10000, 3600, 0.0, 0.002},
          {1, 280, 10000, 7200},
          {2, 280, 10000, 3600, 0.0, 0.004},
          {2, 280, 10000, 7200}});
    session.answer(IdYes, "cell 1, 280 nm, 10 krpm\nInclude this (cell/wl) series")
        .answer(IdYes, "accept radial limits")
        .answer(IdNo, "cell 2, 280 nm, 10 krpm\nInclude this (cell/wl) series")
        .answer(IdYes, "save approach to equilibrium data?")
        .choose({folder + "approach_to_eq_test.txt"})
        .answer(IdNo, "realtime update?");
    Command(645);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(CurveNames(*CurrentPlots.pDataPlot),
              (std::vector<std::string>{"cell 1, 280 nm, 10 krpm (>= 00001.ra1)"}));
    char name[64];
    std::snprintf(name, sizeof name, "c1-280nm-10k: rmsd=%.4f", EqTestSeries.series[0].fLastRmsd);
    EXPECT_EQ(CurveNames(*CurrentPlots.pResidualPlot), (std::vector<std::string>{name}));
    EXPECT_FALSE(Saved(1).empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "approach_to_eq_test_2.txt"));

    // Run again: the excluded pair is not asked again, the included one not.
    session.clearTranscript();
    session.answer(IdNo, "save approach to equilibrium data?");
    window->CmRun();
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("Include this"));
}

// A file that cannot be written is said, and no further file is written.
TEST_F(EqTestCommand, AFailedWriteIsSaidAndEndsTheSaving) {
    szTmpParamsPath = folder + "tmp.params";
    Load({{1, 280, 10000, 3600, 0.0, 0.002},
          {1, 280, 10000, 7200},
          {1, 280, 15000, 9000, 0.0, 0.002},
          {1, 280, 15000, 12000}});
    session.answer(IdYes, "accept radial limits")
        .answer(IdYes, "accept radial limits")
        .answer(IdYes, "save approach to equilibrium data?")
        .choose({folder + "approach_to_eq_test.txt"})
        .answer(IdNo, "realtime update?");
    {
        const platform::FailingWritesForTests full(0);
        Command(645);
    }
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(
        session.shownBox("Attention: could not open " + folder + "approach_to_eq_test_1.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "approach_to_eq_test_1.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "approach_to_eq_test_2.txt"));
    int errors = 0;
    for (const Event& e : session.events(Event::Kind::Box)) {
        errors += e.text.find("could not open") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

// The lists of choices reach 5 nm on either side, strictly.
TEST_F(EqTestCommand, ExcludedAndIncludedPairsReachFiveNanometres) {
    Load({{1}, {1, 280, 10000, 7200}, {2}, {1, 280, 10000, 9000}});
    // Radial scan files keep whole nanometres: the tenths are set here.
    const float wavelengths[] = {284.9f, 285.0f, 284.9f, 275.1f};
    for (int i = 1; i <= 4; ++i) {
        pScanHeaders[i].fWavelength = wavelengths[i - 1];
    }
    EqTestSeries.excluded = {{1, 280.0f}};
    EqTestSeries.includedPairs = {{1, 280.0f}};
    struct Case {
        int scan;
        bool listed;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, true}}) {
        EXPECT_EQ(IsExcludedEqSeries(c.scan), c.listed) << c.scan;
        EXPECT_EQ(IsIncludedEqSeries(c.scan), c.listed) << c.scan;
    }
}

// New radial limits show the same series again; reversed limits are
// swapped; limits leaving fewer than three points are asked again; only the
// accepted range counts. Cancelling the save dialog writes nothing.
TEST_F(EqTestCommand, NewRadialLimitsAreAskedUntilAccepted) {
    szTmpParamsPath = folder + "tmp.params";
    Load({{1, 280, 10000, 3600, 0.0, 0.002}, {1, 280, 10000, 7200}});
    session.answer(IdNo, "accept radial limits")
        .enter("7.0995")
        .enter("7.0005")
        .answer(IdNo, "accept radial limits")
        .enter("7.05")
        .enter("7.051")
        .answer(IdYes, "accept radial limits")
        .answer(IdYes, "save approach to equilibrium data?")
        .cancel();
    Command(645);
    // The Cancel of the save dialog ends the command, the test shown.
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("realtime update?"));
    EXPECT_TRUE(bEqTestMode);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].text, "r-min:");
    EXPECT_EQ(prompts[1].text, "r-max:");
    const EqSeries& s = EqTestSeries.series[0];
    EXPECT_NEAR(ppRadius[2][s.first], 7.001f, 1e-4);
    EXPECT_NEAR(ppRadius[2][s.last], 7.099f, 1e-4);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find("approach_to_eq"), std::string::npos);
    }
}

// With a rotor-speed profile the series keep their order and are all
// current; the difference plot and inset stay empty.
TEST_F(EqTestCommand, RotorSpeedProfileLeavesTheDifferencePlotEmpty) {
    Load({{1, 280, 15000, 3600, 0.0, 0.002}, {1, 280, 15000, 7200}, {1, 280, 10000, 9000}});
    bUseSpeedSteps = 1;
    ASSERT_EQ(SortIntoEqSeries(), 1);
    EXPECT_TRUE(EqTestSeries.series[0].bCurrentSpeed);
    EXPECT_EQ(EqTestSeries.dTopRpm, 0.0);
    BuildEqTestPlots();
    FillEqSeriesRanges();
    ASSERT_TRUE(ComputeEqTestResults());
    FillEqTestPlots(false, 0, 0, 0, 0);
    EXPECT_EQ(CurrentPlots.pDataPlot->nCurves, 1);
    EXPECT_EQ(CurrentPlots.pResidualPlot->nCurves, 0);
    EXPECT_EQ(EqTestInsetPlot()->nCurves, 0);
}

// Without a profile: series by ascending speed, the current speed that of
// the series begun last at a new speed; the top speeds from the end.
TEST_F(EqTestCommand, SeriesAreOrderedBySpeedAndTheCurrentSpeedFound) {
    Load({{1, 280, 20000, 3600},
          {1, 280, 20000, 7200},
          {1, 280, 10000, 9000},
          {1, 280, 15000, 12000}});
    ASSERT_EQ(SortIntoEqSeries(), 3);
    std::vector<float> speeds;
    std::vector<int> current;
    for (const EqSeries& s : EqTestSeries.series) {
        speeds.push_back(pScanHeaders[s.scans.front()].fRpm);
        current.push_back(s.bCurrentSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{10000, 15000, 20000}));
    EXPECT_EQ(current, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(EqTestSeries.dTopRpm, 20000.0);
    EXPECT_EQ(EqTestSeries.dNextRpm, 15000.0);
    ASSERT_EQ(EqTestSeries.extensions.size(), 1u);
    EXPECT_EQ(EqTestSeries.extensions[0].extension, ".ra1");
    EXPECT_EQ(EqTestSeries.extensions[0].firstNumber, 1);
}

// The relative signal of the latest scan spans one unit about zero, for
// signals far above 1000 too; a constant offset between scans gives 0.
TEST_F(EqTestCommand, RelativeSignalAndOffsetsHoldForLargeSignals) {
    Load({{1, 280, 10000, 3600, 2000.0}, {1, 280, 10000, 7200, 2000.5}});
    ASSERT_EQ(SortIntoEqSeries(), 1);
    BuildEqTestPlots();
    FillEqSeriesRanges();
    ASSERT_TRUE(ComputeEqTestResults());
    const EqSeries& s = EqTestSeries.series[0];
    EXPECT_NEAR(s.fLastRmsd, 0.0f, 1e-3);
    const auto [low, high] =
        std::minmax_element(s.relativeSignal.begin() + 1, s.relativeSignal.end());
    EXPECT_NEAR(*high - *low, 1.0f, 1e-3);
    double mean = 0;
    for (std::size_t k = 1; k < s.relativeSignal.size(); ++k) {
        mean += s.relativeSignal[k];
    }
    EXPECT_NEAR(mean / static_cast<double>(s.relativeSignal.size() - 1), 0.0, 1e-3);
}

// Generate Series from the test leaves the test and opens the parameters of
// the series, as Generate Single goes on to its questions: neither ends in
// silence.
TEST_F(EqTestCommand, GenerateSeriesFromTheTestOpensItsParameters) {
    Load({{1, 280, 10000, 3600, 0.0, 0.002}, {1, 280, 10000, 7200}});
    session.answer(IdYes, "accept radial limits")
        .answer(IdNo, "save approach")
        .answer(IdNo, "realtime update?");
    Command(645);
    ASSERT_TRUE(bEqTestMode);
    session.clearTranscript();
    session.cancel();
    Command(647);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(session.events(Event::Kind::Dialog).size(), 1u) << session.transcriptText();
    EXPECT_FALSE(bEqTestMode);
}

// Esc, a load, a model command and the parameters dialog give the plot
// areas back to the data plots; without data the command says so.
TEST_F(EqTestCommand, TheDataPlotsComeBack) {
    Command(645);
    ASSERT_TRUE(session.shownBox("no data are loaded"));
    EXPECT_EQ(session.events(Event::Kind::Box)[0].caption, "Test Approach to Equilibrium");
    Load({{1, 280, 10000, 3600, 0.0, 0.002}, {1, 280, 10000, 7200}});
    // The scripted window lays out its plots only when the data are drawn:
    // the first close sets the data plot's label, every other close must
    // give the same one back.
    std::string dataLabel;
    const std::vector<std::function<void()>> closers = {
        [&] { window->EvChar(27); },
        [&] { CallHook(LoadCommandHooks.endEqTestDisplay, window.get()); },
        [&] { window->ResetModelFlags(); },
    };
    for (const auto& close : closers) {
        session.clearTranscript();
        session.answer(IdYes, "accept radial limits")
            .answer(IdNo, "save approach")
            .answer(IdNo, "realtime update?");
        Command(645);
        ASSERT_TRUE(bEqTestPlotsActive);
        ASSERT_EQ(CurrentPlots.pDataPlot->szYLabel, "rmsd difference");
        close();
        EXPECT_FALSE(bEqTestPlotsActive);
        EXPECT_FALSE(bEqTestMode);
        ASSERT_TRUE(CurrentPlots.pDataPlot);
        EXPECT_NE(CurrentPlots.pDataPlot->szYLabel, "rmsd difference");
        if (dataLabel.empty()) {
            dataLabel = CurrentPlots.pDataPlot->szYLabel;
        }
        EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, dataLabel);
    }
}

}  // namespace
