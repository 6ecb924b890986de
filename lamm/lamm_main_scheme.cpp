// The time loop of the default finite-element scheme: Crank-Nicolson steps
// whose length follows the largest relative change of the profile in a step
// (a step that changes too much is repeated shorter, one that changes little
// lets the next grow), landing exactly on scan times, on the end of the
// rotor's acceleration and on the steps of a speed schedule; a moving range
// that drops the depleted region at the meniscus and, while material leaves
// at the bottom, fills the plateau above the boundary in closed form; and
// two early stops, a depleted fitting window and a profile that no longer
// changes.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/scheme_step_control.h"

namespace {

constexpr double kShortestStep = 1e-15;
constexpr int kMostRetries = 10;
// Before this time a normally loaded cell must not go negative beyond the
// depletion level; after a layered loading small values are moved outward.
constexpr double kStartPhase = 10;
// A step whose end lies this close (relative) to an event time ends on it.
constexpr double kLandingTolerance = 1e-12;

}  // namespace

void LammRunMainScheme(CLammIdeal& lamm) {
    lamm.RunMainScheme();
}

bool CLammIdeal::ProfileEmpty() const {
    for (int i = 1; i <= nGrid; ++i) {
        if (pConc[i] > 0) {
            return false;
        }
    }
    return true;
}

void CLammIdeal::RunMainScheme() {
    if (!bGridAllocated) {
        return;
    }
    double progress = 1.0f;
    fMatrixDt = 0;
    bSingularMatrix = 0;
    bDiscretizationError = 0;
    nStepRetries = 0;
    if (ProfileEmpty()) {
        // Nothing sediments: every scan shows the unchanged profile. Once the
        // last scan is out the run ends, also when it would run past it.
        fDt = 10;
        while (bRunning && !bScansComplete) {
            fTime += fDt;
            CLEachIterationOutput(this, progress);
        }
        bHoldFullRange = 0;
        return;
    }
    AllocateSchemeArrays();
    fInitialMeniscusConc = pConc[1];
    pNodeWeights.assign(nGrid + 1, 0.0);
    for (int i = 1; i <= nGrid; ++i) {
        pNodeWeights[i] = NodeWeight(i, nGrid);
    }
    fStartAmount = AbsoluteAmount();
    if (bInhomogeneousSolvent) {
        InitSolventFactors(pRadius);
    }
    if (bCoComponent && !InitCosolute()) {
        bCosoluteFailed = 1;
        // The whole-grid hold serves one run of this scheme, also one that
        // could not start.
        bHoldFullRange = 0;
        return;
    }
    iActiveFirst = 1;
    iActiveLast = nGrid;
    AssembleMatrices(nGrid);
    iActiveFirstCap = static_cast<int>(0.95 * nGrid);
    StartActiveRange();
    SetStepLengthBound();
    SetFitEdgeLevel();
    if (bZoneLoading || bInitialProfile) {
        fDt = 0.1;
    }
    fStepDt = 0;
    SteadyStepCount steady;
    CollapsedStepCount collapsed;
    while (bRunning && !bSingularMatrix && !bDiscretizationError) {
        fStepDt = fDt == 0 ? 1.0 : fDt;
        fStepStartTime = fTime;
        progress = MainStep();
        if (bCoComponent) {
            AdvanceCosolute();
        }
        if (bSedimentingCosolute) {
            // The solvent follows the co-solute.
            UpdateSolventFactors(pRadius);
            AssembleMatrices(iActiveLast);
            bRebuildStepMatrices = 1;
        }
        if (bRangeActive) {
            UpdateActiveFirst();
            UpdateActiveLast(fTime);
        }
        if (collapsed.Count(fDt)) {
            bDiscretizationError = 1;
        }
        CLEachIterationOutput(this, progress);
        progress /= fStepDt;
        if (FitRangeDepleted()) {
            bRunning = 0;
        }
        if (steady.Count(fStepDt, progress, fSteadyTolerance)) {
            bSteadyStop = 1;
            bRunning = 0;
        }
    }
    bHoldFullRange = 0;
}

void CLammIdeal::StartActiveRange() {
    if (bMovingRange && fS > 0 && !bZoneLoading && !bInitialProfile) {
        bRangeActive = 1;
        fDepletionLevel = fRangeThreshold * pConc[1];
        iActiveFirst = 1;
        fOmega2SNow = CurrentOmega2S();
        fPlateau = pConc[1];
        fPlateauTime = 0;
        nActiveLastStep = static_cast<int>(0.1 * nGrid);
        bFirstFixed = 0;
        if (!CLbShutOffBackDiffusion || bInhomogeneousSolvent || bSpeedSchedule) {
            bLastFixed = 1;
            iActiveLast = nGrid;
        } else {
            bLastFixed = 0;
            iActiveLast = nActiveLastStep;
            MoveMatrixEnd(iActiveLast);
        }
        return;
    }
    bRangeActive = 0;
    bFirstFixed = 1;
    bLastFixed = 1;
    iActiveFirst = 1;
    iActiveLast = nGrid;
    if (pConc[1] > 0) {
        fDepletionLevel = fRangeThreshold * pConc[1];
    } else {
        float sum = 0;
        for (int i = 1; i <= nGrid; ++i) {
            sum += static_cast<float>(pConc[i]);
        }
        fDepletionLevel = fRangeThreshold * sum / nGrid;
    }
}

void CLammIdeal::ClipStepToSpeedEvents(bool& clipped) {
    if (bRotorAcceleration && bAccelerating && !bSpeedSchedule) {
        fDt = std::min(fDt, fFirstAccelStep);
        if (fTime + fDt > fAccelDuration) {
            fDt = fAccelDuration - fTime;
            clipped = true;
        }
    }
    if (!bSpeedSchedule || bFinalPlateau) {
        return;
    }
    if (bAccelerating) {
        fDt = std::min(fDt, fFirstAccelStep);
        if (!clipped && fTime + fDt > pStepRampEnd[iSpeedStep]) {
            fDt = pStepRampEnd[iSpeedStep] - fTime;
            clipped = true;
        }
    } else if (iSpeedStep < nSpeedSteps && !clipped && fTime + fDt > pStepStart[iSpeedStep + 1]) {
        fDt = pStepStart[iSpeedStep + 1] - fTime;
        clipped = true;
    }
}

void CLammIdeal::ClipStepToOutputTime() {
    // The flag stays set until the scan is out, so that a step shortened by
    // the error control cannot let the next one pass the scan time.
    if (bHitOutputTime && fTime + fDt > fNextOutputTime) {
        fDt = fNextOutputTime - fTime;
    }
}

bool CLammIdeal::LandsOn(double t, double eventTime) const {
    return std::fabs(t - eventTime) <= kLandingTolerance * std::max(1.0, std::fabs(eventTime));
}

double CLammIdeal::MainStep() {
    bool clipped = false;
    if (bFixedStep) {
        fDt = fStepControl;
    }
    for (int j = iActiveFirst > 3 ? iActiveFirst - 2 : 1; j <= iActiveLast; ++j) {
        pConcOld[j] = pConc[j];
    }
    ClipStepToSpeedEvents(clipped);
    ClipStepToOutputTime();
    if (fDt == 0) {
        fDt = 1.0;
        return 1.0;
    }
    CrankNicolsonStep(fDt);
    if (ProfileOverflows(pConc, nGrid) || AmountBeyondLoading()) {
        bDiscretizationError = 1;
        return 0.0;
    }
    if ((bZoneLoading || bInitialProfile) && fTime < kStartPhase) {
        for (int j = 2; j < nGrid; ++j) {
            if (pConc[j] < 1e-10) {
                SpreadToNeighbours(j);
            }
        }
    }
    if (bSpeedSchedule) {
        if (pConc[1] < 0) {
            pConc[2] += pConc[1] * pRadius[1] / pRadius[2];
            pConc[1] = 0;
        }
        for (int j = 2; j < nGrid; ++j) {
            if (pConc[j] < 0 && pConc[j - 1] > 0 && pConc[j + 1] > 0) {
                SpreadToNeighbours(j);
            }
        }
    }
    if (LandsOn(fTime + fDt, fNextOutputTime) && nIterations != 0) {
        AdvanceTime();
        return 1.0;
    }
    if (nIterations == 0 && (pConc[1] > 0 || bZoneLoading || bInitialProfile)) {
        AdvanceTime();
        return fDt;
    }
    if (bFixedStep) {
        AdvanceTime();
        return 1.0;
    }
    double change = StepChange();
    while (change > fStepControl) {
        if (nStepRetries > kMostRetries) {
            bDiscretizationError = 1;
            break;
        }
        if (bSingularMatrix) {
            break;
        }
        ReduceStepLength(change);
        ClipStepToSpeedEvents(clipped);
        CrankNicolsonStep(fDt);
        change = StepChange();
    }
    nStepRetries = 1;
    AdvanceTime();
    GrowStepLength(change);
    ClipStepToOutputTime();
    ClipStepToSpeedEvents(clipped);
    return change;
}

void CLammIdeal::SpreadToNeighbours(int j) {
    // The amount r c stays the same.
    pConc[j - 1] += 0.5 * pConc[j] * pRadius[j] / pRadius[j - 1];
    pConc[j + 1] += 0.5 * pConc[j] * pRadius[j] / pRadius[j + 1];
    pConc[j] = 0;
}

void CLammIdeal::BoundStepLength(bool countShortest) {
    fDt = std::min(fDt, 10 * fPrevDt);
    fDt = std::min(fDt, fMaxDt);
    if (fDt < kShortestStep) {
        fDt = kShortestStep;
        if (countShortest) {
            ++nStepRetries;
        }
    }
    fDt = std::max(fDt, 0.1 * fPrevDt);
}

void CLammIdeal::ReduceStepLength(double change) {
    const double proposal = change == 0 ? 0.0 : fStepControlHigh / change * fDt;
    const double base = fDt / fStepFactor;
    fPrevDt = fDt;
    fDt = base + (proposal - base) * fStepRelaxation;
    if (fDt >= 0.8 * fPrevDt && fDt <= 1.2 * fPrevDt) {
        fDt *= 0.5;
    }
    BoundStepLength(true);
}

void CLammIdeal::GrowStepLength(double change) {
    if (change == 0) {
        fDt *= 10;
        return;
    }
    if (change >= fStepControlLow) {
        return;
    }
    const double proposal = fStepControlHigh / change * fDt;
    const double base = fDt * fStepFactor;
    fPrevDt = fDt;
    fDt = base + (proposal - base) * fStepRelaxation;
    if (fDt >= 0.9 * fPrevDt && fDt <= 1.1 * fPrevDt) {
        fDt *= 2;
    }
    BoundStepLength(false);
}

double CLammIdeal::StepChange() {
    const int F = iActiveFirst;
    const int L = iActiveLast;
    const double* c = pConc;
    const double* o = pConcOld.data();
    double cmax = 0;
    for (int i = F; i <= L; ++i) {
        cmax = std::max(cmax, c[i]);
    }
    if (bInhomogeneousSolvent && cmax < fFitEdgeLevel) {
        return 0;
    }
    cmax = std::max(cmax, fInitialMeniscusConc);
    const double tau = 1e-4 * cmax;
    double m = c[L] > tau && o[L] >= tau ? std::fabs(c[L] - o[L]) / o[L] : 0.0;
    for (int i = L - 1; i >= F; --i) {
        if (c[i] < -fDepletionLevel && !bZoneLoading && !bInitialProfile && fTime < kStartPhase) {
            ++nStepRetries;
            return 2 * fStepControl;
        }
        const double d = c[i] - o[i];
        double rel;
        if (o[i] > tau) {
            rel = std::fabs(d / o[i]);
        } else if (d > tau && o[i + 1] > tau) {
            rel = std::fabs(d / o[i + 1]);
        } else if (d > tau && i >= 2 && o[i - 1] > tau) {
            rel = std::fabs(d / o[i - 1]);
        } else {
            continue;
        }
        m = std::max(m, rel);
    }
    return m;
}

void CLammIdeal::AdvanceTime() {
    AdvanceSchemeClock(*this, fDt, true, [this] { RebuildMatricesForSpeed(); });
    if (-fDepletionLevel < pConc[1] && pConc[1] < 0) {
        RepairMeniscus();
    }
    if (bShowMass) {
        fMass = TotalAmount();
    }
}

void CLammIdeal::RebuildMatricesForSpeed() {
    AssembleMatrices(bSedimentingCosolute ? iActiveLast : nGrid);
    MoveMatrixEnd(iActiveLast);
}

void CLammIdeal::RepairMeniscus() {
    const double c1 = pConc[1];
    if (!bRetrying || !(-fDepletionLevel < c1 && c1 < 0)) {
        return;
    }
    const double w1 = NodeWeight(1, nGrid);
    const double w2 = NodeWeight(2, nGrid);
    pConc[1] = -c1;
    pConc[2] += 2 * c1 * w1 / w2;
}

int CLammIdeal::UpdateActiveFirst() {
    if (bFirstFixed || bHoldFullRange) {
        iActiveFirst = 1;
        return 1;
    }
    const double* c = pConc;
    for (int i = iActiveFirst; i <= iActiveLast - 10; ++i) {
        if ((c[i] + c[i + 1] + c[i + 2]) / 3 > fDepletionLevel) {
            break;
        }
        iActiveFirst = i;
    }
    iActiveFirst = std::min(iActiveFirst, iActiveFirstCap);
    return iActiveFirst;
}

int CLammIdeal::UpdateActiveLast(double t) {
    if (bLastFixed || bHoldFullRange) {
        iActiveLast = nGrid;
        return iActiveLast;
    }
    if (iActiveLast == nGrid) {
        return iActiveLast;
    }
    if (bRotorAcceleration || bSpeedSchedule) {
        fPlateau *= std::exp(-2 * fOmega2SNow * (t - fPlateauTime));
    } else {
        fPlateau = fInitialMeniscusConc * std::exp(-2 * fOmega2SNow * t);
    }
    fPlateauTime = t;
    // A relative margin below the plateau, whatever the units of the loading.
    fPlateauLevel = (1 - fRangeThreshold) * fPlateau;
    const double* c = pConc;
    int grown = iActiveLast;
    for (int i = iActiveLast; i >= iActiveLast - nActiveLastStep && i >= 3; --i) {
        if ((c[i] + c[i - 1] + c[i - 2]) / 3 < fPlateauLevel) {
            grown = iActiveLast + nActiveLastStep;
            break;
        }
    }
    if (grown > iActiveLast) {
        iActiveLast = grown > nGrid - 10 ? nGrid : grown;
        MoveMatrixEnd(iActiveLast);
    }
    return iActiveLast;
}

void CLammIdeal::SetFitEdgeLevel() {
    if (fS > 0) {
        iFitEdge = nGrid;
        for (int i = 1; i <= nGrid; ++i) {
            if (pRadius[i] > fFitRight) {
                iFitEdge = i;
                break;
            }
        }
    } else if (fS < 0) {
        for (int i = 1; i <= nGrid && pRadius[i] <= fFitLeft; ++i) {
            iFitEdge = i;
        }
    }
    fFitEdgeLevel = static_cast<float>(fStopLevel * pConc[iFitEdge]);
    bSteadyStop = 0;
}

bool CLammIdeal::FitRangeDepleted() {
    if (bInhomogeneousSolvent || bZoneLoading || bInitialProfile) {
        return false;
    }
    if (pConc[iFitEdge] < fFitEdgeLevel || iActiveFirst > iFitEdge) {
        bSteadyStop = 1;
        return true;
    }
    return false;
}

double CLammIdeal::AbsoluteAmount() const {
    double sum = 0;
    for (int i = 1; i <= nGrid; ++i) {
        sum += pNodeWeights[i] * std::fabs(pConc[i]);
    }
    return sum;
}

bool CLammIdeal::AmountBeyondLoading() const {
    // A profile that only sediments, diffuses and leaves the cell holds at
    // most its starting amount; the small oscillations of a coarse grid add
    // little to the absolute amount. A value that grows without bound where
    // the step control does not look (the row just below a depleted
    // meniscus region) passes this bound long before it overflows.
    constexpr double kMostAmountGrowth = 10;
    return AbsoluteAmount() > kMostAmountGrowth * fStartAmount;
}

double CLammIdeal::TotalAmount() const {
    // 1.2 cm optical path and a 2 degree sector.
    constexpr double kCellFactor = 1.2 * M_PI / 90;
    double sum = 0;
    if (bNonUniformGrid) {
        for (int i = 1; i <= nGrid; ++i) {
            sum += NodeWeight(i, nGrid) * pConc[i];
        }
    } else {
        const double h = UniformSpacing();
        const int N = nGrid;
        sum = (h / 6) * (3 * pRadius[1] + h) * pConc[1] + (h / 6) * (3 * pRadius[N] - h) * pConc[N];
        for (int i = 2; i < N; ++i) {
            sum += h * pRadius[i] * pConc[i];
        }
    }
    return sum * kCellFactor;
}
