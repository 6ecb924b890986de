// The time course of light-scattering sizes: how the records group into
// windows, the keys between windows, the files, and the sizes found on g(1)
// of spheres made from Stokes-Einstein that grow from 5 to 10 nm halfway.
#include "distributions/time_resolved_dls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/file_list.h"
#include "distributions/conti_fit_values.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/normal_equations.h"
#include "distributions/work_blocks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/distributions/dls_run_fixture.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/dls_course_keys.h"
#include "tests/support/number_rows.h"

namespace {

// Windows [first, last, mid time] by hand from the rules: a window ends at
// the first record at or after its nominal end (1.5 W, then W further each),
// counted from the first record's time; record 1 is in none.
TEST(DlsTimeWindows, RecordsGroupIntoWindows) {
    struct Window {
        int first, last;
        double mid;
    };
    const struct {
        const char* name;
        std::vector<double> times;  // [1..n]
        double seconds;
        std::vector<Window> windows;
    } cases[] = {
        {"one record makes no window", {0, 0}, 60, {}},
        {"all within 1.5 W: one window from record 2",
         {0, 0, 10, 20, 30, 40, 50, 60, 70, 80},
         60,
         {{2, 9, 45}}},
        {"a record past its window's end still ends it",
         {0, 0, 30, 60, 100, 130},
         60,
         {{2, 4, 65}, {5, 5, 130}}},
        {"after a gap a window holds one record, timed by two",
         {0, 0, 30, 70, 300, 320},
         60,
         {{2, 4, 165}, {5, 4, 310}, {5, 4, 310}}},
        {"clock times group as times from 0",
         {0, 36000, 36030, 36060, 36100, 36130},
         60,
         {{2, 4, 36065}, {5, 5, 36130}}},
        {"a window of 0", {0, 0, 30, 60}, 0, {{2, 2, 30}, {3, 2, 45}, {3, 2, 45}}},
        {"a negative window",
         {0, 0, 30, 60},
         -60,
         {{2, 2, 30}, {3, 2, 45}, {3, 2, 45}, {3, 2, 45}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DlsTimeWindow> windows = DlsTimeWindows(c.times, c.seconds);
        ASSERT_EQ(windows.size(), c.windows.size());
        for (std::size_t w = 0; w < windows.size(); ++w) {
            EXPECT_EQ(windows[w].first, c.windows[w].first) << w;
            EXPECT_EQ(windows[w].last, c.windows[w].last) << w;
            EXPECT_DOUBLE_EQ(windows[w].midTime, c.windows[w].mid) << w;
        }
    }
}

class TimeResolvedDls : public DlsRunFixture {
  protected:
    TimeResolvedDls() {
        folder = session.tempFolder() + "/course";
        std::filesystem::create_directories(folder);
    }
    ~TimeResolvedDls() override { bModelDlsRhTime = 0; }

    void Load(int count, double interval, double start, const std::function<double(int)>& radius,
              double noise) {
        dls_course::Load(folder, count, interval, start, radius, noise);
        ASSERT_EQ(nScans, count);
    }
    static void Select(int points, float minutes) { dls_course::Select(points, minutes); }

    int PollsOfOneWindow() { return dls_course::PollsOfOneWindow(session); }
    void KeysBetweenWindows(const std::vector<int>& keys, int pollsPerWindow) {
        dls_course::KeysBetweenWindows(session, keys, pollsPerWindow);
    }

    // Intensity-weighted Stokes radius (nm) of a distribution row over the
    // grid (log10 of the radius in m).
    static double WeightedRadius(const std::vector<double>& row, const std::vector<double>& grid) {
        double sum = 0, weighted = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            sum += row[i];
            weighted += row[i] * std::pow(10.0, grid[i]) * 1e9;
        }
        return weighted / sum;
    }

    static std::vector<double> ReadColumn(const std::string& path) {
        std::vector<double> column;
        for (const auto& row : ReadNumberRows(path)) {
            column.push_back(row.empty() ? NAN : row[0]);
        }
        return column;
    }

    std::string folder;
};

// A record every 15 s for 20 min, 5 nm spheres for the first 10 min and
// 10 nm ones after, noise 0.001, windows of 2 min: every window wholly
// before or after 10 min peaks within 3 % of its spheres' radius. The files
// hold the grid, the windows' mid times and one row per window; record 1 is
// as it was, and no record shows a fit (the fits were the windows').
TEST_F(TimeResolvedDls, SizesFollowTheSpheresWindowByWindow) {
    Load(
        80, 15, 0, [](int k) { return k * 15 < 600 ? 5.0 : 10.0; }, 0.001);
    Select(40, 2);
    const std::vector<float> recordOne(ppData[1] + 1, ppData[1] + 1 + pnPoints[1]);
    const int perWindow = PollsOfOneWindow();
    KeysBetweenWindows({'r'}, perWindow);
    ASSERT_TRUE(RunTimeResolvedDLS(nullptr)) << session.transcriptText();

    const std::string at = CurrentFolder();
    const std::vector<double> grid = ReadColumn(at + "radii.dat");
    const std::vector<double> times = ReadColumn(at + "times.dat");
    const std::vector<std::vector<double>> sizes = ReadNumberRows(at + "sizes.dat");
    ASSERT_EQ(int(grid.size()), 40);
    std::vector<double> recorded(81);
    for (int p = 1; p <= 80; ++p) {
        recorded[std::size_t(p)] = pDlsHeaders[std::size_t(piScanOrder[p])].dTime;
    }
    const std::vector<DlsTimeWindow> windows = DlsTimeWindows(recorded, 120);
    ASSERT_EQ(times.size(), windows.size());
    ASSERT_EQ(sizes.size(), windows.size());
    int checked = 0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
        EXPECT_NEAR(times[w], windows[w].midTime, 1e-3) << w;
        ASSERT_EQ(sizes[w].size(), grid.size()) << w;
        const double from = recorded[std::size_t(windows[w].first)];
        const double to = recorded[std::size_t(std::max(windows[w].first, windows[w].last))];
        const double radius = WeightedRadius(sizes[w], grid);
        std::printf("window %zu: %.0f-%.0f s, radius %.3f nm\n", w + 1, from, to, radius);
        if (to < 600) {
            EXPECT_NEAR(radius, 5.0, 0.03 * 5.0) << w;
            ++checked;
        } else if (from >= 600) {
            EXPECT_NEAR(radius, 10.0, 0.03 * 10.0) << w;
            ++checked;
        }
    }
    EXPECT_GE(checked, int(windows.size()) - 1);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0) << "no record has a fit of its own";
    for (int j = 1; j <= pnPoints[1]; ++j) {
        ASSERT_EQ(ppData[1][j], recordOne[std::size_t(j - 1)]) << j;
    }
}

// The keys while the course waits after a window: "r" goes on without
// waiting again, "s" stops (the stop is recorded, the files hold the window
// computed alone and one box says so), space goes on to the next window and
// waits again, other keys are echoed and waited past.
TEST_F(TimeResolvedDls, KeysBetweenWindows) {
    // Records at 0, 60, 120 and 180 s in windows of a minute: records 2-3,
    // record 4, record 4 again.
    Load(
        4, 60, 0, [](int k) { return k < 2 ? 5.0 : 10.0; }, 0.0);
    Select(20, 1);
    const int perWindow = PollsOfOneWindow();
    const struct {
        const char* name;
        std::vector<int> keys;
        bool stopped;
        std::vector<std::string> echoed;
    } cases[] = {
        {"r", {'r'}, false, {"114"}},
        {"s", {'s'}, true, {"115"}},
        {"space, then r", {' ', 'r'}, false, {"32", "114"}},
        {"another key, then r", {'x', 'r'}, false, {"120", "114"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bRealtimeStop = bFitStoppedByUser = 0;
        std::filesystem::remove(CurrentFolder() + "sizes.dat");
        session.window().clearDirectDrawing();
        session.clearTranscript();
        KeysBetweenWindows(c.keys, perWindow);
        ASSERT_TRUE(RunTimeResolvedDLS(nullptr));
        const auto sizes = ReadNumberRows(CurrentFolder() + "sizes.dat");
        ASSERT_EQ(sizes.size(), c.stopped ? 1u : 3u);
        if (!c.stopped) {
            EXPECT_NE(sizes[1], sizes[0]) << "records 2-3, then record 4";
            EXPECT_EQ(sizes[2], sizes[1]);
        }
        EXPECT_EQ(ReadNumberRows(CurrentFolder() + "times.dat").size(), sizes.size());
        EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), c.stopped ? 1u : 0u)
            << session.transcriptText();
        EXPECT_EQ(bRealtimeStop, c.stopped ? 1 : 0);
        EXPECT_EQ(bFitStoppedByUser, c.stopped ? 1 : 0);
        EXPECT_EQ(FitControl.bStopFit, 0);
        std::vector<std::string> echoed;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                if (text && text->p.x == 5 && text->p.y == 5) {
                    echoed.push_back(text->text);
                }
            }
        }
        EXPECT_EQ(echoed, c.echoed);
    }
}

// The fit of a window: the baseline the window's equations eliminated
// (grand mean of the data less each amplitude times its kernel's grand mean)
// plus each amplitude times its kernel, in record 1 only; by hand for
// amplitudes 1/j, kernel j at point k 0.01 j + 0.001 k and kernel means
// 0.5 j.
TEST_F(TimeResolvedDls, AWindowsFitIsRecordOnesAlone) {
    Load(
        3, 60, 0, [](int) { return 5.0; }, 0.0);
    Select(10, 1);
    ASSERT_TRUE(SetupContiGrid());
    const int n = nKernelComponents;
    ASSERT_EQ(n, 10);
    dDataGrandMean = 3;
    double harmonic = 0;
    for (int j = 1; j <= n; ++j) {
        pContiSolution[j] = 1.0 / j;
        pKernelGrandMeans[j] = 0.5 * j;
        harmonic += 1.0 / j;
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= nGridPoints; ++k) {
                ContiKernel[j][s][k] = float(0.01 * j + 0.001 * k);
            }
        }
    }
    for (int s = 2; s <= nScans; ++s) {
        std::fill(ppFit[s] + 1, ppFit[s] + 1 + pnPoints[s], -7.0f);
    }
    iSubsetFirst = iSubsetLast = 1;
    CalculateWindowFit();
    const double baseline = 3 - 0.5 * n;
    EXPECT_NEAR(Baseline.fValue, baseline, 1e-5);
    EXPECT_NEAR(ModelParams.pValue[15], baseline, 1e-5);
    ASSERT_EQ(pnPoints[1], nGridPoints) << "records on one lag axis are their own grid";
    for (int k = 1; k <= pnPoints[1]; ++k) {
        ASSERT_NEAR(ppFit[1][k], baseline + 0.01 * n + 0.001 * k * harmonic, 1e-4) << k;
    }
    for (int s = 2; s <= nScans; ++s) {
        EXPECT_EQ(ppFit[s][1], -7.0f) << s;
        EXPECT_EQ(ppFit[s][pnPoints[s]], -7.0f) << s;
    }
}

// The three files are one set: where one of them cannot be written (a
// folder stands in place of times.dat), none is, one box says so, and the
// others keep their bytes; once it can, all three are written.
TEST_F(TimeResolvedDls, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
    Load(
        4, 60, 0, [](int) { return 5.0; }, 0.0);
    Select(20, 1);
    const std::string at = CurrentFolder();
    for (const char* name : {"radii.dat", "times.dat", "sizes.dat"}) {
        std::filesystem::remove_all(at + name);
    }
    std::ofstream(at + "radii.dat") << "earlier radii\n";
    std::filesystem::create_directories(at + "times.dat/kept");
    KeysBetweenWindows({'r'}, PollsOfOneWindow());
    ASSERT_TRUE(RunTimeResolvedDLS(nullptr));
    EXPECT_TRUE(session.shownBox("the time course could not be written - could not write " + at +
                                 "times.dat: Is a directory\nradii.dat, times.dat and sizes.dat "
                                 "are as they were"))
        << session.transcriptText();
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
    std::ifstream earlier(at + "radii.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier radii\n");
    EXPECT_FALSE(std::filesystem::exists(at + "sizes.dat"));
    EXPECT_TRUE(std::filesystem::exists(at + "times.dat/kept"));

    std::filesystem::remove_all(at + "times.dat");
    session.clearTranscript();
    KeysBetweenWindows({'r'}, PollsOfOneWindow());
    ASSERT_TRUE(RunTimeResolvedDLS(nullptr));
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
    EXPECT_EQ(ReadColumn(at + "radii.dat").size(), 20u);
    EXPECT_EQ(ReadColumn(at + "times.dat").size(), 3u);
    const auto sizes = ReadNumberRows(at + "sizes.dat");
    ASSERT_EQ(sizes.size(), 3u) << "records 2-3, record 4, record 4 again";
    for (const auto& row : sizes) {
        EXPECT_EQ(row.size(), 20u);
    }
    std::ifstream file(at + "sizes.dat");
    std::string line;
    std::getline(file, line);
    EXPECT_TRUE(line.starts_with("\t")) << "each value after a tab";
}

// A window's distribution is unregularized until a fit has run and
// regularized after one: the fit of record 1 then leaves a larger residual.
TEST_F(TimeResolvedDls, AWindowIsRegularizedOnlyAfterAFit) {
    Load(
        4, 60, 0, [](int) { return 5.0; }, 0.001);
    Select(20, 1);
    double residual[2] = {};
    for (const int final : {0, 1}) {
        bFinalFitRun = std::uint8_t(final);
        ASSERT_TRUE(SetupContiGrid());
        iSubsetFirst = iSubsetLast = 1;
        ASSERT_TRUE(RunContiSedSubset(nullptr));
        double sum = 0;
        for (int j = piFitFirst[1]; j <= piFitLast[1]; ++j) {
            sum += (ppData[1][j] - ppFit[1][j]) * (ppData[1][j] - ppFit[1][j]);
        }
        residual[final] = std::sqrt(sum / (piFitLast[1] - piFitFirst[1] + 1));
    }
    bFinalFitRun = 0;
    EXPECT_GT(residual[0], 0);
    EXPECT_GT(residual[1], residual[0] * 1.001);
}

// One data set is a plain distribution run: no files. A window's run with
// the stop flag set runs nothing and says so.
TEST_F(TimeResolvedDls, OneRecordIsAPlainRunAndAStoppedWindowRunsNothing) {
    Load(
        1, 15, 0, [](int) { return 5.0; }, 0.0);
    Select(20, 1);
    ASSERT_TRUE(RunTimeResolvedDLS(nullptr));
    EXPECT_FALSE(std::filesystem::exists(CurrentFolder() + "sizes.dat"));
    EXPECT_FALSE(std::filesystem::exists(CurrentFolder() + "times.dat"));
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << "the plain run's fit";

    ASSERT_TRUE(SetupContiGrid());
    iSubsetFirst = iSubsetLast = 1;
    FitControl.bStopFit = 1;
    ppFit[1][1] = -7;
    const int polls = session.pollCount();
    EXPECT_FALSE(RunContiSedSubset(nullptr));
    EXPECT_EQ(session.pollCount(), polls);
    EXPECT_EQ(ppFit[1][1], -7);
    FitControl.bStopFit = 0;
}

}  // namespace
