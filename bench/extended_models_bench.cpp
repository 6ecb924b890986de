// The extended models' solvers over a 3 h run at 50000 rpm (meniscus 6.0 cm,
// bottom 7.2 cm, 40 scans, 1000 grid points): a rapid monomer-dimer system
// (monomer 4.4 S and 6e-7 cm^2/s, dimer 7 S and 4.8e-7 cm^2/s, K = 1 per
// unit of the loading) and the oligomer series 1-2-4 by the fixed-grid
// association solver at a 1 % change per step. Counters: the time steps of a
// solve and the heap allocations through operator new per solve (none inside
// the time loop; the series' table is made once per solve).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/allocation_counter.h"
#include "bench/scan_run_stepping.h"
#include "data/common_grid.h"
#include "lamm/association_solver.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/solvent_gradient_factors.h"
#include "models/buffer_sed_solver.h"
#include "platform/headless/headless.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solvent_gradient_params.h"

namespace {

using scanrun::gLastValue;
using scanrun::kRpm;
using scanrun::kScans;
using scanrun::ScanTime;
using scanrun::StepHook;

constexpr int kExtendedGridPoints = 1000;

enum class Model { MonomerDimer, Series124 };

void SetUp(Model model) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    bClaverie = 1;
    bMovingHat = 0;
    bRampRotorSpeed = 0;
    bFixedTimeStep = 0;
    bModelMonomerDimer = model == Model::MonomerDimer ? 1 : 0;
    bModelSelfAssoc124 = model == Model::Series124 ? 1 : 0;
    AssociationParamsRecord& p = AssocParams;
    p = AssociationParamsRecord{};
    p.fSed1 = 4.4f;
    p.fDiff1 = 6e-7f;
    p.fSed2 = 7.0f;
    p.fDiff2 = 4.8e-7f;
    p.fLogAssocK = 0;
    p.fOligoSed[0] = 4.4f;
    p.fOligoSed[1] = 7.0f;
    p.fOligoSed[2] = 11.0f;
    p.fOligoMassOrDiff[0] = 6e-7f;
    p.fOligoMassOrDiff[1] = 4.8e-7f;
    p.fOligoMassOrDiff[2] = 3.8e-7f;
    p.fOligoLogK[0] = 0;
    p.fOligoLogK[1] = 0;
    FreeLammArrays();
    LammSolverState.nGridPoints = kExtendedGridPoints;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
}

int SolveExtendedModel() {
    scanrun::StartFromUnitLoading(0.01);
    RunLammAssoc();
    return scanrun::StepsOrFailure();
}

void BM_AssociationSolver(benchmark::State& state) {
    platform::headless::Session session;
    const Model model = static_cast<Model>(state.range(0));
    SetUp(model);
    int steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        steps = SolveExtendedModel();
        allocations = AllocationCount() - before;
        benchmark::DoNotOptimize(gLastValue);
    }
    state.counters["steps"] = steps;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel(model == Model::MonomerDimer ? "monomer-dimer" : "1-2-4 series");
    GlobalSolverHooks = GlobalSolverHooksRecord{};
    FreeLammArrays();
    bModelMonomerDimer = bModelSelfAssoc124 = 0;
}
BENCHMARK(BM_AssociationSolver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The buffer signal of the 40 scans of a 3 h run: a sample and a reference
// pass of a 0.21 S, 8.6e-6 cm^2/s buffer component with a meniscus mismatch of
// 0.01 cm, each profile handed to a sink. Counters: the accepted steps of
// both passes and the heap allocations per signal after the first (none:
// the solver keeps its vectors).
void BM_BufferSignal(benchmark::State& state) {
    BufferPassSetup sample;
    sample.meniscus = 6.0;
    sample.bottom = 7.2;
    sample.s = 0.21;
    sample.D = 8.6e-6;
    sample.loading = 1;
    sample.rotorSpeed = sample.rampTarget = kRpm;
    sample.scanTimes.assign(kScans + 1, 0.0);
    for (int k = 1; k <= kScans; ++k) {
        sample.scanTimes[k] = ScanTime(k);
    }
    BufferPassSetup reference = sample;
    reference.meniscus = 5.99;
    BufferSedSolver solver;
    double sink = 0;
    const BufferSedSolver::Delivery deliver = [&sink](int, const double*, const double* c, int n) {
        sink += c[n / 2];
    };
    int steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        steps = solver.Run(sample, deliver).steps + solver.Run(reference, deliver).steps;
        allocations = AllocationCount() - before;
        benchmark::DoNotOptimize(sink);
    }
    state.counters["steps"] = steps;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_BufferSignal)->Unit(benchmark::kMillisecond);

}  // namespace

// The reacting system A + B = AB over the same 3 h run at 1 s steps: A 4.4 S
// and 6e-7 cm^2/s, B 7 S and 4.8e-7 cm^2/s, AB 10 S and 4e-7 cm^2/s, K = 10
// per unit of the loading signals 0.5 and 0.5. Counters: the time steps,
// the most Newton passes of a step and the heap allocations per solve (none).
#include "lamm/reacting_solver.h"
#include "state/reacting_system_params.h"

namespace {

void SetUpReacting() {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    bClaverie = 1;
    bMovingHat = 0;
    bRampRotorSpeed = 0;
    bModelHeteroAB = 1;
    ReactingSystemParamsRecord& p = ReactingSystemParams;
    p = ReactingSystemParamsRecord{};
    p.fSedA = 4.4f;
    p.fMassOrDiffA = 6e-7f;
    p.fSedB = 7.0f;
    p.fMassOrDiffB = 4.8e-7f;
    p.fSedAB = 10.0f;
    p.fMassOrDiffAB = 4e-7f;
    p.fLogEqConstant = 1;
    FreeLammArrays();
    LammSolverState.nGridPoints = kExtendedGridPoints;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
}

int SolveReacting() {
    LammSolverStateRecord& st = LammSolverState;
    st.dRpm = st.dRpmFinal = kRpm;
    st.bAccelerating = 0;
    st.bContinue = 1;
    st.nSteps = 0;
    st.dTime = 0;
    st.iNextScan = 1;
    st.dNextScanTime = st.dStopTime = ScanTime(1);
    st.bStopAtTime = 1;
    st.dDt = 1;
    st.dStepTolerance = 1;  // the fixed step (s)
    RunLammReacting();
    return st.bSolverFailed || st.bDiscretizationError ? -1 : st.nSteps;
}

void BM_ReactingSolver(benchmark::State& state) {
    platform::headless::Session session;
    SetUpReacting();
    int steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        steps = SolveReacting();
        allocations = AllocationCount() - before;
        benchmark::DoNotOptimize(gLastValue);
    }
    state.counters["steps"] = steps;
    state.counters["most_passes"] = ReactingSystemParams.nMostPasses;
    state.counters["allocations"] = static_cast<double>(allocations);
    GlobalSolverHooks = GlobalSolverHooksRecord{};
    FreeLammArrays();
    bModelHeteroAB = 0;
}
BENCHMARK(BM_ReactingSolver)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fixed-grid solver over the same run for a species of 4 S and 6e-7
// cm^2/s: in water, and in a solvent whose co-solute (CsCl, 1.5 mol/l on a
// grid of 50 points) forms a dynamic gradient whose factors and matrices are
// rebuilt after every step. Counters: time steps and heap allocations per
// solve.
void SolveInSolvent(benchmark::State& state, bool dynamicGradient) {
    platform::headless::Session session;
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.1f;
    FitRightLim = 7.1f;
    bClaverie = 1;
    bMovingHat = 0;
    bRampRotorSpeed = 0;
    bFixedTimeStep = 0;
    bTruncateGrid = 0;
    FreeLammArrays();
    LammSolverState.nGridPoints = kExtendedGridPoints;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
    bInhomogeneousSolvent = dynamicGradient ? 1 : 0;
    LocalSolventParams = LocalSolventParamsRecord{};
    LocalSolventParams.bCompressibleSolvent = 0;
    LocalSolventParams.bDynamicGradient = 1;
    LocalSolventParams.pViscosityCoefficients = {0, 1.0, 0, 5.5};
    LocalSolventParams.nViscosityCoefficients = 3;
    LocalSolventParams.pDensityCoefficients = {0, 0.99823, 0, 12.7};
    LocalSolventParams.nDensityCoefficients = 3;
    SolventGradientParams = SolventGradientParamsRecord{};
    SolventGradientParams.bCosoluteActive = 1;
    SolventGradientParams.bNonidealCosolute = 1;
    SolventGradientParams.bCsClCosolute = 1;
    SolventGradientParams.nCosoluteGridPoints = 50;
    int steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        scanrun::StartFromUnitLoading(0.01);
        LammSolverState.dSedimentation = 4;
        LammSolverState.dDiffusion = 6e-7;
        const long before = AllocationCount();
        RunLammFE();
        allocations = AllocationCount() - before;
        steps = scanrun::StepsOrFailure();
        benchmark::DoNotOptimize(gLastValue);
    }
    state.counters["steps"] = steps;
    state.counters["allocations"] = static_cast<double>(allocations);
    GlobalSolverHooks = GlobalSolverHooksRecord{};
    FreeCosoluteArrays();
    FreeSolventGradientFactors();
    FreeLammArrays();
    bInhomogeneousSolvent = 0;
}

void BM_FixedGridInWater(benchmark::State& state) {
    SolveInSolvent(state, false);
}
BENCHMARK(BM_FixedGridInWater)->Unit(benchmark::kMillisecond);

void BM_FixedGridDynamicGradient(benchmark::State& state) {
    SolveInSolvent(state, true);
}
BENCHMARK(BM_FixedGridDynamicGradient)->Unit(benchmark::kMillisecond);

}  // namespace
