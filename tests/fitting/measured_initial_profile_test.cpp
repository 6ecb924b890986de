// Simulations that start from a measured scan: the scans after it follow the
// Lamm solution of the whole run, whichever scan the profile was taken from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/initial_profile.h"
#include "fit_driver_fixture.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_hooks.h"
#include "state/model_params.h"

namespace {

using fittest::FitDriverFixture;

class MeasuredInitialProfile : public FitDriverFixture {
  protected:
    void SetUp() override {
        FitDriverFixture::SetUp();
        Run run;
        for (int i = 1; i <= 6; ++i) {
            run.times.push_back(1200.0 * i);
        }
        MakeTruth(run);
        FreeInitialProfile();
        GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
    }
    void TearDown() override {
        FreeInitialProfile();
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
        bFirstScanIsInitialProfile = 0;
        FitDriverFixture::TearDown();
    }

    // The largest |fit - data| of scan (position) k inside the fitting limits.
    static double Worst(int k) {
        double worst = 0;
        for (int j = piFitFirst[k]; j <= piFitLast[k]; ++j) {
            worst = std::max(worst, double(std::fabs(ppFit[k][j] - ppData[k][j])));
        }
        return worst;
    }
};

// The truth is the whole run from a constant loading of 1; restarted from
// the measured scan at any position (its meniscus already cleared), the same
// species gives the later scans again, up to the interpolation of the
// boundary, measured every 0.01 cm, onto the solver grid of about 110
// points; the scans up to the profile hold their data.
TEST_F(MeasuredInitialProfile, TheScansAfterTheProfileFollowTheRunFromAnyMeasuredScan) {
    for (const int position : {1, 3, 5}) {
        SCOPED_TRACE(position);
        bExpInitialDist = 1;
        bConstantInitialDist = 0;
        ASSERT_TRUE(InitialProfileFromScan(position));
        EXPECT_EQ(InitialProfileHeader.dTime, pScanHeaders[position].dTime);
        RunDiscreteSed(nullptr);
        for (int k = 1; k <= nScans; ++k) {
            SCOPED_TRACE(k);
            EXPECT_LT(Worst(k), k <= position ? 1e-7 : 0.02);
        }
        // The plateau of the latest scan (6.9 cm): the fits are not empty.
        EXPECT_GT(ppFit[nScans][piFitLast[nScans] - 20], 0.5f);
        EXPECT_LT(CalculateRmsd(), 0.005f);
    }
}

TEST_F(MeasuredInitialProfile, APositionOutsideTheScansKeepsTheProfile) {
    ASSERT_TRUE(InitialProfileFromScan(2));
    const double time = InitialProfileHeader.dTime;
    for (const int position : {0, -1, 7}) {
        EXPECT_FALSE(InitialProfileFromScan(position)) << position;
        EXPECT_EQ(InitialProfileHeader.dTime, time);
        EXPECT_EQ(nInitialPoints, pnPoints[2]);
    }
}

}  // namespace
