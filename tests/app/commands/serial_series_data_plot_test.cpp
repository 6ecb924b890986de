// A series of fits that ends normally leaves its last set loaded and drawn as
// a load of that set draws it: every scan in its colour with its points, the
// axis text beside them, before and after the next Run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot/main_plots.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using SeriesDataPlot = serialtest::SerialFitFixture;
using window_paint_test::DataPlotPicture;

TEST_F(SeriesDataPlot, TheLastSetOfASeriesIsDrawnAsItsLoadDrawsIt) {
    const std::vector<std::string> cell2 = GenerateCell(2, 5.0f);
    LoadDirectly(GenerateCell(1, 3.0f));
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
    serialtest::AnswerCellSeriesOverCellsOneAndTwo(session);
    Command(593);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(LoadedNames().front(), "00001.ra2");
    const std::vector<std::string> afterSeries = DataPlotPicture();
    Command(213);
    const std::vector<std::string> afterSeriesAndRun = DataPlotPicture();

    LoadDirectly(cell2);
    const std::vector<std::string> loaded = DataPlotPicture();
    Command(213);
    const std::vector<std::string> loadedAndRun = DataPlotPicture();

    // The picture of the load holds the points of all eight scans and the
    // axis text: the comparison is with the whole set, not a part of it.
    EXPECT_GT(std::count(loaded.begin(), loaded.end(), "op 16"), 8 * 200);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "text 80,262 absorbance [OD]"), loaded.end());
    EXPECT_TRUE(afterSeries == loaded) << "the series leaves the set drawn as its load draws it";
    EXPECT_TRUE(afterSeriesAndRun == loadedAndRun) << "so does the Run after it";
}

}  // namespace
