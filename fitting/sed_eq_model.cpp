// The equilibrium exponential model: kernels on the common grid, normal
// equations of the amplitudes with the noise eliminated by centring, the
// non-negative solution, the noise and fits it implies, and the restarted
// simplex over the one non-linear parameter.
#include "fitting/sed_eq_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/nelder_mead.h"
#include "fitting/simulation_hooks.h"
#include "numerics/active_set_nnls.h"
#include "numerics/grid_interpolation.h"
#include "numerics/key_polling.h"
#include "numerics/random_numbers.h"
#include "numerics/scoped_value.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

// Raised through ScopedValue around each evaluation of a fit, so it falls back by itself on every
// return. While it is 0, RunSedEqSingle allocates the arrays, writes the fits and frees them again
// within the one call.
std::uint8_t bEqFitRunning = 0;

namespace {

// The gas constant in erg/(mol K): in the exponential, and in Mb from s and D.
constexpr double kSedEqGasConstant = 8.314472e7;
// Slightly larger than the constant in the exponential, by about 5 parts in a million, so R does
// not cancel exactly when Mb comes from s and D.
constexpr double kGasConstantSD = 8.31451e7;
// Stands for the rmsd of an evaluation that failed or was skipped by a key press. It is far above
// ordinary rmsd values, so the simplex moves away from such a vertex without special handling.
constexpr float kFailedValue = 1e10f;
constexpr float kScatter = 0.05f;
constexpr float kSedEqSimplexTolerance = 0.005f;
// Slots of ModelParams.pValue: the first holds M or D, depending on FitControl.bParamsAsM, and is
// the one value the fit varies; the other holds s, which this fit only reads.
constexpr int kModelSlotMOrD = 1;
constexpr int kModelSlotS = 5;

// The kernels, normal equations and solution of one evaluation, kept over a
// whole fit. Kernels are on the grid points lo..hi (the fit range with one
// point more on each side where the grid has it); rows 1..N are the scans.
struct EqArrays {
    // The scan count at allocation. Every row is sized by it, so nScans must stay the same until
    // the arrays are freed.
    int N = 0;
    int lo = 0, hi = 0;
    std::vector<std::vector<double>> kernel;  // [scan][grid point]
    std::vector<double> kernelMean;           // [scan] over the fit range
    std::vector<double> dataMean;             // [scan] over the fit range
    std::vector<double> pointMean;            // [grid point] over the scans
    double overallMean = 0;
    std::vector<std::vector<double>> normal;  // [1..N][1..N]
    // Row pointers into normal, in the form the solver takes. They stay valid because normal is
    // not resized after allocation.
    std::vector<double*> normalRows;
    std::vector<double> rhs, solution;
    // Sum of squares of the doubly centred data, the part of the sum of squares that does not
    // depend on the amplitudes.
    double dataSquares = 0;
    double sumOfSquares = kFailedValue;
    float lastTemperature = 20;
};
// Owned here: allocated by AllocEqArrays, freed by FreeEqArrays or FinishEqModel. Null means that
// no evaluation is under way.
EqArrays* arrays = nullptr;

int FitFirst() {
    return iGridFitFirst;
}
int FitLast() {
    return iGridFitLast;
}
int FitPoints() {
    return iGridFitLast - iGridFitFirst + 1;
}

// Drops earlier arrays first, so a call never leaks, and leaves the pointer null when there is no
// grid, no scan or an empty fit range. Rows have N + 1 entries because indices start at 1.
bool AllocEqArrays() {
    delete arrays;
    arrays = nullptr;
    if (nGridPoints < 1 || nScans < 1 || FitPoints() < 1) {
        return false;
    }
    EqArrays* a = new EqArrays;
    const int N = nScans;
    a->N = N;
    a->lo = std::max(1, FitFirst() - 1);
    a->hi = std::min(nGridPoints, FitLast() + 1);
    a->kernel.assign(N + 1, std::vector<double>(nGridPoints + 1, 0.0));
    a->kernelMean.assign(N + 1, 0.0);
    a->dataMean.assign(N + 1, 0.0);
    a->pointMean.assign(nGridPoints + 1, 0.0);
    a->normal.assign(N + 1, std::vector<double>(N + 1, 0.0));
    a->normalRows.assign(N + 1, nullptr);
    for (int i = 1; i <= N; ++i) {
        a->normalRows[i] = a->normal[i].data();
    }
    a->rhs.assign(N + 1, 0.0);
    a->solution.assign(N + 1, 0.0);
    arrays = a;
    return true;
}

void FreeEqArrays() {
    delete arrays;
    arrays = nullptr;
}

double DataAt(int scan, int g) {
    return ppGridData[scan][g];
}

// The normal equations of the amplitudes after the data are centred twice
// (per scan and per grid point, which removes the radial- and time-invariant
// noise) and each kernel once per scan; the design column of scan i is
// K_i(g) in its own rows less K_i(g)/N in every row.
void BuildEqNormalEquations() {
    // The noise never becomes an unknown: for given amplitudes its best values follow from the
    // means, so only N amplitudes are left to solve for. With N = 1 the centred data, the right
    // side and the matrix all vanish up to rounding, since time-invariant noise alone can describe
    // a single scan.
    EqArrays& a = *arrays;
    const int N = a.N;
    const int f = FitFirst(), l = FitLast();
    const double P = FitPoints();
    a.overallMean = 0;
    for (int i = 1; i <= N; ++i) {
        double y = 0, k = 0;
        for (int g = f; g <= l; ++g) {
            y += DataAt(i, g);
            k += a.kernel[i][g];
        }
        a.dataMean[i] = y / P;
        a.kernelMean[i] = k / P;
        a.overallMean += y;
    }
    a.overallMean /= N * P;
    for (int g = f; g <= l; ++g) {
        double y = 0;
        for (int i = 1; i <= N; ++i) {
            y += DataAt(i, g);
        }
        a.pointMean[g] = y / N;
    }
    // The overall mean is added back because subtracting both the scan's mean and the grid point's
    // mean takes it away twice. Afterwards the values sum to zero along each scan and over the
    // scans at each grid point.
    const auto y = [&](int i, int g) {
        return DataAt(i, g) + a.overallMean - a.pointMean[g] - a.dataMean[i];
    };
    const auto K = [&](int i, int g) { return a.kernel[i][g] - a.kernelMean[i]; };
    a.dataSquares = 0;
    for (int i = 1; i <= N; ++i) {
        double b = 0;
        for (int g = f; g <= l; ++g) {
            const double yi = y(i, g);
            // The K/N part of the design column can be left out here: it multiplies the sum of the
            // centred data over the scans, which is zero at every grid point.
            b += K(i, g) * yi;
            a.dataSquares += yi * yi;
        }
        a.rhs[i] = b;
        for (int k = i; k <= N; ++k) {
            double sum = 0;
            for (int g = f; g <= l; ++g) {
                sum += K(i, g) * K(k, g);
            }
            // Product of two design columns: the scans' own rows overlap only for i = k, and the
            // shares of 1/N in all rows add up to -sum/N. With N = 4 and sum = 8 this gives 8 - 2
            // = 6 on the diagonal and -2 off it.
            const double v = (i == k ? sum : 0) - sum / N;
            a.normal[i][k] = a.normal[k][i] = v;
        }
    }
}

// Leaves the amplitudes in a.solution and needs BuildEqNormalEquations to have run for the same
// kernels. False when the solver does not finish or an amplitude is not finite; the caller then
// zeroes the solution.
bool SolveAmplitudes() {
    EqArrays& a = *arrays;
    const int N = a.N;
    std::vector<double> w(N + 1), trial(N + 1), diag(N + 1), sol(N + 1), sub(N + 1);
    std::vector<int> free(N + 1);
    std::vector<std::vector<double>> system(N + 1, std::vector<double>(N + 1));
    std::vector<double*> systemRows(N + 1);
    for (int i = 1; i <= N; ++i) {
        systemRows[i] = system[i].data();
    }
    active_set_nnls::Workspace work{a.solution.data(), w.data(),   trial.data(), free.data(),
                                    systemRows.data(), sub.data(), diag.data(),  sol.data()};
    active_set_nnls::Settings settings;
    // Grows with the square of the scan count, for example 130 passes for 10 scans.
    settings.passLimit = static_cast<long>(N) * N + 3 * N;
    const active_set_nnls::Outcome outcome =
        active_set_nnls::Solve(a.normalRows.data(), a.rhs.data(), N, settings, work);
    if (outcome != active_set_nnls::Outcome::Solved) {
        return false;
    }
    for (int i = 1; i <= N; ++i) {
        if (!std::isfinite(a.solution[i])) {
            return false;
        }
    }
    return true;
}

// Expands |y - Ka|^2 as y'y - 2a'b + a'Aa, which needs no second pass over the grid. In a
// near-perfect fit rounding can take the difference below zero, and the clamp keeps the later
// square root from giving NaN.
double EqSumOfSquares() {
    const EqArrays& a = *arrays;
    double ab = 0, aAa = 0;
    for (int i = 1; i <= a.N; ++i) {
        ab += a.solution[i] * a.rhs[i];
        for (int k = 1; k <= a.N; ++k) {
            aAa += a.solution[i] * a.solution[k] * a.normal[i][k];
        }
    }
    return std::max(0.0, a.dataSquares - 2 * ab + aAa);
}

// The noise the amplitudes imply, and the fits: the time-invariant noise on
// the scan radii, the scan's radial-invariant noise and its exponential.
void EqSolutionToFit() {
    EqArrays& a = *arrays;
    const int N = a.N;
    const int f = FitFirst(), l = FitLast();
    // The per-scan offsets in pRINoise already contain any constant signal, so a baseline besides
    // them would be counted twice.
    Baseline.fValue = 0;
    ModelParams.pValue[kBaselineSlot] = 0;
    for (int i = 1; i <= N; ++i) {
        pRINoise[i] = static_cast<float>(a.dataMean[i] - a.solution[i] * a.kernelMean[i]);
    }
    for (int g = f; g <= l; ++g) {
        double sum = 0;
        for (int i = 1; i <= N; ++i) {
            sum += (a.kernel[i][g] - a.kernelMean[i]) * a.solution[i];
        }
        // Averages to zero over the fit range, because the overall mean is taken off and the
        // kernels are centred; every constant part is therefore in pRINoise.
        pTINoise[g] = static_cast<float>(a.pointMean[g] - a.overallMean - sum / N);
    }
    // Two points beyond each end of the fit range, along the first and the
    // last two.
    const int tiLo = std::max(1, f - 2), tiHi = std::min(nGridPoints, l + 2);
    for (int g = f - 1; g >= tiLo; --g) {
        const double slope =
            l > f ? (pTINoise[f + 1] - pTINoise[f]) / (pGridRadius[f + 1] - pGridRadius[f]) : 0;
        pTINoise[g] = static_cast<float>(pTINoise[f] + slope * (pGridRadius[g] - pGridRadius[f]));
    }
    for (int g = l + 1; g <= tiHi; ++g) {
        const double slope =
            l > f ? (pTINoise[l] - pTINoise[l - 1]) / (pGridRadius[l] - pGridRadius[l - 1]) : 0;
        pTINoise[g] = static_cast<float>(pTINoise[l] + slope * (pGridRadius[g] - pGridRadius[l]));
    }
    // Must be the same reference radius as in RunSedEqSingle, since each amplitude is the signal
    // at r0. A meniscus at 6.0 and a bottom at 7.2 give 6.6.
    const double r0 = Meniscus.fValue + (Bottom.fValue - Meniscus.fValue) / 2;
    const int m = tiHi - tiLo + 1;
    for (int p = 1; p <= nScans; ++p) {
        const int k = piScanOrder[p];
        const ScanHeader& h = pScanHeaders[k];
        const double Mb = EqBuoyantMass(h.fTemperature);
        float* fit = ppFit[k];
        const int n = pnPoints[k];
        for (int j = 1; j <= n; ++j) {
            fit[j] = 0;
        }
        // The pointers are shifted so that index 1 is grid point tiLo: with tiLo = 4, 3 is added.
        // A fit range of one point with its two extra points on each side just reaches the 5
        // points asked for. Otherwise the fit starts from the zeros set above, without
        // time-invariant noise.
        if (m >= 5 && GridsOverlap(n, ppRadius[k], m, pGridRadius + tiLo - 1)) {
            InterpolateOntoGrid(n, ppRadius[k], fit, m, pGridRadius + tiLo - 1,
                                pTINoise + tiLo - 1);
        }
        for (int j = 1; j <= n; ++j) {
            // Computed at the scan's own radii, so only the noise is interpolated.
            // ppComponentSignal keeps the exponential without its amplitude.
            const double kernel = EqExponential(ppRadius[k][j], Mb, h.fRpm, h.fTemperature, r0);
            ppComponentSignal[k][j] = static_cast<float>(kernel);
            fit[j] += static_cast<float>(pRINoise[k] + a.solution[k] * kernel);
        }
    }
}

// Needs the arrays of the evaluation to be shown and frees them. During a fit bInteractiveRun is
// 0, so the redraw here is left to the end of FitSedEqSingle.
void FinishEqModel(TXLAWindow* window) {
    EqSolutionToFit();
    FreeEqArrays();
    CurrentPlots.bFitCurvesValid = 1;
    if (bInteractiveRun && SimulationHooks.requestRedraw) {
        SimulationHooks.requestRedraw(window);
    }
}

// Appends the floated value after the n already packed and returns the new count; x may be null to
// count only. From n = 0 it returns 1 with the value in x[1], or 0 when nothing is floated.
int PackEqParams(int n, float* x) {
    if (!ModelParams.pFloated[kModelSlotMOrD]) {
        return n;
    }
    if (x != nullptr) {
        x[n + 1] = ModelParams.pValue[kModelSlotMOrD];
    }
    return n + 1;
}

// Writes both records because ApplyModelParams does not run between evaluations: EqBuoyantMass
// reads DiscreteSpecies, the progress text reads ModelParams.
void UnpackEqParams(const float* x) {
    ModelParams.pValue[kModelSlotMOrD] = x[1];
    DiscreteSpecies.pMOrD[1] = x[1];
}

void ShowEqFitProgress(TXLAWindow*) {
    const FitControlRecord& f = FitControl;
    const double T = arrays ? arrays->lastTemperature
                            : (nScans > 0 ? pScanHeaders[piScanOrder[nScans]].fTemperature : 20);
    const double m = ModelParams.pValue[kModelSlotMOrD];
    const double Mb = f.bParamsAsM ? (1 - SolutionParams.fVRho) * m
                                   : (T + 273.15) * 1e-13 * ModelParams.pValue[kModelSlotS] *
                                         kGasConstantSD / (m * 1e-7);
    char text[96];
    std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    std::snprintf(text, sizeof text, "s%d, step #%d        ", f.nFitRounds, f.nFitSteps);
    dc->textOut({10, 70}, text);
    std::snprintf(text, sizeof text, "sosq=%e             ", f.fRmsd);
    dc->textOut({10, 90}, text);
    std::snprintf(text, sizeof text, "buoyant molar mass = %.0f        ", Mb);
    dc->textOut({10, 110}, text);
}

// A key press ends the search without an evaluation. An abort raised during the evaluation also
// becomes a stop request, but the rmsd then in FitControl is still returned.
float EqObjective(float* x, TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    if (KeyPressed()) {
        f.bStopFit = 1;
        return kFailedValue;
    }
    f.nFitSteps += 1;
    f.nFitSims += 1;
    UnpackEqParams(x);
    {
        const ScopedValue running(bEqFitRunning, std::uint8_t{1});
        RunSedEqSingle(window);
    }
    if (bAbortComputation) {
        bAbortComputation = 0;
        f.bStopFit = 1;
    }
    return f.fRmsd;
}

// The simplex of one parameter: [1..2][1..1] and its values.
struct EqSimplex {
    std::vector<std::vector<float>> storage = std::vector<std::vector<float>>(3, {0, 0});
    std::vector<float*> rows = {nullptr, storage[1].data(), storage[2].data()};
    std::vector<float> values = std::vector<float>(3, 0.0f);
};

// Every vertex but the best scattered around the best by 5 %, evaluated.
void Scatter(EqSimplex& s, int best, TXLAWindow* window) {
    for (int v = 1; v <= 2; ++v) {
        if (v == best) {
            continue;
        }
        const float centre = s.rows[best][1];
        s.rows[v][1] = centre + FitSpreadDeviate(kScatter * centre);
        s.values[v] = EqObjective(s.rows[v], window);
    }
}

// Both the rmsd and the parameter must have settled, relative to their previous values, or
// absolutely where those are 0. With a tolerance of 0.001, a parameter going from 50000 to 50100
// changes by 0.002 and asks for another round.
bool Converged(float value, float previous, float param, float previousParam) {
    const float tol = FitControl.fRestartTolerance;
    const bool valueSettled =
        previous != 0 ? std::fabs(value - previous) / previous <= tol : value <= tol;
    const bool paramSettled =
        previousParam != 0 ? std::fabs(previousParam - param) / std::fabs(previousParam) <= tol
                           : std::fabs(param) <= tol;
    return valueSettled && paramSettled;
}

}  // namespace

double EqExponential(double r, double Mb, double rpm, double T, double r0) {
    const double w = rpm * 2 * M_PI / 60;
    return std::exp(Mb * w * w / (2 * kSedEqGasConstant * (T + 273.15)) * (r * r - r0 * r0));
}

// Takes s in 1e-13 s and D in 1e-7 cm^2/s. At 20 C, s = 4.3 and D = 6 give about 17470 g/mol; with
// M = 66000 and v rho = 0.73 the other branch gives 17820.
double EqBuoyantMass(double T) {
    const DiscreteSpeciesRecord& sp = DiscreteSpecies;
    if (FitControl.bParamsAsM) {
        return (1 - SolutionParams.fVRho) * sp.pMOrD[1];
    }
    return (T + 273.15) * sp.pS[1] * 1e-13 * kGasConstantSD / (sp.pMOrD[1] * 1e-7);
}

void RunSedEqSingle(TXLAWindow* window) {
    if (nScans < 1) {
        return;
    }
    if (Meniscus.fValue == 0 || Bottom.fValue == 0) {
        RefuseWithoutMeniscusAndBottom();
        return;
    }
    ReplaceUnsetFitLimits();
    if (!bEqFitRunning) {
        if (!AllocEqArrays()) {
            return;
        }
        ApplyModelParams();
    }
    if (arrays == nullptr) {
        return;
    }
    EqArrays& a = *arrays;
    const double r0 = Meniscus.fValue + (Bottom.fValue - Meniscus.fValue) / 2;
    bool finite = true;
    for (int i = 1; i <= a.N; ++i) {
        const ScanHeader& h = pScanHeaders[i];
        const double Mb = EqBuoyantMass(h.fTemperature);
        for (int g = a.lo; g <= a.hi; ++g) {
            a.kernel[i][g] = EqExponential(pGridRadius[g], Mb, h.fRpm, h.fTemperature, r0);
            finite = finite && std::isfinite(a.kernel[i][g]);
        }
        a.lastTemperature = h.fTemperature;
    }
    // This model always eliminates the time-invariant noise, whatever the setting was.
    FitControl.bFitTINoise = 1;
    bool solved = false;
    if (finite) {
        BuildEqNormalEquations();
        solved = SolveAmplitudes();
    }
    if (!solved) {
        std::fill(a.solution.begin(), a.solution.end(), 0.0);
        a.sumOfSquares = kFailedValue;
        FitControl.fRmsd = kFailedValue;
    } else {
        a.sumOfSquares = EqSumOfSquares();
        FitControl.fRmsd = static_cast<float>(std::sqrt(a.sumOfSquares / (a.N * FitPoints())));
    }
    // A failed evaluation on its own leaves the earlier fits and noise vectors as they were.
    // Inside a fit the arrays are kept for the next evaluation.
    if (!bEqFitRunning) {
        if (solved) {
            FinishEqModel(window);
        } else {
            FreeEqArrays();
        }
    }
}

void FitSedEqSingle(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    {
        // The fit draws no simulation of its own; the window's mode comes back
        // for the redraw that shows the result.
        const ScopedValue quiet(bInteractiveRun, std::uint8_t{0});
        if (!AllocEqArrays()) {
            return;
        }
        ApplyModelParams();
        f.nFitSteps = 0;
        f.nFitSims = 0;
        f.nFitRounds = 1;
        ShowEqFitProgress(window);
        float best[2] = {0, 0};
        if (PackEqParams(0, best) == 1) {
            RestartFitSpreadDeviate();
            EqSimplex s;
            s.rows[1][1] = best[1];
            s.values[1] = EqObjective(s.rows[1], window);
            f.bStopFit = 0;
            Scatter(s, 1, window);
            int counter = 0;
            NelderMeadMinimize(window, s.rows.data(), s.values.data(), 1, kSedEqSimplexTolerance,
                               EqObjective, &counter);
            int b = BestVertex(s.values.data(), 1);
            best[1] = s.rows[b][1];
            float bestValue = s.values[b];
            UnpackEqParams(best);
            while (!f.bStopFit) {
                f.nFitRounds += 1;
                f.nFitSteps = 0;
                Scatter(s, b, window);
                NelderMeadMinimize(window, s.rows.data(), s.values.data(), 1,
                                   kSedEqSimplexTolerance, EqObjective, &counter);
                b = BestVertex(s.values.data(), 1);
                // Has to come before the best value is updated, or the round would be compared
                // with itself and always pass.
                const bool done = Converged(s.values[b], bestValue, s.rows[b][1], best[1]);
                if (s.values[b] <= bestValue) {
                    best[1] = s.rows[b][1];
                    bestValue = s.values[b];
                }
                UnpackEqParams(best);
                ShowEqFitProgress(window);
                if (done) {
                    break;
                }
            }
            f.bStopFit = 0;
            if (arrays == nullptr) {
                AllocEqArrays();
            }
            // The arrays still belong to the last vertex tried, so the best value is evaluated
            // once more before its fits are written. The running flag keeps the arrays for
            // FinishEqModel below.
            UnpackEqParams(best);
            const ScopedValue running(bEqFitRunning, std::uint8_t{1});
            RunSedEqSingle(window);
        } else {
            float current[2] = {0, ModelParams.pValue[kModelSlotMOrD]};
            EqObjective(current, window);
            f.bStopFit = 0;
        }
        if (arrays != nullptr) {
            FinishEqModel(window);
        }
    }
    // Runs after the quiet scope has ended, so the window's own mode applies again.
    if (SimulationHooks.requestRedraw) {
        SimulationHooks.requestRedraw(window);
    }
    ShowEqFitProgress(window);
}
