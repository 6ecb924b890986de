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
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "bench/elapsed_time.h"
#include "bench/simulated_velocity_run.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/synthetic_data.h"
#include "distributions/linear_fits.h"
#include "fitting/confidence_limits.h"
#include "fitting/error_surfaces.h"
#include "fitting/fit_driver.h"
#include "fitting/fixed_params_fit.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/model_globals_guard.h"

namespace {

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
        const auto start = BenchClock::now();
        FitAtFixedParams(nullptr);
        oneRefit = ElapsedSeconds(BenchClock::now() - start);
        FitControl.fRestartTolerance = tolerance;
        ModelParams = fitted.best;
        ApplyModelParams();
        SeedGaussianDeviate(5);
        fitted.simulations = 0;
        state.ResumeTiming();
        const auto surfaceStart = BenchClock::now();
        ErrorSurfaceSM(nullptr, path, sRange, dRange, 0, sRange.min, dRange.min);
        surface = ElapsedSeconds(BenchClock::now() - surfaceStart);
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

// SeriesOfSevenCells: seven cells of eight small scans each (one species, s
// 3.0 to 6.0 S, D 6.0e-7 cm^2/s, loading 0.5, points every 0.005 cm, noise
// 0.005, made by the generator), fitted (s and D floated) once by the cell
// series over cells 1-7 and once by loading each cell and fitting it. Both
// start every time from s 4.0, D 5.0 and go on from the previous cell's fit.
// Counters: "singles" and "series", the seconds of each, and "added_percent",
// what the series takes beyond the single load-and-fits (its questions,
// reloads and the files it writes beside each set), and "s", the s fitted to
// the last cell (6.0 S).
namespace {

struct SevenCells {
    platform::headless::Session session;
    std::unique_ptr<TXLAWindow> window;
    std::string folder;
    modeltest::Keep<SimulationHooksRecord> hooks{SimulationHooks};

    SevenCells() {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        InstallWindowLoadHooks();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        window->SetupWindow();
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
        InstallGeneratorHooks();
        bCheckTimeStamps = 0;
        bWizardMessages = 0;
        folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        // Species are given by s and D.
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        Command(198);
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        for (int cell = 1; cell <= 7; ++cell) {
            Species(3.0f + 0.5f * float(cell - 1), 6.0f, false);
            SeedGaussianDeviate(2040 + cell);
            const std::string made = folder + "made" + std::to_string(cell) + "/";
            std::filesystem::create_directories(made);
            GenerateSyntheticData(window.get(), 0.005f, 50000, -1, 0.005f, 600, 0, 8,
                                  made + "00000.ra0");
            bInteractiveRun = 0;
            for (int k = 1; k <= 8; ++k) {
                const std::string name = "0000" + std::to_string(k) + ".ra";
                std::filesystem::copy_file(made + name + "0", folder + name + std::to_string(cell));
            }
        }
    }
    ~SevenCells() { FreeDataSet(); }

    void Command(int id) {
        platform::Message message;
        message.kind = platform::Msg::Command;
        message.code = id;
        session.post(message);
        session.dispatchPending(*window);
    }
    // Species 1 at s and D (loading 0.5), s and D floated or not.
    void Species(float s, float d, bool floated) {
        session.dialog([=](platform::Transfer& record) {
            ParamsText(record, 405) = "0.5";
            ParamsText(record, 406) = std::to_string(d);
            ParamsText(record, 407) = std::to_string(s);
            ParamsState(record, 401) = true;
            ParamsState(record, 402) = false;
            ParamsState(record, 403) = floated;
            ParamsState(record, 404) = floated;
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
    }
    std::vector<std::string> Cell(int cell) const {
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            paths.push_back(folder + "0000" + std::to_string(k) + ".ra" + std::to_string(cell));
        }
        return paths;
    }
    // No earlier fit is offered back to a load.
    void ForgetFits() const {
        for (int cell = 1; cell <= 7; ++cell) {
            std::filesystem::remove(folder + "~tmppars.ra" + std::to_string(cell));
        }
    }
    // Cell 1 loaded and the start values set.
    void Start() {
        ForgetFits();
        LoadAllData(window.get(), SelectionFromPaths(Cell(1)));
        Species(4.0f, 5.0f, true);
        SeedGaussianDeviate(5);
    }
};

void SeriesOfSevenCells(benchmark::State& state) {
    SevenCells cells;
    double singles = 0, series = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cells.Start();
        state.ResumeTiming();
        for (int cell = 1; cell <= 7; ++cell) {
            state.PauseTiming();
            cells.ForgetFits();
            state.ResumeTiming();
            const auto start = BenchClock::now();
            LoadAllData(cells.window.get(), SelectionFromPaths(cells.Cell(cell)));
            cells.window->CmRun();
            cells.window->CmFit();
            singles += ElapsedSeconds(BenchClock::now() - start);
        }
        state.PauseTiming();
        cells.Start();
        cells.session.answer(platform::IdYes, "incremental cell number?")
            .answer(platform::IdNo, "incremental highest subdirectory?")
            .enter("1")
            .enter("7")
            .answer(platform::IdYes, "fit each set?")
            .answer(platform::IdNo, "restore previous params if available?");
        state.ResumeTiming();
        const auto start = BenchClock::now();
        cells.window->CmSerializeFitByCell();
        series += ElapsedSeconds(BenchClock::now() - start);
    }
    state.counters["singles"] = singles / double(state.iterations());
    state.counters["series"] = series / double(state.iterations());
    state.counters["added_percent"] = 100 * (series - singles) / singles;
    state.counters["s"] = DiscreteSpecies.pS[1];
}
BENCHMARK(SeriesOfSevenCells)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
