// The time loop of the moving-frame scheme. With steps shorter than a frame
// interval, every step has the fixed length (cut at the end of the interval,
// at scan times and at the events of the rotor speed). With steps of a whole
// interval, a run starts with a step of 1 s and one of a tenth of an
// interval, then a step to the end of the interval, then whole-interval
// steps; a scan time inside an interval, a speed event or a repair of the
// depleting end falls back to a step to the end of the interval.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/moving_frame_scheme.h"
#include "lamm/scheme_step_control.h"
#include "lamm/tridiagonal_product.h"

namespace {

// A time this close (s) to the end of the frame interval is its end.
constexpr double kIntervalEnd = 1e-10;
// The depleting end may not fall below this value; steps are halved down to
// kShortestRepairStep to avoid it, and then the deficit is moved inward.
constexpr double kFrameNegativeLimit = -0.001;
constexpr double kShortestRepairStep = 0.1;  // s

}  // namespace

MovingFrameScheme::MovingFrameScheme(CLammIdeal& lamm) : lamm_(lamm) {}

void LammRunAltScheme(CLammIdeal& lamm) {
    MovingFrameScheme scheme(lamm);
    scheme.Run();
}

bool MovingFrameScheme::Start() {
    CLammIdeal& l = lamm_;
    l.bFixedStep = 1;
    if (!l.bGridAllocated) {
        return false;
    }
    n_ = l.nGrid;
    if (l.bFrameFollowsSpecies) {
        l.fFrameS = l.bInhomogeneousSolvent ? l.MeanSolventFactor(l.fS) : l.fS;
    }
    if (std::fabs(l.fFrameS) < 1 && l.fStepControl >= 1) {
        l.fStepControl = 0.1;
    }
    l.bSingularMatrix = 0;
    l.bDiscretizationError = 0;
    l.nStepRetries = 0;
    // The fitting-window test reads the range of the default scheme.
    l.iActiveFirst = 1;
    l.iActiveLast = n_;
    if (l.bInhomogeneousSolvent) {
        BuildFrameGrid();
        l.InitSolventFactors(xi_.data());
    }
    BuildMatrices();
    l.fDt = 1.0;
    if (l.bCoComponent && !l.InitCosolute()) {
        l.bCosoluteFailed = 1;
        return false;
    }
    fixedDt_ = l.fFrameS != 0 ? l.fStepControl * interval_ : l.fStepControl;
    frameStepMode_ = false;
    fullInterval_ = false;
    firstStep_ = false;
    if (fixedDt_ >= interval_) {
        fixedDt_ = interval_;
        frameStepMode_ = true;
        firstStep_ = true;
        PrepareFrameStep();
    }
    firstCall_ = true;
    firstOfRun_ = true;
    partialDone_ = false;
    toEndDone_ = false;
    regrids_ = 0;
    l.SetFitEdgeLevel();
    return true;
}

void MovingFrameScheme::Run() {
    CLammIdeal& l = lamm_;
    if (!Start()) {
        return;
    }
    SteadyStepCount steady;
    while (l.bRunning && !l.bSingularMatrix && !l.bDiscretizationError) {
        const double dtPrev = l.fDt;
        l.fStepStartTime = l.fTime;
        double progress = TimeStep();
        if (l.bCoComponent) {
            l.AdvanceCosolute();
        }
        if (l.bSedimentingCosolute) {
            // The solvent follows the co-solute.
            l.UpdateSolventFactors(xi_.data());
            UpdateSpeedMatrices();
        }
        if (l.fTime >= l.fNextScanTime) {
            UpdateLabGrid();
        }
        CLEachIterationOutput(&l, progress);
        progress /= dtPrev;
        if (l.FitRangeDepleted()) {
            l.bRunning = 0;
        }
        if (steady.Count(dtPrev, progress, l.fSteadyTolerance)) {
            // The later scans are filled from the profile as it stands.
            l.bSteadyStop = 1;
            l.bRunning = 0;
        }
    }
    UpdateLabGrid();
}

double MovingFrameScheme::TimeStep() {
    const double progress = frameStepMode_ ? FrameTimeStep() : FixedTimeStep();
    firstOfRun_ = false;
    return progress;
}

bool MovingFrameScheme::ApplySpeedLimits(double& dt) const {
    bool cut = false;
    return CutStepAtSpeedEvents(lamm_, dt, cut, false);
}

bool MovingFrameScheme::CutToOutputTime(double& dt) const {
    const CLammIdeal& l = lamm_;
    if (l.bHitOutputTime && l.fTime + dt > l.fNextOutputTime) {
        dt = l.fNextOutputTime - l.fTime;
        return true;
    }
    return false;
}

double MovingFrameScheme::FixedTimeStep() {
    CLammIdeal& l = lamm_;
    if (std::fabs(l.fTime - origin_ - interval_) < kIntervalEnd) {
        Regrid();
    }
    double dt = std::min(fixedDt_, origin_ + interval_ - l.fTime);
    ApplySpeedLimits(dt);
    std::copy(l.pConc + 1, l.pConc + n_ + 1, old_.begin() + 1);
    if (CutToOutputTime(dt)) {
        l.bHitOutputTime = 0;
    }
    if (dt <= 0) {
        l.fDt = 1.0;
        return 1.0;
    }
    Step(dt);
    if (l.bSingularMatrix) {
        return 0.0;
    }
    AdvanceTime(dt);
    return firstOfRun_ ? dt : 1.0;
}

double MovingFrameScheme::FrameTimeStep() {
    CLammIdeal& l = lamm_;
    const double t = l.fTime;
    double dt = l.fDt;
    const bool scanInInterval =
        l.bHitOutputTime && t + dt > l.fNextOutputTime && l.fNextOutputTime <= origin_ + interval_;
    // A cut by a scan time or a rotor-speed event makes the step partial: the
    // next one ends the interval.
    const auto partialAfterCut = [this](bool cut) {
        if (cut) {
            toEndDone_ = false;
            partialDone_ = true;
            fullInterval_ = false;
        }
    };
    if (scanInInterval) {
        dt = l.nIterations >= 2 ? l.fNextOutputTime - t : 1.0;
        ApplySpeedLimits(dt);
        if (CutToOutputTime(dt) || t + dt == l.fNextOutputTime) {
            l.bHitOutputTime = 0;
        }
        partialDone_ = true;
        firstCall_ = false;
        firstStep_ = false;
        fullInterval_ = false;
    } else if (firstStep_) {
        fullInterval_ = false;
        if (firstCall_) {
            firstCall_ = false;
            partialDone_ = false;
            dt = interval_ < 1 ? interval_ : 1.0;
        } else {
            firstStep_ = false;
            partialDone_ = true;
            dt = 0.1 * interval_;
        }
        ApplySpeedLimits(dt);
    } else if (partialDone_) {
        partialDone_ = false;
        toEndDone_ = true;
        fullInterval_ = false;
        dt = origin_ + interval_ - t;
        const bool cut = CutToOutputTime(dt);
        partialAfterCut(ApplySpeedLimits(dt) || cut);
    } else if (toEndDone_) {
        toEndDone_ = false;
        fullInterval_ = true;
        dt = interval_;
        const bool cut = CutToOutputTime(dt);
        partialAfterCut(ApplySpeedLimits(dt) || cut);
    } else {
        // Consecutive whole intervals; a speed event inside one still cuts it.
        partialAfterCut(ApplySpeedLimits(dt));
    }
    std::copy(l.pConc + 1, l.pConc + n_ + 1, old_.begin() + 1);
    if (dt <= 0) {
        l.fDt = 1.0;
        return 1.0;
    }
    Step(dt);
    RepairDepletingEnd(dt);
    if (l.bSingularMatrix) {
        return 0.0;
    }
    AdvanceTime(dt);
    if (fullInterval_ || std::fabs(l.fTime - origin_ - interval_) < kIntervalEnd) {
        Regrid();
    }
    return 1.0;
}

void MovingFrameScheme::RepairDepletingEnd(double& dt) {
    CLammIdeal& l = lamm_;
    const int end = l.fS >= 0 ? 1 : n_;
    const int next = l.fS >= 0 ? 2 : n_ - 1;
    double* c = l.pConc;
    while (!l.bSingularMatrix && !l.bDiscretizationError && c[end] < kFrameNegativeLimit) {
        dt /= 2;
        fullInterval_ = false;
        partialDone_ = true;
        if (dt > kShortestRepairStep) {
            Step(dt);
            continue;
        }
        // Too short to step again: the deficit goes to the neighbour.
        const double tau = l.fTime + dt - origin_;
        c[next] += NodeWeightAt(end, tau) * c[end] / NodeWeightAt(next, tau);
        old_[next] = c[next];
        c[end] = 0;
        old_[end] = 0;
        break;
    }
}

void MovingFrameScheme::Step(double dt) {
    CLammIdeal& l = lamm_;
    if ((l.bRotorAcceleration || l.bSpeedSchedule) && l.bAccelerating) {
        l.fRpm = l.RotorSpeedForStep(l.fTime, dt);
        UpdateSpeedMatrices();
    }
    const double tau = l.fTime - origin_;
    const bool wholeInterval = fullInterval_ || (dt == interval_ && tau == 0);
    if (frameStepMode_ && wholeInterval && !l.bAccelerating && !l.bSedimentingCosolute) {
        SolveFrameStep();
    } else {
        SolveGeneral(tau, dt);
    }
    DampOverflow();
    GuardOverflow();
}

void MovingFrameScheme::SolveGeneral(double tau, double dt) {
    CLammIdeal& l = lamm_;
    BuildSystem(tau, dt, lhs_, rhs_);
    MultiplyTridiagonalRows(rhs_[0].data(), rhs_[1].data(), rhs_[2].data(), old_.data(), y_.data(),
                            n_);
    const TridiagonalResult result =
        TridiagonalFactorSolve(lhs_[0].data(), lhs_[1].data(), lhs_[2].data(), y_.data(), l.pConc,
                               gam_.data(), bet_.data(), n_, 1);
    if (result != kTridiagonalSolved) {
        l.ReportSingularPivot(result);
        std::copy(old_.begin() + 1, old_.begin() + n_ + 1, l.pConc + 1);
    }
}

void MovingFrameScheme::SolveFrameStep() {
    CLammIdeal& l = lamm_;
    // The whole-interval matrix follows the rotor speed.
    if (!prepared_ || preparedSw2_ != sw2_) {
        PrepareFrameStep();
    }
    if (!prepared_) {
        std::copy(old_.begin() + 1, old_.begin() + n_ + 1, l.pConc + 1);
        return;
    }
    frameSolver_.SolveProduct(frameRhs_[0].data(), frameRhs_[1].data(), frameRhs_[2].data(),
                              old_.data(), l.pConc);
}

void MovingFrameScheme::GuardOverflow() {
    if (ProfileOverflows(lamm_.pConc, n_)) {
        lamm_.bDiscretizationError = 1;
    }
}

void MovingFrameScheme::AdvanceTime(double dt) {
    CLammIdeal& l = lamm_;
    AdvanceSchemeClock(l, dt, true, [this] { UpdateSpeedMatrices(); });
    if (l.bShowMass) {
        l.fMass = TotalAmount();
    }
    l.fDt = dt;
    l.fStepDt = dt;
}
