// The fixed-grid and moving-hat solvers against a four times finer
// per-species solution with a ten times tighter step control, and against
// the per-species solver at its default settings: the rms difference per
// scan, in units of the loading, over a 3 h run at 50000 rpm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "global_solver_fixture.h"
#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"

namespace {

using lammtest::Figure;
using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Times;

struct Case {
    double s, D;
};

class GlobalSolverAccuracy : public gstest::GlobalSolverTest,
                             public ::testing::WithParamInterface<Case> {
  protected:
    // The largest rms difference over the scans between the recorded
    // profiles and a per-species solution on the set's radii inside 7.0 cm
    // (the per-species solver may shut off back-diffusion from the bottom).
    double WorstRms(const ScanSet& set) const {
        double worst = 0;
        for (int k = 1; k <= set.nScans; ++k) {
            const gstest::Snapshot& snap = snapshots[k - 1];
            double sum = 0;
            int n = 0;
            for (int j = 1; j <= set.nPoints && set.radii[j] <= 7.0f; ++j, ++n) {
                const double d = gstest::ValueAt(snap, set.radii[j]) - set.out[k][j];
                sum += d * d;
            }
            worst = std::max(worst, std::sqrt(sum / n));
        }
        return worst;
    }

    // The fixed grid of 1000 points or the moving hat on 600, each with its
    // own step rule: a change of at most 1 % per step, or ten steps a period.
    void Solve(bool movingHat) {
        const Case c = GetParam();
        Allocate(movingHat ? 600 : 1000, movingHat);
        Load(1);
        bAutoSGrid = 1;
        Start(c.s, c.D, Times(300, 36), movingHat ? 0.1 : 0.01);
        if (movingHat) {
            RunLammMovingHat();
        } else {
            RunLammFE();
        }
        ASSERT_EQ(snapshots.size(), 36u);
        ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
    }
};

TEST_P(GlobalSolverAccuracy, AgreesWithTheFineAndTheDefaultPerSpeciesSolution) {
    const Case c = GetParam();
    ScanSet fine(Times(300, 36), gstest::kRpm, 6.0, 7.2, 0.002);
    CLammIdeal reference;
    NumericalControl control;
    control.gridFactor = 20;
    control.minPoints = 400;
    control.maxPoints = 8000;
    Prepare(reference, fine, {.s = c.s, .D = c.D}, control);
    reference.fStepControlSetting = 0.1;
    ASSERT_EQ(reference.Solve(), kLammSolved);
    ScanSet plain(Times(300, 36), gstest::kRpm, 6.0, 7.2, 0.002);
    CLammIdeal defaults;
    Prepare(defaults, plain, {.s = c.s, .D = c.D});
    ASSERT_EQ(defaults.Solve(), kLammSolved);
    for (const bool movingHat : {false, true}) {
        Solve(movingHat);
        const double toFine = WorstRms(fine);
        const double toDefault = WorstRms(plain);
        const std::string name =
            std::string(movingHat ? "moving_hat" : "fixed_grid") + "_s" + Figure(c.s);
        EXPECT_LT(toFine, 1e-3) << name;
        EXPECT_LT(toDefault, 2e-3) << name;
        RecordProperty(name + "_rms_to_fine", Figure(toFine));
        RecordProperty(name + "_rms_to_default", Figure(toDefault));
    }
}

INSTANTIATE_TEST_SUITE_P(Species, GlobalSolverAccuracy,
                         ::testing::Values(Case{4.4, 6e-7}, Case{1, 6e-7}));

}  // namespace
