// Monte-Carlo statistics of a regularized distribution: the data are fitted
// once without regularization, then again and again the fit plus Gaussian
// noise of the fit's rmsd is regularized on the same kernels (only the
// right-hand side of the normal equations is rebuilt), and the distributions
// of the series give a pointwise percentile band with its mean and the
// spread of the weight-average s and the signal over an s range.
//
// Use: MonteCarloForDistributions (or MonteCarloForSw), then any number of
// ComputeMCPercentiles and ReportMCSwConfidence calls with other levels or
// limits, then EndMonteCarlo.
#pragma once

#include <memory>
#include <string>

#include "distributions/earlier_result.h"

class CCurve;
class TXLAWindow;

extern int iMCIteration;    // current iteration, 0 for the best fit
extern int nMCIterations;   // iterations of the series held
extern float fMCNoiseRmsd;  // rmsd of the best fit: the standard deviation of the added noise
// Results of ReportMCSwConfidence in batch mode: mean, standard deviation,
// lower and upper limit of sw, then the same of the signal c.
extern float MCIntegralStats[8];

// The normal equations of the measured data wait in the blocks for
// EndMonteCarlo to finish the run with them.
extern bool bMeasuredRunPending;
// The result shown before the series, shown again when the series ends
// without a result of its own: refused, stopped or failed before its
// statistics, or without the measured data's distribution to finish with.
extern std::unique_ptr<EarlierResult> pResultBeforeSeries;

// The ranks of the lower and upper percentile of m values at level P:
// floor(m (1 - P)/2) and floor(m ((1 - P)/2 + P)), formed in double from the
// single-precision P and clamped to 1..m; of two or more values the upper
// rank is above the lower one (2 values: ranks 1 and 2).
struct MCPercentileRanks {
    long low = 1;
    long high = 1;
};
MCPercentileRanks PercentileRanks(long m, float P);

// The series of `iterations` synthetic data sets for the loaded data under
// the selected continuous model; the files go to the folder of `path`:
// "<k>.dat" for every iteration when saveEach is set, then (outside batch
// mode) the two-dimensional models' "_sum.dat" and the band's files of
// ComputeMCPercentiles at level P. Nothing happens without scans or with
// fewer than 2 iterations. The grid's species are checked as a Run checks
// them (its boxes: beyond the maximum observable s, no boundary moving within
// the fitting limits, the latter captioned "Monte Carlo for Distributions")
// before any iteration. A key pressed during a
// regularization ends the series; the statistics then cover the iterations
// completed, and a box (outside batch mode) says it was stopped and over how
// many iterations they are. An iteration file that cannot be written ends the series with
// its one box, and no series is held. Afterwards the grid holds the measured data (it was never
// written) and the normal equations those of the measured data, regularized
// once as a plain Run does; EndMonteCarlo shows that distribution. A series
// that ends without statistics (refused, stopped, unwritten, failed) shows
// the result shown before it again: the distribution with its plot, the fits
// and noise, and the s grid file. Returns whether a series of at least 2
// iterations is held.
bool MonteCarloForDistributions(TXLAWindow* window, int iterations, float P,
                                const std::string& path, bool saveEach);
// Whether a series may run over the selected model's grid: false, after the
// box the Run shows for it, where the Run refuses the range (species that do
// not move within the fitting limits, s beyond what the scans can show). The
// result shown stays shown. A command asks this before its first question.
bool MonteCarloRangeAccepted();

// MonteCarloForDistributions, then ReportMCSwConfidence over [smin, smax].
bool MonteCarloForSw(TXLAWindow* window, int iterations, float P, float smin, float smax,
                     const std::string& path, bool saveEach);

// Mean, standard deviation and percentile interval at P of the weight-average
// s (iterations with signal in the range only) and of the signal over
// [smin, smax], in a box "Monte Carlo for Distributions" or, in batch mode,
// in MCIntegralStats. Nothing without a series.
void ReportMCSwConfidence(TXLAWindow* window, float smin, float smax, float P);

// The pointwise mean, lower and upper percentile at P of the series (the s
// marginals for the two-dimensional models), written as "lim%3.0f.dat" of
// 1000 (1 + P)/2 and of 1000 (1 - P)/2 and "mean.dat", and shown: the mean as
// the distribution with the red upper and the blue lower band; after a file
// that cannot be written the others are not tried. Nothing without a series.
void ComputeMCPercentiles(float P);

// Releases the series and the band, restores the settings of the run and
// finishes it with the measured data's distribution; where a key stopped the
// measured data's regularization, shows the result shown before the series.
void EndMonteCarlo(TXLAWindow* window);

// Ends a series that a failure cut short after it was held: released, and
// the result shown before it shown again.
void AbandonMonteCarlo();

// Removes the band from the distribution plot (by identity, whatever else
// the plot holds) and deletes it.
void FreeMCDistributionCurves();

// The series held: its distributions and band (for the window and the
// tests). Row k (1..nMCIterations) holds the values over the grid (the s
// marginal for the two-dimensional models), 1-based; null without a series.
const float* MCDistributionRow(int k);
const float* MCMean();
const float* MCLow();
const float* MCHigh();
const CCurve* MCHighCurve();
const CCurve* MCLowCurve();
