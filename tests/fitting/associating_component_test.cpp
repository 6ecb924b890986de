// The self-associating first component as the simulation driver runs it:
// its slots carried into the association record with the oligomer values
// derived by hand, and a dimer that does not form giving the signal of the
// ideal species the per-species solver computes, on either solver of the
// component.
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
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"

namespace {

std::string Scientific(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", x);
    return text;
}

class AssociatingComponent : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        AssocParams = AssociationParamsRecord{};
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        bModelNonidealSingle = 0;
        UseFixedGrid(500);
    }
};

TEST_F(AssociatingComponent, TheSlotsFillTheRecordWithTheOligomersDerived) {
    struct Row {
        const char* model;
        std::uint8_t* flag;
        bool asM;
        float m1, s1, s2;
        float oligomer2, oligomer3;  // M or D of the oligomers
    };
    const Row rows[] = {
        {"dimer with M", &bModelMonomerDimer, true, 50000, 4, 6, 100000, 0},
        {"dimer with D", &bModelMonomerDimer, false, 6, 4, 6, 6.0f * 6 / 4 / 2, 0},
        {"trimer with D", &bModelMonomerTrimer, false, 6, 4, 6, 6.0f * 6 / 4 / 3, 0},
        {"1-4-8", &bModelSelfAssoc148, true, 50000, 4, 6, 200000, 400000},
        {"1-2-4", &bModelSelfAssoc124, true, 50000, 4, 6, 100000, 200000},
    };
    for (const Row& row : rows) {
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        *row.flag = 1;
        FitControl.bParamsAsM = row.asM;
        ModelParams.pValue[1] = row.m1;
        ModelParams.pValue[3] = 0.5f;
        ModelParams.pValue[5] = row.s1;
        ModelParams.pValue[6] = row.s2;
        ModelParams.pValue[7] = 1.5f;
        ModelParams.pValue[8] = 9;
        ModelParams.pValue[11] = 0.7f;
        ModelParams.pFloated[3] = 1;
        ApplyModelParams();
        const AssociationParamsRecord& p = AssocParams;
        EXPECT_FLOAT_EQ(p.fLoadConc, 0.7f) << row.model;
        if (row.oligomer3 == 0) {
            EXPECT_FLOAT_EQ(p.fDiff1, row.m1) << row.model;
            EXPECT_FLOAT_EQ(p.fDiff2, row.oligomer2) << row.model;
            EXPECT_FLOAT_EQ(p.fLogAssocK, 0.5f) << row.model;
            EXPECT_EQ(p.bLogAssocKFloated, 1) << row.model;
            EXPECT_FLOAT_EQ(p.fSed2, row.s2) << row.model;
            // The derived oligomer shows in its slot, fixed.
            EXPECT_FLOAT_EQ(ModelParams.pValue[2], row.oligomer2) << row.model;
        } else {
            EXPECT_FLOAT_EQ(p.fOligoMassOrDiff[0], row.m1) << row.model;
            EXPECT_FLOAT_EQ(p.fOligoMassOrDiff[1], row.oligomer2) << row.model;
            EXPECT_FLOAT_EQ(p.fOligoMassOrDiff[2], row.oligomer3) << row.model;
            EXPECT_FLOAT_EQ(p.fOligoLogK[0], 0.5f) << row.model;
            EXPECT_FLOAT_EQ(p.fOligoLogK[1], 1.5f) << row.model;
            EXPECT_FLOAT_EQ(p.fOligoSed[2], 9) << row.model;
            EXPECT_EQ(ModelParams.pFloated[12], 0) << row.model;
        }
        EXPECT_EQ(ModelParams.pFloated[2], 0) << row.model;
    }
}

TEST_F(AssociatingComponent, ADimerThatDoesNotFormIsTheIdealSpeciesOnEitherSolver) {
    MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.004);
    // The ideal species by the per-species solver.
    SetSpecies(1, 1.0f, 6.0f, 4.0f);
    CollectModelParams();
    bClaverie = 1;
    bMovingHat = 0;
    RunDiscreteSed(nullptr);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    const std::vector<std::vector<float>> ideal = Fits();

    for (const bool movingHat : {false, true}) {
        bModelDiscreteSpecies = 0;
        bModelMonomerDimer = 1;
        bClaverie = movingHat ? 0 : 1;
        bMovingHat = movingHat ? 1 : 0;
        bAutoSGrid = 1;
        FreeLammArrays();
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pMOrD[1] = 6;         // D1 (1e-7 cm^2/s)
        DiscreteSpecies.pMOrD[3] = -20;       // log10 K: no dimer
        DiscreteSpecies.pS[1] = 4;            // s1
        DiscreteSpecies.pS[2] = 6;            // s2
        DiscreteSpecies.pSpeciesConc[3] = 1;  // the loading
        CollectModelParams();
        CurrentPlots.bFitCurvesValid = 0;
        RunDiscreteSed(nullptr);
        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << movingHat;
        EXPECT_EQ(LammSolverState.bSolverFailed, 0) << movingHat;
        EXPECT_EQ(LammSolverState.bDiscretizationError, 0) << movingHat;
        // Inside the fitting window: the pile-up at the bottom is a few grid
        // points thick, where the two discretizations differ.
        double worst = 0;
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= pnPoints[k] && ppRadius[k][j] <= FitRightLim; ++j) {
                worst =
                    std::max(worst, std::fabs(static_cast<double>(ppFit[k][j]) - ideal[k][j - 1]));
            }
        }
        EXPECT_LT(worst, 2e-3) << movingHat;
        RecordProperty(
            movingHat ? "unformed_dimer_vs_ideal_moving_hat" : "unformed_dimer_vs_ideal_fixed_grid",
            Scientific(worst));
    }
}

// With the automatic algorithm the component's Run follows from the data and
// the model alone: whatever solver switches and arrays an earlier Run or
// model left, the fits are those of the first Run bit for bit. One scan
// shows a leftover solver or array as well as more would.
TEST_F(AssociatingComponent, TheAutomaticChoiceIgnoresWhatAnEarlierRunLeft) {
    MakeScans({600}, 6.0, 7.2, 0.004);
    UseFixedGrid(100);
    struct Left {
        const char* what;
        std::uint8_t claverie, movingHat, fixedTimeStep;
    };
    const Left leftovers[] = {
        {"no solver chosen", 0, 0, 0},
        {"the fixed grid", 1, 0, 0},
        {"the fixed grid with the fixed step a solver left", 1, 0, 1},
        {"the moving hat", 0, 1, 1},
    };
    for (const float s1 : {0.5f, 40.0f}) {
        bModelDiscreteSpecies = 0;
        bModelMonomerDimer = 1;
        bAutoFEAlgorithm = 1;
        bAutoSGrid = 1;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pMOrD[1] = 6;  // D1 (1e-7 cm^2/s)
        DiscreteSpecies.pMOrD[3] = 1;  // log10 K
        DiscreteSpecies.pS[1] = s1;
        DiscreteSpecies.pS[2] = 1.5f * s1;
        DiscreteSpecies.pSpeciesConc[3] = 1;
        CollectModelParams();
        std::vector<std::vector<float>> first;
        for (const Left& left : leftovers) {
            bClaverie = left.claverie;
            bMovingHat = left.movingHat;
            bFixedTimeStep = left.fixedTimeStep;
            // Twice: the second Run meets the arrays the first left.
            for (int run = 0; run < 2; ++run) {
                CurrentPlots.bFitCurvesValid = 0;
                RunDiscreteSed(nullptr);
                ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << left.what;
                ASSERT_EQ(LammSolverState.bSolverFailed, 0) << left.what;
                if (first.empty()) {
                    first = Fits();
                    ASSERT_GT(*std::max_element(first.back().begin(), first.back().end()), 0.5f);
                }
                EXPECT_TRUE(Fits() == first) << "s1 " << s1 << ", " << left.what << ", run " << run;
            }
        }
    }
}

}  // namespace
