// Late fixed-grid solutions against the equilibrium signal the species loop
// uses for equilibrium data: a short column run for many relaxation times
// holds the loading in c0 x span exp(x (r^2 - m^2)) / (exp(x span) - 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fitting/equilibrium_kernels.h"
#include "tests/lamm/global_solver_fixture.h"
#include "tests/lamm/lamm_fixture.h"

namespace {

class EquilibriumApproach : public gstest::GlobalSolverTest {};

TEST_F(EquilibriumApproach, LateFixedGridProfilesAreTheEquilibriumExponential) {
    const double s = 3, D = 6e-7, rpm = 10000;
    const double m = 6.9f, b = 7.2f;
    Meniscus.fValue = static_cast<float>(m);
    FitLeftLim = 6.91f;
    FitRightLim = 7.19f;
    Allocate(200, false);
    Load(1);
    Start(s, D, {2e5, 4e5}, 0.01, rpm);
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 2u);
    const double x = s * 1e-13 * gstest::Omega2(rpm) / (2 * D);
    const gstest::Snapshot& last = snapshots.back();
    double worst = 0;
    for (std::size_t i = 1; i < last.r.size(); ++i) {
        const double c = EquilibriumProfile(last.r[i], x, 1, m, b);
        worst = std::max(worst, std::fabs(last.c[i] / c - 1));
    }
    EXPECT_LT(worst, 1e-3);
    RecordProperty("fixed_grid_equilibrium_error", lammtest::Figure(worst));
}

}  // namespace
