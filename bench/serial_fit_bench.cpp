// The refits at held parameters behind the confidence limits and error
// surfaces, on a velocity run made by the simulation with seeded noise (one
// species, s 4.4 S, D 6.0e-7 cm^2/s, loading 1, 50000 rpm, points every
// 0.01 cm, noise 0.005), after a simplex fit of s and D with the loading
// solved linearly.
//
// ConfidenceLimitOfS: the limits of s at P 0.683 from the step 0.01, over
// 10 or 30 scans. Counters: the refits, the simulations, the limits.
//
// ErrorSurface11x11: a full (level 0) s and D surface of 11 x 11 points
// (s +-2 %, D +-5 %) over 10 scans. Counters: "per_refit", the time of a
// surface point, against "one_refit", one refit at the best values with
// the restart tolerance the surface uses (a tenth), and the simulations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/simulated_velocity_run.h"
#include "distributions/linear_fits.h"
#include "fitting/confidence_limits.h"
#include "fitting/error_surfaces.h"
#include "fitting/fit_driver.h"
#include "fitting/fixed_params_fit.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

constexpr double kCoarseStep = 0.01;

// The run fitted; the simulations of the refits are counted.
struct FittedRun {
    explicit FittedRun(int scans) : run(scans, false, kCoarseStep) {
        SimulationHooks.reapplyNonlinearDetection = [this](bool atStart) {
            simulations += atStart ? 0 : 1;
        };
        benchrun::StartValues();
        SeedGaussianDeviate(5);
        FitDiscreteModel(nullptr);
        RunDiscreteSed(nullptr);
        CalculateRmsd();
        best = ModelParams;
    }

    static int Linear() {
        InitLinearFitArrays();
        SimulationHooks = SimulationHooksRecord{};
        SimulationHooks.fitLinearPart = [](TXLAWindow*) { FitLinearPart(); };
        return 0;
    }

    int linear = Linear();
    benchrun::SimulatedRun run;
    ModelParamsRecord best;
    int simulations = 0;
};

void ConfidenceLimitOfS(benchmark::State& state) {
    platform::headless::Session session;
    const FitControlRecord settings = FitControl;
    FittedRun fitted(static_cast<int>(state.range(0)));
    const float critical = CriticalRmsd(FitControl.fRmsd, FittedPointCount(), 0.683f);
    ConfidenceLimits limits;
    for (auto _ : state) {
        state.PauseTiming();
        ModelParams = fitted.best;
        ApplyModelParams();
        SeedGaussianDeviate(5);
        fitted.simulations = 0;
        state.ResumeTiming();
        limits = FindConfidenceLimit(nullptr, 5, 0.01f, critical);
    }
    state.counters["refits"] = limits.refits;
    state.counters["simulations"] = fitted.simulations;
    state.counters["lower"] = limits.lower;
    state.counters["upper"] = limits.upper;
    SimulationHooks = SimulationHooksRecord{};
    FitControl = settings;
}
BENCHMARK(ConfidenceLimitOfS)
    ->ArgName("scans")
    ->Arg(10)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void ErrorSurface11x11(benchmark::State& state) {
    platform::headless::Session session;
    const FitControlRecord settings = FitControl;
    FittedRun fitted(10);
    const std::string path = session.tempFolder() + "/surface.dat";
    const float s = fitted.best.pValue[5], d = fitted.best.pValue[1];
    const SurfaceRange sRange{0.98f * s, 1.02f * s, 0.004f * s};
    const SurfaceRange dRange{0.95f * d, 1.05f * d, 0.01f * d};
    double oneRefit = 0, surface = 0;
    int surfaceSimulations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One refit at the best s, D refitted, with the surface's tolerance.
        ModelParams = fitted.best;
        ModelParams.pFloated[5] = 0;
        ApplyModelParams();
        SeedGaussianDeviate(5);
        const float tolerance = FitControl.fRestartTolerance;
        FitControl.fRestartTolerance = tolerance / 10;
        const auto start = Clock::now();
        FitAtFixedParams(nullptr);
        oneRefit = Seconds(Clock::now() - start);
        FitControl.fRestartTolerance = tolerance;
        ModelParams = fitted.best;
        ApplyModelParams();
        SeedGaussianDeviate(5);
        fitted.simulations = 0;
        state.ResumeTiming();
        const auto surfaceStart = Clock::now();
        ErrorSurfaceSM(nullptr, path, sRange, dRange, 0, sRange.min, dRange.min);
        surface = Seconds(Clock::now() - surfaceStart);
        surfaceSimulations = fitted.simulations;
    }
    state.counters["per_refit"] = surface / 121;
    state.counters["one_refit"] = oneRefit;
    state.counters["simulations"] = surfaceSimulations;
    SimulationHooks = SimulationHooksRecord{};
    FitControl = settings;
}
BENCHMARK(ErrorSurface11x11)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
