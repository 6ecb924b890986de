// The Monte-Carlo series: the unregularized best fit, the synthetic data sets
// on rows of their own, one right-hand side and one regularization per
// iteration, and the measured data's equations regularized again at the end.
#include "distributions/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_fit_values.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_save_2d.h"
#include "distributions/distribution_state.h"
#include "distributions/earlier_result.h"
#include "distributions/floating_species.h"
#include "distributions/grid_arrays.h"
#include "distributions/mc_right_hand_side.h"
#include "distributions/monte_carlo_series.h"
#include "distributions/work_blocks.h"
#include "fitting/rmsd.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/one_based_copy.h"
#include "numerics/random_numbers.h"
#include "numerics/scope_exit.h"
#include "numerics/scoped_value.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

int iMCIteration = 0;
int nMCIterations = 0;
float fMCNoiseRmsd = 0;
float MCIntegralStats[8] = {};
std::unique_ptr<MCSeries> pMCSeries;
bool bMeasuredRunPending = false;
std::unique_ptr<EarlierResult> pResultBeforeSeries;

namespace {

constexpr const char* kMonteCarloCaption = "Monte Carlo for Distributions";

// The synthetic data: the best fit plus noise on every scan's radii, and the
// rows of the grid they give (rows of their own; the grid rows of the
// measured data are never written).
struct SyntheticData {
    std::vector<std::vector<float>> fit;    // [scan][0..points], the best fit
    std::vector<std::vector<float>> scans;  // [scan][0..points]
    std::vector<std::vector<float>> grid;   // [scan][0..nGridPoints], own grids only
    std::vector<float*> rows;               // [1..nScans]

    SyntheticData() : fit(nScans + 1), scans(nScans + 1), rows(nScans + 1, nullptr) {
        if (bNeedsCommonGrid) {
            grid.resize(nScans + 1);
        }
        for (int i = 1; i <= nScans; ++i) {
            fit[i] = CopyFromFirst(ppFit[i], pnPoints[i]);
            scans[i].assign(pnPoints[i] + 1, 0.0f);
            if (bNeedsCommonGrid) {
                grid[i].assign(nGridPoints + 1, 0.0f);
                rows[i] = grid[i].data();
            } else {
                rows[i] = scans[i].data();
            }
        }
    }

    void draw(float rmsd) {
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= pnPoints[i]; ++k) {
                scans[i][k] = fit[i][k] + GaussianDeviate(rmsd);
            }
            if (bNeedsCommonGrid) {
                InterpolateOntoGrid(nGridPoints, pGridRadius, grid[i].data(), pnPoints[i],
                                    ppRadius[i], scans[i].data());
            }
        }
    }
};

// The solution into the distribution arrays: the two-dimensional values and
// their s marginal, or the one-dimensional distribution.
void solutionToArrays() {
    if (ModelIsTwoDimensional()) {
        TwoDimensionalSolutionToArrays();
    } else {
        for (int j = 1; j <= nKernelComponents; ++j) {
            ContiArrays[1][j] = float(pContiSolution[j]);
        }
    }
    SolutionToDistribution();
}

// False (said in a box) when the file could not be written.
bool writeIteration(const MCSeries& series, int k) {
    char name[32];
    std::snprintf(name, sizeof name, "%d", k);
    if (series.twoDimensional) {
        return Save2DDistribution((series.folder / (std::string(name) + ".dat")).string());
    }
    return WriteMCDistributionFile(series.folder, name);
}

void storeIteration(MCSeries& series, int k) {
    float* row = series.row(k);
    if (series.twoDimensional) {
        for (int i = 1; i <= series.values; ++i) {
            row[i] = p2DValues[i];
        }
    }
    float* marginal = series.marginal(k);
    for (int i = 1; i <= series.marginals; ++i) {
        marginal[i] = ContiArrays[1][i];
    }
}

std::unique_ptr<MCSeries> allocateSeries(int iterations, const std::string& path) {
    auto series = std::make_unique<MCSeries>();
    series->twoDimensional = ModelIsTwoDimensional();
    series->marginals = nKernelComponents;
    series->values = series->twoDimensional ? n2DComponents : nKernelComponents;
    const std::size_t rows = std::size_t(iterations) + 1;
    series->distributions.assign(rows * (series->values + 1), 0.0f);
    if (series->twoDimensional) {
        series->marginalRows.assign(rows * (series->marginals + 1), 0.0f);
    }
    series->mean.assign(series->marginals + 1, 0.0f);
    series->low = series->mean;
    series->high = series->mean;
    series->folder = std::filesystem::path(path).parent_path();
    return series;
}

// The band curves over the distribution plot's abscissa, red upper and blue
// lower, added to the plot when it shows a one-dimensional distribution.
void createBand(MCSeries& series) {
    if (!pContiDistPlot || !pDistX || bDistribution2DShown) {
        return;
    }
    const int n = int(pDistX->Count()) < series.marginals ? int(pDistX->Count()) : series.marginals;
    series.bandX = std::make_unique<CVector>();
    series.bandX->Attach(pDistX->Data(), n, 0);
    series.highY = std::make_unique<CVector>();
    series.highY->Attach(series.high.data(), n, 1);
    series.lowY = std::make_unique<CVector>();
    series.lowY->Attach(series.low.data(), n, 1);
    series.highCurve = std::make_unique<CCurve>(series.bandX.get(), series.highY.get());
    series.lowCurve = std::make_unique<CCurve>(series.bandX.get(), series.lowY.get());
    pContiDistPlot->AddCurve(series.highCurve.get());
    pContiDistPlot->SetCurveColor(pContiDistPlot->nCurves - 1, platform::rgb(255, 0, 0));
    pContiDistPlot->AddCurve(series.lowCurve.get());
    pContiDistPlot->SetCurveColor(pContiDistPlot->nCurves - 1, platform::rgb(0, 0, 255));
    series.curvesInPlot = true;
}

void drawIterationText(int k) {
    char text[64];
    std::snprintf(text, sizeof text, "Monte-Carlo distribution #%d   ", k);
    if (auto canvas = platform::mainWindow().clientCanvas()) {
        canvas->textOut({10, 70}, text);
    }
}

// The unregularized fit of the measured data, its distribution and fit.
// False when the run formed no equations (it said why) or a key stopped it
// (*stoppedByKey set: an inner run says no stop of its own).
bool bestFit(TXLAWindow* window, bool* stoppedByKey) {
    // A stopped run marks its stop; a solver that failed marks it too, after
    // its own box.
    const std::uint8_t stoppedBefore = bRealtimeStop;
    bRealtimeStop = 0;
    {
        // The user's confidence level comes back however the run ends.
        const float level = fConfidenceLevel;
        fConfidenceLevel = 0;
        const ScopeExit restore([level] { fConfidenceLevel = level; });
        dDataSumOfSquares = -1;
        bAbortComputation = 0;
        RunContiSed(window);
    }
    const LammSolverStateRecord& solver = LammSolverState;
    *stoppedByKey = (bRealtimeStop || bAbortComputation) && !solver.bDiscretizationError &&
                    !solver.bSolverFailed;
    bRealtimeStop = bRealtimeStop || stoppedBefore;
    if (*stoppedByKey || dDataSumOfSquares < 0 || ContiKernel == nullptr ||
        pNormalEquationsBlock == nullptr) {
        bAbortComputation = 0;
        return false;
    }
    solutionToArrays();
    CalculateppAFit();
    return true;
}

// Iterations 1..iterations; the number completed. A key ends the series,
// and so does the first iteration file that could not be written (*unwritten
// then set): its box is the only one, not one per iteration.
int runIterations(TXLAWindow* window, MCSeries& series, int iterations, bool saveEach,
                  bool* unwritten) {
    const int workers = bUseMultipleThreads && nNEQThreads > 1 ? nNEQThreads : 1;
    MCRightHandSide rhs(workers);
    // The measured data's equations come back however the iterations end, so
    // that a later Run regularizes them as a plain Run does.
    const ScopeExit measured([&rhs] { rhs.build(ppGridData); });
    SyntheticData data;
    // Both regularizations shown: the series uses maximum entropy.
    if (bRegShowBoth) {
        bRegShowBoth = 0;
        bRegMaxEnt = 1;
    }
    int done = 0;
    for (int k = 1; k <= iterations; ++k) {
        iMCIteration = k;
        drawIterationText(k);
        data.draw(fMCNoiseRmsd);
        rhs.build(data.rows);
        RegularizeContiRun(window);
        if (bAbortComputation) {
            bAbortComputation = 0;
            break;
        }
        solutionToArrays();
        storeIteration(series, k);
        if (saveEach && !writeIteration(series, k)) {
            *unwritten = true;
            break;
        }
        done = k;
    }
    return done;
}

std::string stoppedSeriesText(int done, int iterations) {
    const std::string stopped = "Monte-Carlo stopped by a key after " + std::to_string(done) +
                                " of " + std::to_string(iterations) + " iterations: ";
    return done < 2 ? stopped +
                          "too few for statistics, none are shown; the result shown "
                          "before stays shown"
                    : stopped + "the statistics shown are over these " + std::to_string(done) +
                          " iterations";
}

// A key that stopped the measured data's regularization after the series:
// its statistics stand, its distribution of the measured data does not.
std::string stoppedMeasuredRunText(int iterations) {
    return "Monte-Carlo stopped by a key after its " + std::to_string(iterations) +
           " iterations, as the measured data were regularized again: the statistics shown are "
           "over these iterations; afterwards the result shown before is shown again";
}

void releaseSeries() {
    FreeMCDistributionCurves();
    pMCSeries.reset();
    nMCIterations = 0;
}

// The series given up: released, and the result shown before it shown again.
void giveBackEarlierResult() {
    releaseSeries();
    bMeasuredRunPending = false;
    if (pResultBeforeSeries) {
        pResultBeforeSeries->PutBack();
        pResultBeforeSeries.reset();
    }
    // The series' unregularized fit set the rmsd: the fits shown again have
    // their own.
    CalculateRmsd();
}

// The check of the grid's species as the series' inner runs need it (they
// leave it to the series): a range the Run refuses is refused with its box.
// Sets up the grid of the selected model.
bool seriesGridAccepted() {
    const ScopedValue running(bMonteCarloRunning, std::uint8_t{1});
    const ScopedValue innerRun(bContiInnerRun, std::uint8_t{1});
    const ScopedValue forward(bContiForwardSimulation, std::uint8_t{0});
    return SetupContiGrid() && ContiGridSpeciesObservable(kMonteCarloCaption);
}

void showSum(MCSeries& series) {
    for (int i = 1; i <= series.values; ++i) {
        double sum = 0;
        for (int k = 1; k <= nMCIterations; ++k) {
            sum += series.row(k)[i];
        }
        p2DValues[i] = float(sum);
    }
    for (int j = 1; j <= series.marginals; ++j) {
        double sum = 0;
        for (int k = 1; k <= nMCIterations; ++k) {
            sum += series.marginal(k)[j];
        }
        ContiArrays[1][j] = float(sum);
    }
    Save2DDistribution((series.folder / "_sum.dat").string());
}

}  // namespace

MCPercentileRanks PercentileRanks(long m, float P) {
    const double h = (1.0 - double(P)) / 2.0;
    auto clamp = [m](double rank) {
        const long k = long(std::floor(rank));
        return k < 1 ? 1L : (k > m ? m : k);
    };
    const long low = clamp(double(m) * h);
    // Few values lift the lower rank onto the upper one (2 values at 0.68:
    // both ranks 1, an interval of zero width beside the mean): the upper
    // rank is then the next value, so that 2 values give their whole range.
    const long high = std::max(clamp(double(m) * (double(P) + h)), std::min(low + 1, m));
    return {low, high};
}

bool MonteCarloForDistributions(TXLAWindow* window, int iterations, float P,
                                const std::string& path, bool saveEach) {
    if (bRegShowBoth && !bBatchMode) {
        platform::messageBox("only calculating for maximum entropy regularization",
                             kMonteCarloCaption);
    }
    if (nScans < 1 || iterations <= 1) {
        return false;
    }
    releaseSeries();
    bMeasuredRunPending = false;
    // The series works on the grid, the fits and the s grid file of the
    // result shown; that result comes back unless the series ends with
    // statistics, however it ends (a numerical failure passes on).
    pResultBeforeSeries = std::make_unique<EarlierResult>(true);
    bool held = false;
    const ScopeExit giveBack([&held] {
        if (!held) {
            giveBackEarlierResult();
        }
    });
    int done = 0;
    bool unwritten = false;
    {
        // A range the Run refuses is refused before any iteration.
        iMCIteration = 0;
        if (!seriesGridAccepted()) {
            return false;
        }
        // The series under way, its runs inner runs without forward simulation,
        // until its iterations end however they end: a numerical failure that
        // passes on to the window leaves no later Run taking itself for one of
        // its iterations, and the settings of the Run as they were.
        const ScopedValue running(bMonteCarloRunning, std::uint8_t{1});
        const ScopedValue innerRun(bContiInnerRun, std::uint8_t{1});
        const ScopedValue forward(bContiForwardSimulation, std::uint8_t{0});
        const ScopedValue showBoth(bRegShowBoth);
        const ScopedValue maxEnt(bRegMaxEnt);
        try {
            pMCSeries = allocateSeries(iterations, path);
        } catch (const std::bad_alloc&) {
            ErrorBox("could not allocate arrays, increase memory or take fewer scans", 0);
            return false;
        }
        MCSeries& series = *pMCSeries;
        if (!bBatchMode) {
            createBand(series);
        }
        bool stoppedByKey = false;
        if (!bestFit(window, &stoppedByKey)) {
            if (stoppedByKey && !bBatchMode) {
                platform::messageBox(stoppedSeriesText(0, iterations), kMonteCarloCaption);
            }
            return false;
        }
        fMCNoiseRmsd = CalculateRmsd();
        if (saveEach && !writeIteration(series, 0)) {
            return false;
        }
        try {
            done = runIterations(window, series, iterations, saveEach, &unwritten);
        } catch (const std::bad_alloc&) {
            ErrorBox("could not allocate arrays, increase memory or take fewer scans", 0);
            return false;
        }
    }
    RegularizeContiRun(window);
    // A key in this regularization leaves the measured data's distribution
    // unfinished: EndMonteCarlo then shows the result before the series.
    const bool measuredStopped = bAbortComputation != 0;
    bAbortComputation = 0;
    bMeasuredRunPending = !measuredStopped;
    nMCIterations = done;
    // The iterations end early only on a key or an unwritten file (which
    // said so): statistics over fewer iterations than asked are said to be.
    if (done < iterations && !unwritten && !bBatchMode) {
        platform::messageBox(stoppedSeriesText(done, iterations), kMonteCarloCaption);
    } else if (measuredStopped && !unwritten && !bBatchMode) {
        platform::messageBox(stoppedMeasuredRunText(iterations), kMonteCarloCaption);
    }
    if (done < 2 || unwritten) {
        return false;
    }
    held = true;
    if (!bBatchMode) {
        if (pMCSeries->twoDimensional) {
            showSum(*pMCSeries);
        }
        ComputeMCPercentiles(P);
    }
    return true;
}

bool MonteCarloRangeAccepted() {
    EarlierResult shown(true);
    const ScopeExit putBack([&shown] { shown.PutBack(); });
    // The series makes the grid again and says its notes then.
    const ScopedValue unsaid(bFloatingMassesUnsaid, true);
    return seriesGridAccepted();
}

bool MonteCarloForSw(TXLAWindow* window, int iterations, float P, float smin, float smax,
                     const std::string& path, bool saveEach) {
    if (!MonteCarloForDistributions(window, iterations, P, path, saveEach)) {
        return false;
    }
    ReportMCSwConfidence(window, smin, smax, P);
    return true;
}

void EndMonteCarlo(TXLAWindow* window) {
    if (!bMeasuredRunPending || ContiKernel == nullptr || pNormalEquationsBlock == nullptr) {
        giveBackEarlierResult();
        return;
    }
    releaseSeries();
    pResultBeforeSeries.reset();
    bMeasuredRunPending = false;
    FinishContiRun(window);
    // The rmsd the fit text and a save read is that of the fits now shown,
    // the measured data's regularized distribution, not the series'
    // unregularized fit.
    CalculateRmsd();
}

void AbandonMonteCarlo() {
    giveBackEarlierResult();
}

const float* MCDistributionRow(int k) {
    return pMCSeries && k >= 1 && k <= nMCIterations ? pMCSeries->marginal(k) : nullptr;
}
