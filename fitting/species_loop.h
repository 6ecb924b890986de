// The discrete species solved one slot after another with the global
// solvers, for the data and starting conditions the per-species solver does
// not take: each slot's grid and algorithm chosen from its s and D, its
// starting profile, and its signal in every scan by the cheapest sufficient
// means (a constant, a step boundary, the approximate boundary, an
// equilibrium exponential or a Lamm solution with retries on failure).
#pragma once

class TXLAWindow;

// What the retries of a failed Lamm solution fall back on: the uniform and
// the geometric grid counts of the automatic grid size and the radius from
// which the fixed grid may be coarsened.
struct RetryGridsRecord {
    int nUniform = 0;
    int nGeometric = 0;
    float fRefineRadius = 0;
};
extern RetryGridsRecord RetryGrids;

// The preparation of the work arrays, fitting limits, model, initial
// profile, fits and rotor ramp, then every species slot into the fits (or
// the species' grid signals). False, with nothing simulated, when the work
// arrays cannot be had; the caller then runs only the detection epilogue.
bool SimulateSpeciesGlobally(TXLAWindow* window);

// The solver start of every global solution: time `start`, the first scan
// to simulate next, the first step, the step tolerances from "max dc/c".
void StartGlobalSolution(TXLAWindow* window, double start);
// The same start of the calling thread's solver alone: the stop flag and the
// progress window stay as they are, for a worker whose clearing of the stop
// would lose a key the window thread noticed.
void StartSolverClock(double start);

// The rapidly self-associating or nonideal first component alone (no
// discrete species): the same preparation, then one solution of the
// component from its loading (or the measured initial profile), by the
// fixed-grid association solver for the oligomer series and whenever the
// moving hat is off, else by the hat-grid stepper; its profile is the
// signal. False, with nothing simulated, when the work arrays cannot be had.
bool SimulateInteractingComponent(TXLAWindow* window);

// The reacting system A + B = AB from its loading mixture: the same
// preparation, then one solution of free A and free B whose signal (each
// species and the complex with their extinction coefficients) is the fit.
// False, with nothing simulated, when the work arrays cannot be had.
bool SimulateReactingSystem(TXLAWindow* window);
