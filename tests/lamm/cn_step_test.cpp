// The Crank-Nicolson step of the default scheme on its own: what the
// transport matrix holds for s = 0 and D = 0, conservation of the amount
// without outflow (also on an irregular grid), loss through the outflow,
// reuse of the factorization, moving the end row, and the repair at the lower
// end of the active range.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kStepN = 60;

class CrankNicolson : public ::testing::Test {
  protected:
    // A grid of kStepN points from 6.0 to 7.2, irregular when asked, with a
    // boundary-like profile loaded.
    void MakeGrid(double s, double D, bool irregular) {
        lamm.fMeniscus = 6.0;
        lamm.fBottom = 7.2;
        lamm.fS = s;
        lamm.fD = D;
        lamm.fRpm = 50000;
        lamm.bRotorAcceleration = 0;
        lamm.nGrid = kStepN;
        ASSERT_TRUE(lamm.AllocateGrid());
        if (irregular) {
            for (int i = 1; i <= kStepN; ++i) {
                const double u = (i - 1.0) / (kStepN - 1);
                lamm.pRadius[i] = 6.0 + 1.2 * (u + 0.15 * std::sin(M_PI * u) * u);
            }
            lamm.bNonUniformGrid = 1;
        }
        for (int i = 1; i <= kStepN; ++i) {
            lamm.pConc[i] = 1 / (1 + std::exp(-(lamm.pRadius[i] - 6.3) / 0.03));
        }
        lamm.AllocateSchemeArrays();
        lamm.iActiveFirst = 1;
        lamm.iActiveLast = kStepN;
        lamm.AssembleMatrices(kStepN);
    }
    void Step(double dt) {
        for (int i = 1; i <= kStepN; ++i) {
            lamm.pConcOld[i] = lamm.pConc[i];
        }
        lamm.CrankNicolsonStep(dt);
    }
    double Amount() const {
        double sum = 0;
        for (int i = 1; i <= kStepN; ++i) {
            sum += lamm.NodeWeight(i, kStepN) * lamm.pConc[i];
        }
        return sum;
    }

    platform::headless::Session session;
    CLammIdeal lamm;
};

TEST_F(CrankNicolson, TransportMatrixOfEachTerm) {
    const double omega2s = std::pow(50000 * 2 * M_PI / 60, 2) * 4e-13;
    MakeGrid(0, 6e-7, true);
    for (int i = 2; i < kStepN; ++i) {
        EXPECT_NEAR(lamm.pStiffDiag[i], -6e-7 * lamm.DiffusionIntegral(i, i, kStepN), 1e-18);
        EXPECT_NEAR(lamm.pStiffUpper[i], -6e-7 * lamm.DiffusionIntegral(i, i + 1, kStepN), 1e-18);
    }
    MakeGrid(4, 0, true);
    for (int i = 2; i < kStepN; ++i) {
        EXPECT_NEAR(lamm.pStiffLower[i], omega2s * lamm.SedimentationIntegral(i, i - 1, kStepN),
                    1e-18);
        EXPECT_NEAR(lamm.pStiffDiag[i], omega2s * lamm.SedimentationIntegral(i, i, kStepN), 1e-18);
    }
    MakeGrid(0, 0, false);
    const std::vector<double> before(lamm.pConc + 1, lamm.pConc + kStepN + 1);
    Step(100);
    for (int i = 1; i <= kStepN; ++i) {
        EXPECT_NEAR(lamm.pConc[i], before[i - 1], 1e-15) << i;
    }
}

TEST_F(CrankNicolson, StepsConserveTheAmountWithoutOutflow) {
    for (const bool irregular : {false, true}) {
        for (const double s : {4.0, -4.0}) {
            MakeGrid(s, 6e-7, irregular);
            const double start = Amount();
            for (int k = 0; k < 20; ++k) {
                Step(30);
            }
            EXPECT_NEAR(Amount() / start, 1, 1e-13) << irregular << " " << s;
        }
    }
}

TEST_F(CrankNicolson, OutflowLetsMaterialLeaveEveryStep) {
    for (const double s : {4.0, -4.0}) {
        MakeGrid(s, 6e-7, false);
        for (int i = 1; i <= kStepN; ++i) {
            lamm.pConc[i] = 1;
        }
        lamm.CLbShutOffBackDiffusion = 1;
        lamm.AssembleMatrices(kStepN);
        double amount = Amount();
        for (int k = 0; k < 10; ++k) {
            Step(30);
            EXPECT_LT(Amount(), amount) << s << " step " << k;
            amount = Amount();
        }
    }
}

TEST_F(CrankNicolson, ReusedFactorsGiveTheRebuiltResult) {
    MakeGrid(4, 6e-7, true);
    Step(20);
    Step(20);  // reuses the factors of the first step
    const std::vector<double> reused(lamm.pConc + 1, lamm.pConc + kStepN + 1);
    MakeGrid(4, 6e-7, true);
    Step(20);
    lamm.bRebuildStepMatrices = 1;
    Step(20);
    EXPECT_EQ(std::vector<double>(lamm.pConc + 1, lamm.pConc + kStepN + 1), reused);
}

TEST_F(CrankNicolson, MovingTheEndRowMatchesADirectBuild) {
    for (const bool irregular : {false, true}) {
        MakeGrid(4, 6e-7, irregular);
        lamm.CLbShutOffBackDiffusion = 1;
        lamm.AssembleMatrices(kStepN);
        lamm.MoveMatrixEnd(20);
        lamm.MoveMatrixEnd(40);
        const LammMainSchemeState moved = lamm;
        lamm.AssembleMatrices(40);
        for (int i = 1; i <= 40; ++i) {
            EXPECT_NEAR(moved.pMassDiag[i], lamm.pMassDiag[i], 1e-15) << i;
            EXPECT_NEAR(moved.pMassUpper[i], lamm.pMassUpper[i], 1e-15) << i;
            EXPECT_NEAR(moved.pStiffLower[i], lamm.pStiffLower[i], 1e-18) << i;
            EXPECT_NEAR(moved.pStiffDiag[i], lamm.pStiffDiag[i], 1e-18) << i;
            EXPECT_NEAR(moved.pStiffUpper[i], lamm.pStiffUpper[i], 1e-18) << i;
        }
        EXPECT_EQ(moved.iMatrixLast, 40);
    }
}

// With s = D = 0 the step leaves the profile nearly as it is (the solve
// starts from a zero below the active range), so the window at the lower end
// of the active range is close to what the test loads.
class LowerEnd : public CrankNicolson {
  protected:
    void Load(const double (&window)[5]) {
        MakeGrid(0, 0, false);
        lamm.fDepletionLevel = 1e-6;
        lamm.iActiveFirst = 4;
        for (int i = 1; i <= kStepN; ++i) {
            lamm.pConc[i] = i < 3 ? 0 : 1e-3 * i;
        }
        for (int k = 0; k < 5; ++k) {
            lamm.pConc[3 + k] = window[k];
        }
        Step(10);
    }
    double Window(int k) const { return lamm.pConc[3 + k]; }
};

TEST_F(LowerEnd, AnAlternatingWindowBecomesARampOfTheSameSum) {
    const double window[5] = {7e-7, 1e-7, 5e-7, 8e-7, 1.2e-6};
    Load(window);
    const double ramp[5] = {5, 10, 20, 40, 60};
    double sum = 0;
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(Window(k) / Window(0), ramp[k] / 5, 1e-12) << k;
        sum += Window(k);
    }
    EXPECT_NEAR(sum, 3.3e-6, 0.05 * 3.3e-6);
    EXPECT_EQ(lamm.bSingularMatrix, 0);
}

// A smoothly rising window is a sound profile at the edge of the depleted
// region: the step stands as it is.
TEST_F(LowerEnd, ASmoothlyRisingWindowIsKept) {
    const double window[5] = {1e-7, 2e-7, 4e-7, 8e-7, 1.6e-6};
    Load(window);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(Window(k), window[k], 0.1 * window[k]) << k;
    }
    EXPECT_GT(Window(4) / Window(0), 13);  // a ramp would rise by 12
    EXPECT_EQ(lamm.bSingularMatrix, 0);
}

TEST_F(LowerEnd, ANegativeWindowFailsTheStepAndRestoresTheProfile) {
    const double window[5] = {-4e-6, -2e-6, -1e-6, 1e-7, 2e-7};
    Load(window);
    EXPECT_EQ(lamm.bSingularMatrix, 1);
    for (int i = 2; i <= kStepN; ++i) {
        EXPECT_EQ(lamm.pConc[i], lamm.pConcOld[i]) << i;
    }
    EXPECT_FALSE(session.shownBox("tridag"));
}

}  // namespace
