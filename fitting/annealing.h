// Simulated annealing over any objective: a downhill simplex whose vertex
// values are blurred by thermal noise proportional to a temperature times the
// best value found so far, while the best point ever evaluated is kept apart.
// The discrete-species fit, the continuous models' non-linear parameters and
// the run planner all anneal with these routines; each passes its objective
// and its way of showing the current best vertex.
//
// The noise comes from ran1 with its state in FitControl.iAnnealSeed; a fit
// sets that state to -3 at its start, so that every annealing fit draws the
// same sequence of fluctuations. The iterations stop at FitControl.bStopFit.
#pragma once

#include <functional>

// The objective: a trial vector [1..n] in, its value out.
using AnnealObjective = std::function<float(float* trial)>;
// Shows the vertex [1..n] that ranks best (by its blurred value) and its
// unblurred value; called once per iteration.
using AnnealShowBest = std::function<void(float* vertex, float value)>;

// The temperature of step i (0-based) of a schedule of nTemperatures from
// Tmax: Tmax (1 - i / (nTemperatures - 1))^2, ending at 0. A schedule of a
// single temperature anneals at Tmax (the formula would divide 0 by 0).
float AnnealingTemperature(int i, int nTemperatures, float tMax);

// One trial point psum fac1 - p[ihi] fac2 (fac1 = (1 - fac) / n,
// fac2 = fac1 - fac) evaluated once. A value at or below *yb makes it the best
// point ever (pb, *yb). Its value lowered by the thermal fluctuation
// -tt ln(u) replaces vertex ihi when below *yhi (then *yhi is the blurred
// value and psum is updated). Returns the blurred value.
float AnnealingTry(float tt, float** p, float* y, float* psum, int n, float* pb, float* yb,
                   const AnnealObjective& objective, int ihi, float* yhi, float fac);

// At most *iterations evaluations of the simplex p [1..n+1][1..n] with values
// y [1..n+1] at temperature T (T = 0 is the plain downhill simplex). It ends
// when the blurred spread 2 |yhi - ylo| / (|yhi| + |ylo|) is below ftol, when
// the iterations are spent (*iterations then holds what is left, possibly
// below 0) or at a stop request. Except after a stop, the best-ranked vertex
// and its value are moved to row 1. pb and *yb keep the best point ever.
void AnnealingSimplexStep(float T, float** p, float* y, int n, float* pb, float* yb, float ftol,
                          const AnnealObjective& objective, int* iterations,
                          const AnnealShowBest& show);

// The schedule of an annealing fit over the simplex p [1..n+1][1..n] with its
// values y [1..n+1]: the fluctuations start again from seed -3, then
// FitControl.nAnnealTemperatures temperatures fall from fAnnealTmax to 0
// (fAnnealT the current one, nFitRounds counting them), each with at most
// nAnnealItersPerT evaluations of AnnealingSimplexStep to the spread ftol. A
// temperature at which the simplex converges before its evaluations are
// spent ends the schedule, as does a stop request. pb and *yb keep the best
// point ever.
void RunAnnealingSchedule(float** p, float* y, int n, float* pb, float* yb, float ftol,
                          const AnnealObjective& objective, const AnnealShowBest& show);
