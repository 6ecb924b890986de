// Tick values against hand-worked rows: the power-of-ten step, its halving,
// the minor steps, the decade pattern of logarithmic axes and the degenerate
// requests that give no ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "plot/winplot.h"

namespace {

// Asks a bare plot for tick values and compares them with rows computed by hand; no placement or
// curve is needed. Ticks runs MakeTicks for one interval and copies the result, TickRow spells out
// evenly spaced rows, and ExpectNear compares the two. The kind of axis is chosen through
// bLogTickMode, which is not part of the plot, so Ticks sets it for its own call and puts it back
// to 0 for the next user.
std::vector<float> Ticks(int major, float lo, float hi, bool log = false) {
    const CWINPlot plot;
    bLogTickMode = log ? 1 : 0;
    // The returned vector belongs to the caller; the unique_ptr frees it after the values have
    // been copied.
    const std::unique_ptr<CVector> v(plot.MakeTicks(major, lo, hi));
    bLogTickMode = 0;
    return std::vector<float>(v->Data(), v->Data() + v->Count());
}

std::vector<float> TickRow(float first, float step, int n) {
    std::vector<float> row;
    for (int i = 0; i < n; ++i) {
        // Multiplying instead of adding step by step keeps rounding errors from piling up along
        // the row.
        row.push_back(first + i * step);
    }
    return row;
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                const char* name) {
    // Stops on differing lengths, so that the loop cannot index past the shorter row.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The tolerance is absolute near 0 and grows with the value: 1e-5 at 0, 6e-5 at 5.
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1 + std::fabs(expected[i])))
            << name << " tick " << i;
    }
}

struct TickCase {
    const char* name;
    // 1 asks for major ticks, 0 for minor ones.
    int major;
    float lo, hi;
    std::vector<float> expected;
};

TEST(PlotTicks, LinearTable) {
    // The major step is a power of ten, halved when it gives too few ticks: 0.12..0.29 holds just
    // one multiple of 0.1, so 0.05 is used. For 0..0.0025 the step 0.001 already gives three ticks
    // and stays.
    const TickCase cases[] = {
        {"0..7.3 major", 1, 0, 7.3f, TickRow(0, 1, 8)},
        {"0..7.3 minor every 0.2", 0, 0, 7.3f, TickRow(0, 0.2f, 37)},
        {"0.12..0.29 halved step", 1, 0.12f, 0.29f, {0.15f, 0.2f, 0.25f}},
        {"0.123..0.291 minor", 0, 0.123f, 0.291f, TickRow(0.13f, 0.01f, 17)},
        {"0..0.0025", 1, 0, 0.0025f, {0, 0.001f, 0.002f}},
        {"-3..7.5: step 10 halved, still two", 1, -3, 7.5f, {0, 5}},
        {"-3..7.5 minor: a tenth of the halved step", 0, -3, 7.5f, TickRow(-3, 0.5f, 22)},
        {"1.53..2.57 major", 1, 1.53f, 2.57f, {2, 2.5f}},
        {"1.53..2.57 minor", 0, 1.53f, 2.57f, TickRow(1.55f, 0.05f, 21)},
    };
    for (const TickCase& c : cases) {
        ExpectNear(Ticks(c.major, c.lo, c.hi), c.expected, c.name);
    }
}

TEST(PlotTicks, LogModeMajorTicksKeepTheDecadeStep) {
    // Two ticks are enough here: a halved step would put a major tick at 1.5, which is no whole
    // decade.
    ExpectNear(Ticks(1, 0.5f, 2.7f, true), {1, 2}, "log major");
}

TEST(PlotTicks, LogModeMinorTicksFollowTheDecadePattern) {
    std::vector<float> expected;
    // Ticks lie at log10(k) within a decade. Below the major tick at 1 they run downwards, so the
    // row is not sorted; it stops at k = 4, as log10(3) = 0.477 is under 0.5.
    for (int k = 9; k >= 4; --k) {
        expected.push_back(1 - (1 - std::log10(static_cast<float>(k))));
    }
    for (int k = 2; k <= 9; ++k) {
        expected.push_back(1 + std::log10(static_cast<float>(k)));
    }
    // 2 + log10(5) = 2.699 still fits under 2.7; k = 6 would give 2.778.
    for (int k = 2; k <= 5; ++k) {
        expected.push_back(2 + std::log10(static_cast<float>(k)));
    }
    const std::vector<float> ticks = Ticks(0, 0.5f, 2.7f, true);
    ExpectNear(ticks, expected, "log minor");
    EXPECT_NEAR(ticks.front(), 0.954f, 5e-4);
    EXPECT_NEAR(ticks[5], 0.602f, 5e-4);
    EXPECT_NEAR(ticks.back(), 2.699f, 5e-4);
}

TEST(PlotTicks, DegenerateRequestsGiveNoTicks) {
    const TickCase cases[] = {
        {"lo = hi", 1, 3, 3, {}},
        {"lo beyond 1e30", 1, 1e31f, 1e32f, {}},
        {"hi beyond -1e30", 0, -1e31f, 0, {}},
        {"reversed", 1, 7.3f, 0, {}},
        {"reversed minor", 0, 7.3f, 0, {}},
        {"not a number", 1, std::nanf(""), 1, {}},
    };
    for (const TickCase& c : cases) {
        EXPECT_TRUE(Ticks(c.major, c.lo, c.hi).empty()) << c.name;
        EXPECT_TRUE(Ticks(c.major, c.lo, c.hi, true).empty()) << c.name << " (log)";
    }
}

TEST(PlotTicks, NeverMoreThanTenThousand) {
    // A span tiny against its values: the step is far below the float
    // resolution at 1e6, so the count is capped instead of exploding.
    EXPECT_LE(Ticks(0, 1e6f, 1e6f + 0.0625f).size(), 10000u);
    // The opposite extreme: a huge span starting at 0 has to respect the same cap.
    EXPECT_LE(Ticks(0, 0, 1e30f).size(), 10000u);
}

}  // namespace
