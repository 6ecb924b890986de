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
#include "lamm/association_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "platform/headless/headless.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using scanrun::gLastValue;
using scanrun::StepHook;

constexpr int kGridPoints = 1000;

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
    LammSolverState.nGridPoints = kGridPoints;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
}

int Solve() {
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
        steps = Solve();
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

}  // namespace
