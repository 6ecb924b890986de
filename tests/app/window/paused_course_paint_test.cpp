// The window while a time course of light-scattering sizes waits for a key
// after a window: a repaint shows that window (the average of its records in
// record 1 with the fit of it, no fit or residuals for the other records,
// the window's distribution and the rmsd of its fit), and once the course
// goes on or ends the run keeps the window to itself as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/model_run_fixture.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/normal_equations.h"
#include "distributions/time_resolved_dls.h"
#include "plot/distribution_plot.h"
#include "plot/fit_curve_overlay.h"
#include "plot/scan_colors.h"
#include "state/continuous_model_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/dls_course_keys.h"

namespace {

using window_paint_test::ContainsRun;
using window_paint_test::Describe;
using window_paint_test::Replayed;

constexpr platform::Size kClient{1400, 1000};

// What one repaint during a wait showed, with what the test needs to judge it.
struct PausedPaint {
    bool painted = false;
    std::vector<std::string> ops;
    std::vector<std::string> distributionPicture;
    std::vector<std::vector<std::string>> fitPictures;  // [record], empty when none
    std::vector<float> recordOne, fitOne;
    std::vector<std::vector<float>> residuals;  // [record][point]
    std::vector<double> radii, sizes;           // the distribution shown
};

class PausedTimeCourse : public ModelRunFixture {
  protected:
    void SetUp() override {
        ModelRunFixture::SetUp();
        bRegMaxEnt = 1;
        bRegShowBoth = bRegTikhonov = 0;
        bUseMultipleThreads = 0;
        nNEQThreads = 1;
        bFinalFitRun = 0;
        bRealtimeStop = bFitStoppedByUser = 0;
        bWriteScanRms = 0;
        FitControl = FitControlRecord{};
        // Records at 0, 60, 120 and 180 s, spheres of 5 nm in the first two
        // and of 10 nm in the last two; windows of a minute: records 2-3,
        // record 4, record 4 again.
        dls_course::Load(
            folder, 4, 60, 0, [](int k) { return k < 2 ? 5.0 : 10.0; }, 0.0);
        ASSERT_EQ(nScans, 4);
        for (int s = 1; s <= nScans; ++s) {
            records.emplace_back(ppData[s] + 1, ppData[s] + 1 + pnPoints[s]);
        }
        BuildDataPlots();
        RedrawDataPlot(true);
        dls_course::Select(20, 1);
        // Fits left by an earlier run in records 2-4, which the course does
        // not refit: a display that showed them would show them.
        for (int s = 2; s <= nScans; ++s) {
            std::fill(ppFit[s] + 1, ppFit[s] + 1 + pnPoints[s], 0.5f);
        }
        installed = SimulationHooks.runWaitsForUser;
        SimulationHooks.runWaitsForUser = [this](TXLAWindow* w, const std::string& keys) {
            installed(w, keys);
            const bool waiting = !keys.empty();
            waits.push_back(waiting);
            if (waiting) {
                paints.push_back(PaintNow());
            }
        };
    }
    void TearDown() override {
        SimulationHooks.runWaitsForUser = installed;
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ModelRunFixture::TearDown();
    }

    PausedPaint PaintNow() {
        PausedPaint p;
        session.window().setClientSize(kClient);
        p.painted = session.window().paint(*window, true);
        if (!p.painted) {
            return p;
        }
        p.ops = Describe(*session.window().lastPaint());
        p.distributionPicture = Replayed(*pContiDistPlot->hMetafile, kClient);
        p.fitPictures.resize(std::size_t(nScans) + 1);
        for (int i = 1; i <= nScans; ++i) {
            const int s = piScanOrder[i];
            p.fitPictures[std::size_t(s)] = Replayed(
                *FitCurveMetafile(*CurrentPlots.pDataPlot, *ppFitCurves[s], ScanColor(i)), kClient);
        }
        p.recordOne.assign(ppData[1] + 1, ppData[1] + 1 + pnPoints[1]);
        p.fitOne.assign(ppFit[1] + 1, ppFit[1] + 1 + pnPoints[1]);
        p.residuals.resize(std::size_t(nScans) + 1);
        for (int s = 1; s <= nScans; ++s) {
            p.residuals[std::size_t(s)].assign(ppResiduals[s] + 1,
                                               ppResiduals[s] + 1 + pnPoints[s]);
        }
        p.radii.assign(pDistX->Data(), pDistX->Data() + pDistX->Count());
        p.sizes.assign(pDistValues->Data(), pDistValues->Data() + pDistValues->Count());
        return p;
    }

    // The keys, each delivered while the course waits after a window.
    void KeysBetweenWindows(const std::vector<int>& keys) {
        dls_course::KeysBetweenWindows(session, keys, dls_course::PollsOfOneWindow(session));
    }

    // The course as Run computes it: the run keeps the window to itself.
    void RunCourse(const std::vector<int>& keys) {
        KeysBetweenWindows(keys);
        // An earlier run's fit of record 1.
        std::fill(ppFit[1] + 1, ppFit[1] + 1 + pnPoints[1], 0.25f);
        window->bRunInProgress = 1;
        ASSERT_TRUE(RunTimeResolvedDLS(window.get())) << session.transcriptText();
    }

    // Intensity-weighted Stokes radius (nm) of a distribution over log10 of
    // the radius in m.
    static double WeightedRadius(const std::vector<double>& sizes,
                                 const std::vector<double>& radii) {
        double sum = 0, weighted = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            sum += sizes[i];
            weighted += sizes[i] * std::pow(10.0, radii[i]) * 1e9;
        }
        return weighted / sum;
    }

    std::vector<std::vector<float>> records;  // [record - 1][point - 1] as loaded
    std::function<void(TXLAWindow*, const std::string&)> installed;
    std::vector<bool> waits;
    std::vector<PausedPaint> paints;
};

// Each wait shows its window and names the keys it waits for: record 1
// holds the mean of the window's
// records, its fit is drawn and no other record's; the other records show
// no residuals; the distribution shown is the window's (record 4 alone, of
// 10 nm spheres, peaks at 10 nm); the rmsd line is that of record 1's fit.
TEST_F(PausedTimeCourse, AWaitingCourseShowsItsWindow) {
    RunCourse({' ', 'r'});
    ASSERT_EQ(paints.size(), 2u) << "windows 1 and 2 wait, then r runs on";
    const std::vector<std::vector<int>> windowRecords = {{2, 3}, {4}};
    for (std::size_t w = 0; w < paints.size(); ++w) {
        SCOPED_TRACE("window " + std::to_string(w + 1));
        const PausedPaint& p = paints[w];
        ASSERT_TRUE(p.painted) << "the run declined the repaint";
        for (int j = 1; j <= int(p.recordOne.size()); ++j) {
            double sum = 0;
            for (const int r : windowRecords[w]) {
                sum += records[std::size_t(r - 1)][std::size_t(j - 1)];
            }
            ASSERT_NEAR(p.recordOne[std::size_t(j - 1)], sum / double(windowRecords[w].size()),
                        1e-6)
                << j;
        }
        EXPECT_TRUE(ContainsRun(p.ops, p.fitPictures[1])) << "record 1's fit is drawn";
        for (int s = 2; s <= nScans; ++s) {
            EXPECT_FALSE(ContainsRun(p.ops, p.fitPictures[std::size_t(s)]))
                << "record " << s << " has no fit";
            EXPECT_TRUE(std::all_of(p.residuals[std::size_t(s)].begin(),
                                    p.residuals[std::size_t(s)].end(),
                                    [](float r) { return r == 0.0f; }))
                << "record " << s << " has no residuals";
        }
        EXPECT_TRUE(ContainsRun(p.ops, p.distributionPicture)) << "the distribution is shown";
        double ssr = 0;
        int count = 0;
        for (int j = piFitFirst[1]; j <= piFitLast[1]; ++j) {
            const double d = p.recordOne[std::size_t(j - 1)] - p.fitOne[std::size_t(j - 1)];
            EXPECT_NEAR(p.residuals[1][std::size_t(j - 1)], d, 1e-6) << j;
            ssr += d * d;
            ++count;
        }
        ASSERT_GT(count, 0);
        EXPECT_LT(std::sqrt(ssr / count), 0.01) << "the fit of the window's noiseless average";
        char rmsd[120];
        std::snprintf(rmsd, sizeof rmsd, "text 10,50 rmsd=%f (n=%d,SSR=%f)", std::sqrt(ssr / count),
                      count, ssr);
        EXPECT_NE(std::find(p.ops.begin(), p.ops.end(), rmsd), p.ops.end()) << rmsd;
        const std::string keys = "text 10,290 time window " + std::to_string(w + 1) +
                                 " of 3 done - press space for the next window, r to run on "
                                 "without pausing, s or Esc to stop";
        EXPECT_NE(std::find(p.ops.begin(), p.ops.end(), keys), p.ops.end())
            << "the keys it waits for are named";
    }
    EXPECT_NEAR(WeightedRadius(paints[1].sizes, paints[1].radii), 10.0, 0.5);
    EXPECT_LT(WeightedRadius(paints[0].sizes, paints[0].radii),
              WeightedRadius(paints[1].sizes, paints[1].radii) - 1.0)
        << "window 1 holds 5 nm spheres too";
}

// After "r", "s", Escape or the course's end the run is as it was: still in
// progress and keeping the window to itself, record 1 (its data and fit)
// and the data plot as before the course, no fit computed for any record,
// the run's stop flags those of the key given.
TEST_F(PausedTimeCourse, AfterTheWaitsTheRunIsAsBefore) {
    const struct {
        const char* name;
        std::vector<int> keys;
        std::vector<bool> waits;
        bool stopped;
    } cases[] = {
        {"r", {'r'}, {true, false}, false},
        {"s", {'s'}, {true, false}, true},
        {"Escape", {platform::KeyEscape}, {true, false}, true},
        {"the end", {' ', ' ', ' '}, {true, false, true, false, true, false}, false},
    };
    // The data plot as the course lays it out, with record 1's own data.
    ASSERT_TRUE(SetupContiGrid());
    RedrawDataPlot(false);
    const std::vector<std::string> dataPicture = Describe(*DataPlotMetafile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waits.clear();
        paints.clear();
        bRealtimeStop = bFitStoppedByUser = 0;
        bInteractiveRun = 0;
        RunCourse(c.keys);
        EXPECT_EQ(waits, c.waits);
        for (const PausedPaint& p : paints) {
            EXPECT_TRUE(p.painted);
        }
        EXPECT_EQ(window->bRunInProgress, 1);
        EXPECT_EQ(window->bRunWaitsForUser, 0);
        EXPECT_FALSE(session.window().paint(*window, true)) << "the run keeps the window";
        EXPECT_EQ(bInteractiveRun, 0);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        EXPECT_EQ(CurrentPlots.iSoleFittedRecord, 0);
        EXPECT_EQ(bFitStoppedByUser, c.stopped ? 1 : 0);
        for (int j = 1; j <= pnPoints[1]; ++j) {
            ASSERT_EQ(ppData[1][j], records[0][std::size_t(j - 1)]) << j;
            ASSERT_EQ(ppFit[1][j], 0.25f) << "record 1's own fit, point " << j;
        }
        EXPECT_EQ(Describe(*DataPlotMetafile()), dataPicture) << "record 1's own data are shown";
        window->bRunInProgress = 0;
    }
}

}  // namespace
