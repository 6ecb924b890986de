// The signal-level tables: a boundary moving at constant speed gives the
// meniscus plus v t at early times; levels below a scan's first value sit at
// the meniscus and levels above its values at the bottom; the last time row
// is the last scan's radii; both scratch tables are written; the previous
// fit's baseline or radial-invariant noise is subtracted first; the loaders'
// release deletes the tables.
#include "distributions/contin_nonid.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "grid_fixture.h"
#include "state/lamm_solver_state.h"
#include "state/scratch_paths.h"

namespace {

using distribution_test::GridTest;

class LevelTables : public GridTest {
  protected:
    LevelTables() {
        szBoundaryFractsScratch = session.tempFolder() + "/ppBoundaryFracts.dat";
        szNonIdCtotScratch = session.tempFolder() + "/ppNonIdCtotTable.dat";
        LammSolverState.nGridPoints = 10;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        bLinearBaseline = 0;
        Baseline.fValue = 0;
    }
    ~LevelTables() override {
        delete pContiNonid;
        pContiNonid = nullptr;
    }

    // Scans every 100 s of a sharp boundary moving at v from the meniscus,
    // signal 1 behind it, on a grid of 0.01 cm steps from 6.0 to 7.2 cm.
    void MovingBoundary(int scans, double v) {
        std::vector<double> times;
        for (int s = 1; s <= scans; ++s) {
            times.push_back(100.0 * s);
        }
        Scans(times, 50000);
        nGridPoints = 121;
        radii.assign(122, 0);
        for (int k = 1; k <= 121; ++k) {
            radii[k] = float(6.0 + 0.01 * (k - 1));
        }
        pGridRadius = radii.data();
        iGridFitFirst = 1;
        iGridFitLast = 121;
        rows.assign(scans + 1, std::vector<float>(122, 0));
        ppGridData.assign(scans + 1, nullptr);
        for (int s = 1; s <= scans; ++s) {
            const double boundary = 6.0 + v * times[s - 1];
            for (int k = 1; k <= 121; ++k) {
                rows[s][k] = radii[k] >= boundary - 1e-6 ? 1.0f : 0.0f;
            }
            ppGridData[s] = rows[s].data();
        }
    }

    std::vector<std::vector<float>> rows;
    modeltest::Keep<std::string, std::string, std::vector<float*>> keepPaths_{
        szBoundaryFractsScratch, szNonIdCtotScratch, ppGridData};
};

TEST_F(LevelTables, ConstantSpeedBoundaryGivesMeniscusPlusVt) {
    const double v = 1e-4;  // cm/s: one grid step per scan
    MovingBoundary(10, v);
    BuildContiNonidTables();
    ASSERT_NE(pContiNonid, nullptr);
    const CContiNonid& tables = *pContiNonid;
    ASSERT_EQ(tables.nLevels, 10);
    for (int i = 2; i <= 10; ++i) {
        EXPECT_NEAR(tables.pLevels[i], (i - 1) / 10.0, 1e-12);
        for (int j = 1; j <= 10; ++j) {
            EXPECT_NEAR(tables.ppRadiusTable[j][i], 6.0 + v * 100 * j, 1e-6);
        }
        // Early rows: times up to the first scan's.
        for (int u = 1; u <= 10; ++u) {
            const double t = tables.pTimeGrid[u];
            ASSERT_LE(t, 100 + 1e-9);
            EXPECT_NEAR(tables.ppTimeTable[u][i], 6.0 + v * t, 1e-6) << "u " << u;
        }
        // The last row is the last scan's radii.
        EXPECT_NEAR(tables.ppTimeTable[100][i], tables.ppRadiusTable[10][i], 1e-9);
    }
    EXPECT_TRUE(std::filesystem::exists(szBoundaryFractsScratch));
    std::ifstream table(szNonIdCtotScratch);
    std::string first;
    std::getline(table, first);
    EXPECT_EQ(first.rfind("\t6.", 0), 0u) << first;
}

// A level below the first in-range value of a scan is at the meniscus; a level
// above all its values is at the bottom.
TEST_F(LevelTables, LevelsOutsideAScanGoToMeniscusAndBottom) {
    MovingBoundary(3, 1e-4);
    for (int k = 1; k <= 121; ++k) {
        rows[1][k] = 0.55f;  // a flat scan halfway up
        rows[2][k] = 0.25f + rows[2][k] * 0.75f;
    }
    BuildContiNonidTables();
    const CContiNonid& tables = *pContiNonid;
    for (int i = 1; i <= 10; ++i) {
        const double level = tables.pLevels[i];
        const double flat = level < 0.55 ? 6.0 : level <= 0.55 + 1e-7 ? 6.0 : 7.2;
        EXPECT_NEAR(tables.ppRadiusTable[1][i], flat, 1e-6) << level;
        if (level < 0.25) {
            EXPECT_NEAR(tables.ppRadiusTable[2][i], 6.0, 1e-6) << level;
        }
    }
    EXPECT_NEAR(tables.ppRadiusTable[1][10], 7.2, 1e-6);
}

// The baseline or the radial-invariant noise of the previous fit, sitting on
// the scans, is subtracted from data and fit before the levels are read: the
// tables equal those of the clean boundary, and the subtracted values are 0.
TEST_F(LevelTables, PreviousNoiseIsSubtractedFirst) {
    const double v = 1e-4;
    const struct {
        const char* name;
        std::uint8_t linear, ri;
        float baseline;
        std::vector<float> offsets;  // radial-invariant noise of scans 1..5
    } cases[] = {
        {"baseline", 1, 0, 0.2f, {0, 0, 0, 0, 0}},
        {"radial-invariant noise", 0, 1, 0, {0.3f, -0.1f, 0.05f, 0.2f, -0.25f}},
    };
    for (const auto& c : cases) {
        MovingBoundary(5, v);
        // The grid rows are the scans' own data; the fit is a copy.
        const auto keep =
            modeltest::Keep<std::vector<float*>, std::vector<float*>, std::vector<int>, float*,
                            float*, float*, float*, float*, std::uint8_t>(
                ppData, ppFit, pnPoints, pTINoise, pTINoiseRemoved, pRINoise, pGridMean, pScanMean,
                bNeedsCommonGrid);
        std::vector<std::vector<float>> fit = rows;
        std::vector<float> ti(122, 0), tiRemoved(122, 0), ri(6, 0), gridMean(122), scanMean(6);
        ppData = ppGridData;
        ppFit.assign(6, nullptr);
        pnPoints.assign(6, 121);
        for (int s = 1; s <= 5; ++s) {
            ri[s] = c.offsets[s - 1];
            for (int k = 1; k <= 121; ++k) {
                rows[s][k] += c.baseline + ri[s];
                fit[s][k] = rows[s][k];
            }
            ppFit[s] = fit[s].data();
        }
        pTINoise = ti.data();
        pTINoiseRemoved = tiRemoved.data();
        pRINoise = ri.data();
        pGridMean = gridMean.data();
        pScanMean = scanMean.data();
        bNeedsCommonGrid = 0;
        bLinearBaseline = c.linear;
        bFitRINoise = c.ri;
        Baseline.fValue = c.baseline;

        BuildContiNonidTables();
        SCOPED_TRACE(c.name);
        const CContiNonid& tables = *pContiNonid;
        EXPECT_EQ(Baseline.fValue, 0);
        for (int s = 1; s <= 5; ++s) {
            EXPECT_EQ(ri[s], 0);
            EXPECT_NEAR(rows[s][1], 0, 1e-6);
            EXPECT_NEAR(fit[s][121], 1, 1e-6);
        }
        for (int i = 2; i <= 10; ++i) {
            EXPECT_NEAR(tables.pLevels[i], (i - 1) / 10.0, 1e-6);
            for (int j = 1; j <= 5; ++j) {
                EXPECT_NEAR(tables.ppRadiusTable[j][i], 6.0 + v * 100 * j, 1e-6);
            }
        }
        bLinearBaseline = bFitRINoise = 0;
        Baseline.fValue = 0;
    }
}

// The loaders' release deletes the tables and forgets an accepted warning.
TEST_F(LevelTables, ReleasedWithTheData) {
    MovingBoundary(3, 1e-4);
    BuildContiNonidTables();
    bGridLimitWarningAccepted = 1;
    ReleaseContinuousAnalysis();
    EXPECT_EQ(pContiNonid, nullptr);
    EXPECT_EQ(bGridLimitWarningAccepted, 0);
}

}  // namespace
