// The reacting system A + B = AB as the simulation driver runs it: its slots
// carried into the record with the complex of the loading mixture and AB's
// mass derived, and two components that do not bind giving the signal of
// one ideal species computed by the per-species solver, with the entries
// and the solver options as they were before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "simulation_fixture.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/reacting_system_params.h"

namespace {

class ReactingSystemRun : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        ReactingSystemParams = ReactingSystemParamsRecord{};
        bModelHeteroAB = 0;
        UseFixedGrid(800);
    }
    void TearDown() override {
        bModelHeteroAB = 0;
        FixedGridSimulationTest::TearDown();
    }
};

TEST_F(ReactingSystemRun, TheSlotsFillTheRecordWithTheComplexDerived) {
    bModelHeteroAB = 1;
    struct Row {
        bool asM;
        float loadA, loadB, eA, eB, logK;
        float complex;  // by hand: (S - sqrt(S^2 - 4ab))/2, S = a + b + 1/K
    };
    const Row rows[] = {
        {true, 0.5f, 0.5f, 1, 1, 0, 0.1339746f},    // S = 2: (2 - sqrt(3))/2
        {true, 0.8f, 0.4f, 2, 1, 1, 0.2438447f},    // a = b = 0.4, S = 0.9
        {false, 0.6f, 0.6f, 1, 1, -1, 0.0322355f},  // S = 11.2
    };
    for (const Row& row : rows) {
        FitControl.bParamsAsM = row.asM;
        float* v = ModelParams.pValue;
        v[1] = 60000;
        v[2] = 90000;
        v[3] = 12345;
        v[4] = row.eA;
        v[5] = 3;
        v[6] = 5;
        v[7] = 7;
        v[8] = row.logK;
        v[9] = row.loadA;
        v[10] = row.loadB;
        v[12] = row.eB;
        ModelParams.pFloated[8] = 1;
        ModelParams.pFloated[11] = ModelParams.pFloated[3] = ModelParams.pFloated[4] = 1;
        ApplyModelParams();
        const ReactingSystemParamsRecord& p = ReactingSystemParams;
        EXPECT_FLOAT_EQ(p.fLoadSignalA, row.loadA);
        EXPECT_FLOAT_EQ(p.fExtinctionA, row.eA);
        EXPECT_FLOAT_EQ(p.fExtinctionB, row.eB);
        EXPECT_FLOAT_EQ(p.fSedAB, 7);
        EXPECT_FLOAT_EQ(p.fLogEqConstant, row.logK);
        EXPECT_EQ(p.iLogEqConstantFloated, 1);
        EXPECT_FLOAT_EQ(p.fMassOrDiffA, 60000);
        // As a mass AB's is MA + MB; as D the entry stays.
        EXPECT_FLOAT_EQ(ModelParams.pValue[3], row.asM ? 150000.0f : 12345.0f);
        EXPECT_FLOAT_EQ(p.fMassOrDiffAB, ModelParams.pValue[3]);
        EXPECT_NEAR(ModelParams.pValue[11], row.complex, 1e-6) << row.logK;
        EXPECT_DOUBLE_EQ(p.dExtinctionAB, double(row.eA) + row.eB);
        for (const int slot : {3, 4, 11, 12}) {
            EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
        }
    }
}

TEST_F(ReactingSystemRun, ComponentsThatDoNotBindAreOneIdealSpecies) {
    MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.004);
    FitControl.bParamsAsM = 0;
    // The ideal species of the summed loading by the per-species solver.
    SetSpecies(1, 1.0f, 6.0f, 4.0f);
    CollectModelParams();
    bClaverie = 1;
    bMovingHat = 0;
    RunDiscreteSed(nullptr);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    const std::vector<std::vector<float>> ideal = Fits();

    bModelDiscreteSpecies = 0;
    bModelHeteroAB = 1;
    bMovingHat = 1;
    bClaverie = 0;
    FreeLammArrays();
    DiscreteSpecies = DiscreteSpeciesRecord{};
    float* v = ModelParams.pValue;
    v[1] = v[2] = v[3] = 6;  // D (1e-7 cm^2/s)
    v[5] = v[6] = v[7] = 4;  // s
    v[8] = -20;              // log10 K: nothing binds
    v[9] = 0.4f;             // loading signals
    v[10] = 0.3f;
    v[4] = 1;  // extinction coefficients
    v[12] = 0.5f;
    ApplyModelParams();
    LammSolverState.dMaxDcOverC = 1;  // the fixed step (s)
    const ReactingSystemParamsRecord entered = ReactingSystemParams;
    CurrentPlots.bFitCurvesValid = 0;
    RunDiscreteSed(nullptr);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(LammSolverState.bSolverFailed, 0);
    EXPECT_EQ(LammSolverState.bDiscretizationError, 0);
    double worst = 0;
    for (int k = 1; k <= nScans; ++k) {
        for (int j = 1; j <= pnPoints[k] && ppRadius[k][j] <= FitRightLim; ++j) {
            worst = std::max(worst, std::fabs(double(ppFit[k][j]) - 0.7 * ideal[k][j - 1]));
        }
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3e", worst);
    RecordProperty("unbound_reacting_vs_ideal", figure);
    EXPECT_LT(worst, 2e-3);
    // The entries are kept (not the run's D) and the moving hat is still chosen.
    EXPECT_FLOAT_EQ(ReactingSystemParams.fMassOrDiffA, entered.fMassOrDiffA);
    EXPECT_FLOAT_EQ(ReactingSystemParams.fSedAB, entered.fSedAB);
    EXPECT_EQ(bMovingHat, 1);
    EXPECT_EQ(bFixedTimeStep, 0);
}

}  // namespace
