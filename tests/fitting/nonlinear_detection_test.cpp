// The nonlinear-detection transform: the power law and its inverse against
// hand-computed values, the two versions of data and fits it keeps, which of
// them is shown, both rmsd values against a sum computed here, and what a
// re-application keeps: changes made to the shown data, rows whose point
// count changed, scans added later and the noise fitted on the grid.
#include "fitting/nonlinear_detection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "fitting/rmsd.h"
#include "numerics/arrays.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "tests/fitting/simulation_fixture.h"
#include "tests/support/rising_scans.h"

namespace {

using DetectionValues = std::vector<std::vector<float>>;

// Fixture with measured scans, the option's state and the hooks set up anew for each test. Rows
// are compared as 1-based snapshots, and the want values are worked out here from the measured
// snapshot, so an error in the stored copies cannot hide in both sides of a comparison.
class NonlinearDetectionTest : public simtest::SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        // With these hooks, freeing the data set drops the copies and building the grid re-applies
        // the transform. DataLoadedLaterAreLinearizedOnceTheGridIsBuilt depends on both, since it
        // makes no call of its own after the reload.
        LoadHooks.freeNonlinearDetectionCopies = [] { FreeNonlinearDetectionCopies(); };
        LoadHooks.refreshNonlinearDetection = [] { RefreshNonlinearDetection(false); };
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
        // A scan range left on would limit the rmsd to some positions of the time order, while
        // RmsdInDouble sums over all scans.
        bRmsdScanRange = 0;
    }
    void TearDown() override {
        // The option goes off before the base class tears down, so nothing that runs there finds
        // it on. The copies record is reset last.
        NonlinearDetectionState.bNonlinearDetection = 0;
        SimulationTest::TearDown();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
    }

    // Call this with the option off. Making the scans builds the grid, which runs the refresh
    // hook, so with the option on the snapshots could hold linearized values.
    void MakeMeasured() {
        rising_scans::Make();
        measuredData_ = Rows(ppData);
        measuredFit_ = Rows(ppFit);
    }

    // Keeps the 1-based indexing: row 0 is empty and element 0 of each other row is 0. The row
    // length is the current pnPoints, so a snapshot taken before a row is shortened keeps the old
    // numbering.
    static DetectionValues Rows(const std::vector<float*>& arrays) {
        DetectionValues rows(nScans + 1);
        for (int i = 1; i <= nScans; ++i) {
            rows[i].assign(pnPoints[i] + 1, 0.0f);
            std::copy(arrays[i] + 1, arrays[i] + pnPoints[i] + 1, rows[i].begin() + 1);
        }
        return rows;
    }

    // Changes the state record and no data. The tests still have to call one of the transform
    // functions, which return false while bNonlinearDetection is 0.
    static void On(float p, float b) {
        NonlinearDetectionState.bNonlinearDetection = 1;
        NonlinearDetectionState.fNLDPower = p;
        NonlinearDetectionState.fNLDBaseline = b;
    }

    // sqrt(sum (u - v)^2 / count) over the fit ranges of all scans, in double.
    static double RmsdInDouble(const DetectionValues& u, const DetectionValues& v) {
        double sum = 0;
        long count = 0;
        for (int i = 1; i <= nScans; ++i) {
            // The range includes both ends. A scan whose last index lies before its first adds
            // nothing, and if that holds for every scan the count stays 0 and the result is 0
            // instead of 0/0.
            for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
                // Casting one operand makes the subtraction itself run in double; two floats would
                // be subtracted in float first.
                const double d = static_cast<double>(u[i][j]) - v[i][j];
                sum += d * d;
                ++count;
            }
        }
        return count > 0 ? std::sqrt(sum / count) : 0.0;
    }

    static DetectionValues Transformed(const DetectionValues& rows, double p, double b) {
        // Starting from a copy keeps the row lengths and the unused elements at index 0. The
        // results are rounded to float because ppData and ppFit hold floats.
        DetectionValues t = rows;
        for (std::size_t i = 1; i < t.size(); ++i) {
            for (std::size_t j = 1; j < t[i].size(); ++j) {
                t[i][j] = static_cast<float>(DetectionTransform(rows[i][j], p, b));
            }
        }
        return t;
    }

    static void ExpectRowsNear(const DetectionValues& got, const DetectionValues& want,
                               double relative) {
        // The sizes are checked first so that the loops cannot index past a shorter row. A failed
        // ASSERT leaves this helper but not the calling test, which goes on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 1; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), want[i].size()) << "scan " << i;
            for (std::size_t j = 1; j < got[i].size(); ++j) {
                // The tolerance scales with the wanted value; the 1e-12 keeps it above zero where
                // that value is 0.
                ASSERT_NEAR(got[i][j], want[i][j], relative * std::fabs(want[i][j]) + 1e-12)
                    << "scan " << i << " point " << j;
            }
        }
    }

    // Every grid row is the shown data interpolated linearly onto the grid.
    static void ExpectGridFollowsData() {
        ASSERT_GT(nGridPoints, 0);
        for (int i = 1; i <= nScans; ++i) {
            // Samples every 37th grid point, starting at 1.
            for (int k = 1; k <= nGridPoints; k += 37) {
                const float r = pGridRadius[k];
                int j = 1;
                // Finds the data interval around r. Stopping at pnPoints - 1 keeps j + 1 inside
                // the row.
                while (j < pnPoints[i] - 1 && ppRadius[i][j + 1] < r) {
                    ++j;
                }
                const double w = (r - ppRadius[i][j]) / (ppRadius[i][j + 1] - ppRadius[i][j]);
                // Grid radii outside the scan's own radii give a weight below 0 or above 1. They
                // have no two neighbours to interpolate between and are skipped.
                if (w < 0 || w > 1) {
                    continue;
                }
                const double want = ppData[i][j] + w * (ppData[i][j + 1] - ppData[i][j]);
                EXPECT_NEAR(ppGridData[i][k], want, 1e-4) << "scan " << i << " grid " << k;
            }
        }
    }

    DetectionValues measuredData_, measuredFit_;
};

TEST(DetectionPowerLaw, HandComputedValuesBothWays) {
    struct Case {
        const char* name;
        double y, p, b, forward, inverse;
    };
    // Above the baseline the forward value is b + (y - b)^p and the inverse b + (y - b)^(1/p). For
    // y 8.25, p 3, b 0.25 that is 0.25 + 8^3 = 512.25 and 0.25 + 2 = 2.25. In the p 0 row both
    // exponents are 0, so both results are 1 + 4^0 = 2.
    const Case cases[] = {
        {"a point at the baseline stays", 0.3, 3.0, 0.3, 0.3, 0.3},
        {"a point below the baseline stays", 0.1, 1.7, 0.3, 0.1, 0.1},
        {"b + 8 at p 3 and b + 2", 8.25, 3.0, 0.25, 512.25, 2.25},
        {"b + 4 at p 0.5", 4.0, 0.5, 0.0, 2.0, 16.0},
        {"p 1 is the identity", 0.7, 1.0, 0.05, 0.7, 0.7},
        {"the inverse at p 0 takes 1/p as 0", 5.0, 0.0, 1.0, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DetectionTransform(c.y, c.p, c.b), c.forward, 1e-12) << c.name;
        EXPECT_NEAR(DetectionInverse(c.y, c.p, c.b), c.inverse, 1e-12) << c.name;
    }
}

TEST(DetectionPowerLaw, TheInverseUndoesTheTransform) {
    for (const double p : {0.5, 1.7, 3.0}) {
        // Geometric steps cover small and large values alike. With baseline 0 each y lies above it
        // and goes through the power; a value at or below the baseline would come back unchanged
        // and prove nothing.
        for (double y = 0.001; y < 3.0; y *= 1.37) {
            const double back = DetectionInverse(DetectionTransform(y, p, 0.0), p, 0.0);
            EXPECT_NEAR(back, y, 1e-6 * y) << "p " << p << " y " << y;
        }
    }
}

TEST_F(NonlinearDetectionTest, WithoutScansOrSwitchedOffNothingHappens) {
    // The option is on here, so the first three refusals come from the missing scans. It is
    // switched off before the scans are made, so the later ones come from the option.
    On(1.6f, 0.05f);
    EXPECT_FALSE(SetNonlinearDetection(1.6, 0.05, true)) << "no scans";
    EXPECT_FALSE(TransformFitForNonlinearDetection());
    EXPECT_FALSE(RefreshNonlinearDetection(true));
    NonlinearDetectionState.bNonlinearDetection = 0;
    MakeMeasured();
    EXPECT_FALSE(SetNonlinearDetection(1.6, 0.05, true));
    EXPECT_FALSE(ReapplyNonlinearDetection(1.6, 0.05, true));
    EXPECT_FALSE(TransformFitForNonlinearDetection());
    EXPECT_FALSE(AllocNonlinearDetectionCopies());
    // Exact comparison: a refused call must not even rewrite the values with rounding.
    EXPECT_EQ(Rows(ppData), measuredData_);
    EXPECT_EQ(Rows(ppFit), measuredFit_);
    EXPECT_TRUE(NonlinearDetectionCopies.ppNLDData.empty());
}

TEST_F(NonlinearDetectionTest, TheChosenVersionIsShownAndBothRmsdAgreeWithADoubleSum) {
    MakeMeasured();
    struct Case {
        double p, b;
        bool show;
    };
    // The cases run one after another on the same data without a reload, so each must start from
    // the measured values and not from the previous case's result. The p 1, b 0 case has to stay
    // last because the checks after the loop rely on it.
    for (const Case c : {Case{1.6, 0.05, true}, Case{1.6, 0.05, false}, Case{0.8, 0.1, true},
                         Case{3.0, 0.0, true}, Case{1.0, 0.0, true}}) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " b " << c.b << " show " << c.show);
        On(static_cast<float>(c.p), static_cast<float>(c.b));
        ASSERT_TRUE(SetNonlinearDetection(c.p, c.b, c.show));
        const DetectionValues linearData = Transformed(measuredData_, c.p, c.b);
        const DetectionValues linearFit = Transformed(measuredFit_, c.p, c.b);
        ExpectRowsNear(Rows(ppData), c.show ? linearData : measuredData_, 1e-6);
        ExpectRowsNear(Rows(ppFit), c.show ? linearFit : measuredFit_, 1e-6);
        const NonlinearDetectionCopiesRecord& copies = NonlinearDetectionCopies;
        EXPECT_NEAR(copies.fRmsdUntransformed, RmsdInDouble(measuredData_, measuredFit_),
                    1e-6 * RmsdInDouble(measuredData_, measuredFit_));
        EXPECT_NEAR(copies.fRmsdTransformed, RmsdInDouble(linearData, linearFit),
                    1e-6 * RmsdInDouble(linearData, linearFit));
        // The rmsd reported is the measured one whichever version is shown.
        EXPECT_EQ(GetNonlinearDetectionRmsd(), copies.fRmsdUntransformed);
        EXPECT_EQ(copies.bTransformedShown, c.show);
        EXPECT_EQ(copies.dAppliedPower, c.p);
    }
    // p 1, b 0: both versions and both rmsd values are the same.
    EXPECT_EQ(Rows(ppData), measuredData_);
    EXPECT_EQ(NonlinearDetectionCopies.fRmsdTransformed,
              NonlinearDetectionCopies.fRmsdUntransformed);
}

TEST_F(NonlinearDetectionTest, ANewFitIsMappedIntoTheOtherVersion) {
    MakeMeasured();
    // 0.25 is exact in float, so b + 8 and b + 2 carry no rounding.
    const float b = 0.25f;
    On(3.0f, b);
    ASSERT_TRUE(SetNonlinearDetection(3.0, b, true));
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ppFit[i][j] = b + 8.0f;
        }
    }
    // ppFit is read as belonging to the version shown. Here that is the linearized one, so 8.25 is
    // kept in ppNLDFitT and mapped back to 0.25 + 8^(1/3) = 2.25 for ppNLDFit.
    ASSERT_TRUE(TransformFitForNonlinearDetection());
    EXPECT_FLOAT_EQ(NonlinearDetectionCopies.ppNLDFit[2][7], b + 2.0f);
    EXPECT_FLOAT_EQ(NonlinearDetectionCopies.ppNLDFitT[2][7], b + 8.0f);

    // Shown as measured, the fit is measured and linearized the other way.
    ASSERT_TRUE(SetNonlinearDetection(3.0, b, false));
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ppFit[i][j] = b + 2.0f;
        }
    }
    ASSERT_TRUE(TransformFitForNonlinearDetection());
    // The other direction: 2.25 as measured gives 0.25 + 2^3 = 8.25.
    EXPECT_FLOAT_EQ(NonlinearDetectionCopies.ppNLDFitT[1][3], b + 8.0f);
}

TEST_F(NonlinearDetectionTest, NoPointInAnyFitRangeGivesBothRmsdZero) {
    MakeMeasured();
    for (int i = 1; i <= nScans; ++i) {
        // First index at the row's end and last index at 1 leave each range empty, as long as a
        // row has more than one point.
        piFitFirst[i] = pnPoints[i];
        piFitLast[i] = 1;
    }
    On(1.6f, 0.05f);
    ASSERT_TRUE(UpdateNonlinearDetectionCopies(1.6, 0.05, true));
    EXPECT_EQ(NonlinearDetectionCopies.fRmsdTransformed, 0.0f);
    EXPECT_EQ(NonlinearDetectionCopies.fRmsdUntransformed, 0.0f);
}

TEST_F(NonlinearDetectionTest, SwitchingOffPutsTheMeasuredDataBack) {
    MakeMeasured();
    On(1.4f, 0.05f);
    // Both flags are set so that the checks below can see them cleared.
    NonlinearDetectionState.bShowTransformed = 1;
    NonlinearDetectionState.bFitNLDPower = 1;
    ASSERT_TRUE(SetNonlinearDetection(1.4, 0.05, true));
    // Without this check the test would also pass if the transform had done nothing.
    ASSERT_NE(Rows(ppData), measuredData_);
    SwitchNonlinearDetectionOff();
    ExpectRowsNear(Rows(ppData), measuredData_, 1e-6);
    ExpectRowsNear(Rows(ppFit), measuredFit_, 1e-6);
    EXPECT_EQ(NonlinearDetectionState.bNonlinearDetection, 0);
    EXPECT_EQ(NonlinearDetectionState.bShowTransformed, 0);
    EXPECT_EQ(NonlinearDetectionState.bFitNLDPower, 0);
    EXPECT_TRUE(NonlinearDetectionCopies.ppNLDData.empty());
}

// New data read while p 1.4 is applied and the linearized version chosen are
// shown linearized with 1.4 once the grid is built.
TEST_F(NonlinearDetectionTest, DataLoadedLaterAreLinearizedOnceTheGridIsBuilt) {
    MakeMeasured();
    On(1.4f, 0.05f);
    // The version has to be chosen in the state record as well: the hook that runs after the
    // reload is not given the show argument of the call below.
    NonlinearDetectionState.bShowTransformed = 1;
    ASSERT_TRUE(SetNonlinearDetection(1.4, 0.05, true));
    FreeDataSet();
    EXPECT_TRUE(NonlinearDetectionCopies.ppNLDData.empty());
    rising_scans::Make();  // reads the same values and builds the grid
    ExpectRowsNear(Rows(ppData), Transformed(measuredData_, 1.4, 0.05), 1e-6);
    ExpectGridFollowsData();
}

// A change made to the linearized data (a data tool, a noise subtraction)
// is kept in both versions by the next re-application, which used to copy
// the stored version over it.
TEST_F(NonlinearDetectionTest, AReapplicationKeepsChangesMadeToTheShownData) {
    MakeMeasured();
    On(0.8f, 0.05f);
    ASSERT_TRUE(SetNonlinearDetection(0.8, 0.05, true));
    // At p 0.8 this linearized value stands for 0.05 + 0.85^1.25, about 0.866 as measured.
    // Linearized again with p 1.2 it becomes 0.05 + 0.85^1.5, about 0.834.
    ppData[2][40] = 0.9f;
    ppData[3][1] = 0.01f;  // below the baseline
    // The changed point must be inverted with the power it was shown with, 0.8, and not with the
    // new 1.2.
    ASSERT_TRUE(ReapplyNonlinearDetection(1.2, 0.05, false));
    EXPECT_FLOAT_EQ(ppData[2][40], static_cast<float>(DetectionInverse(0.9, 0.8, 0.05)));
    // Both directions leave a value below the baseline as it is, so the edit comes through
    // unchanged.
    EXPECT_FLOAT_EQ(ppData[3][1], 0.01f);
    ASSERT_TRUE(ReapplyNonlinearDetection(1.2, 0.05, true));
    EXPECT_NEAR(ppData[2][40], DetectionTransform(DetectionInverse(0.9, 0.8, 0.05), 1.2, 0.05),
                1e-6);
    // The points nobody touched are still the measured ones, linearized.
    EXPECT_NEAR(ppData[1][30], DetectionTransform(measuredData_[1][30], 1.2, 0.05), 1e-6);
}

// Rows whose point count changed (a point deleted, a region excluded) and
// scans added to the set are remade from the values shown: nothing shifts
// and nothing is read past a row.
TEST_F(NonlinearDetectionTest, RowsThatChangedLengthAndAddedScansAreRemade) {
    MakeMeasured();
    On(1.6f, 0.05f);
    ASSERT_TRUE(SetNonlinearDetection(1.6, 0.05, true));
    // Taken before the deletion, so it keeps the old numbering: linear[2][11] belongs to
    // ppData[2][10] afterwards.
    const DetectionValues linear = Rows(ppData);
    // Scan 2 loses its point 10.
    const int n = pnPoints[2];
    float* shorter = vector(1, n - 1);
    float* shorterFit = vector(1, n - 1);
    // k falls one behind j after point 10. It advances in the second assignment, so data and fit
    // use the same index.
    for (int j = 1, k = 1; j <= n; ++j) {
        if (j != 10) {
            shorter[k] = ppData[2][j];
            shorterFit[k++] = ppFit[2][j];
        }
    }
    // The bounds passed must be those of the allocation, so the old rows are freed with n before
    // pnPoints[2] changes.
    free_vector(ppData[2], 1, n);
    free_vector(ppFit[2], 1, n);
    ppData[2] = shorter;
    ppFit[2] = shorterFit;
    pnPoints[2] = n - 1;
    // A fourth scan is added as read: measured values.
    for (auto* array : {&pnPoints, &piScanOrder, &piFitFirst, &piFitLast}) {
        // Arrays are 1-based, so four scans need five elements.
        array->resize(5);
    }
    for (auto* array :
         {&ppRadius, &ppData, &ppThirdColumn, &ppFit, &ppComponentSignal, &ppResiduals}) {
        array->resize(5);
    }
    pScanHeaders.resize(5);
    ppFileNames.resize(5);
    nScans = 4;
    pnPoints[4] = 5;
    ppRadius[4] = vector(1, 5);
    ppData[4] = vector(1, 5);
    ppFit[4] = vector(1, 5);
    ppComponentSignal[4] = vector(1, 5);
    ppResiduals[4] = vector(1, 5);
    ppThirdColumn[4] = vector(1, 5);
    for (int j = 1; j <= 5; ++j) {
        ppRadius[4][j] = 6.5f + 0.01f * static_cast<float>(j);
        ppData[4][j] = ppFit[4][j] = 0.5f;
    }
    piScanOrder[4] = 4;
    piFitFirst[4] = 1;
    piFitLast[4] = 5;
    // The fit range must not reach past the shortened row.
    piFitLast[2] = std::min(piFitLast[2], n - 1);

    // Scan 2 is shown linearized and has to be inverted, while scan 4 has not been transformed yet
    // and must be taken as it stands. Inverting scan 4 too would move its 0.5.
    ASSERT_TRUE(ReapplyNonlinearDetection(1.6, 0.05, false));
    EXPECT_NEAR(ppData[2][9], measuredData_[2][9], 1e-6);
    EXPECT_NEAR(ppData[2][10], measuredData_[2][11], 1e-6) << "the point after the gap";
    EXPECT_NEAR(ppData[2][n - 1], measuredData_[2][n], 1e-6);
    EXPECT_NEAR(ppData[1][10], measuredData_[1][10], 1e-6);
    EXPECT_FLOAT_EQ(ppData[4][3], 0.5f) << "the added scan was measured";
    ASSERT_TRUE(ReapplyNonlinearDetection(1.6, 0.05, true));
    EXPECT_NEAR(ppData[2][10], linear[2][11], 1e-6);
    // Now scan 4 is linearized for the first time: 0.05 + 0.45^1.6, about 0.329.
    EXPECT_NEAR(ppData[4][3], DetectionTransform(0.5, 1.6, 0.05), 1e-6);
}

// The grid follows the data shown; the noise fitted on it stays.
TEST_F(NonlinearDetectionTest, AReapplicationKeepsTheFittedNoise) {
    MakeMeasured();
    On(1.6f, 0.05f);
    ASSERT_TRUE(SetNonlinearDetection(1.6, 0.05, true));
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = 0.001f * static_cast<float>(k % 7);
    }
    pRINoise[2] = 0.03f;
    // The address is kept to show that the noise array is not reallocated when the grid rows are
    // refreshed.
    const float* noise = pTINoise;
    ASSERT_TRUE(ReapplyNonlinearDetection(1.6, 0.05, false));
    ASSERT_EQ(pTINoise, noise);
    // 15 % 7 is 1, hence 0.001.
    EXPECT_FLOAT_EQ(pTINoise[15], 0.001f);
    EXPECT_FLOAT_EQ(pRINoise[2], 0.03f);
    ExpectGridFollowsData();
}

TEST_F(NonlinearDetectionTest, SaversSeeTheMeasuredVersion) {
    MakeMeasured();
    On(1.6f, 0.05f);
    ASSERT_TRUE(SetNonlinearDetection(1.6, 0.05, true));
    const DetectionValues linear = Rows(ppData);
    {
        // Works by scope: the measured version is shown while this object lives, and the closing
        // brace brings the linearized one back.
        MeasuredVersionShown measured;
        ExpectRowsNear(Rows(ppData), measuredData_, 1e-6);
        ExpectRowsNear(Rows(ppFit), measuredFit_, 1e-6);
    }
    // Exact equality: the detour through the measured version must leave no rounding behind.
    EXPECT_EQ(Rows(ppData), linear);
}

// While the option is on, the fits minimize the rmsd as measured: with the
// linearized version shown a large p would otherwise pull data and fit
// together.
TEST_F(NonlinearDetectionTest, TheFitObjectiveIsTheMeasuredRmsd) {
    MakeMeasured();
    On(1.6f, 0.05f);
    ASSERT_TRUE(SetNonlinearDetection(1.6, 0.05, true));
    const float objective = FitObjectiveRmsd();
    EXPECT_NEAR(objective, RmsdInDouble(measuredData_, measuredFit_), 1e-6);
    // Compare this before CalculateRmsd is called below, which writes its own result to the same
    // field.
    EXPECT_EQ(FitControl.fRmsd, objective);
    // CalculateRmsd works on the arrays shown, here the linearized ones, so the two values differ.
    EXPECT_NE(objective, CalculateRmsd());
    // The row is 1-based like ppData's, but holds measured values although ppData is linearized at
    // this point.
    const float* data = MeasuredDataRow(2);
    EXPECT_FLOAT_EQ(data[17], measuredData_[2][17]);
    EXPECT_FLOAT_EQ(MeasuredFitRow(3)[5], measuredFit_[3][5]);
}

}  // namespace
