// A global solver run without a loaded data set: meniscus 6.0 cm, bottom
// 7.2 cm, fitting limits 6.05 and 7.1 cm, the work arrays for one grid, a
// constant loading, the solver start of the simulation driver, and a step
// hook that records every call and the profile at each scan time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/moving_hat_solver.h"
#include "lamm/moving_hat_state.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"

namespace gstest {

constexpr double kRpm = 50000;
constexpr double kMeniscus = 6.0;
constexpr double kBottom = 7.2;
// The 1.2 cm column of a 2 degree sector.
constexpr double kCellFactor = 1.2 * M_PI / 90;

inline double Omega2(double rpm = kRpm) {
    const double w = rpm * 2 * M_PI / 60;
    return w * w;
}

// The amount of a constant loading c0 in the sector (the cell ends as the
// model holds them, in single precision).
inline double LoadedAmount(double c0) {
    const double b = static_cast<float>(kBottom), m = static_cast<float>(kMeniscus);
    return c0 * (b * b - m * m) / 2 * kCellFactor;
}

// A profile recorded at a scan time.
struct Snapshot {
    double time = 0;
    std::vector<double> r;
    std::vector<double> c;
};

// The value of a recorded profile at radius x (linear interpolation).
inline double ValueAt(const Snapshot& s, double x) {
    for (std::size_t i = 2; i < s.r.size(); ++i) {
        if (s.r[i] >= x) {
            const double w = (x - s.r[i - 1]) / (s.r[i] - s.r[i - 1]);
            return s.c[i - 1] + w * (s.c[i] - s.c[i - 1]);
        }
    }
    return s.c.back();
}

class GlobalSolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arraysAtStart_ = LammSolverArrays;
        FreeLammArrays();
        Meniscus.fValue = static_cast<float>(kMeniscus);
        Bottom.fValue = static_cast<float>(kBottom);
        FitLeftLim = 6.05f;
        FitRightLim = 7.1f;
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        bModelHeteroAB = bModelNonidealSingle = bModelZone = 0;
        bModelLinearGeometry = bModelExternalLoading = bModelGeometry282 = bModelElectrophoresis =
            0;
        bDlsData = 0;
        bUseSpeedSteps = bRampRotorSpeed = bFixedTimeStep = bTruncateGrid = 0;
        bBackDiffusionOff = 0;
        bTrackTotalAmount = 0;
        bFullComputationalRange = bFixNegativeMeniscusConc = 0;
        dTruncateThreshold = 1e-4;
        dSGrid = 0;
        bAutoSGrid = 1;
        bAbortComputation = 0;
        LammGridShape = LammGridShapeRecord{};
        MovingHatState = MovingHatStateRecord{};
        FixedGridRange = FixedGridRangeRecord{};
        GlobalSolverHooks.showProgress = [this](double ri) { Record(ri); };
    }
    // The work arrays a test allocated go with it, as a Run frees them, and
    // the record of them is as the test found it: the views it holds into
    // arrays it does not own (the solvent's factors) included. A record
    // found holding arrays is left freed, as the guard of every test then
    // names the test before that left them.
    void TearDown() override {
        FreeLammArrays();
        if (!arraysAtStart_.bArraysAllocated) {
            LammSolverArrays = arraysAtStart_;
        }
    }

    // The work arrays for n points of the fixed grid or the moving hat.
    static void Allocate(int n, bool movingHat) {
        bClaverie = movingHat ? 0 : 1;
        bMovingHat = movingHat ? 1 : 0;
        FreeLammArrays();
        LammSolverState.nGridPoints = n;
        ASSERT_TRUE(AllocLammArrays());
    }

    static void Load(double c0) {
        for (int i = 1; i <= LammSolverState.nAllocatedPoints; ++i) {
            LammSolverArrays.pConc[i] = c0;
        }
    }

    // The species and the solver start: scans at the times, the first step
    // 1 s, the step tolerance the "max dc/c".
    void Start(double s, double D, std::vector<double> times, double maxDcOverC = 0.01,
               double rpm = kRpm) {
        LammSolverStateRecord& st = LammSolverState;
        st.dSedimentation = s;
        st.dDiffusion = D;
        st.dRpm = st.dRpmFinal = rpm;
        st.dAccelEndTime = 0;
        st.bAccelerating = 0;
        scanTimes = std::move(times);
        st.bContinue = 1;
        st.nSteps = 0;
        st.dTime = 0;
        st.iNextScan = 1;
        st.dNextScanTime = scanTimes.front();
        st.bStopAtTime = 1;
        st.dStopTime = st.dNextScanTime;
        st.dDt = 1;
        st.dMaxDcOverC = maxDcOverC;
        st.dStepTolerance = maxDcOverC;
        st.dStepGrowBelow = 0.05 * maxDcOverC;
        st.dStepTarget = 0.2 * maxDcOverC;
        st.dStepFactor = 2;
        st.dStepBlend = 1;
        st.dStationaryChange = 1e-6;
        snapshots.clear();
        steps.clear();
    }

    // The step hook: the step's time, length and figure; at each scan time
    // the profile, then the next scan or the end (or the run-on).
    void Record(double ri) {
        LammSolverStateRecord& st = LammSolverState;
        steps.push_back({st.dTime, st.dDt, ri, FixedGridRange.iRangeFirst,
                         FixedGridRange.iRangeLast, st.nSteps});
        if (st.dTime < st.dNextScanTime) {
            return;
        }
        if (st.iNextScan > static_cast<int>(scanTimes.size())) {
            st.bContinue = 0;
            return;
        }
        const int n = st.nAllocatedPoints;
        if (bMovingHat) {
            UpdateMovingHatGrid();
        }
        Snapshot snap;
        snap.time = st.dTime;
        snap.r.assign(LammSolverArrays.pRadius, LammSolverArrays.pRadius + n + 1);
        snap.c.assign(LammSolverArrays.pConc, LammSolverArrays.pConc + n + 1);
        snapshots.push_back(std::move(snap));
        if (st.iNextScan < static_cast<int>(scanTimes.size())) {
            st.iNextScan += 1;
            st.dNextScanTime = scanTimes[st.iNextScan - 1];
            st.dStopTime = st.dNextScanTime;
            st.bStopAtTime = 1;
        } else if (runOn) {
            st.iNextScan += 1;
            st.dNextScanTime = 1e8;
            st.bStopAtTime = 0;
        } else {
            st.bContinue = 0;
        }
    }

    // The largest relative deviation at 6.6 cm, inside the plateau, of the
    // recorded profiles from the plateau exp(-k s w^2 t) of a unit loading of
    // s (S): k = 2 in a sector, whose radial dilution speeds the decay, and 1
    // in a cell of constant cross-section.
    double WorstPlateauError(double s, double k) const {
        double worst = 0;
        for (const Snapshot& snap : snapshots) {
            const double plateau = std::exp(-k * s * 1e-13 * Omega2() * snap.time);
            worst = std::max(worst, std::fabs(ValueAt(snap, 6.6) / plateau - 1));
        }
        return worst;
    }

    // A call of the step hook: the solver's time, step, figure and range, and
    // its count of steps taken (which the hand-over of an early end leaves).
    struct Step {
        double time, dt, ri;
        int rangeFirst, rangeLast;
        int solverSteps;
    };

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    std::vector<double> scanTimes;
    std::vector<Snapshot> snapshots;
    std::vector<Step> steps;
    bool runOn = false;
    HookTablesKept hooks;
    LammSolverArraysRecord arraysAtStart_;
};

}  // namespace gstest
