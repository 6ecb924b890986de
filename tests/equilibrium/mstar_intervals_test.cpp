// The two extrapolation intervals of the M* display, the order error, the
// fixed signal at the meniscus and the fitting limits corrected into the cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "mstar_fixture.h"

namespace {

using platform::headless::Event;

constexpr const char* kOrderError = "Error: extrapolation order higher than number of data points";

class MstarIntervals : public MstarFixture {
  protected:
    int OrderErrors() const {
        int count = 0;
        for (const Event& e : session.events(Event::Kind::Box)) {
            count += e.text == kOrderError ? 1 : 0;
        }
        return count;
    }
};

struct IntervalCase {
    const char* name;
    float a, b;              // the interval before the recomputation
    float expectA, expectB;  // after it
};

// Defaults on entry (L = 6.92, R = 7.18, meniscus 6.90, bottom 7.20), then the
// clamps in their order: swap, into the cell, into the window, no second swap.
TEST_F(MstarIntervals, DefaultsAndClampsInTheirOrder) {
    LoadEq({EqProfile{}});
    Enter();
    EXPECT_FLOAT_EQ(vMeniscusExtrapRange[1], 6.92f);
    EXPECT_NEAR(vMeniscusExtrapRange[2], 6.972f, 1e-5);
    EXPECT_NEAR(vBottomExtrapRange[1], 7.123f, 1e-5);
    EXPECT_NEAR(vBottomExtrapRange[2], 7.175f, 1e-5);
    const IntervalCase cases[] = {
        {"reversed", 7.0f, 6.95f, 6.95f, 7.0f},
        {"below the meniscus", 6.85f, 6.95f, 6.92f, 6.95f},
        {"beyond the bottom", 7.1f, 7.25f, 7.1f, 7.18f},
        {"left of the window stays reversed", 6.80f, 6.85f, 6.92f, 6.85f},
        {"inside the cell, outside the window", 6.905f, 7.19f, 6.92f, 7.18f},
    };
    for (const IntervalCase& c : cases) {
        vBottomExtrapRange[1] = c.a;
        vBottomExtrapRange[2] = c.b;
        ClampMstarIntervals();
        EXPECT_NEAR(vBottomExtrapRange[1], c.expectA, 1e-5) << c.name;
        EXPECT_NEAR(vBottomExtrapRange[2], c.expectB, 1e-5) << c.name;
    }
}

// Too few points for the order: one error per scan, and the result of that
// extrapolation keeps its previous value.
TEST_F(MstarIntervals, TooFewPointsReportOncePerScanAndKeepTheResult) {
    LoadEq({EqProfile{}, EqProfile{}});
    Enter();
    EXPECT_EQ(OrderErrors(), 0);
    const float a0 = pMstarA0[1];
    const float mwavg = pMstarMwavg[2];
    ASSERT_GT(a0, 0.0f);
    session.clearTranscript();
    vMeniscusExtrapRange[1] = 6.9305f;
    vMeniscusExtrapRange[2] = 6.9325f;  // two points for order 2
    ComputeMstarResults();
    EXPECT_EQ(OrderErrors(), 2);
    EXPECT_EQ(pMstarA0[1], a0);
    session.clearTranscript();
    SetDefaultMstarIntervals();
    vBottomExtrapRange[1] = 7.17f;
    vBottomExtrapRange[2] = 6.95f;  // reversed: swapped into [6.95, 7.17], fine
    ComputeMstarResults();
    EXPECT_EQ(OrderErrors(), 0);
    vBottomExtrapRange[1] = 6.80f;
    vBottomExtrapRange[2] = 6.85f;  // left of the window: no points at all
    session.clearTranscript();
    ComputeMstarResults();
    EXPECT_EQ(OrderErrors(), 2);
    EXPECT_NEAR(pMstarMwavg[2], mwavg, 0.01f * mwavg);
}

// A fixed A0: the curve is the straight line to it left of the window and
// the data right of it; a negative value becomes 0.
TEST_F(MstarIntervals, FixedA0DrawsTheLineLeftOfTheWindowAndTheDataRightOfIt) {
    EqProfile profile;
    LoadEq({profile});
    Enter();
    bFixA0 = 1;
    pMstarA0[1] = 0.25f;
    ComputeMstarResults();
    EXPECT_FLOAT_EQ(pMstarA0[1], 0.25f);
    EXPECT_FLOAT_EQ(ppA0MarkerY[1][1], 0.25f);
    const int f = piMstarFirst[1];
    const float rf = ppMstarRadius[1][f];
    const float sf = ppMstarSignal[1][f];
    int left = 0;
    int right = 0;
    for (int j = 1; j <= 100; ++j) {
        const float r = ppMeniscusExtrapR[1][j];
        const float s = ppMeniscusExtrapS[1][j];
        if (r <= FitLeftLim) {
            EXPECT_NEAR(s, 0.25f + (sf - 0.25f) * (r - 6.90f) / (rf - 6.90f), 1e-5) << r;
            ++left;
        } else {
            EXPECT_NEAR(s, Signal(profile, r), 2e-4) << r;
            ++right;
        }
    }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    pMstarA0[1] = -0.1f;
    ComputeMstarResults();
    EXPECT_EQ(pMstarA0[1], 0.0f);
}

// Limits outside the cell are moved 0.01 cm inside it, and the window
// indices of the data set and the display follow the moved limits.
TEST_F(MstarIntervals, LimitsOutsideTheCellMoveInsideAndTheIndicesFollow) {
    LoadEq({EqProfile{}});
    Enter();
    FitLeftLim = 6.85f;
    FitRightLim = 7.25f;
    ComputeMstarResults();
    EXPECT_NEAR(FitLeftLim, 6.91f, 1e-5);
    EXPECT_NEAR(FitRightLim, 7.19f, 1e-5);
    EXPECT_GE(ppRadius[1][piFitFirst[1]], FitLeftLim);
    EXPECT_LT(ppRadius[1][piFitFirst[1] - 1], FitLeftLim);
    EXPECT_LE(ppRadius[1][piFitLast[1]], FitRightLim);
    EXPECT_GT(ppRadius[1][piFitLast[1] + 1], FitRightLim);
    EXPECT_EQ(piMstarFirst[1], piFitFirst[1] + pnMstarPrepended[1]);
    EXPECT_EQ(piMstarLast[1], piFitLast[1] + pnMstarPrepended[1]);
}

// A meniscus at or beyond the bottom leaves nothing to integrate: every
// result is 0 and nothing is NaN.
TEST_F(MstarIntervals, AMeniscusBeyondTheBottomGivesZeros) {
    LoadEq({EqProfile{}});
    Enter();
    Meniscus.fValue = 7.21f;
    ComputeMstarResults();
    EXPECT_EQ(pMstarA0[1], 0.0f);
    EXPECT_EQ(pMstarMwavg[1], 0.0f);
    EXPECT_EQ(pMstarMlin[1], 0.0f);
    for (int j = 1; j <= pnMstarPoints[1]; ++j) {
        EXPECT_FALSE(std::isnan(ppMstar[1][j])) << j;
    }
}

}  // namespace
