// Simulated annealing of the discrete-species models: the annealing simplex
// of fitting/annealing.h run over the schedule of FitControl
// (nAnnealTemperatures temperatures of at most nAnnealItersPerT evaluations,
// falling from fAnnealTmax to 0), with SimplexSim as objective, then the
// best point ever evaluated simulated and, as FitControl says, refined by a
// final Marquardt-Levenberg or simplex fit.
#pragma once

class TXLAWindow;

// False when the checks before a fit refuse it, true otherwise (at once when
// nothing is floated). The thermal fluctuations start from ran1 seed -3 at
// every call, so two fits from the same start simplex are the same. A
// temperature at which the simplex converges before its evaluations are
// spent ends the schedule; a key press ends it at once, and the best point
// is still simulated, saved and handed to the final fit. FitControl.fAnnealT
// holds the current temperature, 0 during the final fit (which is how
// FitDiscreteModel chooses the final fit) and fAnnealTmax afterwards.
bool SimulatedAnnealingFit(TXLAWindow* window);
