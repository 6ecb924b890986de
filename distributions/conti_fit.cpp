// The continuous-model fit: its objective, the display of the best
// parameters, and the simplex fit with restarts.
#include "distributions/conti_fit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_fit_support.h"
#include "distributions/conti_fit_values.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "fitting/conti_param_lines.h"
#include "fitting/conti_param_vector.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_driver_support.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/fitted_drift_values.h"
#include "fitting/nelder_mead.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "numerics/random_numbers.h"
#include "numerics/scoped_value.h"
#include "numerics/sound_cues.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"

std::uint8_t bFirstEvaluationDone = 0;
float fContiShownRmsd = 1e10f;
ContiOptimizer eContiOptimizer = ContiOptimizer::Simplex;

namespace {

constexpr float kStoppedValue = 1e10f;
// The relative spread of the vertex values at which a Nelder-Mead run ends.
// The rmsd of a distribution fit changes little with f/f0 (a tenth of a
// percent for 2 % of f/f0): at a spread of 0.005 the runs end several percent
// away from the minimum.
constexpr float kNelderMeadTolerance = 0.0005f;

void DrawLine(int y, const char* text) {
    platform::mainWindow().clientCanvas()->textOut({10, y}, text);
}

// The counter line of the running optimizer.
std::string CounterLine() {
    const FitControlRecord& f = FitControl;
    char text[128];
    if (eContiOptimizer == ContiOptimizer::MarquardtLevenberg) {
        std::snprintf(text, sizeof text, "sim #%d, ML step #%d, step #%d         ", f.nFitSims,
                      f.nFitRounds, f.nFitSteps);
    } else if (eContiOptimizer == ContiOptimizer::Annealing) {
        std::snprintf(text, sizeof text, "sim #%d, SA step #%d, step #%d, T=%.3f        ",
                      f.nFitSims, f.nFitRounds, f.nFitSteps, double(f.fAnnealT));
    } else {
        std::snprintf(text, sizeof text, "s%d, step #%d        ", f.nFitRounds, f.nFitSteps);
    }
    return text;
}

std::string RmsdLine() {
    const FitControlRecord& f = FitControl;
    char text[128];
    if (eContiOptimizer == ContiOptimizer::MarquardtLevenberg) {
        std::snprintf(text, sizeof text, "testrmsd=%f (n=%.0f,lambda=%.1e)     ", f.dMLTestRmsd,
                      f.dMLPoints, f.dMLLambda);
    } else {
        std::snprintf(text, sizeof text, "testrmsd=%e             ", double(f.fRmsd));
    }
    return text;
}

// The rmsd of the distribution just computed, over the fit range of the
// common grid in every scan; with nonlinear detection on, that of the fit
// against the data as measured.
float EvaluationRmsd() {
    if (NonlinearDetectionState.bNonlinearDetection) {
        return GetNonlinearDetectionRmsd();
    }
    const double points = double(iGridFitLast - iGridFitFirst + 1) * nScans;
    return points > 0 ? float(std::sqrt(dContiChiSquare / points)) : kStoppedValue;
}

// The inner run; true when a key stopped it. The run marks any stop in
// bRealtimeStop and clears the stop flag itself, so the mark is read on a
// cleared copy and the earlier value kept when nothing stopped.
bool InnerRunStopped(TXLAWindow* window) {
    const std::uint8_t realtimeStop = bRealtimeStop;
    bRealtimeStop = 0;
    bool stopped = false;
    {
        // An inner run that gives up ends the fit; either way the flag is
        // given back, so that the next Run is no inner run.
        const ScopedValue inner(bContiInnerRun, std::uint8_t{1});
        RunContiSed(window);
        stopped = bRealtimeStop != 0 || bAbortComputation != 0;
        if (!stopped) {
            CalculateppAFit();
        }
    }
    bRealtimeStop = stopped ? 1 : realtimeStop;
    return stopped;
}

}  // namespace

bool ContiFitKeepsParams(bool interim) {
    const bool kept = bDiscreteComponentByMass || bModelContinuousInS || bModelCsFf0 ||
                      bModelCsFf0Discrete || bModelScalingLaw || bModelFMScaling;
    const bool excluded =
        bModelLsGStar || (bModelHybrid && !interim) || bModelLinearRods || bModelContiSInvariantD ||
        bModelContiSMsTable || bModelContiSDiscreteFromEst || bModelConformational ||
        bModelFixFf0FloatVbar || bModelWormlike || bModelBimodal || bModelBimodalPlusDiscrete ||
        bModelVbarM || bModelLsgStarPlusDiscrete || bDlsData || bModelContiV || bEquilibriumData;
    return kept && !excluded;
}

void SaveContiParams(TXLAWindow* window, bool interim) {
    if (ContiFitKeepsParams(interim)) {
        TmpSaveBestParams(window, false);
    }
}

void ContiStopHandling() {
    FitControlRecord& f = FitControl;
    if (!f.bStopFit) {
        return;
    }
    bRealtimeStop = 1;
    bFitStoppedByUser = 1;
    f.bStopFit = 0;
    SetupContiGrid();
}

void CloseContiFit(TXLAWindow* window, float* vertex, float* bestVector, bool finish) {
    const FitSettledScope settled;
    bFinalFitRun = 1;
    ContiSimplexSim(vertex, window);
    UnpackContiParams(bestVector);
    RequestFitRedraw(window);
    DisplayBestContiParams(window);
    if (finish) {
        FinishContiRun(window);
    }
}

void SpreadContiVertices(float** rows, int n, const float* center, int keep) {
    for (int j = 1; j <= n + 1; ++j) {
        if (j == keep) {
            continue;
        }
        for (int i = 1; i <= n; ++i) {
            rows[j][i] = center[i] + FitSpreadDeviate(ContiVertexSpread(i, center[i]));
        }
    }
}

int StartContiFit(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    bFinalFitRun = 0;
    // The course is a distribution per time window of averaged records,
    // which Run computes window by window; a fit of all records at once
    // would have no window to average and nothing of the course to vary.
    if (bModelDlsRhTime) {
        PlayInfoSound();
        platform::messageBox(
            "the time course of I(Rh,t) is computed by Run, window by window: Fit has nothing "
            "to fit",
            "FIT", {.icon = platform::Icon::Information});
        EndSound();
        return -1;
    }
    if (!CheckFitPrerequisites(window)) {
        return -1;
    }
    // A model the distribution run refuses would refuse every evaluation.
    if (const char* refusal = ContiRunRefusal()) {
        platform::messageBox(refusal, kContiRunRefusalCaption);
        return -1;
    }
    WarnOfSedEqLimits();
    if (!SetupContiGrid()) {
        return -1;
    }
    // Its evaluations are inner runs, which leave these checks to the fit.
    if (!ContiGridSpeciesObservable("FIT")) {
        bContiKernelsStale = 1;
        return -1;
    }
    MovePhotophysicsRateOffZero();
    ClearRegularizationShortfall();
    // The same fit from the same values spreads its simplex alike, whenever
    // it runs and whatever drew random numbers before it.
    RestartFitSpreadDeviate();
    bFirstEvaluationDone = 0;
    f.bStopFit = 0;
    f.nFitSteps = f.nFitSims = f.nFitRounds = 0;
    f.bRestartLimitReached = 0;
    f.fRmsdBest = fContiShownRmsd = kStoppedValue;
    f.fRmsd = kStoppedValue;
    DisplayBestContiParams(window);
    return PackContiParams(0, nullptr);
}

namespace {

std::vector<RememberedParameter> Remembered(const std::vector<float>& vector) {
    std::vector<RememberedParameter> values;
    for (std::size_t i = 1; i < vector.size(); ++i) {
        values.push_back({vector[i], 1.0f});
    }
    return values;
}

bool SimplexFit(TXLAWindow* window, int n) {
    FitControlRecord& f = FitControl;
    DiscreteSimplex simplex(n);
    std::vector<float> best(std::size_t(n) + 1);
    const auto objective = [](float* x, TXLAWindow* w) { return ContiSimplexSim(x, w); };
    const auto show = [window](float* vertex, float) {
        UnpackAndDisplayContiParams(window, vertex);
    };
    int counter = 0;
    PackContiParams(n, simplex.rows[1]);
    SpreadContiVertices(simplex.rows, n, simplex.rows[1], 1);
    // The start first: a key that cuts the start simplex short leaves it the
    // best vertex (the first of equal values), never a spread vertex worse
    // than where the fit began.
    simplex.Evaluate([window](float* x) { return ContiSimplexSim(x, window); });
    NelderMeadMinimize(window, simplex.rows, simplex.values, n, kNelderMeadTolerance, objective,
                       &counter, show);
    int bestRow = BestVertex(simplex.values, n);
    UnpackContiParams(simplex.rows[bestRow]);
    PackContiParams(n, best.data());
    float reference = simplex.values[bestRow];
    f.fRmsdBest = fContiShownRmsd = reference;
    for (int runs = 1; !f.bStopFit; ++runs) {
        if (runs == kMaxSimplexRuns) {
            f.bRestartLimitReached = 1;
            break;
        }
        SpreadContiVertices(simplex.rows, n, best.data(), bestRow);
        for (int j = n + 1; j >= 1; --j) {
            if (j != bestRow) {
                simplex.values[j] = ContiSimplexSim(simplex.rows[j], window);
            }
        }
        NelderMeadMinimize(window, simplex.rows, simplex.values, n, kNelderMeadTolerance, objective,
                           &counter, show);
        bestRow = BestVertex(simplex.values, n);
        UnpackContiParams(simplex.rows[bestRow]);
        std::vector<float> now(best.size());
        PackContiParams(n, now.data());
        const float value = simplex.values[bestRow];
        const bool converged =
            SimplexRunsAgree(value, reference, Remembered(now), Remembered(best));
        best = now;
        reference = value;
        if (converged) {
            break;
        }
    }
    ContiStopHandling();
    CloseContiFit(window, simplex.rows[bestRow], best.data(), true);
    SaveContiParams(window, false);
    return true;
}

}  // namespace

bool ContiModelFitsYet() {
    // The untransformed rmsd a fit minimizes under nonlinear detection comes
    // from the transform of every new fit.
    const bool detection = NonlinearDetectionState.bNonlinearDetection &&
                           !SimulationHooks.transformFitForNonlinearDetection;
    return bModelContinuous && !detection;
}

float ContiSimplexSim(float* p, TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    if (f.bStopFit) {
        return kStoppedValue;
    }
    FitLog(window, "\nEntering ContiSimplexSim");
    ++f.nFitSteps;
    UnpackContiParams(p);
    dContiChiSquare = 1e10;
    if (bModelZone) {
        DisplayBestContiParams(window);
    }
    if (InnerRunStopped(window)) {
        bFitStoppedByUser = 1;
        bAbortComputation = 0;
        f.bStopFit = 1;
        f.bFitStopped = 1;
    }
    const float rmsd = EvaluationRmsd();
    f.fRmsd = rmsd;
    bFirstEvaluationDone = 1;
    ++f.nFitSteps;
    ++f.nFitSims;
    DrawLine(30, CounterLine().c_str());
    DrawLine(50, RmsdLine().c_str());
    FitLog(window, "\nExit ContiSimplexSim");
    return rmsd;
}

void UnpackAndDisplayContiParams(TXLAWindow* window, float* p) {
    UnpackContiParams(p);
    DisplayBestContiParams(window);
}

void DisplayBestContiParams(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    FitLog(window, "\nStarting DisplayBestContiParams");
    if (f.fRmsd < f.fRmsdBest && f.fRmsd < fContiShownRmsd) {
        fContiShownRmsd = f.fRmsd;
        CalculateppAFit();
        ContiSolutionToArrays();
        SolutionToDistribution();
        RedrawDistributionPlot();
        RefreshDuringFit(window);
    }
    char text[160];
    DrawLine(70, CounterLine().c_str());
    std::snprintf(text, sizeof text, "rmsd=%e             ", double(f.fRmsd));
    DrawLine(90, text);
    DrawLine(110, ContiShapeLine().c_str());
    DrawLine(130, ContiBottomLine().c_str());
    // Light-scattering data have no meniscus: their lag times stand at 130.
    if (!bDlsData) {
        std::snprintf(text, sizeof text, "Meniscus = %f           ", double(Meniscus.fValue));
        DrawLine(150, text);
    }
    DrawLine(170, ContiDiscreteLine().c_str());
    DrawLine(190, ContiVbarLine().c_str());
    DrawLine(210, ContiDetectionLine().c_str());
    FitLog(window, " --> DONE");
}

bool FitContiModel(TXLAWindow* window) {
    const FitControlRecord& f = FitControl;
    if (f.bAlgAnnealing && f.fAnnealT > 0) {
        return SAContiFit(window);
    }
    // fAnnealT is 0 only while an annealing fit hands over to its final fit.
    if (f.bAlgML || (f.bAlgAnnealing && f.bAnnealFinalML && f.fAnnealT == 0)) {
        return MLContiFit(window);
    }
    FitRunScope scope;
    eContiOptimizer = ContiOptimizer::Simplex;
    const int n = StartContiFit(window);
    if (n < 0) {
        return false;
    }
    if (n == 0) {
        // Nothing to vary: the regularized distribution at the current
        // parameters (the blocks just set up hold no solution yet).
        float none[1] = {0};
        CloseContiFit(window, none, none, true);
        return true;
    }
    return SimplexFit(window, n);
}
