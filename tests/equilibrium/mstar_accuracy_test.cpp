// The M* display's results on synthetic single-species equilibrium profiles
// against the molar mass and meniscus signal they were made with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "mstar_fixture.h"

namespace {

class MstarAccuracy : public MstarFixture {};

// Largest relative deviation of a[k] from truth over k = first..last.
double WorstDeviation(const std::vector<float>& a, int first, int last, double truth) {
    double worst = 0.0;
    for (int k = first; k <= last; ++k) {
        worst = std::max(worst, std::fabs(a[k] - truth) / truth);
    }
    return worst;
}

enum class BaselineKind { None, Global, PerScan };

struct AccuracyCase {
    const char* name;
    double mass;
    BaselineKind baseline;
    bool profileChecks;  // A0, M*(r) and Mwapp as well as Mwavg and Mlin
};

TEST_F(MstarAccuracy, SingleSpeciesResultsMatchTheirTruth) {
    const AccuracyCase cases[] = {
        {"50 kDa", 50000.0, BaselineKind::None, true},
        {"50 kDa, baseline 0.02", 50000.0, BaselineKind::Global, true},
        {"50 kDa, radial-invariant noise 0.02", 50000.0, BaselineKind::PerScan, true},
        {"100 kDa", 100000.0, BaselineKind::None, false},
    };
    for (const AccuracyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EqProfile profile;
        profile.species = {{c.mass, 0.3}};
        profile.baseline = c.baseline == BaselineKind::None ? 0.0 : 0.02;
        LoadEq({profile});
        Baseline.fValue = c.baseline == BaselineKind::Global ? 0.02f : 0.0f;
        if (c.baseline == BaselineKind::PerScan) {
            ASSERT_NE(pRINoise, nullptr);
            bFitRINoise = 1;
            pRINoise[1] = 0.02f;
        }
        Enter();
        const double kDa = c.mass / 1000.0;
        const double mwavg = std::fabs(pMstarMwavg[1] - kDa) / kDa;
        const double mlin = std::fabs(pMstarMlin[1] - kDa) / kDa;
        EXPECT_LT(mwavg, 0.003);
        EXPECT_LT(mlin, 0.0005);
        std::printf("[ figures  ] %s: Mwavg %.3f kDa (%.4f %%), Mlin %.3f kDa (%.4f %%)", c.name,
                    pMstarMwavg[1], 100 * mwavg, pMstarMlin[1], 100 * mlin);
        if (c.profileChecks) {
            const double a0 = std::fabs(pMstarA0[1] - 0.3) / 0.3;
            EXPECT_LT(a0, 0.01);
            // M*(r) over the right half of the window.
            const float middle = 0.5f * (FitLeftLim + FitRightLim);
            int half = piMstarFirst[1];
            while (ppMstarRadius[1][half] < middle) {
                ++half;
            }
            const double mstar = WorstDeviation(ppMstar[1], half, piMstarLast[1], kDa);
            EXPECT_LT(mstar, 0.005);
            // Both Mwapp forms over their plotted points.
            const int w = iLncSmoothWidth + iMwSmoothWidth;
            const int first = piMstarFirst[1] + w + 1;
            const int last = piMstarLast[1] - w;
            const double dcdr = WorstDeviation(ppMwappDcDr[1], first, last, kDa);
            const double lnc = WorstDeviation(ppMwappLnc[1], first, last, kDa);
            EXPECT_LT(dcdr, 0.01);
            EXPECT_LT(lnc, 0.01);
            std::printf(
                ", A0 %.5f (%.3f %%), M*(r) right half worst %.3f %%, Mwapp worst "
                "%.3f %% (dc/dr) %.3f %% (dlnc/dr2)",
                pMstarA0[1], 100 * a0, 100 * mstar, 100 * dcdr, 100 * lnc);
        }
        std::printf("\n");
        LeaveMstarDisplay();
        FreeDataSet();
        bFitRINoise = 0;
        Baseline.fValue = 0.0f;
    }
}

// The same signal recorded at two speeds: k grows with the squared speed, so
// M* and Mwapp shrink by the ratio of the squared speeds.
TEST_F(MstarAccuracy, MstarAndMwappScaleWithTheInverseSquaredSpeed) {
    EqProfile profile;
    LoadEq({profile, profile}, 6.90f, 7.20f, 6.92f, 7.18f, {12000.0, 18000.0});
    Enter();
    const double ratio = (12000.0 / 18000.0) * (12000.0 / 18000.0);
    EXPECT_NEAR(pMstarK[1] / pMstarK[2], ratio, 1e-6);
    EXPECT_NEAR(pMstarMwavg[2] / pMstarMwavg[1], ratio, 1e-5);
    int compared = 0;
    for (int j = piMstarFirst[1]; j < piMstarLast[1]; ++j) {
        if (ppMstar[1][j] != 0.0f) {
            for (const MstarArrays* a : {&ppMstar, &ppMwappDcDr, &ppMwappLnc}) {
                const float one = (*a)[1][j];
                EXPECT_NEAR((*a)[2][j], ratio * one, 1e-5 * std::fabs(one) + 1e-6) << j;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 200);
}

}  // namespace
