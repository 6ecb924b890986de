// The grid arrays and the distribution plot that views them: arrays laid out
// anew, or released, take the plot with them, so that no repaint reads freed
// memory; the data plots get the whole window back.
#include "distributions/grid_arrays.h"

#include "distributions/distribution_display.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "post_fixture.h"

namespace distribution_test {
namespace {

class GridArraysTest : public PostTest {
  protected:
    ~GridArraysTest() override { ClearDistribution(false); }
    void Show() {
        Lay({1, 2, 3}, {0, 1, 0});
        ShowDistributionPlot();
        ASSERT_TRUE(pContiDistPlot);
    }
};

TEST_F(GridArraysTest, ArraysLaidOutAnewClearThePlotOverTheOldOnes) {
    Show();
    AllocGridArrays(5);
    EXPECT_FALSE(pContiDistPlot);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 475);
    // A redraw after the arrays went finds no plot to draw.
    EXPECT_EQ(RedrawDistributionPlot(), nullptr);
}

TEST_F(GridArraysTest, ReleasingEitherBlockClearsThePlot) {
    Show();
    // The first two-dimensional block replaces nothing the plot views.
    Alloc2DArrays(6, 2);
    EXPECT_TRUE(pContiDistPlot);
    ShowDistributionPlot();
    Alloc2DArrays(6, 2);
    EXPECT_FALSE(pContiDistPlot);

    Show();
    FreeGridArrays();
    EXPECT_FALSE(pContiDistPlot);
    EXPECT_EQ(nGridArrayPoints, 0);
}

}  // namespace
}  // namespace distribution_test
