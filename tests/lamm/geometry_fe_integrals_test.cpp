// The width-weighted element integrals against independent truth: Simpson's
// rule on each element piece (exact for the polynomials involved), the taper
// volume, and the fixed-grid solver in a linear cell, whose plateau decays as
// exp(-s w^2 t) and whose amount is conserved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "global_solver_fixture.h"
#include "hat_quadrature.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm_fixture.h"
#include "numerics/romberg_integration.h"
#include "state/model_flags.h"
#include "tests/support/model_globals_guard.h"

namespace {

constexpr double kDepth = 0.0373;
constexpr double kNarrowing = 0.311;

using hatquad::Hat;
using hatquad::Slope;

struct ExactIntegrals {
    double mass, diff, sed, integral;
};

// The four integrals of the pair (i, j) by the exact rule with width g, the
// elements split where the taper begins.
ExactIntegrals ExactPair(const std::vector<double>& x, int n, int i, int j, double cut,
                         const std::function<double(double)>& g, bool drift) {
    const auto exact = [&](const std::function<double(double)>& f) {
        return hatquad::Simpson(x, n, f, cut);
    };
    return {exact([&](double r) { return g(r) * Hat(x, n, i, r) * Hat(x, n, j, r); }),
            exact([&](double r) { return g(r) * Slope(x, n, i, r) * Slope(x, n, j, r); }),
            exact([&](double r) {
                return g(r) * (drift ? 1 : r) * Hat(x, n, i, r) * Slope(x, n, j, r);
            }),
            exact([&](double r) { return g(r) * Hat(x, n, i, r); })};
}

class GeometryIntegrals : public ::testing::Test {
  protected:
    void SetUp() override {
        bModelLinearGeometry = bModelExternalLoading = bModelGeometry282 = bModelElectrophoresis =
            0;
        fOilVolume = 0.01f;
    }
    void TearDown() override { SetUp(); }
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(GeometryIntegrals, ConstantWidthGivesTheClosedFormsOnAnyGrid) {
    const int n = 9;
    const std::vector<double> x = hatquad::Grid(n, 6.0, 7.2, true);
    const auto one = [](double) { return 1.0; };
    for (std::uint8_t* flag : {&bModelLinearGeometry, &bModelElectrophoresis, &bModelGeometry282}) {
        SetUp();
        *flag = 1;
        SelectGeometryFactor(x.data(), n);
        const bool drift = flag == &bModelElectrophoresis;
        for (int i = 0; i <= n + 1; ++i) {
            for (int j = i - 2; j <= i + 2; ++j) {
                const ExactIntegrals e = (i < 1 || i > n || j < 1 || j > n || std::abs(i - j) > 1)
                                             ? ExactIntegrals{0, 0, 0, 0}
                                             : ExactPair(x, n, i, j, 0, one, drift);
                EXPECT_NEAR(HatMassGeom(x.data(), n, i, j), e.mass, 1e-12) << i << "," << j;
                EXPECT_NEAR(HatDiffGeom(x.data(), n, i, j), e.diff, 1e-9) << i << "," << j;
                EXPECT_NEAR(HatSedGeom(x.data(), n, i, j), e.sed, 1e-11) << i << "," << j;
            }
            const double integral =
                i < 1 || i > n ? 0 : ExactPair(x, n, i, i, 0, one, drift).integral;
            EXPECT_NEAR(HatIntegralGeom(x.data(), n, i), integral, 1e-12) << i;
        }
    }
    // On a uniform grid the hat integrals are h/2 at the ends and h inside.
    std::vector<double> u(n + 1);
    for (int i = 1; i <= n; ++i) {
        u[i] = 6.0 + 0.15 * (i - 1);
    }
    bModelLinearGeometry = 1;
    EXPECT_NEAR(HatIntegralGeom(u.data(), n, 1), 0.075, 1e-14);
    EXPECT_NEAR(HatIntegralGeom(u.data(), n, 5), 0.15, 1e-14);
    EXPECT_NEAR(HatIntegralGeom(u.data(), n, n), 0.075, 1e-14);
}

TEST_F(GeometryIntegrals, TheOilSetsWhereTheTaperBegins) {
    const int n = 40;
    const std::vector<double> x = hatquad::Grid(n, 6.0, 7.2, true);
    bModelExternalLoading = 1;
    // The volume below half the taper depth: 1.2 x 0.32 x ((1-f) t + f t^2/(2d)).
    const double t = kDepth / 2;
    const double half = 1.2 * 0.32 * ((1 - kNarrowing) * t + kNarrowing * t * t / (2 * kDepth));
    const struct {
        double oil, start;
    } cases[] = {{0, 7.2 - kDepth}, {half, 7.2 - kDepth / 2}, {0.0121, 7.2}, {0.02, 7.2}};
    for (const auto& c : cases) {
        fOilVolume = static_cast<float>(c.oil);
        SelectGeometryFactor(x.data(), n);
        EXPECT_NEAR(dTaperStart, c.start, 1e-6) << c.oil;
        // The width falls linearly past the taper start, by 0.311 over the depth.
        if (c.start < 7.2) {
            EXPECT_DOUBLE_EQ(GeometryWidthFactor(c.start - 0.01), 1) << c.oil;
            EXPECT_NEAR(GeometryWidthFactor(7.2), 1 - kNarrowing * (7.2 - c.start) / kDepth, 1e-6)
                << c.oil;
        } else {
            EXPECT_DOUBLE_EQ(GeometryWidthFactor(7.2), 1) << c.oil;
        }
    }
}

TEST_F(GeometryIntegrals, TheTaperIsIntegratedOnlyWhereTheOilLeavesItOpen) {
    const int n = 40;
    const std::vector<double> x = hatquad::Grid(n, 6.0, 7.2, true);
    bModelExternalLoading = 1;

    fOilVolume = 0.013f;
    SelectGeometryFactor(x.data(), n);
    const long before = RombergIntegrationCount();
    for (int i = 1; i <= n; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            HatMassGeom(x.data(), n, i, j);
            HatDiffGeom(x.data(), n, i, j);
            HatSedGeom(x.data(), n, i, j);
        }
        HatIntegralGeom(x.data(), n, i);
    }
    EXPECT_EQ(RombergIntegrationCount(), before);

    fOilVolume = 0.004f;
    SelectGeometryFactor(x.data(), n);
    const double cut = dTaperStart;
    const auto g = [cut](double r) { return r <= cut ? 1.0 : 1 - kNarrowing / kDepth * (r - cut); };
    double worst = 0;
    for (int i = n - 6; i <= n; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(n, i + 1); ++j) {
            const ExactIntegrals e = ExactPair(x, n, i, j, cut, g, false);
            const auto rel = [](double v, double exact) {
                return std::fabs(v - exact) / std::max(std::fabs(exact), 1e-300);
            };
            worst = std::max(worst, rel(HatMassGeom(x.data(), n, i, j), e.mass));
            worst = std::max(worst, rel(HatDiffGeom(x.data(), n, i, j), e.diff));
            worst = std::max(worst, rel(HatSedGeom(x.data(), n, i, j), e.sed));
        }
        worst = std::max(worst, std::fabs(HatIntegralGeom(x.data(), n, i) /
                                              ExactPair(x, n, i, i, cut, g, false).integral -
                                          1));
    }
    EXPECT_LT(worst, 1e-5);
    EXPECT_GT(RombergIntegrationCount(), before);
    RecordProperty("taper_integral_error", lammtest::Figure(worst));
}

TEST(Romberg, ExtrapolatesSmoothIntegralsAndAcceptsZero) {
    EXPECT_NEAR(qromb([](double r) { return std::exp(r); }, 0, 1), M_E - 1, 1e-7);
    EXPECT_NEAR(qromb([](double r) { return std::sin(r); }, 0, M_PI), 2, 1e-6);
    int calls = 0;
    EXPECT_EQ(qromb(
                  [&calls](double) {
                      ++calls;
                      return 0.0;
                  },
                  0, 1),
              0);
    EXPECT_LE(calls, 17);
}

class LinearCell : public gstest::GlobalSolverTest {};

TEST_F(LinearCell, PlateauDecaysWithoutRadialDilutionAndTheAmountIsKept) {
    const double s = 4.4, D = 6e-7;
    bModelLinearGeometry = 1;
    bTrackTotalAmount = 1;
    Allocate(500, false);
    Load(1);
    Start(s, D, {600, 1200, 1800});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_LT(WorstPlateauError(s, 1), 1e-5);
    const double loaded =
        1.2 * (static_cast<float>(gstest::kBottom) - static_cast<float>(gstest::kMeniscus));
    EXPECT_NEAR(LammSolverState.dTotalAmount / loaded, 1, 1e-10);
    bModelLinearGeometry = 0;
}

}  // namespace
