// The reacting system's loading equilibrium, its signal and its time loop.
#include "lamm/reacting_solver.h"

#include <algorithm>
#include <cmath>

#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/reacting_block.h"
#include "lamm/reacting_step.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"

namespace {

constexpr int kReactingMinGridPoints = 3;

bool BlockExists() {
    return LammSolverArrays.bArraysAllocated && LammSolverArrays.pReactingBlock[1] != nullptr;
}

// The total concentration of a component: its loading signal over its
// extinction coefficient; none without a positive coefficient.
double LoadingTotal(float signal, float extinction) {
    return extinction > 0 ? std::max(0.0, double(signal) / extinction) : 0.0;
}

// The largest relative change of the signal over the step just taken.
double SignalChange() {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = ReactingGridN();
    double top = 0;
    for (int i = 1; i <= N; ++i) {
        top = std::max(top, std::fabs(a.pConc[i]));
    }
    const double floor = 1e-4 * top;
    double e = 0;
    for (int i = 1; i <= N; ++i) {
        if (std::fabs(a.pConcOld[i]) > floor) {
            e = std::max(e, std::fabs((a.pConc[i] - a.pConcOld[i]) / a.pConcOld[i]));
        }
    }
    return e;
}

// The signal amount in the sector, kept by the solution.
double SignalAmount() {
    return SectorSignalIntegral(LammSolverArrays.pConc);
}

void AcceptReactingStep(double h) {
    LammSolverStateRecord& s = LammSolverState;
    ReactingSystemParams.dLastStep = h;
    s.nSteps += 1;
    s.dTime += h;
    ReactingSystemSignal();
    if (bTrackTotalAmount) {
        s.dTotalAmount = SignalAmount();
    }
}

// One step, shortened to end on the next scan time; returns the step's
// length for the first step of a run, else the relative change of the
// signal (1.0 when the scan time is reached without a step).
double AdvanceReactingSystem(double fixedStep) {
    LammSolverStateRecord& s = LammSolverState;
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = ReactingGridN();
    double h = fixedStep;
    if (s.bStopAtTime && s.dTime + h > s.dStopTime) {
        s.bStopAtTime = 0;
        h = s.dStopTime - s.dTime;
    }
    if (h <= 0) {
        // The scan time is reached: no step.
        s.dDt = fixedStep;
        return 1.0;
    }
    std::copy(reacting_block::FreeAOld() + 1, reacting_block::FreeAOld() + N + 1,
              reacting_block::FreeAPrev() + 1);
    std::copy(reacting_block::FreeBOld() + 1, reacting_block::FreeBOld() + N + 1,
              reacting_block::FreeBPrev() + 1);
    std::copy(reacting_block::FreeA() + 1, reacting_block::FreeA() + N + 1,
              reacting_block::FreeAOld() + 1);
    std::copy(reacting_block::FreeB() + 1, reacting_block::FreeB() + N + 1,
              reacting_block::FreeBOld() + 1);
    std::copy(a.pConc + 1, a.pConc + N + 1, a.pConcOld + 1);
    s.dDt = h;
    if (!StepReactingSystem(h)) {
        return 1.0;
    }
    const bool first = s.nSteps == 0;
    AcceptReactingStep(h);
    return first ? h : SignalChange();
}

// The options a reacting run sets for itself and gives back afterwards,
// with the grid the other solvers expect.
struct ForcedOptions {
    std::uint8_t movingHat = bMovingHat;
    std::uint8_t fixedStep = bFixedTimeStep;
    int trackAmount = bTrackTotalAmount;
    ~ForcedOptions() {
        bMovingHat = movingHat;
        bFixedTimeStep = fixedStep;
        bTrackTotalAmount = trackAmount;
        bReactingMonitorKeys = 0;
        MakeLammRadialGrid();
    }
};

}  // namespace

double LoadingComplex(double a, double b, double K) {
    a = std::max(a, 0.0);
    b = std::max(b, 0.0);
    if (!(K > 0) || a == 0 || b == 0) {
        return 0;
    }
    const double S = a + b + 1 / K;
    return 2 * a * b / (S + std::sqrt(std::max(S * S - 4 * a * b, 0.0)));
}

void InitReactingSystem() {
    ReactingSystemParamsRecord& p = ReactingSystemParams;
    p.fEqConstant = static_cast<float>(std::pow(10.0, double(p.fLogEqConstant)));
    const double a = LoadingTotal(p.fLoadSignalA, p.fExtinctionA);
    const double b = LoadingTotal(p.fLoadSignalB, p.fExtinctionB);
    const double complex = LoadingComplex(a, b, p.fEqConstant);
    p.fLoadComplex = static_cast<float>(complex);
    p.dExtinctionAB = double(p.fExtinctionA) + p.fExtinctionB;
    p.dLastStep = 0;
    if (!BlockExists() || LammSolverArrays.pConc == nullptr) {
        return;
    }
    const int N = ReactingGridN();
    // Free A and free B so that each total is the loading: a - c and b - c
    // lose the complex to rounding where it nearly uses up a component.
    const double freeA = std::max(a - complex, 0.0);
    const double freeB = std::max(b - complex, 0.0);
    for (int i = 1; i <= N; ++i) {
        reacting_block::FreeA()[i] = reacting_block::FreeAOld()[i] =
            reacting_block::FreeAPrev()[i] = freeA;
        reacting_block::FreeB()[i] = reacting_block::FreeBOld()[i] =
            reacting_block::FreeBPrev()[i] = freeB;
    }
    ReactingSystemSignal();
}

void ReactingSystemSignal() {
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    if (!BlockExists()) {
        return;
    }
    const int N = ReactingGridN();
    double* c = LammSolverArrays.pConc;
    const double K = p.fEqConstant;
    for (int i = 1; i <= N; ++i) {
        const double complex = K * reacting_block::FreeA()[i] * reacting_block::FreeB()[i];
        c[i] = p.fExtinctionA * reacting_block::FreeA()[i] +
               p.fExtinctionB * reacting_block::FreeB()[i] + p.dExtinctionAB * complex;
        if (bPlotComponents) {
            reacting_block::Complex()[i] = complex;
        }
    }
}

void RunLammReacting() {
    LammSolverStateRecord& s = LammSolverState;
    if (!BlockExists()) {
        return;
    }
    s.bSolverFailed = 0;
    s.bDiscretizationError = 0;
    ReactingSystemParams.nMostPasses = 0;
    const double fixedStep = s.dStepTolerance;
    if (ReactingGridN() < kReactingMinGridPoints || !(fixedStep > 0) || !std::isfinite(fixedStep)) {
        s.bDiscretizationError = 1;
        return;
    }
    const ForcedOptions keep;
    // The grid does not move, every step has the fixed length, and the
    // progress shows the signal amount the solution keeps.
    bMovingHat = 0;
    bFixedTimeStep = 1;
    bTrackTotalAmount = 1;
    if (bDiagnosticsOutput && s.pProgressWindow != nullptr) {
        bReactingMonitorKeys = 1;
        SetReactingMonitorFlag();
    }
    BuildReactingGrid();
    InitReactingSystem();
    BuildReactingMatrices();
    s.dTotalAmount = SignalAmount();
    s.dDt = fixedStep;
    if (StepUntilStationary(s, [fixedStep] { return AdvanceReactingSystem(fixedStep); })) {
        HandLastProfileToRemainingScans();
    }
}
