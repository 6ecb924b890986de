// The linear part of a discrete-species fit: after a simulation has left
// every species' signal on the common grid (ppSpeciesGridSignal), the
// species loadings (non-negative), one common baseline, the time-invariant
// noise (one offset per grid point) and the radial-invariant noise (one
// offset per scan) enter the model linearly and are solved by least squares
// instead of by the optimizer. Each fit writes the loadings into the model
// parameters, scales the species signals, stores the noise in the common
// grid and the baseline in Baseline, and rebuilds the fits of all scans.
//
// y is the gridded data ppGridData, F the grid fit range
// iGridFitFirst..iGridFitLast; sums over the data run over all scans and F.
// The centred fits (radial-invariant noise) work on the centred values as
// they are formed, so the data and the species signals are never changed in
// place.
#pragma once

// The species of the current fit: piLinearFitSpecies[1..nLinearFitSpecies].
extern int piLinearFitSpecies[5];
extern int nLinearFitSpecies;
// The normal matrix [1..4][1..4] and right-hand side / solution [1..4] of the
// amplitude fit, and the mean of every species' signal over the data
// (indexed by species).
extern float** ppAmplitudeMatrix;
extern float* pAmplitudes;
extern float* pSpeciesFitMeans;

// Allocates the work arrays once for the program's life (four species); later
// calls do nothing. The fits call it themselves, so that a fit never runs
// without them; start-up calls it so that no evaluation allocates.
void InitLinearFitArrays();

// Runs the fit that FitControl.bFitTINoise, bFitRINoise, bLinearBaseline and
// bLinearAmplitudes select (AddBaseline when none is set).
void FitLinearPart();

// pGridMean over the scans at every grid point; fGridMeanSum = nScans x the
// sum of pGridMean over F; fGridMeanCount = nScans x the points of F.
void CalculateTINoise();

// The discrete-species model lists its present species in increasing order;
// the self-association, nonideal, hetero-association and continuous models
// list species 1; any other model leaves the list as it is.
void BuildLinearFitSpeciesList();

// Amplitudes with a fixed baseline.
void FitAmplitudes();
// Amplitudes and a common baseline.
void FitAmplitudesBaseline();
// Amplitudes and time-invariant noise.
void FitAmplitudesTI();
// Amplitudes, time-invariant and radial-invariant noise.
void FitAmplitudesTIRI();
// Amplitudes and radial-invariant noise (which absorbs the baseline).
void FitAmplitudesBaselineRI();
// The noise fits that keep the current loadings.
void FitTIRINoise();
void FitBaselineRI();
void FitTINoise();
void FitBaseline();

// The mean of data minus fit over every scan's own fit range (its radii).
float EstimateBaseline();
