#include "numerics/grid_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A grid from first to last in steps of step, as 1-based values (element 0
// unused).
std::vector<double> Grid(double first, double last, double step) {
    std::vector<double> grid = {0.0};
    for (double v = first; v <= last + step / 2; v += step) {
        grid.push_back(v);
    }
    return grid;
}

std::vector<double> Apply(const std::vector<double>& x, const std::function<double(double)>& f) {
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t i = 1; i < x.size(); ++i) {
        y[i] = f(x[i]);
    }
    return y;
}

std::vector<float> ToFloat(const std::vector<double>& v) {
    return {v.begin(), v.end()};
}

int Count(const std::vector<double>& v) {
    return static_cast<int>(v.size()) - 1;
}

// Mean of y over the 1-based points from..to.
double Mean(const std::vector<double>& y, int from, int to) {
    double sum = 0.0;
    for (int i = from; i <= to; ++i) {
        sum += y[i];
    }
    return sum / (to - from + 1);
}

// One interpolation case: old points (x, y), new abscissae X and the
// expected new ordinates, computed by hand from the end rules.
struct Case {
    std::string name;
    std::vector<double> x, y, X, expected;
};

double Line(double v) {
    return 2.0 * v;
}
double Parabola(double v) {
    return v * v;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        // The same grid copies every ordinate exactly.
        Case c{"same grid", Grid(1, 10, 1), {}, Grid(1, 10, 1), {}};
        c.y = Apply(c.x, Parabola);
        c.expected = c.y;
        cases.push_back(c);
    }
    {
        // Half a spacing before x1 the first segment is extended; the
        // midpoints of a straight line are interpolated exactly.
        Case c{"half-shifted grid", Grid(1, 10, 1), {}, Grid(0.5, 9.5, 1), {}};
        c.y = Apply(c.x, Line);
        c.expected = Apply(c.X, Line);
        EXPECT_EQ(c.expected[1], 1.0);
        EXPECT_EQ(c.expected[2], 3.0);
        EXPECT_EQ(c.expected[10], 19.0);
        cases.push_back(c);
    }
    {
        // Midpoints of a parabola lie on its chords; the ends are extended
        // along the end segments (1..2 before, 19..20 after).
        Case c{"half steps on a parabola", Grid(1, 20, 1), {}, Grid(0.5, 20.5, 0.5), {}};
        c.y = Apply(c.x, Parabola);
        c.expected = {0.0};
        for (std::size_t k = 1; k < c.X.size(); ++k) {
            const double v = c.X[k];
            const double lo = v < 1 ? 1 : v >= 20 ? 19 : std::floor(v);
            c.expected.push_back(lo * lo + (v - lo) * (2 * lo + 1));
        }
        EXPECT_EQ(c.expected[1], -0.5);
        EXPECT_EQ(c.expected.back(), 419.5);
        cases.push_back(c);
    }
    {
        // More than one spacing outside, the points take the mean of the ten
        // end values: (1 + 4 + ... + 100) / 10 = 38.5 before,
        // (121 + ... + 400) / 10 = 248.5 after.
        Case c{"far outside", Grid(1, 20, 1), {}, Grid(-10, 25, 1), {}};
        c.y = Apply(c.x, Parabola);
        c.expected = {0.0};
        for (std::size_t k = 1; k < c.X.size(); ++k) {
            const double v = c.X[k];
            c.expected.push_back(v < 1 ? 38.5 : v > 20 ? 248.5 : v * v);
        }
        EXPECT_EQ(Mean(c.y, 1, 10), 38.5);
        EXPECT_EQ(Mean(c.y, 11, 20), 248.5);
        cases.push_back(c);
    }
    {
        // With ten old points or fewer the far points take the end values.
        Case c{"far outside a short grid", Grid(1, 8, 1), {}, Grid(-2, 12, 1), {}};
        c.y = Apply(c.x, Parabola);
        c.expected = {0.0};
        for (std::size_t k = 1; k < c.X.size(); ++k) {
            const double v = c.X[k];
            c.expected.push_back(v < 1 ? 1.0 : v > 8 ? 64.0 : v * v);
        }
        cases.push_back(c);
    }
    return cases;
}

// Every routine of the family, run on the case's double data and converted
// back, so that one table checks all of them.
struct Routine {
    std::string name;
    std::function<std::vector<double>(const Case&, std::vector<double>)> run;
};

std::vector<Routine> Routines() {
    return {
        {"InterpolateOntoGrid",
         [](const Case& c, std::vector<double> start) {
             const auto X = ToFloat(c.X), x = ToFloat(c.x), y = ToFloat(c.y);
             auto Y = ToFloat(start);
             InterpolateOntoGrid(Count(c.X), X.data(), Y.data(), Count(c.x), x.data(), y.data());
             return std::vector<double>(Y.begin(), Y.end());
         }},
        {"InterpolateOntoGridFromDouble",
         [](const Case& c, std::vector<double> start) {
             const auto X = ToFloat(c.X);
             auto Y = ToFloat(start);
             InterpolateOntoGridFromDouble(Count(c.X), X.data(), Y.data(), Count(c.x), c.x.data(),
                                           c.y.data());
             return std::vector<double>(Y.begin(), Y.end());
         }},
        {"AddInterpolatedOntoGrid onto zeros",
         [](const Case& c, std::vector<double> start) {
             const auto X = ToFloat(c.X);
             std::vector<float> Y(start.size(), 0.0f);
             AddInterpolatedOntoGrid(Count(c.X), X.data(), Y.data(), Count(c.x), c.x.data(),
                                     c.y.data());
             return std::vector<double>(Y.begin(), Y.end());
         }},
        {"InterpolateOntoGridToDouble",
         [](const Case& c, std::vector<double> start) {
             const auto x = ToFloat(c.x), y = ToFloat(c.y);
             InterpolateOntoGridToDouble(Count(c.X), c.X.data(), start.data(), Count(c.x), x.data(),
                                         y.data());
             return start;
         }},
        {"InterpolateOntoGridDouble",
         [](const Case& c, std::vector<double> start) {
             InterpolateOntoGridDouble(Count(c.X), c.X.data(), start.data(), Count(c.x), c.x.data(),
                                       c.y.data());
             return start;
         }},
    };
}

// The grids and values of the table are exact in float, so every routine
// gives the hand-computed values up to float rounding of the results.
TEST(InterpolateOntoGrid, TableOfEndRulesHoldsForEveryRoutine) {
    for (const Case& c : Cases()) {
        for (const Routine& r : Routines()) {
            const std::vector<double> start(c.X.size(), -12345.0);
            const std::vector<double> result = r.run(c, start);
            ASSERT_EQ(result.size(), c.expected.size());
            for (std::size_t k = 1; k < result.size(); ++k) {
                EXPECT_NEAR(result[k], c.expected[k], 1e-6 * (1 + std::fabs(c.expected[k])))
                    << r.name << ", " << c.name << ", X = " << c.X[k];
            }
        }
    }
}

// A point on an old abscissa gets that ordinate bit for bit, the last one
// too, where the slope of the last segment would not give it back exactly
// (y_(m-1) + d (y_m - y_(m-1)) / d differs from y_m in its last bit here).
TEST(InterpolateOntoGrid, TheSameGridCopiesBitForBit) {
    const std::vector<double> x = {
        0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 1.3436424411240122, 2.1926018406918724};
    const std::vector<double> y = {
        0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 2.6377461897661405, -2.449309742605783};
    std::vector<double> Y(x.size(), 0.0);
    InterpolateOntoGridDouble(9, x.data(), Y.data(), 9, x.data(), y.data());
    EXPECT_EQ(Y, y);
}

// With a repeated first abscissa the point on it still gets y_1.
TEST(InterpolateOntoGrid, APointOnARepeatedFirstAbscissaGetsTheFirstOrdinate) {
    const std::vector<double> x = {0.0, 1.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    const std::vector<double> y = {0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0};
    const std::vector<double> X = {0.0, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    std::vector<double> Y(X.size(), 0.0);
    InterpolateOntoGridDouble(9, X.data(), Y.data(), 9, x.data(), y.data());
    EXPECT_EQ(Y, (std::vector<double>{0.0, 10.0, 25.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0}));
}

// Grids that do not overlap over five points leave the new ordinates as they
// were: too few old or new points, no overlap, or the fifth new point beyond
// the fifth-last old one.
TEST(InterpolateOntoGrid, GridsWithoutFivePointsOfOverlapChangeNothing) {
    struct Grids {
        std::string name;
        std::vector<double> x, X;
    };
    const Grids table[] = {
        {"four old points", Grid(1, 4, 1), Grid(1, 10, 1)},
        {"four new points", Grid(1, 10, 1), Grid(1, 4, 1)},
        {"new grid after the old", Grid(1, 10, 1), Grid(11, 20, 1)},
        {"new grid before the old", Grid(1, 10, 1), Grid(-20, 0, 1)},
        {"fifth new point beyond the fifth-last old", Grid(1, 10, 1), Grid(3, 12, 1)},
    };
    for (const Grids& g : table) {
        const std::vector<double> y = Apply(g.x, Line);
        std::vector<double> Y(g.X.size(), 7.0);
        InterpolateOntoGridDouble(Count(g.X), g.X.data(), Y.data(), Count(g.x), g.x.data(),
                                  y.data());
        EXPECT_EQ(Y, std::vector<double>(g.X.size(), 7.0)) << g.name;
    }
}

TEST(InterpolateOntoGrid, GridsOverlapStatesThePreconditions) {
    const auto x = ToFloat(Grid(1, 10, 1));
    EXPECT_TRUE(GridsOverlap(10, ToFloat(Grid(0.5, 9.5, 1)).data(), 10, x.data()));
    EXPECT_FALSE(GridsOverlap(4, ToFloat(Grid(1, 4, 1)).data(), 10, x.data()));
    EXPECT_FALSE(GridsOverlap(10, ToFloat(Grid(3, 12, 1)).data(), 10, x.data()));
}

TEST(AddInterpolatedOntoGrid, AddingTwiceDoubles) {
    const std::vector<double> x = Grid(1, 20, 1);
    const std::vector<double> y = Apply(x, Parabola);
    const std::vector<float> X = ToFloat(Grid(-3, 22, 0.5));
    std::vector<float> once(X.size(), 0.0f), twice(X.size(), 0.0f);
    const int n = static_cast<int>(X.size()) - 1;
    AddInterpolatedOntoGrid(n, X.data(), once.data(), 20, x.data(), y.data());
    AddInterpolatedOntoGrid(n, X.data(), twice.data(), 20, x.data(), y.data());
    AddInterpolatedOntoGrid(n, X.data(), twice.data(), 20, x.data(), y.data());
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(twice[k], 2.0f * once[k]) << X[k];
    }
    EXPECT_EQ(once[Count(Grid(-3, 5, 0.5))], 25.0f);
}

TEST(AddInterpolatedOntoGrid, AddsToWhatTheOrdinatesHeld) {
    const std::vector<double> x = Grid(1, 10, 1);
    const std::vector<double> y = Apply(x, Line);
    const std::vector<float> X = ToFloat(Grid(1, 10, 1));
    std::vector<float> Y(X.size(), 100.0f);
    AddInterpolatedOntoGrid(10, X.data(), Y.data(), 10, x.data(), y.data());
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(Y[k], 100.0f + 2.0f * k);
    }
}

// Only the new points inside [x1, xm] are written, with no minimum count and
// no end rules.
TEST(InterpolateOntoGridInside, WritesOnlyPointsInsideTheOldRange) {
    const std::vector<double> x = {0.0, 1.0, 3.0};
    const std::vector<double> y = {0.0, 10.0, 30.0};
    const std::vector<double> X = {0.0, 0.0, 1.0, 2.0, 3.0, 4.0};
    std::vector<double> Y = {0.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    InterpolateOntoGridInside(5, X.data(), Y.data(), 2, x.data(), y.data());
    EXPECT_EQ(Y, (std::vector<double>{0.0, -1.0, 10.0, 20.0, 30.0, -1.0}));
}

TEST(InterpolateOntoGridInside, DisjointOrEmptyGridsChangeNothing) {
    const std::vector<double> x = {0.0, 1.0, 3.0};
    const std::vector<double> y = {0.0, 10.0, 30.0};
    const std::vector<double> X = {0.0, 4.0, 5.0};
    std::vector<double> Y = {0.0, -1.0, -1.0};
    InterpolateOntoGridInside(2, X.data(), Y.data(), 2, x.data(), y.data());
    InterpolateOntoGridInside(0, X.data(), Y.data(), 2, x.data(), y.data());
    InterpolateOntoGridInside(2, X.data(), Y.data(), 0, x.data(), y.data());
    EXPECT_EQ(Y, (std::vector<double>{0.0, -1.0, -1.0}));
}

TEST(InterpolateOntoGridInside, ASingleOldPointGivesItsOrdinate) {
    const std::vector<double> x = {0.0, 2.0};
    const std::vector<double> y = {0.0, 5.0};
    const std::vector<double> X = {0.0, 2.0};
    std::vector<double> Y = {0.0, 0.0};
    InterpolateOntoGridInside(1, X.data(), Y.data(), 1, x.data(), y.data());
    EXPECT_EQ(Y[1], 5.0);
}

}  // namespace
