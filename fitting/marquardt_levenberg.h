// The Marquardt-Levenberg optimizer over any model that simulates its fit at
// given parameters: a damped Gauss-Newton method whose derivatives are forward
// differences of whole simulations, one at the current parameters and one per
// parameter moved by its own step. The parameters are handled scaled (a = 1
// at the start for every non-zero parameter) and turned back into model units
// with ScaleParams before every simulation.
//
// Departures from the textbook scheme, kept on purpose: a damped system that
// cannot be solved, a step that is not finite and a trial whose sum of
// squares is not a number are rejected steps (lambda x 10), the parameters
// never move to them; a trial may move a parameter at most to 10 times its
// value; a parameter that the data do not tell (no derivative, or one that is
// 0 at every point) has a covariance and an error that are not a number,
// never 0.
//
// The routines read and write the fit state of FitControl (dMLLambda,
// dMLChisq, dMLTestRmsd, dMLPoints, nFitRounds, nFitSteps) and stop at
// FitControl.bStopFit, which the model's simulation sets on a key press.
#pragma once

#include <functional>
#include <string>

#include "fitting/ml_workspace.h"

// The lines the step routines write into the fit's diagnostics log, each at
// its event; an empty line is not written. The discrete-species fit and the
// continuous models' fit have their own sets (kDiscreteMLLog,
// kContinuousMLLog).
struct MLLogLines {
    const char* enterStep = "";         // mlmin is called
    const char* stepStopped = "";       // its simulations were stopped
    const char* covarianceDone = "";    // the final call computed the covariance
    const char* stepConverged = "";     // the step moved no parameter enough
    const char* stepDone = "";          // a trial step was simulated and judged
    const char* enterCof = "";          // mlcof is called
    const char* referenceSet = "";      // the fit at the parameters is simulated
    const char* derivativesDone = "";   // every derivative is simulated
    const char* sumOfSquaresDone = "";  // curvature, gradient and sum are summed
    const char* cofDone = "";           // mlcof returns with its results
};
extern const MLLogLines kDiscreteMLLog;
extern const MLLogLines kContinuousMLLog;

// What the optimizer fits: a model simulated at parameters in model units,
// compared point by point with its data.
class MLModel {
  public:
    virtual ~MLModel() = default;
    // The optimizer's lines for this model, and where they go: the log of
    // the fit that runs the model.
    virtual const MLLogLines& LogLines() const = 0;
    virtual void Log(const char* text) = 0;
    // Simulates the model at x [1..n] (model units). A key press during the
    // simulation sets FitControl.bStopFit.
    virtual void Simulate(const float* x) = 0;
    // The number of compared points.
    virtual long Points() const = 0;
    // After Simulate: the data and the fit at the compared points (0-based).
    virtual void DataAndFit(float* data, float* fit) const = 0;
};

// The start: pScale[i] = x[i] and a[i] = 1 for a non-zero start value x[i];
// a parameter starting at 0 keeps scale 0 and is fitted in model units.
void ScaleToOne(MLWorkspace& ws, const float* x, double* a, int n);
// x[i] = x[i] pScale[i] wherever pScale[i] is not 0.
void ScaleParams(const MLWorkspace& ws, float* x, int n);
// pDerivValue[i] = pDerivRel[i] a[i], or pDerivAbs[i] where that is 0.
void SetDerivativeSteps(MLWorkspace& ws, int n, const double* a);

// Simulates at a and at one moved point per used parameter; fills the
// curvature [1..mfit][1..mfit] (symmetric, over the used parameters in order),
// the gradient [1..mfit] and the sum of squares. A zero derivative difference
// shows "zero differential in mlcof" (or records error code 9 in batch mode)
// and leaves that parameter without derivative. The progress line, when the
// workspace has one, starts again and grows to i/n with parameter i. Returns
// at a stop request.
void mlcof(MLModel& model, MLWorkspace& ws, const double* a, const int* used, int n,
           MLMatrix& curvature, double* gradient, double* chisq);

// One call of the damped step: *lambda < 0 initialises (lambda 0.01) and makes
// the first step, *lambda = 0 computes the covariance of the accepted
// parameters (ppCovarianceScaled in scaled units, ppCovariance in model
// units), otherwise one trial step. An accepted step moves a and lowers
// lambda by 10, a rejected one raises lambda by 10 and keeps *chisq at the
// accepted value; a step that moves no parameter by more than
// dMLStepTolerance (relative) sets bStepConverged and changes nothing.
void mlmin(MLModel& model, MLWorkspace& ws, double* a, const int* used, int n, double* chisq,
           double* lambda);

// What a fit does between its steps: after the first evaluation and after
// each stall (the temporary parameter file, the parameter display).
struct MLStepHooks {
    std::function<void()> afterStart;
    std::function<void()> onStall;
};

// The step loop of a fit from the scaled parameters a [1..n]: the initialising
// step, then at most nMLMaxSteps steps; two stalls (a decrease of the sum of
// squares below dMLChisqTolerance relative or a sum below dMLChisqFloor, or a
// converged step) end it. Returns false when it was stopped, true otherwise;
// ws.bEndedAtStepCap tells a fit that ran out of steps before it converged.
// FitControl.nFitRounds counts the steps.
bool RunMLSteps(MLModel& model, MLWorkspace& ws, double* a, const int* used, int n,
                const MLStepHooks& hooks);

// Writes the result file: per parameter "%d: %e\t(%e)\t - " (number, value in
// model units, square root of the covariance diagonal), the n covariance
// values "%e\t" and a newline. Replaces an earlier file whole; false, said
// in a box and the earlier file left as it was, when it cannot be written.
bool WriteMLResultFile(const std::string& path, const MLWorkspace& ws, const float* x, int n);
