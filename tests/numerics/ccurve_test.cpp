#include "numerics/ccurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "file_box_fixture.h"
#include "platform/headless/headless.h"

namespace {

using platform::headless::Event;

std::vector<float> CurveVectorElements(const CVector* v) {
    return std::vector<float>(v->Data(), v->Data() + v->Count());
}

// Curves over owned vectors held by the fixture; the boxes they show are
// recorded by the scripted back end.
class CCurveTest : public FileBoxTest {
  protected:
    CCurve& Make(const std::vector<float>& xs, const std::vector<float>& ys) {
        for (float v : xs) {
            x.Append(v);
        }
        for (float v : ys) {
            y.Append(v);
        }
        curve = std::make_unique<CCurve>(&x, &y);
        return *curve;
    }

    CVector x, y;
    std::unique_ptr<CCurve> curve;
};

// ---- owning ---------------------------------------------------------------------

TEST_F(CCurveTest, ACurveOverVectorsLeavesThemToTheirOwner) {
    {
        CCurve over(&x, &y);
        EXPECT_FALSE(over.Owns());
        EXPECT_EQ(over.X(), &x);
        EXPECT_EQ(over.Y(), &y);
    }
    x.Append(1.0f);
    EXPECT_EQ(x.Count(), 1u);

    CCurve empty;
    EXPECT_FALSE(empty.Owns());
    EXPECT_EQ(empty.X(), nullptr);
    EXPECT_EQ(empty.Count(), 0u);
}

TEST_F(CCurveTest, CountIsLimitedByTheShorterVector) {
    EXPECT_EQ(Make({1, 2, 3}, {4, 5}).Count(), 2u);
}

// ---- searches ---------------------------------------------------------------------

TEST_F(CCurveTest, NearestIndexTakesTheFirstOnTies) {
    const CCurve& c = Make({0, 1, 2}, {0, 0, 0});
    EXPECT_EQ(c.NearestIndex(0.5f), 0);
    EXPECT_EQ(c.NearestIndex(1.6f), 2);
    EXPECT_EQ(c.NearestIndex(-4.0f), 0);
    EXPECT_EQ(c.NearestIndex(40.0f), 2);
}

TEST_F(CCurveTest, NearestIndexOfOnePointIsZero) {
    EXPECT_EQ(Make({5}, {1}).NearestIndex(100.0f), 0);
    EXPECT_EQ(CCurve().NearestIndex(1.0f), 0);
}

TEST_F(CCurveTest, FindPeaksGivesTheHighestFirst) {
    const CCurve& c = Make({10, 11, 12, 13, 14}, {0, 2, 1, 3, 0});
    float xs[3] = {}, ys[3] = {};
    int indices[3] = {};
    ASSERT_EQ(c.FindPeaks(xs, ys, indices, 2, 1), 2);
    EXPECT_EQ(indices[1], 4);
    EXPECT_EQ(xs[1], 13.0f);
    EXPECT_EQ(ys[1], 3.0f);
    EXPECT_EQ(indices[2], 2);
    EXPECT_EQ(xs[2], 11.0f);
    EXPECT_EQ(ys[2], 2.0f);
}

// A peak must be strictly higher than n neighbours on each side, so points
// nearer the ends and plateaus never count; equal heights keep their order
// along x.
TEST_F(CCurveTest, FindPeaksNeedsStrictlyLowerNeighbours) {
    const CCurve& c = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {9, 0, 5, 1, 0, 5, 0, 4, 4, 0, 8});
    float xs[5] = {}, ys[5] = {};
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 4, 1), 2);
    EXPECT_EQ(xs[1], 3.0f);
    EXPECT_EQ(xs[2], 6.0f);
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 4, 2), 1);
    EXPECT_EQ(xs[1], 6.0f);
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 1, 1), 1);
    EXPECT_EQ(xs[1], 3.0f);
}

TEST_F(CCurveTest, FindPeaksWithoutRoomOrNeighboursFindsNothing) {
    const CCurve& c = Make({1, 2, 3}, {0, 1, 0});
    float xs[2] = {}, ys[2] = {};
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 0, 1), 0);
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 1, 0), 0);
    EXPECT_EQ(c.FindPeaks(nullptr, ys, nullptr, 1, 1), 0);
    EXPECT_EQ(c.FindPeaks(xs, nullptr, nullptr, 1, 1), 0);
    EXPECT_EQ(c.FindPeaks(xs, ys, nullptr, 1, 2), 0);
}

TEST_F(CCurveTest, YRangesCountPointsInsideTheAbscissaWindow) {
    const CCurve& c = Make({0, 1, 2, 3, 4, 5}, {7, -2, 6, 1, 9, -8});
    EXPECT_EQ(c.MinYInXRange(1, 3, 0, 6), -2.0f);
    EXPECT_EQ(c.MaxYInXRange(1, 3, 0, 6), 6.0f);
    EXPECT_EQ(c.MaxYInXRange(-10, 10, -5, 50), 9.0f);
    EXPECT_EQ(c.MinYInXRange(-10, 10, -5, 50), -8.0f);
    // The point range is half open: point 4 (y 9) is left out.
    EXPECT_EQ(c.MaxYInXRange(-10, 10, 2, 4), 6.0f);
    EXPECT_EQ(c.MinYInXRange(2.5f, 2.7f, 0, 6), 0.0f);
    EXPECT_EQ(c.MaxYInXRange(0, 5, 4, 2), 0.0f);
}

// The points are taken to ascend in x, so the scan stops at the first point
// beyond xhi even when a later one lies inside again.
TEST_F(CCurveTest, YRangesStopAtTheFirstAbscissaAboveTheWindow) {
    const CCurve& c = Make({0, 1, 5, 2}, {1, 2, 3, 100});
    EXPECT_EQ(c.MaxYInXRange(0, 4, 0, 4), 2.0f);
}

// ---- curve files -------------------------------------------------------------------

TEST_F(CCurveTest, WriteGivesExponentColumns) {
    ASSERT_TRUE(Make({1, 2.5f}, {-3, 0.001f}).Write(Path("c.txt").c_str()));
    EXPECT_EQ(ReadText("c.txt"), "1.000000e+00 -3.000000e+00\n2.500000e+00 1.000000e-03\n");
}

// "%e" keeps seven significant digits, so every value comes back to within
// half a unit of the seventh digit.
TEST_F(CCurveTest, WrittenCurvesReadBackToTheirPrecision) {
    const std::vector<float> xs = {6.1234567f, 6.2f, 6.3f, 7.0e-9f, 1234567.8f};
    const std::vector<float> ys = {0.0f, -1.0f / 3, 2.0f / 3, 4.5e12f, -7.25f};
    ASSERT_TRUE(Make(xs, ys).Write(Path("c.txt").c_str()));
    CCurve read;
    ASSERT_TRUE(read.Read(Path("c.txt").c_str(), 1, 2));
    EXPECT_TRUE(read.Owns());
    ASSERT_EQ(read.Count(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(read.X()->At(i), xs[i], 6e-7 * std::fabs(xs[i])) << i;
        EXPECT_NEAR(read.Y()->At(i), ys[i], 6e-7 * std::fabs(ys[i])) << i;
    }
}

TEST_F(CCurveTest, SemicolonsAndCommasAfterNumbersSeparateColumns) {
    WriteText("c.txt", "1;2\n3,4\n");
    CCurve c;
    ASSERT_TRUE(c.Read(Path("c.txt").c_str(), 1, 2));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{1, 3}));
    EXPECT_EQ(CurveVectorElements(c.Y()), (std::vector<float>{2, 4}));
}

TEST_F(CCurveTest, ReadTakesTheGivenColumnsAndIgnoresTheRestOfTheLine) {
    WriteText("c.txt", "1 10 100 1000 tail\n2\t20 200 2000\n3 30 300 3000");
    CCurve c;
    ASSERT_TRUE(c.Read(Path("c.txt").c_str(), 2, 4));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(CurveVectorElements(c.Y()), (std::vector<float>{1000, 2000, 3000}));
}

// Lines are not limited in length: a wide table is read line by line.
TEST_F(CCurveTest, LongLinesCountOnce) {
    std::string text;
    for (int line = 1; line <= 2; ++line) {
        for (int column = 1; column <= 12; ++column) {
            text += std::to_string(line * 100 + column) + ".000000000 ";
        }
        text += "\n";
    }
    WriteText("wide.txt", text);
    CCurve c;
    ASSERT_TRUE(c.Read(Path("wide.txt").c_str(), 1, 12));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{101, 201}));
    EXPECT_EQ(CurveVectorElements(c.Y()), (std::vector<float>{112, 212}));
}

// Every line is a point, so an empty last line ends the reading with false;
// the curve then holds exactly the points read before it.
// An empty line between points is no point: the read fails, says the line,
// and keeps the points before it.
TEST_F(CCurveTest, AnEmptyLineBetweenPointsFailsButKeepsThePointsRead) {
    WriteText("c.txt", "1 2\n3 4\n\n5 6\n");
    CCurve c;
    EXPECT_FALSE(c.Read(Path("c.txt").c_str(), 1, 2));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{1, 3}));
    EXPECT_EQ(CurveVectorElements(c.Y()), (std::vector<float>{2, 4}));
}

TEST_F(CCurveTest, ALineWithoutTheYColumnFails) {
    WriteText("c.txt", "1 2\n3\n5 6\n");
    CCurve c;
    EXPECT_FALSE(c.Read(Path("c.txt").c_str(), 1, 2));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{1}));
}

// Reading replaces the vectors the curve referred to by owned ones; the old
// vectors stay with their owner.
TEST_F(CCurveTest, ReadingReplacesReferencedVectorsWithOwnedOnes) {
    CCurve& c = Make({9}, {9});
    WriteText("c.txt", "1 2\n");
    ASSERT_TRUE(c.Read(Path("c.txt").c_str(), 1, 2));
    EXPECT_TRUE(c.Owns());
    EXPECT_NE(c.X(), &x);
    EXPECT_EQ(CurveVectorElements(&x), (std::vector<float>{9}));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{1}));
}

TEST_F(CCurveTest, ReadingAMissingFileIsReportedAndChangesNothing) {
    CCurve& c = Make({1}, {2});
    const std::string path = Path("missing.txt");
    EXPECT_FALSE(c.Read(path.c_str(), 1, 2));
    EXPECT_EQ(c.X(), &x);
    EXPECT_FALSE(c.Owns());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "\n\aAttention: could not open " + path);
    EXPECT_EQ(boxes[0].caption, "Error");
}

TEST_F(CCurveTest, ColumnsOutOfOrderAreReported) {
    WriteText("c.txt", "1 2\n");
    CCurve c;
    EXPECT_FALSE(c.Read(Path("c.txt").c_str(), 2, 1));
    EXPECT_FALSE(c.Read(Path("c.txt").c_str(), 0, 2));
    EXPECT_EQ(c.X(), nullptr);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(CCurveTest, WritingToAnUnwritablePathIsReported) {
    const std::string path = Path("no such folder/c.txt");
    EXPECT_FALSE(Make({1}, {2}).Write(path.c_str()));
    const float xs[] = {0, 1}, ys[] = {0, 2};
    WriteCurveFile(path.c_str(), 1, xs, ys);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    for (const Event& box : boxes) {
        EXPECT_EQ(box.text,
                  "\n\aAttention: could not open " + path + "\nNo such file or directory");
        EXPECT_EQ(box.caption, "Error");
    }
}

TEST_F(CCurveTest, WritingToAFullDeviceIsReported) {
    std::vector<float> xs(5000, 1.0f);
    EXPECT_FALSE(Make(xs, xs).Write("/dev/full"));
    EXPECT_TRUE(
        session.shownBox("\n\aAttention: could not open /dev/full\nNo space left on device"));
}

TEST_F(CCurveTest, WriteCurveFileGivesSixDecimalColumnsOfPointsOneToN) {
    const float xs[] = {99, 1, 2.5f}, ys[] = {99, -3, 0.125f};
    WriteCurveFile(Path("t.txt").c_str(), 2, xs, ys);
    EXPECT_EQ(ReadText("t.txt"), "1.000000 -3.000000\n2.500000 0.125000\n");
    CCurve c;
    ASSERT_TRUE(c.Read(Path("t.txt").c_str(), 1, 2));
    EXPECT_EQ(CurveVectorElements(c.X()), (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(CurveVectorElements(c.Y()), (std::vector<float>{-3, 0.125f}));
}

}  // namespace
