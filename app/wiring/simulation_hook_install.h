// The calls of the model simulations into the main window.
#pragma once

// Installs the window hooks of the simulations: a run asks the window to be
// painted again; every step of a global solver goes to the step output.
void InstallSimulationHooks();
