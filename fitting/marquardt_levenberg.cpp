// The Marquardt-Levenberg step, its normal equations from forward
// differences, the step loop of a fit and its result file.
#include "fitting/marquardt_levenberg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "numerics/error_box.h"
#include "numerics/linear_algebra.h"
#include "numerics/write_failure.h"
#include "platform/window.h"
#include "plot/progress_line.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

const MLLogLines kDiscreteMLLog = {
    .enterStep = "\nEnter mlmin",
    .stepDone = " --> done.",
};

const MLLogLines kContinuousMLLog = {
    .enterStep = "\nEntering Contimlmin",
    .stepStopped = " --> JUMPOUT",
    .covarianceDone = " --> *alamda=0 out",
    .stepConverged = " --> *alambda=0 out or bpdaTooSmall",
    .stepDone = " --> Contimlmin done.",
    .enterCof = "\nEntering Contimlcof",
    .referenceSet = "\nContimlcof simulated and ref is set",
    .derivativesDone = ", partial derivative done",
    .sumOfSquaresDone = ", sosq done",
    .cofDone = " --> Contimlcof done.",
};

namespace {

// Writes the model's line of an event, when it has one.
void LogLine(MLModel& model, const char* MLLogLines::*line) {
    const char* text = model.LogLines().*line;
    if (text[0] != '\0') {
        model.Log(text);
    }
}

// The used parameters in order: index j of the normal equations is
// parameter Used(...)[j].
std::vector<int> UsedParameters(const int* used, int n) {
    std::vector<int> list(1, 0);
    for (int i = 1; i <= n; ++i) {
        if (used[i]) {
            list.push_back(i);
        }
    }
    return list;
}

// Simulates the model at the scaled parameters.
void SimulateScaled(MLModel& model, MLWorkspace& ws, const double* a, int n) {
    for (int i = 1; i <= n; ++i) {
        ws.pFloatParams[i] = static_cast<float>(a[i]);
    }
    ScaleParams(ws, ws.pFloatParams.data(), n);
    model.Simulate(ws.pFloatParams.data());
}

// Whether every element of m and b over 1..k is a finite number.
bool Finite(const MLMatrix& m, const double* b, int k) {
    for (int i = 1; i <= k; ++i) {
        if (!std::isfinite(b[i])) {
            return false;
        }
        for (int j = 1; j <= k; ++j) {
            if (!std::isfinite(m[i][j])) {
                return false;
            }
        }
    }
    return true;
}

// Solves m x = b over 1..k into x; false when the system could not be solved
// or the solution is not finite. A system with elements that are not numbers
// is not handed to the solver at all: it has no solution to offer.
bool Solve(MLMatrix& m, const double* b, int k, double* x, MLWorkspace& ws) {
    if (!Finite(m, b, k)) {
        return false;
    }
    const bool solved = SolveCholeskyReduced(m.Rows(), b, k, x, ws.pSolverWork.data());
    for (int i = 1; i <= k; ++i) {
        if (!std::isfinite(x[i])) {
            return false;
        }
    }
    return solved;
}

void ShowZeroDifferential() {
    if (bBatchMode) {
        iFitErrorCode = 9;
    } else {
        ErrorBox("zero differential in mlcof", 0);
    }
}

// The covariance of the used parameters: row j of out = m^-1 e_j, made
// exactly symmetric (the solves of the rows differ in their last bits). A
// matrix that cannot be inverted gives a covariance that is not a number.
// So does a parameter that the data do not tell (its curvature row is 0:
// no derivative, or one that is 0 everywhere): the solver leaves it out of
// the solves and returns 0 for it, which would read as an exact value.
void Invert(MLMatrix& m, int k, MLMatrix& out, MLWorkspace& ws) {
    std::vector<double> x(static_cast<std::size_t>(k) + 1);
    for (int j = 1; j <= k; ++j) {
        for (int i = 1; i <= k; ++i) {
            ws.pStep[i] = i == j ? 1.0 : 0.0;
        }
        const bool solved = Solve(m, ws.pStep.data(), k, x.data(), ws);
        for (int i = 1; i <= k; ++i) {
            out[j][i] = solved ? x[i] : std::numeric_limits<double>::quiet_NaN();
        }
    }
    for (int j = 1; j <= k; ++j) {
        for (int i = 1; i < j; ++i) {
            out[i][j] = out[j][i] = 0.5 * (out[i][j] + out[j][i]);
        }
    }
    for (int j = 1; j <= k; ++j) {
        if (m[j][j] == 0) {
            for (int i = 1; i <= k; ++i) {
                out[i][j] = out[j][i] = std::numeric_limits<double>::quiet_NaN();
            }
        }
    }
}

// Spreads a covariance over the used parameters [1..mfit] to all n
// parameters in place; the rows and columns of unused parameters are 0.
void SpreadCovariance(MLMatrix& m, const std::vector<int>& list, int n) {
    const int k = static_cast<int>(list.size()) - 1;
    MLMatrix compact;
    compact.Resize(k);
    for (int i = 1; i <= k; ++i) {
        for (int j = 1; j <= k; ++j) {
            compact[i][j] = m[i][j];
        }
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            m[i][j] = 0.0;
        }
    }
    for (int i = 1; i <= k; ++i) {
        for (int j = 1; j <= k; ++j) {
            m[list[i]][list[j]] = compact[i][j];
        }
    }
}

// The final call: the covariance of the accepted parameters, scaled and in
// model units.
void FinalCovariance(MLWorkspace& ws, const std::vector<int>& list, int n) {
    const int k = ws.mfit;
    Invert(ws.ppCurvature, k, ws.ppCovarianceScaled, ws);
    for (int j = 1; j <= k; ++j) {
        const float sj = ws.pScale[list[j]];
        if (sj != 0) {
            ws.pGradient[j] /= sj;
        }
        for (int l = 1; l <= k; ++l) {
            const float sl = ws.pScale[list[l]];
            if (sj != 0) {
                ws.ppCurvature[j][l] /= sj;
            }
            if (sl != 0) {
                ws.ppCurvature[j][l] /= sl;
            }
        }
    }
    Invert(ws.ppCurvature, k, ws.ppCovariance, ws);
    // The inverse curvature is the covariance per unit residual variance:
    // scaled by the residual variance (sum of squares over the points less
    // the floated parameters), its diagonal gives the standard errors. With
    // no point to spare there is no variance to estimate.
    const int freedom = ws.nPoints - k;
    const double variance =
        freedom > 0 ? ws.dAcceptedChisq / freedom : std::numeric_limits<double>::quiet_NaN();
    for (int j = 1; j <= k; ++j) {
        for (int l = 1; l <= k; ++l) {
            ws.ppCovarianceScaled[j][l] *= variance;
            ws.ppCovariance[j][l] *= variance;
        }
    }
    SpreadCovariance(ws.ppCovarianceScaled, list, n);
    SpreadCovariance(ws.ppCovariance, list, n);
}

}  // namespace

void ScaleToOne(MLWorkspace& ws, const float* x, double* a, int n) {
    for (int i = 1; i <= n; ++i) {
        ws.pScale[i] = x[i];
        a[i] = x[i] != 0 ? 1.0 : 0.0;
    }
}

void ScaleParams(const MLWorkspace& ws, float* x, int n) {
    for (int i = 1; i <= n; ++i) {
        if (ws.pScale[i] != 0) {
            x[i] *= ws.pScale[i];
        }
    }
}

void SetDerivativeSteps(MLWorkspace& ws, int n, const double* a) {
    for (int i = 1; i <= n; ++i) {
        const double moved = ws.pDerivRel[i] * a[i];
        ws.pDerivValue[i] = moved != 0 ? moved : ws.pDerivAbs[i];
    }
}

void mlcof(MLModel& model, MLWorkspace& ws, const double* a, const int* used, int n,
           MLMatrix& curvature, double* gradient, double* chisq) {
    LogLine(model, &MLLogLines::enterCof);
    const std::vector<int> list = UsedParameters(used, n);
    const int mfit = static_cast<int>(list.size()) - 1;
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= j; ++k) {
            curvature[j][k] = 0.0;
        }
        gradient[j] = 0.0;
    }
    *chisq = 0.0;

    SimulateScaled(model, ws, a, n);
    if (FitControl.bStopFit) {
        return;
    }
    const int points = ws.nPoints;
    model.DataAndFit(ws.pData.data(), ws.pReferenceFit.data());
    FitControl.dMLPoints = points;
    LogLine(model, &MLLogLines::referenceSet);

    SetDerivativeSteps(ws, n, a);
    if (ws.pProgress) {
        ws.pProgress->Restart(platform::mainWindow());
    }
    for (int i = 1; i <= n; ++i) {
        if (ws.pProgress) {
            ws.pProgress->Advance(static_cast<float>(i) / static_cast<float>(n),
                                  platform::mainWindow());
        }
        if (!used[i]) {
            continue;
        }
        float* derivative = ws.pDerivatives.data() + static_cast<std::size_t>(i - 1) * points;
        for (int k = 1; k <= n; ++k) {
            ws.pDerivParams[k] = a[k];
        }
        ws.pDerivParams[i] = ws.pDerivValue[i];
        const double d = ws.pDerivValue[i] - a[i];
        if (d == 0) {
            ShowZeroDifferential();
            std::fill(derivative, derivative + points, 0.0f);
            continue;
        }
        SimulateScaled(model, ws, ws.pDerivParams.data(), n);
        if (FitControl.bStopFit) {
            return;
        }
        model.DataAndFit(ws.pData.data(), ws.pFit.data());
        for (int p = 0; p < points; ++p) {
            derivative[p] = static_cast<float>((ws.pFit[p] - ws.pReferenceFit[p]) / d);
        }
    }
    LogLine(model, &MLLogLines::derivativesDone);

    for (int p = 0; p < points; ++p) {
        const double dy = static_cast<double>(ws.pData[p]) - ws.pReferenceFit[p];
        for (int j = 1; j <= mfit; ++j) {
            const int ij = list[j];
            const double gj = ws.pDerivatives[static_cast<std::size_t>(ij - 1) * points + p];
            if (gj == 0) {
                continue;
            }
            for (int k = 1; k <= j; ++k) {
                const int ik = list[k];
                const double gk = ws.pDerivatives[static_cast<std::size_t>(ik - 1) * points + p];
                curvature[j][k] += gj * gk;
            }
            gradient[j] += dy * gj;
        }
        *chisq += dy * dy;
    }
    LogLine(model, &MLLogLines::sumOfSquaresDone);
    for (int j = 2; j <= mfit; ++j) {
        for (int k = 1; k < j; ++k) {
            curvature[k][j] = curvature[j][k];
        }
    }
    FitControl.dMLTestRmsd = points > 0 ? std::sqrt(*chisq / points) : 0.0;
    LogLine(model, &MLLogLines::cofDone);
}

void mlmin(MLModel& model, MLWorkspace& ws, double* a, const int* used, int n, double* chisq,
           double* lambda) {
    LogLine(model, &MLLogLines::enterStep);
    FitControl.nFitSteps = 0;
    const std::vector<int> list = UsedParameters(used, n);
    if (*lambda < 0) {
        ws.mfit = static_cast<int>(list.size()) - 1;
        *lambda = 0.01;
        mlcof(model, ws, a, used, n, ws.ppCurvature, ws.pGradient.data(), chisq);
        if (FitControl.bStopFit) {
            LogLine(model, &MLLogLines::stepStopped);
            return;
        }
        ws.dAcceptedChisq = *chisq;
        for (int i = 1; i <= n; ++i) {
            ws.pTrial[i] = a[i];
        }
    }
    if (*lambda == 0) {
        ws.mfit = static_cast<int>(list.size()) - 1;
        FinalCovariance(ws, list, n);
        LogLine(model, &MLLogLines::covarianceDone);
        return;
    }
    const int mfit = ws.mfit;
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= mfit; ++k) {
            ws.ppCovariance[j][k] = ws.ppCurvature[j][k];
        }
        ws.ppCovariance[j][j] = ws.ppCurvature[j][j] * (1.0 + *lambda);
    }
    // An unsolvable damped system gives no step to try: the step is
    // rejected, so the next one is damped more.
    if (!Solve(ws.ppCovariance, ws.pGradient.data(), mfit, ws.pStep.data(), ws)) {
        ws.bStepConverged = false;
        *lambda *= 10.0;
        *chisq = ws.dAcceptedChisq;
        return;
    }
    ws.bStepConverged = true;
    for (int j = 1; j <= mfit; ++j) {
        const double aj = a[list[j]];
        const double relative = aj != 0 ? ws.pStep[j] / aj : ws.pStep[j];
        if (std::fabs(relative) > ws.dMLStepTolerance) {
            ws.bStepConverged = false;
            break;
        }
    }
    if (ws.bStepConverged) {
        LogLine(model, &MLLogLines::stepConverged);
        return;
    }
    for (int i = 1; i <= n; ++i) {
        ws.pTrial[i] = a[i];
    }
    for (int j = 1; j <= mfit; ++j) {
        const int i = list[j];
        double trial = a[i] + ws.pStep[j];
        if (a[i] != 0 && std::fabs(trial / a[i]) > ws.dMLStepLimit) {
            const bool sameSign = (trial > 0) == (a[i] > 0);
            trial = (sameSign ? ws.dMLStepLimit : -ws.dMLStepLimit) * a[i];
        }
        ws.pTrial[i] = trial;
    }
    mlcof(model, ws, ws.pTrial.data(), used, n, ws.ppCovariance, ws.pStep.data(), chisq);
    if (FitControl.bStopFit) {
        LogLine(model, &MLLogLines::stepStopped);
        return;
    }
    // A sum of squares that is not a number never counts as lower.
    if (!(*chisq < ws.dAcceptedChisq)) {
        *lambda *= 10.0;
        *chisq = ws.dAcceptedChisq;
        LogLine(model, &MLLogLines::stepDone);
        return;
    }
    *lambda *= 0.1;
    ws.dAcceptedChisq = *chisq;
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= mfit; ++k) {
            ws.ppCurvature[j][k] = ws.ppCovariance[j][k];
        }
        ws.pGradient[j] = ws.pStep[j];
    }
    for (int i = 1; i <= n; ++i) {
        a[i] = ws.pTrial[i];
    }
    LogLine(model, &MLLogLines::stepDone);
}

bool RunMLSteps(MLModel& model, MLWorkspace& ws, double* a, const int* used, int n,
                const MLStepHooks& hooks) {
    FitControl.dMLChisq = 0;
    FitControl.dMLLambda = -1;
    mlmin(model, ws, a, used, n, &FitControl.dMLChisq, &FitControl.dMLLambda);
    if (hooks.afterStart) {
        hooks.afterStart();
    }
    if (FitControl.bStopFit) {
        return false;
    }
    FitControl.nFitRounds = 0;
    bool stalled = false;
    bool done = false;
    while (!FitControl.bStopFit && !done && FitControl.nFitRounds < ws.nMLMaxSteps) {
        ++FitControl.nFitRounds;
        const double oldLambda = FitControl.dMLLambda;
        const double oldChisq = FitControl.dMLChisq;
        mlmin(model, ws, a, used, n, &FitControl.dMLChisq, &FitControl.dMLLambda);
        if (ws.bStepConverged) {
            stalled = true;
        }
        if (FitControl.bStopFit) {
            break;
        }
        const double chisq = FitControl.dMLChisq;
        if (chisq > oldChisq || FitControl.dMLLambda > oldLambda || chisq == oldChisq) {
            continue;
        }
        if ((oldChisq - chisq) / oldChisq < ws.dMLChisqTolerance || chisq < ws.dMLChisqFloor) {
            if (stalled) {
                done = true;
            }
            stalled = true;
            if (hooks.onStall) {
                hooks.onStall();
            }
        }
    }
    ws.bEndedAtStepCap = !FitControl.bStopFit && !done;
    return !FitControl.bStopFit;
}

bool WriteMLResultFile(const std::string& path, const MLWorkspace& ws, const float* x, int n) {
    return WriteFileWhole(path, [&](std::FILE* file) {
        for (int i = 1; i <= n; ++i) {
            std::fprintf(file, "%d: %e\t(%e)\t - ", i, x[i], std::sqrt(ws.ppCovariance[i][i]));
            for (int j = 1; j <= n; ++j) {
                std::fprintf(file, "%e\t", ws.ppCovariance[i][j]);
            }
            std::fputc('\n', file);
        }
    });
}
