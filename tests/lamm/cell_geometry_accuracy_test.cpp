// The fixed-grid solver in the cells of constant width and in the external
// loading cell against the laws of sedimentation in a cell whose cross-section
// does not grow with the radius: one species of 4.4 S and 6e-7 cm^2/s at
// 50000 rpm, 40 scans over 3 h, meniscus 6.0 and bottom 7.2 cm.
//
// With the velocity s w^2 r and no radial dilution, the plateau falls as
// c0 exp(-s w^2 t), and the amount between the meniscus and a radius R inside
// the plateau, A(R) = c_p (R - rb), moves the equivalent boundary
// rb = R - A(R) / c_p as m exp(s w^2 t), both exactly, whatever D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "lamm/geometry_fe_integrals.h"
#include "tests/lamm/global_solver_fixture.h"

namespace {

constexpr double kS = 4.4;
constexpr double kD = 6e-7;
constexpr int kScans = 40;
constexpr double kRunSeconds = 3 * 3600;
// The plateau radius of the equivalent boundary, ahead of the taper of the
// external loading cell even without oil.
constexpr double kPlateauRadius = 7.05;
// The cell ends as the model holds them, in single precision.
const double kM = static_cast<float>(gstest::kMeniscus);
const double kB = static_cast<float>(gstest::kBottom);

std::vector<double> ScanTimes() {
    std::vector<double> times;
    for (int k = 1; k <= kScans; ++k) {
        times.push_back(kRunSeconds * k / kScans);
    }
    return times;
}

// The boundary lies clear of the plateau radius: five spreads of the
// diffusing boundary, stretched as the radius grows, ahead of it.
bool BoundaryClearOfPlateauRadius(double t) {
    const double stretch = std::exp(kS * 1e-13 * gstest::Omega2() * t);
    const double rb = kM * stretch;
    return rb + 5 * std::sqrt(2 * kD * t) * stretch < kPlateauRadius;
}

// ∫ c dr from the meniscus to the node nearest R: with linear hats the
// trapezoid of the nodes is the exact integral.
struct Amount {
    double a;
    double r;
    double c;
};
Amount AmountUpTo(const gstest::Snapshot& s, double R) {
    Amount out{0, s.r[1], s.c[1]};
    for (std::size_t i = 2; i < s.r.size() && s.r[i] <= R; ++i) {
        out.a += (s.r[i] - s.r[i - 1]) * (s.c[i] + s.c[i - 1]) / 2;
        out.r = s.r[i];
        out.c = s.c[i];
    }
    return out;
}

struct Figures {
    double worstBoundary = 0;  // cm
    double worstPlateau = 0;   // of c0
    int checkedScans = 0;
};

class CellGeometryAccuracy : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        bTrackTotalAmount = 1;
    }
    void TearDown() override {
        bTrackTotalAmount = 0;
        fOilVolume = oil_;
        GlobalSolverTest::TearDown();
    }

    // One solve of a unit loading on n points. The scheme keeps the laws of
    // the boundary, the plateau and the amount whatever the spacing (on 200
    // points within 2e-8, as on 400 and 1000), so a coarse grid shows them.
    void Solve(int n) {
        Allocate(n, false);
        Load(1);
        Start(kS, kD, ScanTimes());
        RunLammFE();
        ASSERT_EQ(snapshots.size(), static_cast<std::size_t>(kScans));
    }

    // The equivalent boundary and the plateau of every scan whose boundary
    // is clear of the plateau radius.
    Figures BoundaryAndPlateau() const {
        Figures f;
        for (const gstest::Snapshot& s : snapshots) {
            if (!BoundaryClearOfPlateauRadius(s.time)) {
                continue;
            }
            const double decay = std::exp(-kS * 1e-13 * gstest::Omega2() * s.time);
            const Amount a = AmountUpTo(s, kPlateauRadius);
            const double rb = a.r - a.a / a.c;
            f.worstBoundary = std::max(f.worstBoundary, std::fabs(rb - kM / decay));
            f.worstPlateau = std::max(f.worstPlateau, std::fabs(a.c - decay));
            ++f.checkedScans;
        }
        return f;
    }

  private:
    float oil_ = fOilVolume;
};

TEST_F(CellGeometryAccuracy, ConstantWidthCellsFollowTheExactBoundaryAndPlateau) {
    for (std::uint8_t* flag : {&bModelLinearGeometry, &bModelGeometry282}) {
        SCOPED_TRACE(flag == &bModelLinearGeometry ? "linear cell" : "third geometry");
        bModelLinearGeometry = bModelGeometry282 = 0;
        *flag = 1;
        ASSERT_NO_FATAL_FAILURE(Solve(200));
        const Figures f = BoundaryAndPlateau();
        EXPECT_GE(f.checkedScans, 20);
        EXPECT_LT(f.worstBoundary, 1e-4);
        EXPECT_LT(f.worstPlateau, 1e-5);
        // ∫ c dr over the whole column, unit height: the loading (b - m).
        for (const gstest::Snapshot& s : snapshots) {
            const double whole = AmountUpTo(s, kB + 1).a;
            EXPECT_NEAR(whole / (kB - kM), 1, 1e-10) << s.time;
        }
        EXPECT_NEAR(LammSolverState.dTotalAmount / (1.2 * (kB - kM)), 1, 1e-10);
        std::printf("%s: rb within %.3g cm, plateau within %.3g over %d scans\n",
                    flag == &bModelLinearGeometry ? "linear" : "third", f.worstBoundary,
                    f.worstPlateau, f.checkedScans);
    }
    bModelLinearGeometry = bModelGeometry282 = 0;
}

TEST_F(CellGeometryAccuracy, ExternalLoadingCellKeepsItsTaperedAmount) {
    bModelExternalLoading = 1;
    // No oil: the whole taper, 0.0373 cm deep, narrows the column by 0.311.
    fOilVolume = 0;
    ASSERT_NO_FATAL_FAILURE(Solve(200));
    const Figures f = BoundaryAndPlateau();
    EXPECT_GE(f.checkedScans, 20);
    EXPECT_LT(f.worstBoundary, 1e-4);
    EXPECT_LT(f.worstPlateau, 1e-5);
    // ∫ g dr = (b - m) - 0.311 * 0.0373 / 2 of the unit loading, 1.2 cm high.
    const double loaded = 1.2 * ((kB - kM) - 0.311 * 0.0373 / 2);
    EXPECT_NEAR(LammSolverState.dTotalAmount / loaded, 1, 1e-10);
    std::printf("external loading: rb within %.3g cm, plateau within %.3g, amount %.3g\n",
                f.worstBoundary, f.worstPlateau, LammSolverState.dTotalAmount / loaded - 1);
    bModelExternalLoading = 0;
}

TEST_F(CellGeometryAccuracy, OilFillingTheTaperLeavesTheLinearCell) {
    bModelLinearGeometry = 1;
    ASSERT_NO_FATAL_FAILURE(Solve(150));
    const std::vector<gstest::Snapshot> linear = snapshots;
    bModelLinearGeometry = 0;
    bModelExternalLoading = 1;
    fOilVolume = 0.0125f;
    ASSERT_NO_FATAL_FAILURE(Solve(150));
    bModelExternalLoading = 0;
    double worst = 0;
    for (std::size_t k = 0; k < snapshots.size(); ++k) {
        ASSERT_EQ(snapshots[k].c.size(), linear[k].c.size());
        for (std::size_t i = 1; i < snapshots[k].c.size(); ++i) {
            worst = std::max(worst, std::fabs(snapshots[k].c[i] - linear[k].c[i]));
        }
    }
    EXPECT_LT(worst, 1e-6);
}

}  // namespace
