// The report of a per-species solver's result code: one box per failure
// (once per fit while a fit runs), and for a rotor that was too slow during
// its acceleration the questions that find a low-speed phase before full
// acceleration and describe it in "speedsteps.txt".
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/speed_steps.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/lamm_ideal.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kSimulationError = "ERROR in simulation";
constexpr const char* kSwitchToW2t =
    "--> please switch to \"times from wwt\" in Lamm equation parameters (Options menu)\n"
    "(this is suboptimal and prohibits simulating of the rotor acceleration phase, but is a fix "
    "to analyze this data)";

// While a fit runs, each failure is reported once per fit: bSimErrorShown
// keeps one bit per status shown, and the fit driver clears it at the start
// of a fit. False when this one has been shown already.
bool MayShowFailure(int status) {
    if (!FitControl.bFitRunning) {
        return true;
    }
    const auto bit = static_cast<std::uint8_t>(1u << status);
    if (LammSolverState.bSimErrorShown & bit) {
        return false;
    }
    LammSolverState.bSimErrorShown |= bit;
    return true;
}

void ShowBox(const char* text, const char* caption, platform::Icon icon) {
    platform::messageBox(text, caption, {platform::Buttons::Ok, icon, platform::Owner::MainWindow});
}

bool AskYes(const char* text, const char* caption) {
    return platform::messageBox(text, caption,
                                {platform::Buttons::YesNo, platform::Icon::None,
                                 platform::Owner::MainWindow}) == platform::IdYes;
}

void AdviseTimesFromW2t(TXLAWindow* window, const char* text, const char* caption) {
    ShowBox(text, caption, platform::Icon::Exclamation);
    CallHook(SimulationHooks.openLammOptions, window);
}

// The rotor was too slow while accelerating: perhaps the run held a low
// speed before its full acceleration.
void ReportSlowAcceleration(TXLAWindow* window) {
    if (!AskYes("possible error: initial low-speed phase before full acceleration?", "ERROR")) {
        return;
    }
    if (!AskYes("was the low-speed phase already temperature equilibrated?", "ERROR")) {
        const std::string text =
            std::string(
                "possible error in setup: SV requires temperature equilibration at 0 "
                "rpm in RUN mode (please refer to experimental protocol)\n ") +
            kSwitchToW2t;
        AdviseTimesFromW2t(window, text.c_str(), kSimulationError);
        return;
    }
    platform::Window* owner = &platform::mainWindow();
    float lowRpm = 3000;
    float acceleration = 280;
    // A cancelled prompt ends the questions: nothing is written.
    if (!EnterFloatInWindow(owner, &lowRpm, 3000, true, "rotor speed of low-speed phase (rpm)",
                            "timing correction") ||
        !EnterFloatInWindow(owner, &acceleration, 280, true, "acceleration (rpm/sec) (usually 280)",
                            "timing correction")) {
        return;
    }
    if (nScans < 1) {
        return;
    }
    const ScanHeader* first = &pScanHeaders[piScanOrder[1]];
    const float switchTime = TwoStepSwitchTime(lowRpm, acceleration, first);
    char text[400];
    std::snprintf(text, sizeof text,
                  "found low speed %.0f rpm phase had to be %.0f sec, to account for t and w^2t "
                  "entries of file headers\n\n --> want to account for it by creating and loading "
                  "speedsteps.txt file (recommended)?",
                  lowRpm, switchTime);
    if (AskYes(text, "ERROR")) {
        WriteTwoStepSpeedsteps(switchTime, lowRpm, first, acceleration);
    } else {
        AdviseTimesFromW2t(window, kSwitchToW2t, "ERROR in data");
    }
}

}  // namespace

void SayRunStopped(bool innerRun) {
    bRealtimeStop = 1;
    if (bBatchMode) {
        bFitStoppedByUser = 1;
    } else if (!FitControl.bFitRunning && !innerRun) {
        PlayOkSound();
        platform::messageBox("user interrupt", "ERROR",
                             {platform::Buttons::Ok, platform::Icon::None, platform::Owner::None});
    }
}

void ReportSimulationError(TXLAWindow* window, int status) {
    if (status != kLammSolved) {
        ++LammSolverState.nFailedSolutions;
    }
    switch (status) {
        case kLammGridAllocationFailed:
            if (MayShowFailure(status)) {
                PlayErrorSound();
                ShowBox("could not allocate Lamm simulation arrays", kSimulationError,
                        platform::Icon::None);
                EndSound();
            }
            break;
        case kLammDiscretizationError:
            LammSolverState.bDiscretizationError = 1;
            if (MayShowFailure(status)) {
                PlayInfoSound();
                ShowBox("change grid size and readjust max dc/c", "DISCRETIZATION ERROR",
                        platform::Icon::Exclamation);
            }
            break;
        case kLammSingularMatrix:
            LammSolverState.bSolverFailed = 1;
            if (MayShowFailure(status)) {
                PlayErrorSound();
                ShowBox("singular tridiagonal matrix!", kSimulationError, platform::Icon::None);
                EndSound();
            }
            break;
        case kLammSlowAcceleration:
            PlayErrorSound();
            ReportSlowAcceleration(window);
            break;
        default:  // success, and invalid settings the solver has explained
            break;
    }
}
