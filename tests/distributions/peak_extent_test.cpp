// The extent of a distribution peak: the walks down both flanks (their stops
// at the valley, at 1 % of the height, before a rise above 90 % and at the
// ends of the grid), peaks that are not usable, and the area between the ends
// against the trapezoid sum of the piecewise-linear curve.
#include "distributions/peak_extent.h"

#include <cmath>
#include <vector>

#include "post_fixture.h"

namespace distribution_test {
namespace {

class PeakExtentTest : public PostTest {
  protected:
    // Grid 1, 2, ..., n with the given values.
    void LayValues(const std::vector<float>& y) {
        std::vector<float> x(y.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = float(i + 1);
        }
        Lay(x, y);
    }
    // Trapezoid area of the laid curve between grid points a and b.
    static float Trapezoid(const std::vector<float>& y, int a, int b) {
        float area = 0.0f;
        for (int i = a; i < b; ++i) {
            area += 0.5f * (y[i - 1] + y[i]);
        }
        return area;
    }
};

struct WalkCase {
    const char* what;
    std::vector<float> y;
    int k;
    int left;
    int right;
};

TEST_F(PeakExtentTest, WalksStopWhereTheFlankEnds) {
    const WalkCase cases[] = {
        // Flanks falling under 1 % of the height end at the first such point.
        {"isolated peak",
         {0, 0.001f, 0.005f, 0.2f, 0.6f, 1, 0.6f, 0.2f, 0.005f, 0.001f, 0},
         6,
         3,
         9},
        // The valley between two peaks bounds both walks.
        {"valley", {0, 0.1f, 0.5f, 1, 0.5f, 0.3f, 0.6f, 2, 0.6f, 0.1f, 0.001f, 0}, 8, 6, 11},
        // A shoulder above 90 % that rises again stops one point before the rise.
        {"rise above 90 %", {0.1f, 0.97f, 0.95f, 0.92f, 1, 0.5f, 0.2f, 0.005f, 0}, 5, 4, 8},
        // A flank still falling at point 1 ends there (nothing left of it is read).
        {"walk to point 1", {0.3f, 0.6f, 1, 0.5f, 0.2f, 0.005f, 0.001f}, 3, 1, 6},
        // A right flank still falling at point n ends there.
        {"walk to point n", {0, 0.005f, 0.5f, 1, 0.6f, 0.4f, 0.3f}, 4, 2, 7},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        LayValues(c.y);
        const PeakExtent e = FindPeakExtent(c.k, 0.9f);
        EXPECT_EQ(e.iLeft, c.left);
        EXPECT_EQ(e.iRight, c.right);
        EXPECT_FLOAT_EQ(e.sLeft, float(c.left));
        EXPECT_FLOAT_EQ(e.sRight, float(c.right));
        EXPECT_NEAR(e.area, Trapezoid(c.y, c.left, c.right), 1e-5f);
        float total = Trapezoid(c.y, 1, int(c.y.size()));
        EXPECT_NEAR(e.fraction, e.area / total, 1e-5f);
    }
}

TEST_F(PeakExtentTest, PointsThatAreNoUsablePeakGiveAnEmptyExtent) {
    const std::vector<float> y = {0.1f, 1, 0.2f, 0.5f, 0.3f, 0.1f, 0.9f, 0.2f};
    LayValues(y);
    // Index 2 and n - 1 lie too near the ends; 5 is no maximum.
    for (const int k : {2, 7, 5}) {
        SCOPED_TRACE(k);
        const PeakExtent e = FindPeakExtent(k, 0.9f);
        EXPECT_EQ(e.iLeft, 0);
        EXPECT_EQ(e.iRight, 0);
        EXPECT_FLOAT_EQ(e.sLeft, float(k));
        EXPECT_FLOAT_EQ(e.sRight, float(k));
        EXPECT_FLOAT_EQ(e.ratio, 1.0f);
        EXPECT_FLOAT_EQ(e.area, 0.0f);
    }
    EXPECT_EQ(FindPeakExtent(0, 0.9f).iLeft, 0);
    EXPECT_EQ(FindPeakExtent(99, 0.9f).iRight, 0);
}

TEST_F(PeakExtentTest, TheWeightedMeanOfASymmetricPeakIsItsCentre) {
    std::vector<float> x, y;
    for (int i = 0; i < 81; ++i) {
        x.push_back(1.0f + 0.1f * float(i));
        const float d = (x.back() - 5.0f) / 0.6f;
        y.push_back(std::exp(-d * d));
    }
    Lay(x, y);
    const PeakExtent e = FindPeakExtent(41, 0.9f);
    EXPECT_EQ(e.iLeft + e.iRight, 82);
    EXPECT_NEAR(e.sw, 5.0f, 1e-4f);
    // The walk ends under 1 % of the height, so nearly all of the signal lies inside.
    EXPECT_GT(e.fraction, 0.99f);
    EXPECT_LT(e.ratio, 0.01f);
}

}  // namespace
}  // namespace distribution_test
