// A zone-loaded band on the moving hat against the moment law of the sector:
// a 0.02 cm lamella of 4.4 S and 6e-7 cm^2/s at the meniscus, 50000 rpm,
// scans to 2 h. With no flux through either end of the sector, the band's
// mean square radius <r^2> = ∫ r^3 c dr / ∫ r c dr obeys
// d<r^2>/dt = 2 s w^2 <r^2> + 4 D once the band has left the meniscus, so
// <r^2>(t) + 2D/(s w^2) grows as exp(2 s w^2 t); the amount ∫ r c dr stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/lamm/global_solver_fixture.h"

namespace {

constexpr double kZoneS = 4.4;
constexpr double kZoneD = 6e-7;
constexpr double kLamella = 0.02;
constexpr int kZoneScans = 40;
constexpr double kZoneRunSeconds = 2 * 3600;

// ∫ r^k c dr of a profile linear between its nodes: three-point Gauss on
// each element is exact for these polynomials of degree 4 and less.
double Moment(const gstest::Snapshot& s, int k) {
    const double x[] = {-std::sqrt(0.6), 0, std::sqrt(0.6)};
    const double w[] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    double sum = 0;
    for (std::size_t i = 2; i < s.r.size(); ++i) {
        const double a = s.r[i - 1], b = s.r[i], h = b - a;
        for (int q = 0; q < 3; ++q) {
            const double u = (x[q] + 1) / 2;
            const double r = a + u * h;
            const double c = s.c[i - 1] + u * (s.c[i] - s.c[i - 1]);
            sum += w[q] * h / 2 * std::pow(r, k) * c;
        }
    }
    return sum;
}

double MeanSquareRadius(const gstest::Snapshot& s) {
    return Moment(s, 3) / Moment(s, 1);
}

// The band is clear of both ends: each end node holds less than 1e-4 of the
// loading. The flux-free ends add 2 D (m^2 c(m) - b^2 c(b)) / ∫ r c dr to the
// law's rate, which then changes <r^2> by less than 1e-6 of itself over the
// rest of the run, as the meniscus tail decays within minutes.
bool ClearOfBothEnds(const gstest::Snapshot& s) {
    return std::fabs(s.c[1]) < 1e-4 && std::fabs(s.c.back()) < 1e-4;
}

struct ZoneFigures {
    double last = 0;         // <r^2> of the last scan
    double worstLaw = 0;     // relative deviation of <r^2> from the law
    double worstAmount = 0;  // relative change of ∫ r c dr
    int checkedScans = 0;
};

class ZoneLoadingAccuracy : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        bModelZone = 1;
    }
    void TearDown() override {
        bModelZone = 0;
        GlobalSolverTest::TearDown();
    }

    // The lamella on n points of the moving hat, solved to 2 h; the law
    // checked from the first scan clear of both ends.
    ZoneFigures Solve(int n) {
        ZoneFigures f;
        Allocate(n, true);
        const int N = LammSolverState.nAllocatedPoints;
        const double edge = LammSolverArrays.pRadius[1] + kLamella;
        for (int i = 1; i <= N; ++i) {
            LammSolverArrays.pConc[i] = LammSolverArrays.pRadius[i] <= edge ? 1.0 : 0.0;
        }
        gstest::Snapshot start;
        start.r.assign(LammSolverArrays.pRadius, LammSolverArrays.pRadius + N + 1);
        start.c.assign(LammSolverArrays.pConc, LammSolverArrays.pConc + N + 1);
        const double amount = Moment(start, 1);
        std::vector<double> times;
        for (int k = 1; k <= kZoneScans; ++k) {
            times.push_back(kZoneRunSeconds * k / kZoneScans);
        }
        Start(kZoneS, kZoneD, times, 0.01);
        RunLammMovingHat();
        EXPECT_EQ(snapshots.size(), static_cast<std::size_t>(kZoneScans));
        const double a = kZoneS * 1e-13 * gstest::Omega2();
        const double shift = 2 * kZoneD / a;
        const gstest::Snapshot* first = nullptr;
        for (const gstest::Snapshot& s : snapshots) {
            f.worstAmount = std::max(f.worstAmount, std::fabs(Moment(s, 1) / amount - 1));
            if (!ClearOfBothEnds(s)) {
                continue;
            }
            if (first == nullptr) {
                first = &s;
                continue;
            }
            const double law =
                (MeanSquareRadius(*first) + shift) * std::exp(2 * a * (s.time - first->time)) -
                shift;
            f.worstLaw = std::max(f.worstLaw, std::fabs(MeanSquareRadius(s) / law - 1));
            ++f.checkedScans;
        }
        f.last = MeanSquareRadius(snapshots.back());
        return f;
    }
};

TEST_F(ZoneLoadingAccuracy, TheBandsMeanSquareRadiusFollowsTheMomentLaw) {
    const ZoneFigures coarsest = Solve(300);
    const ZoneFigures coarse = Solve(600);
    const ZoneFigures fine = Solve(1200);
    // <r^2> at 2 h converges at least at second order as the grid is halved.
    const double ratio =
        std::fabs(coarsest.last - coarse.last) / std::fabs(coarse.last - fine.last);
    EXPECT_GT(ratio, 4);
    std::printf(
        "zone band: <r^2> at 2 h %.8f / %.8f / %.8f cm^2 on 300 / 600 / 1200 points, "
        "difference ratio %.3g\n",
        coarsest.last, coarse.last, fine.last, ratio);
    EXPECT_GE(coarse.checkedScans, 15);
    EXPECT_GE(fine.checkedScans, 15);
    EXPECT_LT(fine.worstLaw, 1e-4);
    EXPECT_LT(coarse.worstAmount, 1e-6);
    EXPECT_LT(fine.worstAmount, 1e-6);
    std::printf(
        "zone band: <r^2> law within %.3g (600 points), %.3g (1200 points), "
        "amount within %.3g / %.3g over %d scans\n",
        coarse.worstLaw, fine.worstLaw, coarse.worstAmount, fine.worstAmount, fine.checkedScans);
}

}  // namespace
