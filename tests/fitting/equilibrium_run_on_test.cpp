// The equilibrium simulation of the global solvers' one-component models:
// after the last scan the solution runs on to sedimentation equilibrium, and
// the last scan's fit is the equilibrium profile, for the associating
// component (a dimer that does not form) and the reacting system (B not
// loaded, nothing binds) alike. The truth is the equilibrium of one ideal
// species, c(r) = c0 a exp(sigma (r^2 - m^2) / 2) / (exp(a) - 1) with
// sigma = omega^2 s / D and a = sigma (b^2 - m^2) / 2; the earlier scans keep
// their own profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "simulation_fixture.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/reacting_system_params.h"

namespace {

constexpr double kS = 0.1;  // S
constexpr double kD = 6.0;  // 1e-7 cm^2/s
constexpr double kLoading = 0.5;

class EquilibriumRunOn : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        // A short column reaches equilibrium within a few 1e5 s.
        MakeScans({600, 1200, 1800}, 6.9, 7.2, 0.002);
        UseFixedGrid(300);
        bClaverie = 1;
        bMovingHat = 0;
        FitControl.bParamsAsM = 0;
        bModelDiscreteSpecies = 0;
    }
    static double Equilibrium(double r) {
        const double sigma = simtest::Omega2() * kS * 1e-13 / (kD * 1e-7);
        const double m = Meniscus.fValue, b = Bottom.fValue;
        const double a = sigma * (b * b - m * m) / 2;
        return kLoading * a * std::exp(sigma * (r * r - m * m) / 2) / std::expm1(a);
    }
    static void Dimer() {
        bModelMonomerDimer = 1;
        DiscreteSpecies.pMOrD[1] = float(kD);
        DiscreteSpecies.pMOrD[3] = -20;  // log10 K: no dimer forms
        DiscreteSpecies.pS[1] = float(kS);
        DiscreteSpecies.pS[2] = 0.2f;
        DiscreteSpecies.pSpeciesConc[3] = float(kLoading);
        CollectModelParams();
    }
    // The reacting system runs on the moving hat with a fixed step (s), long
    // enough for the run-on to be found stationary.
    static void Reacting() {
        bModelHeteroAB = 1;
        bMovingHat = 1;
        bClaverie = 0;
        LammSolverState.dMaxDcOverC = 100;
        CollectModelParams();  // meniscus, bottom and baseline into their slots
        float* v = ModelParams.pValue;
        v[1] = v[2] = v[3] = float(kD);
        v[5] = v[6] = v[7] = float(kS);
        v[8] = -20;  // log10 K: nothing binds
        v[9] = float(kLoading);
        v[10] = 0;  // B not loaded
        v[4] = v[12] = 1;
    }
};

TEST_F(EquilibriumRunOn, TheLastScansFitIsTheEquilibriumProfile) {
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {{"associating component", Dimer}, {"reacting system", Reacting}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bModelMonomerDimer = bModelHeteroAB = 0;
        bClaverie = 1;
        bMovingHat = 0;
        LammSolverState.dMaxDcOverC = 0.01;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        ModelParams = ModelParamsRecord{};
        FreeLammArrays();
        c.set();
        bSimulateToEquilibrium = 0;
        RunDiscreteSed(nullptr);
        const std::vector<std::vector<float>> atScans = Fits();
        bSimulateToEquilibrium = 1;
        FreeLammArrays();
        RunDiscreteSed(nullptr);
        ASSERT_EQ(LammSolverState.bSolverFailed, 0);
        ASSERT_EQ(LammSolverState.bDiscretizationError, 0);
        const int last = piScanOrder[nScans];
        // The data hold the signal meant: at the last scan's time the
        // profile is still far from equilibrium at the meniscus.
        EXPECT_GT(std::fabs(atScans[last][0] - Equilibrium(Meniscus.fValue)), 0.05);
        double worst = 0;
        for (int j = 1; j <= pnPoints[last]; ++j) {
            const double r = ppRadius[last][j];
            worst = std::max(worst, std::fabs(ppFit[last][j] - Equilibrium(r)) / Equilibrium(r));
        }
        EXPECT_LT(worst, 0.01);
        for (int k = 1; k < nScans; ++k) {
            const int scan = piScanOrder[k];
            for (int j = 1; j <= pnPoints[scan]; ++j) {
                ASSERT_NEAR(ppFit[scan][j], atScans[scan][j - 1], 1e-5) << k << " " << j;
            }
        }
    }
}

}  // namespace
