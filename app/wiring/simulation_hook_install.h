// The calls of the model simulations into the main window and into the
// nonlinear-detection transform.
#pragma once

// Installs the window hooks of the simulations: a run asks the window to be
// painted again; a run whose rotor was too slow opens the Lamm-equation
// options; every step of a global solver goes to the step output; the
// simulations, the loader and the grid builder re-apply the nonlinear
// detection transform and map the fits through it.
void InstallSimulationHooks();
