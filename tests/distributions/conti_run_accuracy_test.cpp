// Accuracy of the c(s) run on two species made by the per-species solver (3.0
// and 7.0 S, loadings 0.4 and 0.6, noise 0.005): each regularization finds
// the weighted s and the area of both peaks, leaves little outside them and a
// residual of the noise's size; with a time-invariant profile and scan offsets
// added and both noises fitted, also the profile; the threaded and the
// single-thread normal equations give the same distribution. 40 scans of 600
// radii, 100 grid points over 0-15 S: the whole file runs in about a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/distributions/velocity_run_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

constexpr double kRunAccuracyNoise = 0.005;

class ContiRunAccuracy : public VelocityRunFixture {
  protected:
    ContiRunAccuracy() { bUseMultipleThreads = 0; }

    static void MakeData(bool systematic) {
        velocity_data::Shape shape;
        shape.scans = 40;
        shape.interval = 300;
        shape.points = 600;
        shape.spacing = 0.002;
        shape.noise = kRunAccuracyNoise;
        shape.systematic = systematic;
        velocity_data::Make(shape);
        velocity_data::SelectCs(100);
    }

    // Area and weighted s of the shown distribution within [low, high], and
    // its whole area, by the program's integration.
    struct Peak {
        float area = 0, s = 0, total = 0;
    };
    static Peak PeakOf(float low, float high) {
        Peak p;
        IntegrateDistribution(low, high, &p.area, &p.s, &p.total);
        return p;
    }

    // The peaks of ContiArrays[1], or of [2] when asked.
    static void ExpectTwoPeaks(bool second = false) {
        if (second) {
            std::swap(ContiArrays[1], ContiArrays[2]);
        }
        ExpectPeaksOfTheShownDistribution();
        if (second) {
            std::swap(ContiArrays[1], ContiArrays[2]);
        }
    }
    static void ExpectPeaksOfTheShownDistribution() {
        const Peak first = PeakOf(1.5f, 5);
        const Peak second = PeakOf(5, 11);
        EXPECT_NEAR(first.s, 3.0, 0.015 * 3.0);
        EXPECT_NEAR(second.s, 7.0, 0.015 * 7.0);
        EXPECT_NEAR(first.area, 0.4, 0.03 * 0.4);
        EXPECT_NEAR(second.area, 0.6, 0.03 * 0.6);
        EXPECT_LT(first.total - first.area - second.area, 0.02 * first.total);
    }
};

// Each regularization alone, and both shown (Tikhonov-Phillips in [2], maximum
// entropy in [1]): the two peaks, the residual of the noise's size, the fits
// marked current, and the solver choice left to the fixed-grid scheme.
TEST_F(ContiRunAccuracy, EachRegularizationFindsBothSpecies) {
    MakeData(false);
    const struct {
        const char* name;
        bool maxEnt, both;
    } cases[] = {{"Tikhonov-Phillips", false, false}, {"maximum entropy", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bRegMaxEnt = c.maxEnt;
        bRegShowBoth = c.both;
        bMovingHat = 0;
        bClaverie = 1;
        CurrentPlots.bFitCurvesValid = 0;
        RunContiSed(nullptr);
        ASSERT_EQ(nKernelComponents, 100);
        ExpectTwoPeaks();
        if (c.both) {
            ExpectTwoPeaks(true);
        }
        const double rmsd = Rmsd();
        EXPECT_GE(rmsd, 0.97 * kRunAccuracyNoise);
        EXPECT_LE(rmsd, 1.1 * kRunAccuracyNoise);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
        EXPECT_EQ(bClaverie, 1);
        EXPECT_EQ(bAutoFEAlgorithm, 1);
        EXPECT_EQ(bMovingHat, 0);
        EXPECT_EQ(bFixedTimeStep, 0);
        EXPECT_EQ(ContiKernel, nullptr);
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

// A time-invariant profile and scan offsets in the data, both noises fitted,
// under each regularization: the peaks as before, the residual of the noise's
// size and the profile recovered on the grid's fit range within 2e-3 rms once
// the means are removed.
TEST_F(ContiRunAccuracy, BothNoisesRecoverTheProfile) {
    MakeData(true);
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    for (const bool maxEnt : {false, true}) {
        SCOPED_TRACE(maxEnt ? "maximum entropy" : "Tikhonov-Phillips");
        bRegMaxEnt = maxEnt;
        RunContiSed(nullptr);
        ExpectTwoPeaks();
        const double rmsd = Rmsd();
        EXPECT_GE(rmsd, 0.97 * kRunAccuracyNoise);
        EXPECT_LE(rmsd, 1.1 * kRunAccuracyNoise);
        double found = 0, truth = 0;
        const int count = iGridFitLast - iGridFitFirst + 1;
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            found += pTINoise[k];
            truth += velocity_data::TIProfile(pGridRadius[k]);
        }
        double sum = 0;
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            const double d = (pTINoise[k] - found / count) -
                             (velocity_data::TIProfile(pGridRadius[k]) - truth / count);
            sum += d * d;
        }
        EXPECT_LT(std::sqrt(sum / count), 2e-3);
    }
}

// The normal equations on workers and on the window's thread give the same
// distribution to 1e-4 of its largest value: without noise on two workers,
// and with both noises (whose centring the workers share) on eight.
TEST_F(ContiRunAccuracy, ThreadedNormalEquationsGiveTheSameDistribution) {
    const struct {
        const char* name;
        bool noises;
        int workers;
    } cases[] = {{"no noise fitted, 2 workers", false, 2}, {"both noises, 8 workers", true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeData(c.noises);
        FitControl.bFitTINoise = c.noises;
        bFitRINoise = c.noises;
        bUseMultipleThreads = 0;
        RunContiSed(nullptr);
        const std::vector<float> single(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1);
        bUseMultipleThreads = 1;
        nNEQThreads = c.workers;
        RunContiSed(nullptr);
        const float largest = *std::max_element(single.begin(), single.end());
        for (int i = 1; i <= nKernelComponents; ++i) {
            EXPECT_NEAR(ContiArrays[1][i], single[i - 1], 1e-4 * largest) << i;
        }
    }
}

}  // namespace
