// The 3 h run at 50000 rpm with 40 scans that the solver benchmarks step
// through: the step hook that moves on from scan to scan, the start of a
// solve from a unit loading, and its outcome.
#pragma once

#include "lamm/global_solver_arrays.h"
#include "state/lamm_solver_state.h"

namespace scanrun {

constexpr double kRpm = 50000;
constexpr int kScans = 40;

inline double ScanTime(int k) {
    return 10800.0 * k / kScans;
}

// The profile's middle value at the last scan reached, kept so that nothing
// is optimized away.
inline double gLastValue = 0;

// The step hook: at each scan time keeps the middle value and sets the stop
// at the next scan; after the last scan it ends the solve.
inline void StepHook(double) {
    LammSolverStateRecord& s = LammSolverState;
    if (s.dTime < s.dNextScanTime) {
        return;
    }
    gLastValue = LammSolverArrays.pConc[s.nAllocatedPoints / 2];
    if (s.iNextScan < kScans) {
        s.iNextScan += 1;
        s.dNextScanTime = s.dStopTime = ScanTime(s.iNextScan);
        s.bStopAtTime = 1;
    } else {
        s.bContinue = 0;
    }
}

// A unit loading at time 0 at full speed, stopping at the first scan, a
// first step of 1 s and the change per step given.
inline void StartFromUnitLoading(double tolerance) {
    LammSolverStateRecord& st = LammSolverState;
    for (int i = 1; i <= st.nAllocatedPoints; ++i) {
        LammSolverArrays.pConc[i] = 1;
    }
    st.dRpm = st.dRpmFinal = kRpm;
    st.bAccelerating = 0;
    st.bContinue = 1;
    st.nSteps = 0;
    st.dTime = 0;
    st.iNextScan = 1;
    st.dNextScanTime = st.dStopTime = ScanTime(1);
    st.bStopAtTime = 1;
    st.dDt = 1;
    st.dStepTolerance = tolerance;
    st.dStepGrowBelow = 0.05 * tolerance;
    st.dStepTarget = 0.2 * tolerance;
}

// The time steps of the solve just ended, or -1 when it failed.
inline int StepsOrFailure() {
    const LammSolverStateRecord& st = LammSolverState;
    return st.bSolverFailed || st.bDiscretizationError ? -1 : st.nSteps;
}

}  // namespace scanrun
