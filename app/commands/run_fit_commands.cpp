// Run (213) and Fit (215): thin dispatchers that check the data's gradients,
// the floated values and the form of light-scattering data, the fitting
// limits against the meniscus and bottom and the fitting ranges, set the
// window's progress flags, call the engine the model flags select and
// afterwards ask for the redraw, the fit information and, when the engine
// computed the fits, the help wizard's advice; with them the switch of the
// simulation to equilibrium (223), the Run with approximate boundaries (530)
// and the run after a reload.
#include <string>

#include "app/commands/dls_field_acf_question.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/mofs_table_choice.h"
#include "app/commands/simulated_species.h"
#include "app/commands/solution_commands.h"
#include "app/dialogs/dls_floated_pairs.h"
#include "app/hooks/run_engines.h"
#include "app/window/command_table.h"
#include "app/window/marker_lines.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_fit_window.h"
#include "distributions/conti_fit_support.h"
#include "distributions/distribution_state.h"
#include "distributions/earlier_result.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_progress.h"
#include "fitting/tmp_params_file.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
#include "numerics/scoped_value.h"
#include "numerics/sound_cues.h"
#include "platform/file_as_before.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kRangeCaption = "PROBLEM WITH FITTING";
// Distance of a repaired meniscus or bottom limit from the fitting limit (cm).
constexpr float kLimitClearance = 0.001f;

// True when the selected model has an engine in this build; otherwise the
// box says that the model cannot be run or fitted yet, so that no empty
// computation is reported as done.
bool HasEngine(const RunEngineTable::Engine& engine, const char* missing, const char* caption) {
    if (engine) {
        return true;
    }
    PlayInfoSound();
    platform::messageBox(missing, caption, {.icon = platform::Icon::Exclamation});
    return false;
}

// Calls the engine and tells whether it computed the fits. The fits shown
// before stay marked current when it did not (no model selected, a refusal),
// unless the engine ended without a result after clearing what it showed.
bool ComputesFits(const RunEngineTable::Engine& engine, TXLAWindow* window) {
    const std::uint8_t before = CurrentPlots.bFitCurvesValid;
    CurrentPlots.bFitCurvesValid = 0;
    bRunEndedWithoutResult = 0;
    bFitRefused = 0;
    bRunResultWithoutFits = 0;
    engine(window);
    if (!CurrentPlots.bFitCurvesValid) {
        if (!bRunEndedWithoutResult) {
            CurrentPlots.bFitCurvesValid = before;
        }
        return false;
    }
    return true;
}

// The values a Run or a Fit computes into beside the fits: the species and
// parameter records with meniscus, bottom and baseline, f/f0, the start time,
// the constants of an interacting component, and the rmsd with the
// optimizer's rounds and steps that the fit text shows. They go back, however
// the command ends, unless it keeps them as its result.
class ModelRecordsAsBefore {
  public:
    void Keep() {
        for (auto* kept : {&meniscus_, &bottom_, &baseline_}) {
            kept->Keep();
        }
        for (auto* kept : {&lamella_, &logKs_, &logKd_, &slot22_}) {
            kept->Keep();
        }
        params_.Keep();
        species_.Keep();
        association_.Keep();
        ff0_.Keep();
        startTime_.Keep();
        rmsd_.Keep();
        rounds_.Keep();
        steps_.Keep();
    }

  private:
    ScopedValue<ModelParamsRecord> params_{ModelParams};
    ScopedValue<DiscreteSpeciesRecord> species_{DiscreteSpecies};
    ScopedValue<AssociationParamsRecord> association_{AssocParams};
    ScopedValue<FitParam> meniscus_{Meniscus}, bottom_{Bottom}, baseline_{Baseline};
    ScopedValue<ExtraPair> lamella_{LamellaWidth}, logKs_{ExtraSlot20}, logKd_{ExtraSlot21},
        slot22_{ExtraSlot22};
    ScopedValue<float> ff0_{fContiFf0}, startTime_{fStartTime}, rmsd_{FitControl.fRmsd};
    ScopedValue<int> rounds_{FitControl.nFitRounds}, steps_{FitControl.nFitSteps};
};

// Calls the engine, whichever it is, on the result shown as before, and
// hands its result over only when it computed one: fits marked current, or a
// result that holds none (bRunResultWithoutFits). An engine that ends
// without one (refused, stopped by a key or failed) leaves the result shown
// before: the distribution with its plot, the fits, the s grid file beside
// the data and the model's records are put back. A key that an engine left
// unsaid (its stop flag still set) ended the computation before its result:
// the stop is said once here and the flag cleared. A Fit stopped by a key
// keeps the best values it found, which it says itself. A failure passes on
// to the window after the earlier result is back. With lastLookForKey (a
// Run whose engine looks at the queue only from its solvers' polls) the
// queue is looked at once more when the engine has computed its fits: a key
// pressed after the solvers' last poll, or one the window had not yet passed
// to the queue then, stops the Run as a key during the solution does.
bool ComputesFitsKeepingEarlierResult(const RunEngineTable::Engine& engine, TXLAWindow* window,
                                      bool lastLookForKey = false) {
    EarlierResult earlier(true);
    ModelRecordsAsBefore records;
    bool computed = false;
    // The last look at the queue belongs to the computation: a failure there
    // too finds the earlier result back, not the fits just computed.
    try {
        computed = ComputesFits(engine, window);
        if (lastLookForKey && computed && !bAbortComputation && KeyPressedSinceLastPoll()) {
            bAbortComputation = 1;
        }
    } catch (const NumericalFailure&) {
        bAbortComputation = 0;
        earlier.PutBack();
        throw;
    }
    if (bAbortComputation && !FitControl.bFitStopped) {
        computed = false;
        bRunEndedWithoutResult = 1;
        SayRunStopped(false);
    }
    bAbortComputation = 0;
    const bool ownResult =
        (computed || bRunResultWithoutFits) && !bRunEndedWithoutResult && !bFitRefused;
    if (!ownResult) {
        earlier.PutBack();
    }
    if (ownResult || FitControl.bFitStopped) {
        records.Keep();
    }
    return computed && ownResult;
}

// The fit, whose parameter file (into which it saves its interim best
// values) holds the values it started from again when it ends with a
// numerical failure (which passes on to the window).
bool FitKeepingStartOnFailure(const RunEngineTable::Engine& engine, TXLAWindow* window) {
    const platform::FileAsBefore paramsFile(szTmpParamsPath);
    try {
        return ComputesFitsKeepingEarlierResult(engine, window);
    } catch (const NumericalFailure&) {
        paramsFile.PutBack();
        throw;
    }
}

// False when the gradient guard is on and the data fail it (its message has
// been shown): Run and Fit then end before they set any flag.
bool PassesGradientGuard(TXLAWindow& window) {
    return !bFlagStrongGradients || window.CheckMaxGradient();
}

// The species a Run or a Fit would simulate on the loaded scans, refused
// before anything is computed when a value is no finite number, which would
// reach every fit curve (a Run or a Fit goes on from wherever a fit left
// the species). Light-scattering data have no sedimenting species: their
// models hold radii and cumulants in these places.
bool LoadedSpeciesSimulable(const char* notDone, const char* caption) {
    return nScans < 1 || bDlsData || SpeciesSimulable(notDone, caption, SpeciesBounds::Finite);
}

// What the Parameters dialog refuses with light-scattering data, Run and Fit
// refuse with the same text: a parameter file can float a species' s beside
// its D. Nor do they take a fitted window of lag times that the dialog's
// lag-time check refuses or that misses the measured one.
bool LightScatteringParametersAccepted() {
    std::string refusal = DlsFloatedPairsRefusal(FloatedPairsOfModel());
    if (refusal.empty()) {
        refusal = DlsFitWindowRefusal(FitLeftLim, FitRightLim);
    }
    if (!refusal.empty()) {
        platform::messageBox(refusal, kFloatedPairsCaption);
    }
    return refusal.empty();
}

// A Fit that a stop ended leaves values that look like a result: one box
// says what they are (a series in batch mode asks nothing and goes on by its
// own stop flag).
void SayFitStopped() {
    if (bBatchMode) {
        return;
    }
    const int rounds = FitControl.nFitRounds;
    const std::string text = "The fit was stopped after " + std::to_string(rounds) +
                             (rounds == 1 ? " round" : " rounds") +
                             ": the values shown are the best it found, not a converged result.";
    platform::messageBox(text, "FIT", {.icon = platform::Icon::Information});
}

}  // namespace

void TXLAWindow::CmRun() {
    // A model chosen for data of another kind computes nothing on these.
    if (!SelectedModelRunsOnLoadedData("Run")) {
        return;
    }
    bSuppressDistributionPlot = 0;
    const RunEngineTable::Engine& engine = SelectedRunEngine();
    // A meniscus or bottom entered since the limits were applied moves them
    // before any solver runs; where they cannot follow, the box says so.
    if (!PassesGradientGuard(*this) || !HasEngine(engine, "This model cannot be run yet.", "RUN") ||
        !LightScatteringParametersAccepted() || !DlsDataReadyAsFieldAcf(*this) ||
        !MofSTableReady(*this) || !FitLimitsFollowMeniscusAndBottom() ||
        !LoadedSpeciesSimulable("nothing was run", "RUN")) {
        return;
    }
    // The values shown from here on are the Run's, not those of a Fit
    // stopped before it.
    FitControl.bFitStopped = 0;
    if (bPeakPriorOneRun) {
        bPriorFromPeaks = 0;
        bPeakPriorOneRun = 0;
    }
    // A run without a result (a refusal, a stop, a numerical failure) shows
    // no rmsd or runs test, and the result before it stays shown.
    bFitInfoPending = 0;
    bool computed = false;
    {
        // The Run under way, an outer and interactive one, until it ends
        // however it ends.
        const ScopedValue running(bRunInProgress, std::uint8_t{1});
        const ScopedValue outer(bContiInnerRun, std::uint8_t{0});
        const ScopedValue interactive(bInteractiveRun, std::uint8_t{1});
        platform::Window& frame = platform::mainWindow();
        frame.setCursor(platform::Cursor::Wait);
        computed =
            ComputesFitsKeepingEarlierResult(engine, this, &engine == &RunEngines.runDiscreteSed);
        frame.setCursor(platform::Cursor::Arrow);
    }
    bFitInfoPending = computed ? 1 : 0;
    if (bFitInfoPending) {
        // The Run's own rmsd and per-scan rms from its end: a series in
        // batch mode reads them before any paint.
        CalculateRmsd();
        WriteScanRms();
    }
    bDataChanged = 0;
    RequestRedraw();
    if (computed && bWizardMessages && !bEqTestMode) {
        HelpWizard();
    }
}

// Moves a meniscus or bottom variation limit that lies on the wrong side of
// the fitting limit, after asking; the dashed range line follows on the data
// plot when there is one. False when the user declines.
bool TXLAWindow::RepairVariationLimit(float& limit, float newLimit, const char* question) {
    const platform::Answer answer =
        platform::messageBox(question, kRangeCaption, {.buttons = platform::Buttons::YesNo});
    if (answer != platform::IdYes) {
        return false;
    }
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (plot) {
        DrawVerticalMarker(ScreenXOfPlotValue(*plot, limit, fPlotScale),
                           platform::rgb(255, 255, 255));
    }
    limit = newLimit;
    if (plot) {
        DrawMarkerLines(ScreenXOfPlotValue(*plot, limit, fPlotScale), MarkerLines.crRangeLine,
                        kRangeLineDashes);
    }
    return true;
}

void TXLAWindow::CmFit() {
    if (!SelectedModelRunsOnLoadedData("Fit")) {
        return;
    }
    bSuppressDistributionPlot = 0;
    if (!PassesGradientGuard(*this)) {
        return;
    }
    // The Fit under way until its result is shown, however it ends.
    ScopedValue fitting(bFitInProgress, std::uint8_t{1});
    // The user's word on another kind's parameter file holds for this Fit,
    // and is asked for again at the next.
    const ScopedValue word(SavedAnalysisWord, SavedAnalysisWordRecord{});
    if (bModelVanHoldeWeischet) {
        CmRun();
        return;
    }
    const RunEngineTable::Engine& engine = SelectedFitEngine();
    // The limits follow first, so that the ranges of meniscus and bottom
    // are checked against the window the fit will use.
    if (!HasEngine(engine, "This model cannot be fitted yet.", "FIT") ||
        !LightScatteringParametersAccepted() || !DlsDataReadyAsFieldAcf(*this) ||
        !MofSTableReady(*this) || !FitLimitsFollowMeniscusAndBottom() ||
        !LoadedSpeciesSimulable("nothing was fitted", "FIT")) {
        return;
    }
    if (Meniscus.bFloated && FitLeftLim > 0 && FitControl.fMeniscusMax > 0 &&
        FitLeftLim < FitControl.fMeniscusMax &&
        !RepairVariationLimit(FitControl.fMeniscusMax, FitLeftLim - kLimitClearance,
                              "Left fitting limit is at smaller radius than maximum potential "
                              "meniscus value.\nThis could cause problems during the fit.\nFix by "
                              "repositioning maximum meniscus?")) {
        return;
    }
    if (Bottom.bFloated && FitRightLim > 0 && FitControl.fBottomMin > 0 &&
        FitRightLim > FitControl.fBottomMin &&
        !RepairVariationLimit(FitControl.fBottomMin, FitRightLim + kLimitClearance,
                              "Right fitting limit is at higher radius than minimum potential "
                              "bottom value.\nThis could cause problems during the fit.\nFix by "
                              "repositioning minimum bottom?")) {
        return;
    }
    // A Fit that writes the parameter file asks about another kind's
    // analysis there before it begins: it never waits at a question while it
    // runs.
    if (FitControl.bSaveTmpParams && (!bModelContinuous || ContiFitKeepsParams(true))) {
        AskBeforeReplacingSavedAnalysis(this);
    }
    // A fit without a result shows no fit information of the run before.
    bFitInfoPending = 0;
    platform::Window& frame = platform::mainWindow();
    frame.setCursor(platform::Cursor::Wait);
    FitControl.bFitStopped = 0;
    const bool computed = FitKeepingStartOnFailure(engine, this);
    frame.setCursor(platform::Cursor::Arrow);
    // A refused Fit, or one whose stop the Run dispatch has said, shows the
    // result before it and nothing of its own.
    if (bFitRefused || bRunEndedWithoutResult) {
        return;
    }
    PlayFitDoneSound();
    fitting.Set(0);
    bFitInfoPending = 1;
    bDataChanged = 0;
    if (computed) {
        WriteScanRms();
    }
    if (RunEngines.displayBestParams) {
        RunEngines.displayBestParams(this);
    }
    if (FitControl.bFitStopped) {
        SayFitStopped();
        return;
    }
    if (computed && bWizardMessages) {
        HelpWizard();
    }
}

void TXLAWindow::CmToggleSimulateEquilibrium() {
    bSimulateToEquilibrium = bSimulateToEquilibrium ? 0 : 1;
    platform::mainWindow().checkItem(223, bSimulateToEquilibrium);
}

// The discrete species run with the closed-form approximate boundary of
// each species in place of its Lamm solution; the switch holds for this Run
// only, whatever the Run does.
void TXLAWindow::CmSimulateFaxen() {
    // Refused under this command's own caption, before the Run it calls.
    if (!SelectedModelRunsOnLoadedData(CommandCaption(530))) {
        return;
    }
    const ScopedValue approximate(LammSolverState.bFaxenApproximation, std::uint8_t{1});
    CmRun();
}

void TXLAWindow::RunAfterLoad() {
    CmRun();
}
