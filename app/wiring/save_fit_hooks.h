// The save commands' calls into the model fits: Save Fit Data rewrites the
// temporary parameter file of a fitted c(s)-type distribution before it asks
// for the fitted curves, and writes the fit report after them.
#pragma once

// Whether the selected model is c(s), c(s) with one discrete component or
// c(s,f/f0) (with or without its discrete component), none of the variants
// whose values that file does not hold is selected, and neither
// light-scattering nor equilibrium data are loaded.
bool ParameterFileKeptWithSavedFit();

// Installs the hooks: under that condition the temporary parameter file is
// written as after a finished fit; the fit report is written to the path
// the command chose.
void InstallSaveCommandHooks();
