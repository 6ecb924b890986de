// Palette, colour scale, scan colour cycle and time ramp against the values
// worked out by hand from their tables.
#include <gtest/gtest.h>

#include <cmath>

#include "data/data_set.h"
#include "plot/scan_colors.h"
#include "plot/winplot.h"
#include "plot_test_support.h"
#include "state/preference_settings.h"

using platform::rgb;

namespace {

// Checks colours against fixed expected values: a plot's palette and the colours it gives its
// curves, the continuous colour scale, and the colours of scans. The scan tests set two globals,
// the scan count and the flag that selects the time ramp, before they call ScanColor, so they run
// in a fixture that saves both and puts them back. The expected colours are literals, so a changed
// table entry or breakpoint has to be changed here as well.
TEST(PlotPalette, NegativeIsGreyAndIndicesAboveNineWrap) {
    const CWINPlot plot;
    EXPECT_EQ(plot.PaletteColor(-1), rgb(200, 200, 200));
    EXPECT_EQ(plot.PaletteColor(0), rgb(0, 0, 0));
    EXPECT_EQ(plot.PaletteColor(4), rgb(255, 100, 100));
    EXPECT_EQ(plot.PaletteColor(9), rgb(100, 100, 0));
    EXPECT_EQ(plot.PaletteColor(10), rgb(0, 0, 0));
    EXPECT_EQ(plot.PaletteColor(13), rgb(0, 255, 0));
}

TEST(PlotPalette, FirstTwoCurvesAreRedThirdYellow) {
    // The plot receives pointers to the curves inside these objects, so they are declared before
    // it and outlive it.
    TestCurve a({0, 1}, {0, 1}), b({0, 1}, {1, 2}), c({0, 1}, {2, 3});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(a.get());
    plot.AddCurve(b.get());
    plot.AddCurve(c.get());
    EXPECT_EQ(plot.GetCurveColor(0), rgb(255, 0, 0));
    EXPECT_EQ(plot.GetCurveColor(1), rgb(255, 0, 0));
    EXPECT_EQ(plot.GetCurveColor(2), rgb(255, 255, 0));
    EXPECT_EQ(plot.GetCurveStyle(0), -1);
    // Index 3 is one past the last of the three curves; the answer is 0 rather than a read beyond
    // the list.
    EXPECT_EQ(plot.GetCurveColor(3), 0u);
}

struct ScaleCase {
    float t;
    platform::Rgb expected;
};

TEST(PlotColorScale, BreakpointsAndClamping) {
    const ScaleCase cases[] = {
        {0.0f, rgb(255, 255, 255)},
        {0.2f, rgb(0, 0, 255)},
        {0.4f, rgb(0, 255, 255)},
        {0.65f, rgb(255, 255, 0)},
        {0.9f, rgb(255, 0, 0)},
        {1.0f, rgb(191, 0, 0)},
        {7.0f, rgb(191, 0, 0)},
        {-1.0f, rgb(255, 255, 255)},
        // Halfway between white and blue: 1 - 0.5 = 0.5, floor(127.5) = 127.
        {0.1f, rgb(127, 127, 255)},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(CWINPlot::ColorScale(c.t), c.expected) << "t = " << c.t;
    }
    // NaN compares false with everything, so it can slip through a clamp; it has to end at white,
    // like values below zero.
    EXPECT_EQ(CWINPlot::ColorScale(std::nanf("")), rgb(255, 255, 255));
}

class ScanColors : public ::testing::Test {
  protected:
    void SetUp() override {
        savedScans_ = nScans;
        savedFromTime_ = bScanColorFromTime;
    }
    void TearDown() override {
        nScans = savedScans_;
        bScanColorFromTime = savedFromTime_;
    }

  private:
    int savedScans_ = 0;
    std::uint8_t savedFromTime_ = 0;
};

struct CycleCase {
    int i;
    platform::Rgb expected;
};

TEST_F(ScanColors, CycleOfFourteenAndItsDarkTwins) {
    bScanColorFromTime = 0;
    // Forty scans keep the indices below, up to 29, inside the loaded range, so none turns black
    // for that reason.
    nScans = 40;
    // Scan 15 is scan 1 with 70 off its red, 255 - 70 = 185; 18 and 21 are scans 4 and 7 with 70
    // off each non-zero channel, 200 - 70 = 130 and 125 - 70 = 55. Scans 22 and 29 do not follow
    // that sum.
    const CycleCase cases[] = {
        {1, rgb(255, 0, 0)},      {2, rgb(0, 255, 0)},      {3, rgb(0, 0, 255)},
        {4, rgb(200, 200, 0)},    {5, rgb(255, 0, 255)},    {6, rgb(0, 255, 255)},
        {7, rgb(125, 125, 125)},  {8, rgb(255, 40, 40)},    {9, rgb(80, 225, 80)},
        {10, rgb(195, 120, 195)}, {11, rgb(160, 165, 160)}, {12, rgb(135, 200, 200)},
        {13, rgb(240, 105, 105)}, {14, rgb(75, 24, 24)},    {15, rgb(185, 0, 0)},
        {18, rgb(130, 130, 0)},   {21, rgb(55, 55, 55)},    {22, rgb(205, 246, 246)},
        {29, rgb(14, 251, 14)},
    };
    for (const CycleCase& c : cases) {
        EXPECT_EQ(ScanColor(c.i), c.expected) << "scan " << c.i;
    }
}

TEST_F(ScanColors, BlackWithoutScansOrOutsideTheLoadedOnes) {
    bScanColorFromTime = 0;
    nScans = 0;
    EXPECT_EQ(ScanColor(1), rgb(0, 0, 0));
    nScans = 3;
    EXPECT_EQ(ScanColor(0), rgb(0, 0, 0));
    EXPECT_EQ(ScanColor(4), rgb(0, 0, 0));
    // Scan 15 lies beyond the three loaded ones too, yet keeps its dark colour, unlike scan 4.
    EXPECT_EQ(ScanColor(15), rgb(185, 0, 0));
}

TEST_F(ScanColors, TimeRampRunsFromBlueToDarkRed) {
    bScanColorFromTime = 1;
    // The position is scan number over scan count, so a single scan sits at 1 / 1 = 1, the dark
    // red end.
    nScans = 1;
    EXPECT_EQ(ScanColor(1), rgb(191, 0, 0));
    nScans = 5;
    EXPECT_EQ(ScanColor(1), rgb(0, 0, 255));    // v = 0.2
    EXPECT_EQ(ScanColor(2), rgb(0, 255, 255));  // v = 0.4
    EXPECT_EQ(ScanColor(5), rgb(191, 0, 0));    // v = 1
    // With no scans there is nothing to divide by, and the answer is black.
    nScans = 0;
    EXPECT_EQ(ScanColor(1), rgb(0, 0, 0));
}

TEST(ColorRampTest, RampValues) {
    // Below 0.2 this ramp climbs from black to blue, where ColorScale starts from white: at 0.1
    // the two give (0, 0, 127) and (127, 127, 255).
    EXPECT_EQ(ColorRamp(0, 10), rgb(0, 0, 0));
    EXPECT_EQ(ColorRamp(1, 10), rgb(0, 0, 127));  // v = 0.1: floor(255 * 0.5)
    EXPECT_EQ(ColorRamp(13, 20), rgb(255, 255, 0));
    EXPECT_EQ(ColorRamp(9, 10), rgb(255, 0, 0));
    // 30 / 10 = 3 is held at the top of the ramp, as 1 would be.
    EXPECT_EQ(ColorRamp(30, 10), rgb(191, 0, 0));
    EXPECT_EQ(ColorRamp(-3, 10), rgb(0, 0, 0));
    EXPECT_EQ(ColorRamp(1, 0), rgb(0, 0, 0));
}

}  // namespace
