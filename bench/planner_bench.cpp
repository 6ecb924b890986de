// The run planner's costs: one evaluation of the objective for the test
// sample (65 kDa, 15000 rpm, epsilon 0.001, the default start programme) at
// the planner's grid and at the coarse grid it replaced, with the accuracy
// each reaches at constant speed; and one whole optimisation as the command
// runs it (without its dialog), with its number of evaluations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "equilibrium/approach_to_eq_sim.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"
#include "state/preference_settings.h"

namespace {

// s and D of the sample from Stokes' law with f/f0 1.4 in water at 20 C.
void SampleRecord(TimeToEqParamsRecord& p) {
    constexpr double kAvogadro = 6.02214076e23, kGas = 8.314462618e7;
    const double M = 65000, vbar = 0.73, rho = 0.99823;
    const double f = 6 * M_PI * 0.01002 * std::cbrt(3 * M * vbar / (4 * M_PI * kAvogadro)) * 1.4;
    p = TimeToEqParamsRecord{};
    p.m1 = 65000;
    p.vbar = p.vbar2 = 0.73f;
    p.density = 0.99823f;
    p.temperature = 20;
    p.s1 = static_cast<float>(M * (1 - vbar * rho) / (kAvogadro * f) * 1e13);
    p.d1 = static_cast<float>(kGas * 293.15 / (kAvogadro * f));
    p.maxOverConc = 0;
    p.speciesConc = {0, 1};
    p.speciesS = {0, p.s1};
    p.speciesD = {0, p.d1};
    p.simDuration = 39 * 3600.0f;
    p.profileParams.assign(6, 1.0f);
}

void BM_PlannerObjective(benchmark::State& state) {
    platform::headless::Session session;
    SampleRecord(TimeToEqParams);
    TimeToEqParams.gridSetting = static_cast<int>(state.range(0));
    float value = 0;
    for (auto _ : state) {
        value = ApproachToEqSimplexSim(TimeToEqParams.profileParams.data(), nullptr);
        benchmark::DoNotOptimize(value);
    }
    // The rms left at constant speed after 3 x 39 h, with this grid.
    CApproachToEqSim sim;
    sim.gridSetting = TimeToEqParams.gridSetting;
    const float conc[] = {0, 1}, s[] = {0, TimeToEqParams.s1}, D[] = {0, TimeToEqParams.d1};
    sim.Setup(nullptr, 117, 7.2f, 6.75f, 6.77f, 7.15f, 1, conc, s, D, 0.73f, 20, 15000);
    sim.Solve();
    sim.Evaluate(0.001f, 0.001f);
    state.counters["t_h"] = value;
    state.counters["rms_at_117h"] = sim.rmsdCurve[sim.scanCount];
    TimeToEqParams = TimeToEqParamsRecord{};
}
BENCHMARK(BM_PlannerObjective)->Arg(320)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_WholePlanner(benchmark::State& state) {
    platform::headless::Session session;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmor_planner_bench";
    const long callsBefore = nPlannerObjectiveCalls;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SampleRecord(TimeToEqParams);
        TimeToEqParams.saveEquMethod = 0;
        TimeToEqParams.maxSimTime = 1.5f * EstimateTimeToEq(15000, 20, 65000, 0.99823f, 0.73f, 7.2f,
                                                            6.75f, TimeToEqParams.d1, 0.001f);
        PlannerRunPaths = {.paramFile = "",
                           .resultPath = (folder / "result.txt").string(),
                           .speedFile = "",
                           .traceFile = ""};
        FitControl.bAlgAnnealing = 0;
        OptimizeTimeToEq(nullptr, {});
        FreeAuxiliaryDisplay();
        ReleasePlannerProgressPlot();
    }
    // The written programme, loaded back as a rotor-speed profile and
    // simulated on twice the grid: its rms one scan after t(opt).
    CRotorSpeedProfile written;
    CApproachToEqSim check;
    check.gridSetting = 2 * TimeToEqParams.gridSetting;
    const float conc[] = {0, 1}, s[] = {0, TimeToEqParams.s1}, D[] = {0, TimeToEqParams.d1};
    if (written.Load((folder / "result.txt").string().c_str()) &&
        check.Setup(nullptr, TimeToEqParams.tOpt + 1, 7.2f, 6.75f, 6.77f, 7.15f, 1, conc, s, D,
                    0.73f, 20, 15000)) {
        // The profile's arrays count from 1: hand them over with a slot 0.
        const auto fromOne = [&](const float* from) {
            std::vector<float> to(1, 0.0f);
            to.insert(to.end(), from + 1, from + written.nSteps + 1);
            return to;
        };
        const std::vector<float> start = fromOne(written.pStepStart);
        const std::vector<float> rpm = fromOne(written.pStepRpm);
        const std::vector<float> acc = fromOne(written.pStepAccel);
        check.SetSpeedSteps(written.nSteps, start.data(), rpm.data(), acc.data(), 2);
        check.Solve();
        check.Evaluate(0.001f, 0.001f);
        state.counters["rms_check"] = check.rmsdCurve[check.scanCount];
    }
    state.counters["t_const_h"] = TimeToEqParams.tConst;
    state.counters["t_opt_h"] = TimeToEqParams.tOpt;
    state.counters["evaluations"] = static_cast<double>(nPlannerObjectiveCalls - callsBefore);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholePlanner)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
