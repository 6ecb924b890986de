/*
 * Calls PolyFit on small sets of points and compares what it writes at separate abscissae with
 * known values. The first test runs a table of cases through one loop; the second feeds points
 * that share one abscissa. The arrays are 1-based, so each starts with a dummy 0 and counts are
 * passed as the size minus 1. A headless session records message boxes, which show whether an
 * error was reported.
 */
#include "equilibrium/polyfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using platform::headless::Session;

struct PolyFitCase {
    const char* name;
    int order;
    std::vector<double> x;  // element 0 unused
    std::vector<double> y;
    std::vector<float> xOut;
    std::vector<float> expected;
};

// Exact polynomials are reproduced wherever they are evaluated, and a line
// through two points extrapolates linearly; reversing the points changes
// only the origin of the powers.
TEST(PolyFit, ReproducesPolynomialsAndExtrapolatesLines) {
    const auto quadratic = [](double r) {
        return 0.3 + 2.0 * (r - 6.9) + 5.0 * (r - 6.9) * (r - 6.9);
    };
    std::vector<double> x{0}, y{0}, xr{0}, yr{0};
    for (int k = 0; k < 20; ++k) {
        // The abscissae run from 6.92 to 6.977, so of the outputs below only 6.95 is interpolated;
        // 6.90, 7.00 and 7.2 are extrapolated.
        x.push_back(6.92 + 0.003 * k);
        y.push_back(quadratic(x.back()));
    }
    for (int k = 19; k >= 0; --k) {
        xr.push_back(x[k + 1]);
        yr.push_back(y[k + 1]);
    }
    const std::vector<float> out{0, 6.90f, 6.95f, 7.00f, 7.2f};
    std::vector<float> quad{0};
    for (std::size_t k = 1; k < out.size(); ++k) {
        // Evaluated at the float abscissa that PolyFit receives, so rounding 6.95 to float does
        // not count as an error of the fit.
        quad.push_back(static_cast<float>(quadratic(out[k])));
    }
    // The points (1, 3) and (2, 5) lie on y = 2x + 1, hence 1, 4 and 9 at 0, 1.5 and 4.
    const PolyFitCase cases[] = {
        {"quadratic", 2, x, y, out, quad},
        {"quadratic, reversed", 2, xr, yr, out, quad},
        {"line through two points",
         1,
         {0, 1.0, 2.0},
         {0, 3.0, 5.0},
         {0, 0.0f, 1.5f, 4.0f},
         {0, 1.0f, 4.0f, 9.0f}},
        {"line through two points, reversed",
         1,
         {0, 2.0, 1.0},
         {0, 5.0, 3.0},
         {0, 0.0f, 1.5f, 4.0f},
         {0, 1.0f, 4.0f, 9.0f}},
        {"negative order", -1, x, y, out, {0, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const PolyFitCase& c : cases) {
        Session session;
        // No case expects 99, so an output left unwritten fails, also where a negative order must
        // give zeros.
        std::vector<float> yOut(c.xOut.size(), 99.0f);
        PolyFit(c.order, c.x.data(), c.y.data(), static_cast<int>(c.x.size()) - 1, c.xOut.data(),
                yOut.data(), static_cast<int>(c.xOut.size()) - 1);
        for (std::size_t k = 1; k < c.xOut.size(); ++k) {
            EXPECT_NEAR(yOut[k], c.expected[k], 2e-5 * (1.0 + std::fabs(c.expected[k])))
                << c.name << " at " << c.xOut[k];
        }
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty()) << c.name;
    }
}

// Points at one abscissa leave the normal equations singular: the error is
// shown and the output keeps its values.
TEST(PolyFit, EqualAbscissaeReportTheErrorAndKeepTheOutput) {
    for (int order : {1, 2}) {
        Session session;
        const std::vector<double> x{0, 7.0, 7.0, 7.0, 7.0};
        const std::vector<double> y{0, 1.0, 2.0, 3.0, 4.0};
        const std::vector<float> xOut{0, 6.9f, 7.1f};
        std::vector<float> yOut{0, 11.0f, 12.0f};
        PolyFit(order, x.data(), y.data(), 4, xOut.data(), yOut.data(), 2);
        EXPECT_EQ(yOut, (std::vector<float>{0, 11.0f, 12.0f})) << order;
        EXPECT_TRUE(session.shownBox("error in polyfit")) << order;
    }
}

}  // namespace
