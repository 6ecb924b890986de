// The maximum-entropy solver: for one alpha, the positive distribution x that
// minimizes chi-square plus alpha times the entropy terms, by a damped Newton
// (Marquardt) iteration that keeps every unknown positive. Its matrices are
// the work arrays of the normal-equations block; the search for alpha
// (maxent_regularization.h) prepares MaxEntContext before it solves.
#pragma once

#include <cstdint>
#include <vector>

#include "distributions/maxent_step_factor.h"

// What the alpha search hands to the solver, and the solver's state between
// steps.
struct MaxEntContextRecord {
    int firstRegularized = 1;   // 2 when unknown 1 is a discrete species (no entropy term)
    double referenceTotal = 0;  // X: total of the non-negative solution over the regularized set
    double meanValue = 0;       // mean of x over all n unknowns (zero unknowns start at 1e-7 of it)
    bool usePrior = false;      // the reference values are the prior's (pMaxEntPrior)
    double tolerance = 1e-6;    // relative convergence tolerance T
    // Damping: 0.001 at the start of an iteration, x10 per rejected step,
    // /10 per accepted step; beyond 1e70 a step sets it to 0 and does nothing.
    double lambda = 0;
    double acceptedObjective = 0;  // objective at the current x
    // Work of one regularization: previous iterate, frozen and bound-limited
    // marks (every unknown starts marked limited), 1-based.
    std::vector<double> previous;
    std::vector<int> frozen;
    std::vector<int> boundLimited;
    // The factor of the current step, kept so that its storage serves every
    // step of the regularization.
    MaxEntStepFactor stepFactor;
};
extern MaxEntContextRecord MaxEntContext;

// The current point of the iteration touches a bound: the next step freezes
// the unknowns marked bound-limited whose step points down. Kept between
// the steps and solves of one regularization; each regularization starts
// clear.
extern std::uint8_t bMaxEntAtBound;
extern double dMaxEntAlpha;    // alpha of the solve
extern double dMaxEntEntropy;  // entropy S of the last evaluated point

// Sizes the work of MaxEntContext for n unknowns (every unknown marked
// bound-limited) and releases it.
void MaxEntPrepareWork(int n);
void MaxEntReleaseWork();

// Solves for dMaxEntAlpha starting from pContiSolution (zero unknowns lifted
// to 1e-7 of the mean) and leaves the solution there, over nRegComponents
// unknowns. Runs only while maximum entropy or both regularizations are
// selected. A key press (bAbortComputation set) ends the iteration after the
// step under way, or within it while unknowns are frozen.
void MaxEntSolve();
void MaxEntMarquardt();
// One damped step (lambda < 0 starts: evaluates at x with lambda 0.001).
void MaxEntMrqStep(double** A, const double* b, double yy, double alpha, double* x, double** H,
                   double* g, int n, double& objective, double& lambda);
// Objective, half gradient g and the diagonal of the half Hessian H at x (the
// off-diagonal elements of H are left as they are), and dMaxEntEntropy.
void MaxEntObjective(double** A, const double* b, double yy, double alpha, const double* x,
                     double** H, double* g, int n, double& objective);
