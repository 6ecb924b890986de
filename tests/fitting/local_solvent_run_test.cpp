// A discrete species in the inhomogeneous solvent run by its own per-species
// solver: the solvent's gradient changes the signal from that in water, and
// the signal is the one the global fixed-grid solver computes with the same
// settings, for the static gradient of a compressed solvent and the dynamic
// one of a co-solute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/species_loop.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/solvent_gradient_factors.h"
#include "simulation_fixture.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

namespace {

using Signals = std::vector<std::vector<float>>;

class LocalSolventRun : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        MakeScans({1200, 2400, 3600}, 6.0, 7.2, 0.004);
        bClaverie = 1;
        bMovingHat = 0;
        // The two solvers' agreement and the solvent's shift show on 300
        // points as on 600.
        UseFixedGrid(300);
        LocalSolventParams = LocalSolventParamsRecord{};
        SolventGradientParams = SolventGradientParamsRecord{};
        SolutionParams.fVbar = 0.73f;
        SolutionParams.fVRho = 0.73f * SolutionParams.fBufferDensity;
        SetSpecies(1, 1.0f, 6.0f, 4.0f);
    }
    void TearDown() override {
        FreeCosoluteArrays();
        FreeSolventGradientFactors();
        FixedGridSimulationTest::TearDown();
    }

    static Signals PerSpecies() {
        CollectModelParams();
        EXPECT_TRUE(RunLammIdealSim(nullptr));
        return Fits();
    }
    static Signals Global() {
        CollectModelParams();
        EXPECT_TRUE(SimulateSpeciesGlobally(nullptr));
        return Fits();
    }

    // The largest difference of two runs inside the fitting limits.
    static double LargestDifference(const Signals& a, const Signals& b) {
        double largest = 0;
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= pnPoints[k]; ++j) {
                const float r = ppRadius[k][j];
                if (r < FitLeftLim || r > FitRightLim) {
                    continue;
                }
                largest = std::max(largest, double(std::fabs(a[k][j - 1] - b[k][j - 1])));
            }
        }
        return largest;
    }
};

TEST_F(LocalSolventRun, PerSpeciesSolverFollowsTheGradientAsTheGlobalSolverDoes) {
    bInhomogeneousSolvent = 0;
    const Signals water = PerSpecies();
    const struct {
        const char* name;
        bool dynamic;
        double cosoluteS, cosoluteD;
    } cases[] = {
        {"static gradient of a strongly compressible solvent", false, 0, 0},
        {"dynamic gradient of a still co-solute", true, 0, 0},
        {"dynamic gradient of a sedimenting co-solute", true, 0.5, 1e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSolventParamsRecord& l = LocalSolventParams;
        SolventGradientParamsRecord& g = SolventGradientParams;
        bInhomogeneousSolvent = 1;
        l.bCompressibleSolvent = !c.dynamic;
        l.bDynamicGradient = c.dynamic;
        l.dCompressibility = 5e-3;
        l.fSolventDensity = 1.0f;
        l.fRelativeViscosity = 1.1f;
        l.fBuoyancyVbar = c.dynamic ? 0.75f : SolutionParams.fVbar;
        l.pViscosityCoefficients = {0, 1.3, 0, 5};
        l.nViscosityCoefficients = 3;
        l.pDensityCoefficients = {0, 1.04, 0, 2};
        l.nDensityCoefficients = 3;
        g.bCosoluteActive = c.dynamic;
        g.bNonidealCosolute = 0;
        g.nCosoluteGridPoints = 200;
        g.dCosoluteLoading = 1.0;
        g.dCosoluteSed = c.cosoluteS;
        g.dCosoluteDiff = c.cosoluteD;
        const Signals own = PerSpecies();
        const Signals global = Global();
        // The solvent moves the boundary well beyond the two solvers'
        // difference, and the two agree within 2e-3 of the loading.
        EXPECT_GT(LargestDifference(own, water), 0.05);
        EXPECT_LT(LargestDifference(own, global), 2e-3);
        RecordProperty(std::string("per_species_vs_global_") + (c.dynamic ? "dynamic" : "static") +
                           (c.cosoluteS > 0 ? "_sedimenting" : ""),
                       std::to_string(LargestDifference(own, global)));
    }
}

// Without compression the static gradient is a uniform solvent: the species
// moves as in water with s scaled by the viscosity and buoyancy ratios and D
// by the viscosity ratio. Switched off, the model leaves water.
TEST_F(LocalSolventRun, UniformSolventScalesSAndDAndTheModelOffIsWater) {
    LocalSolventParamsRecord& l = LocalSolventParams;
    l.bCompressibleSolvent = 1;
    l.dCompressibility = 0;
    l.fSolventDensity = 1.1f;
    l.fRelativeViscosity = 1.2f;
    bInhomogeneousSolvent = 0;
    const Signals water = PerSpecies();
    bInhomogeneousSolvent = 1;
    const Signals uniform = PerSpecies();
    bInhomogeneousSolvent = 0;
    EXPECT_EQ(LargestDifference(PerSpecies(), water), 0);
    const double vbar = SolutionParams.fVbar;
    const double buoyancy = (1 - vbar * 1.1f) / (1 - vbar * 0.99823);
    SetSpecies(1, 1.0f, static_cast<float>(6.0 / 1.2f), static_cast<float>(4.0 * buoyancy / 1.2f));
    const Signals scaled = PerSpecies();
    EXPECT_GT(LargestDifference(uniform, water), 0.05);
    EXPECT_LT(LargestDifference(uniform, scaled), 2e-4);
}

}  // namespace
