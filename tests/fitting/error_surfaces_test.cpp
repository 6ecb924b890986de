// The error surfaces with the refit replaced by a paraboloid of the held
// parameters, whose values and level ellipse are known: the grid count, the
// snake through the columns, the lg K columns, the contour points and the
// point display.
#include "fitting/error_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/number_rows.h"

namespace {

// Surface functions put a trial point into the held slots of the global ModelParams, call the
// refit handed to them, and write what it returns as text rows, which the tests read back as
// numbers. The refit is the probe in the middle: it computes its result from those slots and
// checks the fit settings in force during the call. SetUp gives these global settings known values
// beforehand, and ExpectScopeGivenBack looks for the same values afterwards. A level of 0 asks for
// a grid of x, y and rmsd, any other level for contour points of x and y. Range counting and the
// point display are tested without a refit.
struct CountCase {
    SurfaceRange range;
    int count;
};

TEST(SurfaceRangeCount, CountsTheValuesOfTheRange) {
    // A count includes both ends when the steps fit: 0 to 1 by 0.25 gives 5. Otherwise it ends at
    // the last value inside: 0 to 1 by 0.3 gives 0, 0.3, 0.6 and 0.9, so 4. An increment of 0
    // counts one value even when the ends differ, and a negative increment from 2 down to 1 counts
    // like its upward twin.
    const CountCase cases[] = {
        {{1.0f, 2.0f, 0.1f}, 11},  // the guard keeps 9.9999 steps from losing one
        {{0.0f, 0.3f, 0.1f}, 4},   {{0.0f, 1.0f, 0.25f}, 5}, {{0.0f, 1.0f, 0.3f}, 4},
        {{2.0f, 2.0f, 0.5f}, 1},   {{2.0f, 2.0f, 0.0f}, 1},  {{1.0f, 2.0f, 0.0f}, 1},
        {{2.0f, 1.0f, -0.1f}, 11},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(SurfaceRangeCount(c.range), c.count)
            << c.range.min << " .. " << c.range.max << " by " << c.range.increment;
    }
}

struct Row {
    double x, y, rmsd;
};

class ErrorSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both settings start at values that differ from those expected inside the refit (0.001
        // and 0), so a surface that never changed them, or never put them back, would be noticed.
        FitControl.fRestartTolerance = 0.01f;
        FitControl.bStopFit = 0;
        bInteractiveRun = 1;
        path = session.tempFolder() + "/surface.dat";
    }

    // 0.005 + 0.001 ((x - x0)^2 / a^2 + (y - y0)^2 / b^2) of the held slots;
    // its level 0.006 is the ellipse of half-axes a and b around (x0, y0).
    FixedParamsRefit Paraboloid(int xSlot, int ySlot, double x0, double y0, double a, double b) {
        // The numbers are captured by copy, so the callable outlives this call, but the counter is
        // reached through the fixture, which must still exist. The checks are EXPECT because
        // ASSERT returns without a value and cannot stand in a lambda that returns a float.
        return [=, this](TXLAWindow*) {
            EXPECT_EQ(ModelParams.pFloated[xSlot], 0);
            EXPECT_EQ(ModelParams.pFloated[ySlot], 0);
            EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.001f);
            EXPECT_EQ(bInteractiveRun, 0);
            ++refits;
            return Value(ModelParams.pValue[xSlot], ModelParams.pValue[ySlot], x0, y0, a, b);
        };
    }
    // Shared by the refit and the checks, so that expected values undergo the same rounding to
    // float as those the surface received.
    static float Value(double x, double y, double x0, double y0, double a, double b) {
        const double u = (x - x0) / a, v = (y - y0) / b;
        return static_cast<float>(0.005 + 0.001 * (u * u + v * v));
    }
    // Call after a surface has returned; inside the refit two of these values are meant to differ.
    void ExpectScopeGivenBack() const {
        EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.01f);
        EXPECT_EQ(bInteractiveRun, 1);
        EXPECT_EQ(FitControl.bStopFit, 0);
    }

    // Members are destroyed in reverse order, so the guard's destructor runs while the session
    // still exists.
    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    std::string path;
    int refits = 0;
};

// From the grid minimum the walk fills every row: the first column upwards,
// the second from the maximum down, and so on.
TEST_F(ErrorSurfaceTest, AFullGridSnakesThroughAllColumns) {
    // Eleven s values times five M values give the 55 rows and 55 refits expected below. Slot 5
    // holds s and slot 1 holds M.
    const SurfaceRange s{1.0f, 2.0f, 0.1f}, m{0.0f, 0.4f, 0.1f};
    ASSERT_TRUE(
        ErrorSurfaceSM(nullptr, path, s, m, 0, 1.0f, 0.0f, Paraboloid(5, 1, 1.5, 0.2, 0.5, 0.2)));
    const auto rows = ReadNumberRows(path);
    ASSERT_EQ(rows.size(), 55u);
    EXPECT_EQ(refits, 55);
    for (int column = 0; column < 11; ++column) {
        for (int k = 0; k < 5; ++k) {
            // Even columns run upwards and odd ones downwards, so neighbouring rows differ by one
            // step in one parameter. Row 5, the first of column 1, is therefore (1.1, 0.4), right
            // after (1.0, 0.4).
            const int up = column % 2 == 0 ? k : 4 - k;
            const auto& row = rows[column * 5 + k];
            ASSERT_EQ(row.size(), 3u);
            EXPECT_NEAR(row[0], 1.0 + 0.1 * column, 1e-5);
            EXPECT_NEAR(row[1], 0.1 * up, 1e-5);
            EXPECT_NEAR(row[2], Value(row[0], row[1], 1.5, 0.2, 0.5, 0.2), 2e-6);
        }
    }
    std::ifstream file(path);
    std::string first;
    std::getline(file, first);
    // By hand: (1.0 - 1.5) / 0.5 and (0.0 - 0.2) / 0.2 are both -1, so the rmsd is 0.005 + 0.001 *
    // 2 = 0.007.
    EXPECT_EQ(first, "\t1.000000\t0.000000\t0.007000");
    // The scanned parameters stay held at the last point: the eleventh
    // column runs upwards again.
    EXPECT_EQ(ModelParams.pFloated[5], 0);
    EXPECT_EQ(ModelParams.pFloated[1], 0);
    EXPECT_EQ(DiscreteSpecies.pSFloated[1], 0);
    EXPECT_EQ(DiscreteSpecies.pMOrDFloated[1], 0);
    EXPECT_NEAR(DiscreteSpecies.pS[1], 2.0, 1e-5);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], 0.4, 1e-5);
    ExpectScopeGivenBack();
}

// A walk with its expected output. The number of points is also the number of refits; where rows
// exceeds it, the remainder are zero rows at the end of the file.
struct GridCase {
    const char* name;
    SurfaceRange x, y;
    float startX, startY;
    std::vector<std::pair<float, float>> points;  // the rows written, in order
    int rows;                                     // rows of the file
};

// In the first case a 3 by 3 grid started at (1.1, 0.1) visits two points in its own column and
// three in the next. The three points of column 1.0 and the point (1.1, 0.0) are skipped, which
// leaves four zero rows after the five written.
const GridCase kGrids[] = {
    // Columns before the start and rows below it in its column stay zero.
    {"a start inside the grid",
     {1.0f, 1.2f, 0.1f},
     {0.0f, 0.2f, 0.1f},
     1.1f,
     0.1f,
     {{1.1f, 0.1f}, {1.1f, 0.2f}, {1.2f, 0.2f}, {1.2f, 0.1f}, {1.2f, 0.0f}},
     9},
    {"a zero-width range with increment 0 is one row per column",
     {1.0f, 1.2f, 0.1f},
     {0.3f, 0.3f, 0.0f},
     1.0f,
     0.3f,
     {{1.0f, 0.3f}, {1.1f, 0.3f}, {1.2f, 0.3f}},
     3},
    {"both ranges of one value",
     {2.0f, 2.0f, 0.0f},
     {0.3f, 0.3f, 0.5f},
     2.0f,
     0.3f,
     {{2.0f, 0.3f}},
     1},
    {"a range given downwards is walked upwards",
     {1.2f, 1.0f, -0.1f},
     {0.0f, 0.1f, 0.1f},
     1.0f,
     0.0f,
     {{1.0f, 0.0f}, {1.0f, 0.1f}, {1.1f, 0.1f}, {1.1f, 0.0f}, {1.2f, 0.0f}, {1.2f, 0.1f}},
     6},
};

TEST_F(ErrorSurfaceTest, GridsWriteTheirPointsInWalkingOrder) {
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so the count would otherwise run on from the case before.
        refits = 0;
        ASSERT_TRUE(ErrorSurfaceS1S2(nullptr, path, c.x, c.y, 0, c.startX, c.startY,
                                     Paraboloid(5, 6, 1.5, 0.2, 0.5, 0.2)));
        const auto rows = ReadNumberRows(path);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(refits, static_cast<int>(c.points.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i < c.points.size()) {
                EXPECT_NEAR(rows[i][0], c.points[i].first, 1e-5) << "row " << i + 1;
                EXPECT_NEAR(rows[i][1], c.points[i].second, 1e-5) << "row " << i + 1;
                // The paraboloid is nowhere below 0.005, so a positive rmsd tells a visited point
                // from a zero row.
                EXPECT_GT(rows[i][2], 0.0);
            } else {
                EXPECT_EQ(rows[i], (std::vector<double>{0, 0, 0})) << "row " << i + 1;
            }
        }
        EXPECT_EQ(AssocParams.bSed1Floated, 0);
        EXPECT_EQ(AssocParams.bSed2Floated, 0);
        // Compared exactly: the association parameters must hold the very floats left in the slots
        // by the last point.
        EXPECT_EQ(AssocParams.fSed1, ModelParams.pValue[5]);
        EXPECT_EQ(AssocParams.fSed2, ModelParams.pValue[6]);
        ExpectScopeGivenBack();
    }
}

// There is no start point here: lg K in slot 3 runs from the minimum, 4, to 6 in steps of 0.5, and
// the rmsd falls from 0.006 to 0.005 at 5 and rises again.
TEST_F(ErrorSurfaceTest, TheKSurfaceWritesLgKAndRmsd) {
    const FixedParamsRefit refit = [](TXLAWindow*) {
        EXPECT_EQ(ModelParams.pFloated[3], 0);
        return 0.005f + 0.001f * (ModelParams.pValue[3] - 5) * (ModelParams.pValue[3] - 5);
    };
    ASSERT_TRUE(ErrorSurfaceK(nullptr, path, {4.0f, 6.0f, 0.5f}, refit));
    const auto rows = ReadNumberRows(path);
    ASSERT_EQ(rows.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(rows[k].size(), 2u);
        EXPECT_NEAR(rows[k][0], 4.0 + 0.5 * k, 1e-6);
        EXPECT_NEAR(rows[k][1], 0.005 + 0.001 * (rows[k][0] - 5) * (rows[k][0] - 5), 1e-6);
    }
    // Exact equality is fair because steps of 0.5 have no rounding error in a float.
    EXPECT_EQ(AssocParams.fLogAssocK, 6.0f);
    EXPECT_EQ(AssocParams.bLogAssocKFloated, 0);
    ExpectScopeGivenBack();
}

struct ContourCase {
    const char* name;
    bool sAndM;
};

// The contour around the minimum of the paraboloid: every point lies within
// an increment of the level ellipse, the points reach around it, and the
// first is repeated at the end.
TEST_F(ErrorSurfaceTest, ContourPointsLieOnTheLevelEllipse) {
    // The steps dx and dy must equal the increments of the ranges below, since they set how far a
    // contour point may lie from the ellipse.
    constexpr double x0 = 1.5, y0 = 2.0, a = 0.5, b = 1.0, dx = 0.1, dy = 0.2;
    for (const ContourCase c : {ContourCase{"s1,s2", false}, ContourCase{"s and M", true}}) {
        SCOPED_TRACE(c.name);
        // The ellipse spans x 1 to 2 and y 1 to 3, well inside these ranges, so the contour can
        // close without meeting an edge.
        const SurfaceRange x{0.5f, 2.5f, 0.1f}, y{0.0f, 4.0f, 0.2f};
        const FixedParamsRefit refit = Paraboloid(5, c.sAndM ? 1 : 6, x0, y0, a, b);
        ASSERT_TRUE(c.sAndM ? ErrorSurfaceSM(nullptr, path, x, y, 0.006f, 1.5f, 2.0f, refit)
                            : ErrorSurfaceS1S2(nullptr, path, x, y, 0.006f, 1.5f, 2.0f, refit));
        const auto rows = ReadNumberRows(path);
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(rows.front(), rows.back());
        double left = x0, right = x0, low = y0, high = y0;
        for (const auto& p : rows) {
            ASSERT_EQ(p.size(), 2u);
            // Start values outside the range of the paraboloid here, so the first neighbour
            // replaces both.
            float least = 1, most = 0;
            // If the level lies between the least and the greatest of the point and its eight
            // neighbours, the ellipse passes within one increment. At (2.0, 2.0) the neighbours in
            // x give 0.00564 and 0.00644, on either side of 0.006.
            for (int i = -1; i <= 1; ++i) {
                for (int j = -1; j <= 1; ++j) {
                    const float r = Value(p[0] + i * dx, p[1] + j * dy, x0, y0, a, b);
                    least = std::min(least, r);
                    most = std::max(most, r);
                }
            }
            EXPECT_LE(least, 0.006f) << p[0] << ", " << p[1];
            EXPECT_GE(most, 0.006f) << p[0] << ", " << p[1];
            left = std::min(left, p[0]);
            right = std::max(right, p[0]);
            low = std::min(low, p[1]);
            high = std::max(high, p[1]);
        }
        // The points must pass half a half-axis on all four sides, here x below 1.25 and above
        // 1.75, y below 1.5 and above 2.5. A cluster on one side would satisfy the distance check
        // alone.
        EXPECT_LT(left, x0 - 0.5 * a);
        EXPECT_GT(right, x0 + 0.5 * a);
        EXPECT_LT(low, y0 - 0.5 * b);
        EXPECT_GT(high, y0 + 0.5 * b);
        std::printf("%s contour: %zu points, x %.2f..%.2f, y %.2f..%.2f, %d refits\n", c.name,
                    rows.size(), left, right, low, high, refits);
        refits = 0;
        ExpectScopeGivenBack();
    }
}

// A level below the whole surface is never crossed: the file is empty.
TEST_F(ErrorSurfaceTest, NoCrossingGivesAnEmptyContourFile) {
    const SurfaceRange x{1.0f, 2.0f, 0.1f}, y{0.0f, 0.4f, 0.1f};
    ASSERT_TRUE(ErrorSurfaceS1S2(nullptr, path, x, y, 0.004f, 1.5f, 0.2f,
                                 Paraboloid(5, 6, 1.5, 0.2, 0.5, 0.2)));
    // Checked first because file_size throws when the file does not exist.
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ExpectScopeGivenBack();
}

// The points are shown at column 350 on lines 1..15 and then from line 1.
TEST_F(ErrorSurfaceTest, PointsAreShownOnFifteenLinesInTurn) {
    std::vector<int> lines;
    for (int i = 1; i <= 16; ++i) {
        ShowErrorSurfacePoint(nullptr, 1.234f, 5.678f, 0.0051f, i);
    }
    // Pairs of y position and text, in drawing order.
    std::vector<std::pair<int, std::string>> shown;
    for (const auto& picture : session.window().directDrawing()) {
        for (const auto& op : picture->ops()) {
            if (const auto* t = std::get_if<platform::op::TextOut>(&op)) {
                EXPECT_EQ(t->p.x, 350);
                shown.emplace_back(t->p.y, t->text);
            }
        }
    }
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[15].first, shown[0].first);
    EXPECT_EQ(shown[15].second, "16: (1.23 , 5.68) 0.005100");
    for (int i = 1; i < 15; ++i) {
        // The next line is 20 lower, or the turn wraps from y 310 back to 30, a step of -280. Only
        // differences are tested, so the turn may begin on any line.
        EXPECT_EQ(shown[i].first - shown[i - 1].first == 20 ||
                      shown[i].first - shown[i - 1].first == -280,
                  true)
            << i;
    }
    std::vector<int> ys;
    for (int i = 0; i < 15; ++i) {
        ys.push_back(shown[i].first);
    }
    // Sorting removes the dependence on the starting line; the positions must then be 30, 50 and
    // so on up to 310, with no line used twice.
    std::sort(ys.begin(), ys.end());
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(ys[i], 20 * (i + 1) + 10);
    }
}

}  // namespace
