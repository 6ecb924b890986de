/*
 * Steps concentration profiles through time with s and D that depend on the local concentration.
 * Run calls Start once and then repeats TimeStep, which predicts a profile, shortens the step and
 * predicts again while the estimated error is above the tolerance, and then corrects the profile
 * and advances the clock. Corrector relies on the coefficients, predicted profile and step length
 * that the last Predictor left in the members, so the two must run in that order. Failures are
 * passed as flags on the CLammIdeal object, which end the loop in Run.
 */
#include "lamm/nonideal_scheme.h"

#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/scheme_step_control.h"
#include "lamm/tridiagonal_product.h"

namespace {

constexpr double kLongestStep = 1000;  // s
constexpr double kNonidealShortestStep = 1e-15;
constexpr int kNonidealMostHalvings = 10;
// Relative level below which a node does not count in the error estimate.
constexpr double kErrorFloor = 1e-4;
// 1.2 cm column of the cell and its 2 degree sector.
constexpr double kNonidealCellFactor = 1.2 * 0.03490658503988659;

// Turns a log10 magnitude and a sign flag into a coefficient per signal unit: -2 with scale 2
// gives 0.01 / 2 = 0.005, and a signal of 10 then lowers s by 5 percent. The result is rounded to
// float.
double SignedPower(float logMagnitude, bool positive, double scale) {
    const float value = static_cast<float>(std::pow(10.0, logMagnitude) / scale);
    return positive ? value : -value;
}

}  // namespace

NonidealScheme::NonidealScheme(CLammIdeal& lamm) : lamm_(lamm) {}

void LammRunNonidealScheme(CLammIdeal& lamm) {
    NonidealScheme scheme(lamm);
    scheme.Run();
}

bool NonidealScheme::Start() {
    CLammIdeal& l = lamm_;
    if (!l.bGridAllocated) {
        return false;
    }
    n_ = l.nGrid;
    components_ = l.bMultiComponent ? l.nNonidealTable : 0;
    // Without an accepted model both coefficients keep the zero of a new object, which makes s and
    // D constant.
    if (l.bNonidealModel) {
        ks_ = SignedPower(l.fLogKs, l.bKsPositive, l.fNonidealConcScale);
        kd_ = SignedPower(l.fLogKd, l.bKdPositive, l.fNonidealConcScale);
    }
    l.bSingularMatrix = 0;
    l.bDiscretizationError = 0;
    halvings_ = 0;
    // Indices run from 1 to n_ as in the arrays of CLammIdeal; element 0 and one element past the
    // end are spare.
    const std::size_t size = static_cast<std::size_t>(n_) + 2;
    for (std::vector<double>* v :
         {&old_, &trial_, &nodeS_, &nodeD_, &kLower_, &kDiag_, &kUpper_, &lhs_[0], &lhs_[1],
          &lhs_[2], &rhs_[0], &rhs_[1], &rhs_[2], &y_, &gam_, &bet_, &corrected_}) {
        v->assign(size, 0.0);
    }
    for (std::vector<std::vector<double>>* v : {&comp_, &compOld_, &compTrial_, &compS_, &compD_}) {
        v->assign(static_cast<std::size_t>(components_) + 1, std::vector<double>(size, 0.0));
    }
    if (components_ > 0) {
        // Every component is loaded by the rule of the species, with its own
        // loading concentration; the signal is their weighted sum.
        for (int k = 1; k <= components_; ++k) {
            for (int i = 1; i <= n_; ++i) {
                comp_[k][i] = l.pComponentConc[k] * l.LoadingFraction(i);
            }
        }
        // The step tests and the output read pConc, so it must agree with the component profiles
        // before the first step. One species instead starts from whatever pConc already holds.
        WeightedSum(comp_, l.pConc);
        compOld_ = comp_;
    }
    std::copy(l.pConc + 1, l.pConc + n_ + 1, old_.begin() + 1);
    ElementIntegrals();
    maxDt_ = kLongestStep;
    l.SetFitEdgeLevel();
    l.bSteadyStop = 0;
    return true;
}

void NonidealScheme::Run() {
    CLammIdeal& l = lamm_;
    if (!Start()) {
        return;
    }
    SteadyStepCount steady;
    while (l.bRunning && !l.bSingularMatrix && !l.bDiscretizationError) {
        // Read before the step because TimeStep replaces fDt with the length proposed for the next
        // one.
        const double dtPrev = l.fDt;
        double progress = static_cast<float>(TimeStep());
        CLEachIterationOutput(&l, progress);
        progress /= dtPrev;
        if (steady.Count(dtPrev, progress, l.fSteadyTolerance) ||
            (!l.bZoneLoading && l.pConc[l.iFitEdge] < l.fFitEdgeLevel)) {
            l.bSteadyStop = 1;
            l.bRunning = 0;
        }
    }
}

void NonidealScheme::ElementIntegrals() {
    const CLammIdeal& l = lamm_;
    // The speed goes in as rad/s, 60000 rpm being about 6283, so the integrals hold for one rotor
    // speed and must be rebuilt when fRpm changes.
    stiffness_.Prepare(l.pRadius, n_, l.UniformSpacing(), l.fRpm * 2 * M_PI / 60);
}

void NonidealScheme::UpdateRotorSpeed(double dt) {
    CLammIdeal& l = lamm_;
    if ((l.bRotorAcceleration || l.bSpeedSchedule) && l.bAccelerating) {
        l.fRpm = l.RotorSpeedForStep(l.fTime, dt);
        ElementIntegrals();
    }
}

// With averaged set, the new values are averaged with those already in nodeS_ and nodeD_, which
// must still be the ones of the start profile. With ks = 0.005, a start value of 10 and a
// predicted 20 give factors 0.95 and 0.90, and the corrector works with 0.925.
void NonidealScheme::SetSpeciesCoefficients(const std::vector<double>& c, bool averaged) {
    const CLammIdeal& l = lamm_;
    for (int i = 1; i <= n_; ++i) {
        const double s = l.fS * (1 - ks_ * c[i]);
        const double D = l.fD * (1 + kd_ * c[i]);
        nodeS_[i] = averaged ? (nodeS_[i] + s) / 2 : s;
        nodeD_[i] = averaged ? (nodeD_[i] + D) / 2 : D;
    }
}

void NonidealScheme::SetComponentCoefficients(const std::vector<std::vector<double>>& profiles,
                                              bool averaged) {
    const CLammIdeal& l = lamm_;
    for (int i = 1; i <= n_; ++i) {
        double total = 0;
        for (int k = 1; k <= components_; ++k) {
            total += profiles[k][i];
        }
        // The total is the plain sum of concentrations, without signal weights. The floor at zero
        // keeps a dense region from reversing the sign of s or D.
        const double fs = std::max(0.0, 1 - ks_ * total);
        const double fd = std::max(0.0, 1 + kd_ * total);
        for (int k = 1; k <= components_; ++k) {
            const double s = l.pComponentS[k] * fs;
            const double D = l.pComponentD[k] * fd;
            compS_[k][i] = averaged ? (compS_[k][i] + s) / 2 : s;
            compD_[k][i] = averaged ? (compD_[k][i] + D) / 2 : D;
        }
    }
}

// Solves (M - dt/2 K) out = (M + dt/2 K) start, with M the mass and K the transport matrix. K is
// assembled anew on each call because s and D differ between components and between predictor and
// corrector.
void NonidealScheme::SolveStep(double dt, const double* s, const double* D,
                               const std::vector<double>& start, std::vector<double>& out) {
    CLammIdeal& l = lamm_;
    stiffness_.Assemble(s, D, kLower_.data(), kDiag_.data(), kUpper_.data());
    if (l.CLbShutOffBackDiffusion && s[n_] > 0) {
        // Material leaves through the bottom.
        const double r = l.pRadius[n_];
        const double omega = l.fRpm * 2 * M_PI / 60;
        const double diffusion = r * D[n_] / (r - l.pRadius[n_ - 1]);
        kLower_[n_] += diffusion;
        kDiag_[n_] -= s[n_] * omega * omega * 1e-13 * r * r + diffusion;
    }
    const double half = dt / 2;
    const std::vector<double>* mass[3] = {&stiffness_.MassLower(), &stiffness_.MassDiag(),
                                          &stiffness_.MassUpper()};
    const double* k[3] = {kLower_.data(), kDiag_.data(), kUpper_.data()};
    for (int band = 0; band < 3; ++band) {
        for (int i = 1; i <= n_; ++i) {
            lhs_[band][i] = (*mass[band])[i] - half * k[band][i];
            rhs_[band][i] = (*mass[band])[i] + half * k[band][i];
        }
    }
    MultiplyTridiagonalRows(rhs_[0].data(), rhs_[1].data(), rhs_[2].data(), start.data(), y_.data(),
                            n_);
    if (TridiagonalFactorSolve(lhs_[0].data(), lhs_[1].data(), lhs_[2].data(), y_.data(),
                               out.data(), gam_.data(), bet_.data(), n_, 1) != kTridiagonalSolved) {
        l.bSingularMatrix = 1;
    }
    // The flag is cleared only in Start, so after one failed solve the later ones also hand back
    // their start profile, and Run ends after this step.
    if (l.bSingularMatrix) {
        out = start;
    }
}

void NonidealScheme::WeightedSum(const std::vector<std::vector<double>>& profiles,
                                 double* out) const {
    for (int i = 1; i <= n_; ++i) {
        double sum = 0;
        for (int k = 1; k <= components_; ++k) {
            sum += lamm_.pComponentWeight[k] * profiles[k][i];
        }
        out[i] = sum;
    }
}

// Begins from the step-start profiles and overwrites the coefficients, so it can be repeated with
// a shorter dt without traces of the rejected attempt.
void NonidealScheme::Predictor(double dt) {
    UpdateRotorSpeed(dt);
    predictorDt_ = dt;
    if (components_ == 0) {
        SetSpeciesCoefficients(old_, false);
        SolveStep(dt, nodeS_.data(), nodeD_.data(), old_, trial_);
        return;
    }
    SetComponentCoefficients(compOld_, false);
    for (int k = 1; k <= components_; ++k) {
        SolveStep(dt, compS_[k].data(), compD_[k].data(), compOld_[k], compTrial_[k]);
    }
    WeightedSum(compTrial_, trial_.data());
}

void NonidealScheme::Corrector() {
    CLammIdeal& l = lamm_;
    const double dt = predictorDt_;
    // The speed is set again for the same dt, since it must match the step being corrected.
    UpdateRotorSpeed(dt);
    if (components_ == 0) {
        SetSpeciesCoefficients(trial_, true);
        SolveStep(dt, nodeS_.data(), nodeD_.data(), old_, corrected_);
        std::copy(corrected_.begin() + 1, corrected_.begin() + n_ + 1, l.pConc + 1);
        return;
    }
    SetComponentCoefficients(compTrial_, true);
    for (int k = 1; k <= components_; ++k) {
        SolveStep(dt, compS_[k].data(), compD_[k].data(), compOld_[k], comp_[k]);
    }
    WeightedSum(comp_, l.pConc);
}

// Returns the largest relative change between the two profiles. Nodes below the floor are skipped,
// or measured against a neighbour, because dividing by a nearly empty node would give huge errors
// ahead of a moving boundary.
double NonidealScheme::ProfileError(const std::vector<double>& predicted,
                                    const std::vector<double>& start, bool& rejected) {
    CLammIdeal& l = lamm_;
    double top = 0;
    for (int i = 1; i <= n_; ++i) {
        top = std::max(top, predicted[i]);
    }
    const double floor = kErrorFloor * top;
    // The bottom node is handled apart because it has no neighbour at i + 1; the loop can then
    // read start[i + 1] freely.
    double err = predicted[n_] > floor && start[n_] >= floor
                     ? std::fabs(predicted[n_] - start[n_]) / start[n_]
                     : 0.0;
    for (int i = n_ - 1; i >= 1; --i) {
        if (predicted[i] < -l.fDepletionLevel) {
            // Negative values: a tighter tolerance for the rest of the run.
            l.fStepControl /= 2;
            l.fStepControlLow /= 2;
            l.fStepControlHigh /= 2;
            ++halvings_;
            rejected = true;
            // Twice the tolerance just halved is sure to fail the test in TimeStep: 0.1 becomes
            // 0.05 and the result is 0.1, so the step is repeated.
            return 2 * l.fStepControl;
        }
        const double d = predicted[i] - start[i];
        if (start[i] > floor) {
            err = std::max(err, std::fabs(d / start[i]));
        } else if (d > floor && start[i + 1] > floor) {
            err = std::max(err, std::fabs(d / start[i + 1]));
        } else if (d > floor && i > 1 && start[i - 1] > floor) {
            err = std::max(err, std::fabs(d / start[i - 1]));
        }
    }
    return err;
}

double NonidealScheme::StepError() {
    bool rejected = false;
    if (components_ == 0) {
        return ProfileError(trial_, old_, rejected);
    }
    double err = 0;
    // Stops at the first rejected component, so one attempt halves the tolerance at most once
    // however many components go negative.
    for (int k = 1; k <= components_ && !rejected; ++k) {
        err = std::max(err, ProfileError(compTrial_[k], compOld_[k], rejected));
    }
    return err;
}

// Blends a fixed factor with the length that would bring the error to fStepControlHigh. Relaxation
// 0 gives the pure factor, 1 the pure proposal.
void NonidealScheme::NextStepLength(double& dt, double err, bool growing) {
    const CLammIdeal& l = lamm_;
    const double proposal = err == 0 ? 0.0 : dt * l.fStepControlHigh / err;
    const double base = growing ? dt * l.fStepFactor : dt / l.fStepFactor;
    prevDt_ = dt;
    dt = base + (proposal - base) * l.fStepRelaxation;
    const double band = growing ? 0.1 : 0.2;
    // A change too small to matter is replaced by a clear one. After a rejected step of 10 s, a
    // result of 9 s lies between 8 and 12 and becomes 4.5 s, so the retry really differs.
    if (dt >= (1 - band) * prevDt_ && dt <= (1 + band) * prevDt_) {
        dt = growing ? 2 * dt : dt / 2;
    }
    dt = std::min(dt, 10 * prevDt_);
    dt = std::min(dt, maxDt_);
    dt = std::max(dt, kNonidealShortestStep);
    // Applied last, so the limit of one tenth of the previous length wins over the bounds above.
    dt = std::max(dt, 0.1 * prevDt_);
}

double NonidealScheme::TimeStep() {
    CLammIdeal& l = lamm_;
    const double t = l.fTime;
    prevDt_ = 1.0;
    if (components_ > 0) {
        compOld_ = comp_;
    }
    std::copy(l.pConc + 1, l.pConc + n_ + 1, old_.begin() + 1);
    double dt = l.fDt;
    bool marked = false;
    CutStepAtSpeedEvents(l, dt, marked, true);
    // A step from 95 s with length 10 s and output due at 100 s is cut to 5 s. Clearing the flag
    // keeps the later cut in this call from acting again.
    if (l.bHitOutputTime && t + dt > l.fNextOutputTime) {
        l.bHitOutputTime = 0;
        dt = l.fNextOutputTime - t;
    }
    if (dt <= 0) {
        l.fDt = 1.0;
        return 1.0;
    }
    Predictor(dt);
    if (ProfileOverflows(l.pConc, n_)) {
        l.bDiscretizationError = 1;
        return 0.0;
    }
    // A step that lands on the output time is accepted without an error test, and this branch
    // leaves fDt alone, so the short remainder is not taken as the next length.
    if (l.LandsOn(t + dt, l.fNextOutputTime) && l.nIterations > 0) {
        Corrector();
        AdvanceTime(dt);
        return 1.0;
    }
    if (l.nIterations == 0 && l.pConc[1] > 0) {
        // The first step is not error-controlled.
        Corrector();
        AdvanceTime(dt);
        return dt;
    }
    double err = StepError();
    while (err > l.fStepControl) {
        if (halvings_ > kNonidealMostHalvings) {
            l.bDiscretizationError = 1;
            break;
        }
        if (l.bSingularMatrix) {
            break;
        }
        NextStepLength(dt, err, false);
        CutStepAtSpeedEvents(l, dt, marked, false);
        Predictor(dt);
        err = StepError();
    }
    if (l.bDiscretizationError) {
        return err;
    }
    Corrector();
    AdvanceTime(dt);
    // An error of zero makes the proposal zero, which would pull the blend down, so the length is
    // raised first. From 2 s, NextStepLength sees 20 s as the previous length.
    if (err == 0) {
        dt *= 10;
    }
    if (err < l.fStepControlLow) {
        NextStepLength(dt, err, true);
    }
    if (l.bHitOutputTime && l.fTime + dt > l.fNextOutputTime) {
        dt = l.fNextOutputTime - l.fTime;
    }
    bool markedOnce = marked;
    CutStepAtSpeedEvents(l, dt, markedOnce, false);
    l.fDt = dt;
    return err;
}

void NonidealScheme::AdvanceTime(double dt) {
    CLammIdeal& l = lamm_;
    // The callback lets the clock rebuild the integrals when it changes the speed.
    AdvanceSchemeClock(l, dt, false, [this] { ElementIntegrals(); });
    if (components_ == 0 && -l.fDepletionLevel < l.pConc[1] && l.pConc[1] < 0) {
        ReflectMeniscusValue();
    }
    // Summed after the meniscus correction so that fMass belongs to the final profile.
    if (l.bShowMass) {
        l.fMass = TotalAmount();
    }
}

void NonidealScheme::ReflectMeniscusValue() {
    CLammIdeal& l = lamm_;
    if (!l.bRetrying) {
        return;
    }
    const double h = l.UniformSpacing();
    const double w1 = l.bNonUniformGrid ? l.NodeWeight(1, n_) : h * (3 * l.pRadius[1] + h) / 6;
    const double w2 = l.bNonUniformGrid ? l.NodeWeight(2, n_) : h * l.pRadius[2];
    const double lifted = std::fabs(l.pConc[1]);
    l.pConc[1] = lifted;
    // Lifting node 1 from -a to a adds 2 a w1 to the amount, which node 2 gives up. With r1 = 6, h
    // = 0.01 and a = 0.001, w1 / w2 is about 0.5 and node 2 loses about 0.001.
    l.pConc[2] -= 2 * lifted * w1 / w2;
}

double NonidealScheme::TotalAmount() const {
    const CLammIdeal& l = lamm_;
    const double h = l.UniformSpacing();
    const double* r = l.pRadius;
    const double* c = l.pConc;
    // Each node is weighted by the integral of r times its hat function, which is exact for a
    // piecewise linear profile; the end nodes have only half a hat. With several components pConc
    // is the weighted signal, and so is this amount.
    double sum = (3 * r[1] + h) * h / 6 * c[1] + (3 * r[n_] - h) * h / 6 * c[n_];
    for (int i = 2; i < n_; ++i) {
        sum += h * r[i] * c[i];
    }
    return kNonidealCellFactor * sum;
}
