// Calls of the discrete-species simulation into the main window and into
// subsystems built above it or on their own: redraws, the Lamm-options
// dialog, the nonlinear-detection transform and the linear part of a fit
// beyond the baseline. Each owner installs its hook at start-up; a hook left
// empty is skipped (see the comment of each for what the simulation does then).
#pragma once

#include <functional>
#include <string>

class TXLAWindow;

struct SimulationHooksRecord {
    // Main window: paints the window again.
    std::function<void(TXLAWindow*)> requestRedraw;
    // Main window: a run that waits for the user's key between its steps (a
    // time course after a window) lets the window paint what the step left
    // while it waits, with the keys it waits for in the window's status text
    // (keys not empty), and takes the window back before it goes on (keys
    // empty). Without it the window keeps the picture it had.
    std::function<void(TXLAWindow*, const std::string& keys)> runWaitsForUser;
    // Main window: the Lamm-equation options dialog, offered after a run whose
    // rotor was too slow; without it the advice box is all the user gets.
    std::function<void(TXLAWindow*)> openLammOptions;
    // Nonlinear detection: transforms the data again with the stored power
    // and baseline, showing them transformed when asked to (or as the user
    // chose); and transforms the fits. Without them the data and fits stay
    // as they are.
    std::function<void(bool forceShowTransformed)> reapplyNonlinearDetection;
    std::function<void()> transformFitForNonlinearDetection;
    // Linear part: solves the amplitudes, the linear baseline and the
    // systematic noise that the flags ask for and writes the fits. Without it
    // such a run leaves the fits unfinished and not marked current.
    std::function<void(TXLAWindow*)> fitLinearPart;
    // Buffer-mismatch model: the buffer component's signal at every scan,
    // delivered where the running computation takes it (the fits, the
    // buffer species' grid signal or the kernel of distribution component
    // 1). Without it the buffer slot adds nothing.
    std::function<void(TXLAWindow*)> simulateBufferSignal;
};

extern SimulationHooksRecord SimulationHooks;
