// Second-derivative (Tikhonov-Phillips) regularization of a distribution to a
// confidence level: among the non-negative solutions of the normal equations
// with the penalty alpha B'B, the one whose chi-square exceeds the best
// non-negative fit by the ratio that the F statistics permit at the level P
// (fConfidenceLevel; above 1 the ratio itself). Its results go into the
// holders both regularizations share (maxent_regularization.h): the best
// chi-square dChiSquareMin, the scale dAlphaScale, the degrees of freedom
// fRegDoF1 = fRegDoF2, the target ratio and ln alpha in fRegLogAlpha; the
// solution is left in pContiSolution and its chi-square in dContiChiSquare.
#pragma once

// ln alpha is never taken above this.
inline constexpr double dLnAlphaMax = 100.0;

// The alpha last applied (exp(x) x dAlphaScale) and the last ratio less the
// target.
extern float fRegAlphaAbs;
extern float fRatioGap;

// Regularizes the normal equations of the block over nRegComponents unknowns
// (n2DComponents for the two-dimensional models). No regularization with
// P <= 0.5, P = 1, fewer than 4 unknowns or no degrees of freedom (a box says
// so to an interactive run with wizard messages), in the inner runs of a fit
// (unless it is the final one or the Monte-Carlo series runs) and for a fit
// without residual: the best non-negative solution stays. A target out of
// reach, or a root search of alpha that runs out of evaluations, ends the
// search with the solution last evaluated, whose level is left in the
// shortfall record (maxent_regularization.h). A key pressed in any
// step (the bracketing walk, Brent's search, the non-negative solves) ends it
// at once with bAbortComputation left set: what the solution holds then is no
// result, and the run treats it as stopped.
void TikhonovRegularization();

// A bracket [x1, x2] of a sign change of gap, walked from start in unit
// steps of x and turned back whenever |gap| grows. The walk ends without one
// (found false) when x passes dLnAlphaMax, when gap keeps the same value for
// 10 steps, after a bounded number of steps (a walk that turns back and forth
// around a maximum of gap below zero), on a key press (which sets
// bAbortComputation) or when gap set bAbortComputation. last is the x
// evaluated last.
struct RatioGapBracket {
    float x1 = 0, f1 = 0, x2 = 0, f2 = 0;
    float last = 0;
    bool found = false;
};
RatioGapBracket WalkToRatioGapBracket(float (*gap)(float), float start);

// The chi-square ratio less the target for ln(alpha / dAlphaScale) = x: adds
// the penalty, solves (zero amplitudes and 1e10 when NNLS fails) and shows
// the progress at (10, 70) (not during the Monte-Carlo series). After a stop
// (RegularizationStopRequested) it solves nothing and returns 0.
float TikhonovRatioGap(float x);
