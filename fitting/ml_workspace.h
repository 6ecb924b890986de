// The work arrays and settings of the Marquardt-Levenberg optimizer. One
// workspace serves one fit: the discrete-species fit and the continuous
// models' fits each allocate it at their start and release it at their end.
// Arrays are 1-based over the n fitted parameters; the derivatives and the
// reference fit run over the compared points (0-based), all scans' fit ranges
// one after the other.
#pragma once

#include <cstddef>
#include <vector>

class CProgressLine;

// A square double matrix over [1..n][1..n] in one block, with the table of
// row pointers that the linear solvers take.
class MLMatrix {
  public:
    void Resize(int n);
    double** Rows() { return rows_.data(); }
    double* operator[](int i) { return rows_[static_cast<std::size_t>(i)]; }
    const double* operator[](int i) const { return rows_[static_cast<std::size_t>(i)]; }

  private:
    std::vector<double> block_;
    std::vector<double*> rows_;
};

struct MLWorkspace {
    int nWorkspaceParams = 0;  // n of the arrays
    int nPoints = 0;           // compared points of the arrays
    // Derivative of the fit by parameter i at point k: [(i - 1) nPoints + k].
    std::vector<float> pDerivatives;
    std::vector<float> pReferenceFit;  // the fit at the current parameters
    std::vector<float> pData;          // the data at the same points
    std::vector<float> pFit;           // the fit of the latest simulation
    MLMatrix ppCovariance;          // damped curvature of a step; covariance after the final call
    MLMatrix ppCovarianceScaled;    // after the final call: the covariance in scaled units
    MLMatrix ppCurvature;           // curvature of the accepted parameters
    std::vector<double> pTrial;     // trial parameters of the current step
    std::vector<double> pGradient;  // gradient of the accepted parameters
    std::vector<double> pStep;      // step of the current solve; unit vectors at the end
    std::vector<double> pDerivParams;  // parameters with one coordinate moved
    std::vector<double> pSolverWork;   // work vector of the linear solver
    std::vector<float> pFloatParams;   // parameters in model units for the model
    std::vector<double> pDerivValue;   // the moved value of each parameter
    std::vector<float> pScale;         // scale of each parameter: its start value, or 0
    // Per-parameter derivative factors: the moved value of parameter i is
    // pDerivRel[i] a[i], or pDerivAbs[i] where that product is 0.
    std::vector<double> pDerivRel, pDerivAbs;
    double dDerivRelSlot = 1.0005;
    double dDerivAbsSlot = 0.001;
    bool bStepConverged = false;  // the last step moved no parameter by more than the tolerance
    bool bAllocated = false;
    int nMLMaxSteps = 100;
    double dMLStepTolerance = 1e-4;      // relative step below which mlmin declares convergence
    double dMLStepLimit = 10.0;          // a trial may be at most this many times its value
    double dMLChisqTolerance = 1e-7;     // relative decrease of the sum that counts as a stall
    double dMLChisqFloor = 1e-10;        // a sum below it counts as a stall
    CProgressLine* pProgress = nullptr;  // advanced per parameter in each derivative pass
    // Kept by mlmin between its calls: the number of used parameters and the
    // sum of squares of the accepted parameters.
    int mfit = 0;
    double dAcceptedChisq = 0;
    // Set by RunMLSteps when the steps ran out before the fit converged.
    bool bEndedAtStepCap = false;
};

// Allocates the arrays for n parameters and nPoints compared points (an
// earlier allocation is released first), fills the derivative factors with
// the slot defaults and sets bAllocated. When memory is short it shows "could
// not allocate arrays in Marquard Levenberg routine, increase memory" and
// returns false, the program going on.
bool AllocMLArrays(MLWorkspace& ws, int n, long nPoints);
// Releases the arrays; nothing while none are allocated.
void FreeMLArrays(MLWorkspace& ws);
