// The simulation of the discrete-species models: every loaded scan's model
// signal, computed per species by the Lamm solver and stored as the scan's
// fit, and the conversions between the concentration parameters and the
// loadings that the linear amplitude fits use.
//
// Concentration parameters: the first present species slot holds the total
// loading, every later present slot the fraction of the total it carries.
#pragma once

#include <functional>

class CLammIdeal;
class TXLAWindow;

// Simulates every loaded scan for the selected discrete model, solves the
// linear part, converts intensity data and marks the fits current. The
// window owns the boxes and receives the progress. A solution that failed
// (said in its box) or a stop leaves the fits unfinished and not current, so
// that the Run gives back the fits it found; models whose solvers are not in
// this build leave the fits alone and not current.
void RunDiscreteSed(TXLAWindow* window);

// The non-interacting species, one per-species solver each, their signals
// summed into the fits (or into the species' grid signals when the linear
// part fits amplitudes or noise), then the baseline and the conversions.
// False when nothing was simulated (meniscus or bottom not set).
bool RunLammIdealSim(TXLAWindow* window);

// Loads a per-species solver with every setting of the loaded data and the
// model for a species of s (S) and D (cm^2/s) at the loading, in the solver's
// calling order; setOutput gives it its output. Shared by the discrete
// species and the distribution kernels.
// setNonidealModel, when given, loads the concentration-dependent model in
// the place of the zone loading and the solvent.
void PrepareLammSolver(CLammIdeal& lamm, double s, double D, float loading,
                       const std::function<void(CLammIdeal&)>& setOutput,
                       const std::function<void(CLammIdeal&)>& setNonidealModel = {});

// Species i (s and D in LammSolverState) at the loading by its own
// per-species solver, in the calling order of the solver's settings: into
// the fits on each scan's radii, or into the species' grid signal. False
// when a key stopped the solution.
bool SolveDiscreteSpecies(TXLAWindow* window, int i, float loading, bool gridSignals,
                          const std::function<void(CLammIdeal&)>& setNonidealModel = {});

// The loading each present species is simulated with, from the
// concentration parameters. With linear amplitudes the linear fit solves for
// the loadings, and every species is simulated at loading 1: its shape then
// depends on the data, its s and D and the limits alone, not on the loading
// an earlier Run fitted (the passes of RepeatAtFittedLoadings take the
// loadings of the pass before instead). fractions[i] receives the share of
// the total that species i carries.
void SpeciesLoadings(float loadings[5], float fractions[5]);

// Where the simulated absorbance is averaged over the radial resolution, the
// averaged signal is not proportional to the loading: with linear
// amplitudes, after a first pass at unit loadings, simulate (the species and
// the linear part; false when it failed) runs again at the loadings the
// pass before fitted, until they change by less than 1e-4 of themselves or
// after four passes. Every Run so starts from unit loadings, whatever an
// earlier Run fitted. Nothing otherwise.
void RepeatAtFittedLoadings(const std::function<bool()>& simulate);

// While the buffer-mismatch model is on, the last slot carries the buffer
// signal: its concentration is the signal's signed amplitude, outside the
// total and fractions of the species.
bool IsBufferSlot(int i);
// The buffer slot's signal into the fits (or its grid signal), with unit
// amplitude when the amplitudes are solved linearly.
void SolveBufferSlot(TXLAWindow* window);

// Before the linear amplitude fits: each listed species' grid signals
// divided by its loading (zeroed for a loading of 0), so that the fits solve
// for loadings.
void NormalizeSpeciesKernels(int n, const int* species);
// After them: the fitted loadings in the species' concentrations turned back
// into the total and fractions, also in the parameter vector.
void AmplitudesToFractions();

// The linear part without amplitudes or noise: the baseline added to the fit
// of every simulated scan.
void AddBaseline();

// D (cm^2/s) of species i from its s and its M (with the M
// parameterization) or its D in 1e-7 cm^2/s; never negative.
double SpeciesDiffusion(int i);

// The linear part needs each species' signal on the common grid (amplitudes
// or systematic noise are solved linearly).
bool NeedsSpeciesGridSignals();
// A simulation solves a linear part: amplitudes, baseline or systematic
// noise.
bool FitsLinearPart();
// Whether meniscus and bottom are set, and the box that says they must be.
bool MeniscusAndBottomSet();
void RefuseWithoutMeniscusAndBottom();
// Fitting limits of 0 become the meniscus and the bottom.
void ReplaceUnsetFitLimits();
// Every present species gets its grid signal arrays (allocating them frees
// those of all species).
void EnsureSpeciesGridArrays();
