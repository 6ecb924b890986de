// Electrophoresis on the fixed grid against the exact solution of a constant
// drift v and diffusion D from a uniform loading c0 in a column closed at the
// meniscus (tests/support/closed_column_drift.h). (The two-term form without
// the last term and with the exponential term subtracted holds c(0) at zero
// and loses amount through the meniscus: it is not the closed column.) Column
// 0.4 cm, v 2 um/s, D 5e-7 cm^2/s, 40 scans to 1200 s; the profile is
// compared farther than 0.05 cm from the far end, where the drift piles the
// species up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/lamm/global_solver_fixture.h"
#include "tests/support/closed_column_drift.h"

namespace {

constexpr double kColumn = 0.4;
constexpr double kElectrophoresisV = 2;  // um/s
constexpr double kElectrophoresisD = 5e-7;
constexpr int kElectrophoresisScans = 40;
constexpr double kElectrophoresisRunSeconds = 1200;

double Exact(double x, double t) {
    return drift_column::Concentration(x, t, kElectrophoresisV * 1e-4, kElectrophoresisD);
}

class ElectrophoresisAccuracy : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        bModelElectrophoresis = 1;
        Bottom.fValue = static_cast<float>(gstest::kMeniscus + kColumn);
        FitLeftLim = 6.01f;
        FitRightLim = 6.35f;
    }
    void TearDown() override {
        bModelElectrophoresis = 0;
        GlobalSolverTest::TearDown();
    }

    // The largest rms deviation of a scan from the exact profile on n points.
    double WorstRms(int n) {
        Allocate(n, false);
        Load(1);
        std::vector<double> times;
        for (int k = 1; k <= kElectrophoresisScans; ++k) {
            times.push_back(kElectrophoresisRunSeconds * k / kElectrophoresisScans);
        }
        Start(kElectrophoresisV, kElectrophoresisD, times);
        RunLammFE();
        EXPECT_EQ(snapshots.size(), static_cast<std::size_t>(kElectrophoresisScans));
        const double m = Meniscus.fValue;
        const double far = Bottom.fValue - 0.05;
        double worst = 0;
        for (const gstest::Snapshot& s : snapshots) {
            double sum = 0;
            int count = 0;
            for (std::size_t i = 1; i < s.r.size() && s.r[i] <= far; ++i) {
                const double d = s.c[i] - Exact(s.r[i] - m, s.time);
                sum += d * d;
                ++count;
            }
            worst = std::max(worst, std::sqrt(sum / count));
        }
        return worst;
    }
};

TEST_F(ElectrophoresisAccuracy, DriftAndDiffusionFollowTheExactColumnSolution) {
    const double coarse = WorstRms(400);
    const double fine = WorstRms(800);
    EXPECT_LT(fine, 2e-4);
    EXPECT_LT(fine, coarse);
    std::printf("electrophoresis: rms within %.3g (400 points), %.3g (800 points) of c0\n", coarse,
                fine);
}

}  // namespace
