// A run with diffusion that fails numerically (a collapsed time step, an
// overflow or a singular step matrix) is repeated with other settings, in a
// fixed order, until one succeeds: without the moving range; with the
// moving-frame scheme on its geometric grid; with the default scheme on the
// uniform grid size (or the spreading grid when the bottom is steep), with
// the small repairs of the last retry. The concentration-dependent scheme
// has one retry, on a grid at least as fine as its first. A run the user
// stopped is not repeated. The signal factors are applied once, after the
// last attempt.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"

namespace {

int Clamped(const CLammIdeal& lamm, float points) {
    // Clamped before the conversion, which a huge size would overflow.
    const double n = std::floor(points);
    if (!(n < lamm.nGridMax)) {
        return std::max(lamm.nGridMax, lamm.nGridMin);
    }
    return std::max(static_cast<int>(n), lamm.nGridMin);
}

}  // namespace

bool CLammIdeal::RunFailed() const {
    return (bDiscretizationError || bSingularMatrix) && !bInterrupted;
}

void CLammIdeal::RetryWithDiffusion() {
    InitRotorSpeed();
    ChooseFirstAccelStep();
    SetInitialConcentration();
    SolveWithDiffusion();
}

int CLammIdeal::SolveWithRetries() {
    const int code = SolveWithDiffusion();
    if (code == kLammGridAllocationFailed || code == kLammInvalidSettings) {
        return code;
    }
    if (RunFailed() && bNonidealModel) {
        // Never on a grid coarser than the one that failed.
        bRetrying = 1;
        ResizeGrid(std::max(nGrid, Clamped(*this, fGridPointsUniform)));
        RetryWithDiffusion();
        bRetrying = 0;
    } else if (RunFailed()) {
        const std::uint8_t movingRange = bMovingRange;
        bMovingRange = 0;
        RetryWithDiffusion();
        if (RunFailed() && bMainScheme) {
            bMainScheme = 0;
            bAltScheme = 1;
            ResizeGrid(Clamped(*this, fGridPointsGeometric));
            RetryWithDiffusion();
            bMainScheme = 1;
            bAltScheme = 0;
            bFixedStep = 0;
        }
        if (RunFailed()) {
            bRetrying = 1;
            bMainScheme = 1;
            bAltScheme = 0;
            bFixedStep = 0;
            if (bSpreadingGrid && SteepEquilibriumGradient(fS, fD) && !bZoneLoading) {
                nGrid = Clamped(*this, fGridPointsUniform);
                BuildSpreadingGrid(fSpreadRadius);
            } else {
                ResizeGrid(Clamped(*this, fGridPointsUniform));
            }
            RetryWithDiffusion();
            bRetrying = 0;
        }
        bMovingRange = movingRange;
    }
    FinishOutput();
    return FailureCode();
}
