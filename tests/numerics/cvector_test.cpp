#include "numerics/cvector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "file_box_fixture.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"

namespace {

// An owned vector holding the values.
void Fill(CVector& v, std::initializer_list<float> values) {
    for (float value : values) {
        v.Append(value);
    }
}

std::vector<float> Elements(const CVector& v) {
    return std::vector<float>(v.Data(), v.Data() + v.Count());
}

using CVectorTest = FileBoxTest;

// ---- owning and viewing -----------------------------------------------------

TEST_F(CVectorTest, NewVectorsOwnTheirElements) {
    CVector empty;
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_TRUE(empty.Owns());

    CVector sized(4);
    EXPECT_EQ(sized.Count(), 4u);
    EXPECT_NE(sized.Data(), nullptr);
    EXPECT_TRUE(sized.Owns());

    CVector none(0);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.Data(), nullptr);
}

TEST_F(CVectorTest, AttachSetsTinyMagnitudesToZeroInTheViewedArray) {
    float array[] = {1e-31f, -1e-31f, 1e-29f, -2.0f};
    CVector view;
    EXPECT_EQ(view.Attach(array, 4, 0), 4);
    EXPECT_FALSE(view.Owns());
    EXPECT_EQ(view.Data(), array);
    EXPECT_EQ(array[0], 0.0f);
    EXPECT_EQ(array[1], 0.0f);
    EXPECT_EQ(array[2], 1e-29f);
    EXPECT_EQ(array[3], -2.0f);
}

// A view of a 1-based array (offset 1) sees elements 1..n; writing through
// the view changes the owner's array, and destroying the view leaves the
// array to its owner, who can still use and release it.
TEST_F(CVectorTest, AViewNeitherCopiesNorFrees) {
    float* array = vector(1, 3);
    array[1] = 10.0f;
    array[2] = 20.0f;
    array[3] = 30.0f;
    {
        CVector view;
        view.Attach(array, 3, 1);
        EXPECT_EQ(view.At(0), 10.0f);
        EXPECT_EQ(view.At(2), 30.0f);
        view.Data()[1] = 25.0f;
    }
    EXPECT_EQ(array[2], 25.0f);
    array[3] = 35.0f;
    EXPECT_EQ(array[3], 35.0f);
    free_vector(array, 1, 3);
}

TEST_F(CVectorTest, AttachOfNoElementsGivesAnEmptyView) {
    float array[] = {1.0f};
    CVector view;
    EXPECT_EQ(view.Attach(array, 0, 0), 0);
    EXPECT_EQ(view.Count(), 0u);
    EXPECT_EQ(view.Data(), nullptr);
    EXPECT_FALSE(view.Owns());
}

// Appending to a view copies the viewed elements into an owned array; the
// viewed array stays with its owner, unchanged.
TEST_F(CVectorTest, AppendToAViewLeavesTheViewedArrayAlone) {
    float array[] = {1.0f, 2.0f};
    CVector v;
    v.Attach(array, 2, 0);
    v.Append(3.0f);
    EXPECT_TRUE(v.Owns());
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3}));
    EXPECT_NE(v.Data(), array);
    EXPECT_EQ(array[0], 1.0f);
    EXPECT_EQ(array[1], 2.0f);
}

// ---- element queries --------------------------------------------------------

TEST_F(CVectorTest, AtOutsideTheElementsIsZero) {
    CVector v;
    EXPECT_EQ(v.At(0), 0.0f);
    Fill(v, {4, 5});
    EXPECT_EQ(v.At(1), 5.0f);
    EXPECT_EQ(v.At(2), 0.0f);
}

TEST_F(CVectorTest, MaxAndMin) {
    CVector empty;
    EXPECT_EQ(empty.Max(), 0.0f);
    EXPECT_EQ(empty.Min(), 0.0f);
    CVector v;
    Fill(v, {3, -7, 9, 0});
    EXPECT_EQ(v.Max(), 9.0f);
    EXPECT_EQ(v.Min(), -7.0f);
}

TEST_F(CVectorTest, RangesAreClippedToTheVector) {
    CVector v;
    Fill(v, {3, -7, 9, 0, 5});
    EXPECT_EQ(v.MaxInRange(-3, 5 + 5), 9.0f);
    EXPECT_EQ(v.MinInRange(-3, 5 + 5), -7.0f);
    EXPECT_EQ(v.MaxInRange(3, 4), 5.0f);
    EXPECT_EQ(v.MinInRange(2, 2), 9.0f);
    EXPECT_EQ(v.MaxInRange(3, 1), 0.0f);
    EXPECT_EQ(v.MinInRange(3, 1), 0.0f);
    EXPECT_EQ(v.MaxInRange(7, 9), 0.0f);
    CVector empty;
    EXPECT_EQ(empty.MaxInRange(0, 3), 0.0f);
}

TEST_F(CVectorTest, PositiveRangesReportWhenThereIsNoPositiveElement) {
    CVector v;
    Fill(v, {0, -1, 0, 4, 0.5f, 2});
    bool none = false;
    EXPECT_EQ(v.MinPositiveInRange(0, 2, &none), 1.0f);
    EXPECT_TRUE(none);

    none = false;
    EXPECT_EQ(v.MinPositiveInRange(-1, 10, &none), 0.5f);
    EXPECT_EQ(v.MaxPositiveInRange(-1, 10, &none), 4.0f);
    EXPECT_FALSE(none);

    EXPECT_EQ(v.MaxPositiveInRange(4, 3, &none), 1.0f);
    EXPECT_TRUE(none);
}

// ---- axis-label texts -------------------------------------------------------

TEST_F(CVectorTest, FormatValueWritesWholeNumbersAsIntegers) {
    struct Case {
        float value;
        float scale;
        const char* text;
    };
    const Case cases[] = {
        {3.0f, 1.0f, "3"},         {2.5f, 1.0f, "2.5"},
        {0.00001f, 1.0f, "1e-05"}, {-2.5f, 1.0f, "-2.5"},
        {4.0f, 0.25f, "1"},        {1.5e6f, 1.0f, "1500000"},
        {1e10f, 1.0f, "1e+10"},    {-1.0f / 3, 1.0f, "-0.333333"},
        {0.0f, 1.0f, "0"},
    };
    for (const Case& c : cases) {
        CVector v;
        Fill(v, {c.value});
        char buffer[32];
        const int length = v.FormatValue(0, buffer, sizeof buffer, c.scale);
        EXPECT_STREQ(buffer, c.text) << c.value;
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
    }
}

TEST_F(CVectorTest, FormatValueIsCutAtTheBuffer) {
    CVector v;
    Fill(v, {123});
    char buffer[3];
    EXPECT_EQ(v.FormatValue(0, buffer, 3, 1.0f), 2);
    EXPECT_STREQ(buffer, "12");
}

TEST_F(CVectorTest, FormatValueOfNoElementWritesNothing) {
    CVector v;
    char buffer[8] = "keep";
    EXPECT_EQ(v.FormatValue(0, buffer, sizeof buffer, 1.0f), 0);
    Fill(v, {1});
    EXPECT_EQ(v.FormatValue(1, buffer, sizeof buffer, 1.0f), 0);
    EXPECT_EQ(v.FormatPow10Value(1, buffer, sizeof buffer, 1.0f), 0);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(CVectorTest, FormatPow10ValueRaisesTenToTheScaledElement) {
    CVector v;
    Fill(v, {2, -1, 0.5f});
    char buffer[20];
    v.FormatPow10Value(0, buffer, sizeof buffer, 1.0f);
    EXPECT_STREQ(buffer, "100");
    v.FormatPow10Value(1, buffer, sizeof buffer, 1.0f);
    EXPECT_STREQ(buffer, "0.1");
    v.FormatPow10Value(2, buffer, sizeof buffer, 2.0f);
    EXPECT_STREQ(buffer, "10");
}

TEST_F(CVectorTest, EqualityComparesCountAndElements) {
    CVector a, b, c, d;
    Fill(a, {1, 2});
    Fill(b, {1, 2});
    Fill(c, {1, 3});
    Fill(d, {1, 2, 3});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a != d);
    EXPECT_TRUE(CVector() == CVector());
}

// ---- vector files -------------------------------------------------------------

TEST_F(CVectorTest, WriteGivesOneSixDecimalValuePerLine) {
    CVector v;
    Fill(v, {1, 2.5f});
    ASSERT_TRUE(v.Write(Path("v.txt").c_str()));
    EXPECT_EQ(ReadText("v.txt"), "1.000000\n2.500000\n");
}

TEST_F(CVectorTest, WrittenValuesReadBackToTheirSixDecimals) {
    const std::vector<float> values = {0.0f, -1.5f, 123.456f, 0.001234f, 3.14159265f, 7e4f};
    CVector written;
    for (float value : values) {
        written.Append(value);
    }
    ASSERT_TRUE(written.Write(Path("v.txt").c_str()));
    CVector read;
    read.Read(Path("v.txt").c_str());
    ASSERT_EQ(read.Count(), values.size());
    EXPECT_TRUE(read.Owns());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(read.At(i), values[i], 5e-7 + 1e-7 * std::fabs(values[i])) << i;
    }
}

TEST_F(CVectorTest, ReadingFillsTheExistingElementsAndKeepsTheTail) {
    WriteText("three.txt", "1\n2\n3\n");
    CVector v;
    Fill(v, {9, 9, 9, 8, 7});
    v.Read(Path("three.txt").c_str());
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3, 8, 7}));

    CVector empty;
    empty.Read(Path("three.txt").c_str());
    EXPECT_EQ(Elements(empty), (std::vector<float>{1, 2, 3}));
}

TEST_F(CVectorTest, ReadingTakesTheLeadingNumberOfEachLine) {
    WriteText("words.txt", "4.5 followed by other words\n\n   -2 more\nvalue 7\n8\n");
    CVector v;
    v.Read(Path("words.txt").c_str());
    EXPECT_EQ(Elements(v), (std::vector<float>{4.5f, -2.0f}));
}

TEST_F(CVectorTest, ReadingFewerValuesThanElementsOfAViewWritesThroughIt) {
    WriteText("one.txt", "6\n");
    float array[] = {1, 2};
    CVector view;
    view.Attach(array, 2, 0);
    view.Read(Path("one.txt").c_str());
    EXPECT_FALSE(view.Owns());
    EXPECT_EQ(array[0], 6.0f);
    EXPECT_EQ(array[1], 2.0f);
}

TEST_F(CVectorTest, WritingToAnUnwritablePathIsReported) {
    CVector v;
    Fill(v, {1});
    const std::string path = Path("no such folder/v.txt");
    EXPECT_FALSE(v.Write(path.c_str()));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "Attention: could not open " + path + "\nNo such file or directory");
    EXPECT_EQ(boxes[0].caption, "Error");
}

// A file that opens but cannot take the values (a full disk) is a failure,
// not a success.
TEST_F(CVectorTest, WritingToAFullDeviceIsReported) {
    CVector v;
    for (int i = 0; i < 10000; ++i) {
        v.Append(static_cast<float>(i));
    }
    EXPECT_FALSE(v.Write("/dev/full"));
    EXPECT_TRUE(session.shownBox("Attention: could not open /dev/full\nNo space left on device"))
        << session.transcriptText();
}

TEST_F(CVectorTest, ReadingAMissingFileIsReportedAndChangesNothing) {
    CVector v;
    Fill(v, {1, 2});
    const std::string path = Path("missing.txt");
    v.Read(path.c_str());
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2}));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "\nAttention: could not open " + path);
    EXPECT_EQ(boxes[0].caption, "Error");
}

// ---- smoothing ----------------------------------------------------------------

// Order 1 is the plain mean of the window, shortened at the ends: the first
// point averages 3 points (0 left, 2 right), the second 4, the middle one 5.
TEST_F(CVectorTest, SmoothingWithOrderOneAveragesShortenedWindows) {
    CVector v;
    Fill(v, {0, 0, 10, 0, 0});
    ASSERT_TRUE(v.Smooth(2, 2, 1));
    const float expected[] = {10.0f / 3, 10.0f / 4, 10.0f / 5, 10.0f / 4, 10.0f / 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(v.At(i), expected[i]) << i;
    }
    EXPECT_TRUE(Boxes().empty());
}

// Order 2 uses the Savitzky-Golay weights: in full five-point windows the
// classic -3, 12, 17, 12, -3 (over 35); the windows of four points (1 + 2
// and 2 + 1) weigh their far point with -3/20 (from the normal equations of
// the offsets -1, 0, 1, 2: weights 3, 11, 9, -3 over 20); the end windows of
// three points fit the parabola exactly and return the point itself.
TEST_F(CVectorTest, SmoothingWithOrderTwoUsesSavitzkyGolayWeights) {
    CVector v;
    Fill(v, {0, 0, 0, 35, 0, 0, 0});
    ASSERT_TRUE(v.Smooth(2, 2, 2));
    EXPECT_NEAR(v.At(0), 0.0f, 1e-4);
    EXPECT_NEAR(v.At(1), -5.25f, 1e-4);
    EXPECT_NEAR(v.At(2), 12.0f, 1e-4);
    EXPECT_NEAR(v.At(3), 17.0f, 1e-4);
    EXPECT_NEAR(v.At(4), 12.0f, 1e-4);
    EXPECT_NEAR(v.At(5), -5.25f, 1e-4);
    EXPECT_NEAR(v.At(6), 0.0f, 1e-4);
}

// A least-squares polynomial of order m reproduces any polynomial of that
// order, at the ends too.
TEST_F(CVectorTest, SmoothingKeepsPolynomialsOfItsOrder) {
    CVector v;
    for (int i = 0; i < 12; ++i) {
        v.Append(static_cast<float>(0.5 * i * i - 3 * i + 2));
    }
    ASSERT_TRUE(v.Smooth(3, 3, 2));
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(v.At(i), 0.5 * i * i - 3 * i + 2, 1e-4) << i;
    }
}

// A sine sampled finely is a polynomial of order 6 to well below 1e-5 over
// 25 points, so smoothing must return it to that accuracy everywhere: at the
// ends too, where the windows become one-sided.
TEST_F(CVectorTest, SmoothingOfOrderSixKeepsASineAtTheEnds) {
    constexpr int kPoints = 400;
    const double step = 2 * std::numbers::pi / (kPoints - 1);
    CVector v;
    for (int i = 0; i < kPoints; ++i) {
        v.Append(static_cast<float>(std::sin(step * i)));
    }
    ASSERT_TRUE(v.Smooth(12, 12, 6));
    for (int i = 0; i < kPoints; ++i) {
        EXPECT_NEAR(v.At(i), std::sin(step * i), 1e-5) << i;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CVectorTest, AWindowOfOnePointChangesNothingSilently) {
    CVector v;
    Fill(v, {1, 5, 2});
    EXPECT_FALSE(v.Smooth(0, 0, 1));
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 5, 2}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CVectorTest, AWindowLongerThanTheVectorIsReported) {
    CVector v;
    Fill(v, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(v.Smooth(3, 3, 1));
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "window for smoothing too big!\n3+3+1<6");
}

// The end windows have no points on one side, so an order above the points
// on either side cannot be fitted; this is reported instead of ending the
// program, and the vector is left as it was.
TEST_F(CVectorTest, AnOrderTheWindowCannotCarryIsReported) {
    struct Case {
        int nl, nr, m;
    };
    const Case cases[] = {{2, 2, 3}, {2, 4, 3}, {4, 2, 3}, {0, 4, 2}, {1, 1, 5}};
    for (const Case& c : cases) {
        session.clearTranscript();
        CVector v;
        for (int i = 0; i < 10; ++i) {
            v.Append(static_cast<float>(i % 3));
        }
        EXPECT_FALSE(v.Smooth(c.nl, c.nr, c.m)) << c.nl << "+" << c.nr << " order " << c.m;
        EXPECT_EQ(Elements(v), (std::vector<float>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("order " + std::to_string(c.m) + " too high"),
                  std::string::npos)
            << boxes[0].text;
    }
}

TEST_F(CVectorTest, NegativeWindowSidesOrOrderAreReported) {
    CVector v;
    Fill(v, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(v.Smooth(-1, 3, 1));
    EXPECT_FALSE(v.Smooth(1, 1, -2));
    EXPECT_EQ(Elements(v), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Boxes().size(), 2u);
}

// ---- smoothing on an even grid ---------------------------------------------------

class SmoothOnEvenGridTest : public CVectorTest {
  protected:
    // Abscissae that crowd towards the start, and a straight line over them.
    void MakeLine(int n) {
        for (int i = 0; i < n; ++i) {
            const float xi = 0.01f * static_cast<float>(i * i);
            x.Append(xi);
            y.Append(3.0f * xi + 1.0f);
        }
    }
    CVector x, y;
};

// Interpolation carries a straight line exactly, and order-2 smoothing keeps
// it, so the line comes back unchanged.
TEST_F(SmoothOnEvenGridTest, AStraightLineComesBackUnchanged) {
    MakeLine(60);
    ASSERT_TRUE(y.SmoothOnEvenGrid(1000, x, 4, 4, 2));
    for (std::uint32_t i = 0; i < x.Count(); ++i) {
        EXPECT_NEAR(y.At(i), 3.0f * x.At(i) + 1.0f, 2e-3) << i;
    }
}

TEST_F(SmoothOnEvenGridTest, DifferentCountsChangeNothing) {
    MakeLine(20);
    x.Append(1000.0f);
    const std::vector<float> before = Elements(y);
    EXPECT_FALSE(y.SmoothOnEvenGrid(1000, x, 4, 4, 1));
    EXPECT_EQ(Elements(y), before);
}

// Fewer than five points, or abscissae so bunched that the grids do not
// overlap over five points, cannot be carried to the grid; the ordinates are
// left as they were instead of being replaced by zeros.
TEST_F(SmoothOnEvenGridTest, GridsThatCannotBeInterpolatedChangeNothing) {
    MakeLine(4);
    const std::vector<float> before = Elements(y);
    EXPECT_FALSE(y.SmoothOnEvenGrid(1000, x, 4, 4, 1));
    EXPECT_EQ(Elements(y), before);

    CVector bx, by;
    for (float xi : {0.0f, 1e-5f, 2e-5f, 3e-5f, 4e-5f, 5e-5f, 0.3f, 0.6f, 0.9f, 1.0f}) {
        bx.Append(xi);
        by.Append(5.0f);
    }
    EXPECT_FALSE(by.SmoothOnEvenGrid(1000, bx, 4, 4, 1));
    EXPECT_EQ(Elements(by), std::vector<float>(10, 5.0f));
}

TEST_F(SmoothOnEvenGridTest, AFailedSmoothingChangesNothing) {
    MakeLine(30);
    const std::vector<float> before = Elements(y);
    EXPECT_FALSE(y.SmoothOnEvenGrid(1000, x, 2, 2, 4));
    EXPECT_EQ(Elements(y), before);
    EXPECT_TRUE(session.shownBox("too high"));
}

}  // namespace
