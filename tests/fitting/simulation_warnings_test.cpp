// The models the global solvers simulate with less than they need: each
// warns once per run with an exclamation box of empty caption and the
// simulation goes on to the fits (the reacting system and the associating
// component on equilibrium data, the associating component in an
// inhomogeneous solvent, a non-diffusing species in the co-solute's
// gradient); a non-diffusing species in the compressed solvent's gradient,
// which the step follows, is simulated without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "simulation_fixture.h"
#include "state/association_params.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/reacting_system_params.h"

namespace {

using platform::headless::Event;

class SimulationWarnings : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.004);
        UseFixedGrid(300);
        bClaverie = 1;
        bMovingHat = 0;
    }
    // Only the flags of the case set; the data are sedimentation velocity.
    static void Reset() {
        bModelDiscreteSpecies = bModelMonomerDimer = bModelHeteroAB = 0;
        bClaverie = 1;
        bMovingHat = 0;
        LammSolverState.dMaxDcOverC = 0.01;
        bEquilibriumData = 0;
        bInhomogeneousSolvent = 0;
        LocalSolventParams = LocalSolventParamsRecord{};
        LammSolverState.bFaxenApproximation = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        ModelParams = ModelParamsRecord{};
        AssocParams = AssociationParamsRecord{};
        ReactingSystemParams = ReactingSystemParamsRecord{};
        FreeLammArrays();
    }
    static void Dimer() {
        bModelMonomerDimer = 1;
        DiscreteSpecies.pMOrD[1] = 6;
        DiscreteSpecies.pMOrD[3] = -20;  // log10 K: no dimer forms
        DiscreteSpecies.pS[1] = 4;
        DiscreteSpecies.pS[2] = 6;
        DiscreteSpecies.pSpeciesConc[3] = 1;
        CollectModelParams();
    }
    // The reacting system runs on the moving hat with a fixed step (s).
    static void Reacting() {
        bModelHeteroAB = 1;
        bMovingHat = 1;
        bClaverie = 0;
        LammSolverState.dMaxDcOverC = 1;
        CollectModelParams();  // meniscus, bottom and baseline into their slots
        float* v = ModelParams.pValue;
        v[1] = v[2] = v[3] = 6;
        v[5] = v[6] = v[7] = 4;
        v[8] = -20;
        v[9] = v[10] = 0.5f;
        v[4] = v[12] = 1;
    }
    // One species that does not diffuse, by its closed-form step.
    static void StepSpecies() {
        bModelDiscreteSpecies = 1;
        LammSolverState.bFaxenApproximation = 1;
        SetSpecies(1, 1.0f, 0.0f, 4.0f);
        CollectModelParams();
    }
    static void CosoluteGradient() {
        bInhomogeneousSolvent = 1;
        LocalSolventParams.bCompressibleSolvent = 0;
        LocalSolventParams.bDynamicGradient = 1;
    }
    static float LargestFit() {
        float largest = 0;
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= pnPoints[k]; ++j) {
                largest = std::max(largest, std::fabs(ppFit[k][j]));
            }
        }
        return largest;
    }
};

TEST_F(SimulationWarnings, EachLimitedModelWarnsAndIsSimulated) {
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* warning;  // nullptr: none
    };
    const char* const kEquilibrium = "not implemented yet for sed eq data";
    const Case cases[] = {
        {"reacting system, equilibrium data",
         [] {
             Reacting();
             bEquilibriumData = 1;
         },
         kEquilibrium},
        {"associating component, equilibrium data",
         [] {
             Dimer();
             bEquilibriumData = 1;
         },
         kEquilibrium},
        {"associating component, inhomogeneous solvent",
         [] {
             Dimer();
             bInhomogeneousSolvent = 1;
         },
         "this model is not implemented yet for inhomogeneous solvent"},
        {"step species, co-solute gradient",
         [] {
             StepSpecies();
             CosoluteGradient();
         },
         "D = 0 or s = 0 models are not implemented yet for inhomogeneous solvent"},
        {"step species, compressed solvent",
         [] {
             StepSpecies();
             bInhomogeneousSolvent = 1;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.set();
        session.clearTranscript();
        CurrentPlots.bFitCurvesValid = 0;
        RunDiscreteSed(nullptr);
        const auto boxes = session.events(Event::Kind::Box);
        if (c.warning == nullptr) {
            EXPECT_TRUE(boxes.empty()) << session.transcriptText();
        } else {
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].text, c.warning);
            EXPECT_EQ(boxes[0].caption, "SIMULATION");
            EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
        }
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
        EXPECT_GT(LargestFit(), 0.1f);
    }
}

}  // namespace
