// The engines that Run and Fit reach: one entry per row of their dispatch
// tables, installed at start-up by the subsystem that owns the engine (tests
// install their own). An entry left empty computes nothing: Run or Fit then
// does only its closing steps.
#pragma once

#include <functional>

class TXLAWindow;

struct RunEngineTable {
    using Engine = std::function<void(TXLAWindow*)>;
    // Run.
    Engine runEqTest;            // the approach-to-equilibrium test (also Fit in that mode)
    Engine runTimeResolvedDls;   // I(Rh,t)
    Engine runContiSed;          // every other continuous distribution
    Engine runSedEqSingle;       // the equilibrium exponential model
    Engine runGsExtrapolation;   // ls-g*(s) area fractions against 1/sqrt(t)
    Engine runVanHoldeWeischet;  // the van Holde-Weischet transform
    Engine runDiscreteSed;       // the Lamm-equation models
    // Fit.
    Engine fitContiModel;
    Engine fitSedEqSingle;
    Engine fitDiscreteModel;
    // After a fit: the best parameters as the fit-information text.
    Engine displayBestParams;
};

extern RunEngineTable RunEngines;

// The Run engine the model flags select, by the first matching row.
const RunEngineTable::Engine& SelectedRunEngine();
// The Fit engine the model flags select (the van Holde-Weischet analyses,
// which have nothing to fit, are run by Run instead).
const RunEngineTable::Engine& SelectedFitEngine();

// Installs the engines of this build: the discrete-species simulation and
// fit, the continuous-distribution run and the fit of the continuous models
// whose non-linear parameters it varies (the others say they cannot be
// fitted yet), the van Holde-Weischet analysis, the equilibrium exponential
// model and its fit, and the fit information shown after a fit.
void InstallRunEngines();
