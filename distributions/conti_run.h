// The run of a continuous distribution: checks of the data and settings, the
// grid and the species of its points, the kernels of all points solved as one
// list on the Lamm-equation workers, the normal equations, their
// regularization, and the fit with its noise and the distribution.
#pragma once

#include <cstdint>

class TXLAWindow;

// The kernels and normal equations must be computed again (always for the
// one-dimensional models and inner runs; the two-dimensional models keep
// theirs while settings and data stay as they were).
extern std::uint8_t bContiKernelsStale;

// One regularized distribution for the loaded data under the selected
// continuous model. Returns silently without scans; every refusal is told in
// a box. A key press stops it in the kernels, in the normal equations or in
// the regularization (bRealtimeStop set, the fits not marked as the run's,
// the stop flag cleared), said once: "user interrupt" by an outer Run, in
// their own box by a fit and a series in batch mode, not at all by the runs
// inside another computation. An inner run (bContiInnerRun) works in the blocks of its outer
// run and refuses in a box when they were released. After a completed run the fits hold the
// model, ContiArrays[1] (and [2]) the distribution, and the solver choice is
// the fixed-grid Claverie scheme chosen per species.
void RunContiSed(TXLAWindow* window);

// The text of the box by which RunContiSed refuses the loaded data or the
// selected model because it cannot compute their kernels, or null; the box
// is captioned kContiRunRefusalCaption.
const char* ContiRunRefusal();
inline constexpr const char* kContiRunRefusalCaption = "DISTRIBUTION";

// The whole check a run makes of the species of its grid, for a computation
// whose inner runs skip it (a fit, a Monte-Carlo series): false (after the
// run's box) at the first species beyond the maximum observable s of the
// scans, or, under `caption`, when the species have sedimenting kernels and
// no boundary of theirs moves within the fitting limits by the last scan.
bool ContiGridSpeciesObservable(const char* caption);

// Equilibrium data under a model whose points sediment without diffusion
// (ls-g*(s), hybrid, ls-g*(s) with a discrete species): the run goes on with
// the equilibrium kernels of its points' masses, after the warning "not
// implemented for sed eq data" (exclamation icon, empty caption). Shown once
// by the run or the fit a user starts, never by the runs inside them.
void WarnOfSedEqLimits();

// Solves the Lamm equation of the n species s[1..n] (S), D[1..n] (cm^2/s),
// vbar[1..n] with unit loading on the common grid into the kernel block
// (ContiKernel[i]), on nLammThreads workers; solver errors are reported.
void RunSVContiSedList(TXLAWindow* window, int n, const double* s, const double* D,
                       const double* vbar);

// The solution of a two-dimensional model into its two-dimensional values,
// and their s marginal (for every s value the sum over f/f0) into
// ContiArrays[1].
void TwoDimensionalSolutionToArrays();

// The solution into the distribution arrays: the two-dimensional values and
// their s marginal, or ContiArrays[1] and [2] from both solutions.
void ContiSolutionToArrays();

// The end of a run: the fit and noise, the distribution values, the blocks
// freed (the two-dimensional models keep theirs) and the fits marked current.
void FinishContiRun(TXLAWindow* window);

// Regularizes the normal equations of the block as the run does (both
// regularizations when both are shown) into pContiSolution (and
// pContiSolution2). A component of fixed amplitude (point 1) stays out of it
// and comes back with its amplitude afterwards.
void RegularizeContiRun(TXLAWindow* window);

// Whether the kernels and normal equations must be computed again; stores the
// answer in bContiKernelsStale.
bool ContiKernelsNeedRebuild();
