// Maximum-entropy regularization of a one-dimensional distribution: among the
// non-negative distributions whose chi-square exceeds the best one by no more
// than the ratio that the F statistics give at the confidence level
// fConfidenceLevel, the one of maximum entropy (relative to a flat reference
// or to the prior). The search runs on u = ln(alpha / dAlphaScale).
#pragma once

// The results, left for the callers (shared with the second-derivative
// regularization).
extern double dChiSquareMin;    // chi-square of the best non-negative solution
extern double dContiChiSquare;  // chi-square of the final solution
extern double dAlphaScale;      // trace of A over 6n - 12
extern float fRegDoF1;          // degrees of freedom of the F statistics
extern float fRegDoF2;
extern double dTargetChiSquareRatio;  // the target chi-square ratio
extern float fTargetChiSquareRatio;
extern float fRegLogAlpha;  // u found by the search

// Data points of the fit: the fit range of the common grid over the scans (or
// the records iSubsetFirst..iSubsetLast of the I(Rh,t) model).
double RegularizationDataPoints();
// The degrees of freedom of the F statistics for n unknowns, or 0 when the
// fit stays unregularized: P not above 0.5 or exactly 1, fewer than 4
// unknowns or no degree of freedom (said in a box when wizard messages are on,
// outside inner runs, batch mode and Monte Carlo), or an inner run that is not
// the final fit.
double RegularizationDegreesOfFreedom(int n);

// The target of a regularization whose F statistics have dof degrees of
// freedom on both sides, for the confidence level fConfidenceLevel of a
// regularization (dof from RegularizationDegreesOfFreedom, not 0): the
// degrees of freedom go into fRegDoF1 and fRegDoF2, the target ratio into
// dTargetChiSquareRatio and fTargetChiSquareRatio. A level above 1 is the
// ratio itself (said in a box outside batch mode); below it, the critical F
// ratio of the level.
void SetRegularizationTarget(double dof);

// The record of a search that ended without meeting its confidence level
// (RegularizationShortfall): cleared as a regularization starts, and filled,
// after its search gave up, with the level asked and the level that the
// solution's chi-square (dContiChiSquare over dChiSquareMin) reaches. Both
// leave the record alone while Monte Carlo iterates, so that it describes the
// distribution shown. The mark that the box of a solve at its limit of passes
// was shown stays through the unregularized evaluations of a fit.
void ClearRegularizationShortfall();
void RecordRegularizationShortfall();

// The chi-square of the non-negative solution of the normal equations, taken
// as dChiSquareMin (and dContiChiSquare) at a regularization's start, and
// whether chi-square ratios over it are defined: a fit without residual (or
// whose chi-square is no number) has no ratio to aim at and no level to
// record, so both regularizations end there, and RecordRegularizationShortfall
// leaves the record clear.
bool TakeChiSquareMin();

// Regularizes the normal equations of the block into pContiSolution over
// nRegComponents unknowns: the non-negative solution (zero when NNLS fails),
// then the search for the alpha whose solution meets the target ratio. A key
// pressed in the search ends it without a box, bAbortComputation left set for
// the run (which says "user interrupt" and shows no result). A search that
// gives up (its box said so) leaves the level reached in the shortfall
// record; with both regularizations shown, the second-derivative one before
// it cleared the record.
void MaxEntRegularization();

// The search for the root of func in u from u0 with the first step step0, to
// within tol, or until the confidence level reached is within ptol of P.
double MaxEntFindAlpha(double (*func)(double), double u0, double step0, double tol, double ptol);

// Chi-square ratio of the maximum-entropy solution for
// alpha = exp(min(u, 100)) x dAlphaScale, started from the best solution so
// far, less the target.
double MaxEntChiSquareRatioOffset(double u);

// The best solution so far of the search (warm start and fallback): kept
// from pContiSolution, and put back into it.
void MaxEntSaveBestSolution();
void MaxEntRestoreBestSolution();
