/*
 * Moves a concentration profile forward by Crank-Nicolson steps, each of which multiplies the
 * start profile by one tridiagonal matrix and solves with another. Init must succeed first, as it
 * sizes the arrays, lays the grid and sets the node coefficients. Advance saves the start profile
 * in old_, renews the integrals if the speed has changed and then takes one of two paths. The
 * constant path keeps its factors from step to step, with refactor_ marking them as stale, while
 * the concentration-dependent path forms and factors its matrices twice a step.
 */
#include "lamm/cosolute_profile.h"

#include <cmath>
#include <new>

#include "lamm/cosolute_coefficients.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/tridiagonal_product.h"
#include "numerics/error_box.h"

namespace {

constexpr int kLeastProfileNodes = 3;
// Near-zero values left by a layered start are spread to the neighbours
// during this first part of the run (s).
constexpr double kRepairPhase = 10;
constexpr double kNearZero = 1e-10;

}  // namespace

bool CosoluteProfile::Init(const CosoluteModel& model, double rpm) {
    model_ = model;
    // Cleared before the checks so that a return with false leaves an empty profile, on which
    // Advance does nothing.
    n_ = 0;
    if (model.nNodes < kLeastProfileNodes || !(model.bottom > model.meniscus)) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(model.nNodes) + 2;
    try {
        for (std::vector<double>* v :
             {&x_, &c_, &old_, &trial_, &nodeS_, &nodeD_, &kLower_, &kDiag_, &kUpper_, &lhsLower_,
              &lhsDiag_, &lhsUpper_, &rhsLower_, &rhsDiag_, &rhsUpper_, &rhs_, &gam_, &bet_}) {
            v->assign(size, 0.0);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    n_ = model.nNodes;
    h_ = (model.bottom - model.meniscus) / (n_ - 1);
    for (int i = 1; i <= n_; ++i) {
        x_[i] = model.meniscus + (i - 1) * h_;
        // The comparison is strict, so a node exactly at the lamella's edge gets the loading.
        const bool inLamella = model.layeredLoading && x_[i] < x_[1] + model.lamellaWidth;
        c_[i] = inLamella ? 0.0 : model.loading;
    }
    // No rotor speed equals -1, so the integrals are taken anew for this grid even if rpm is the
    // speed of the solution before.
    preparedRpm_ = -1;
    PrepareIntegrals(rpm);
    if (model.concentrationDependent) {
        SetNodeCoefficients(c_, false);
    } else {
        for (int i = 1; i <= n_; ++i) {
            nodeS_[i] = model.s;
            nodeD_[i] = model.D;
        }
    }
    refactor_ = true;
    factoredDt_ = 0;
    return true;
}

void CosoluteProfile::PrepareIntegrals(double rpm) {
    if (rpm == preparedRpm_) {
        return;
    }
    preparedRpm_ = rpm;
    // From revolutions per minute to radians per second: 60000 rpm become about 6283.
    stiffness_.Prepare(x_.data(), n_, h_, rpm * 2 * M_PI / 60);
    refactor_ = true;
}

void CosoluteProfile::SetNodeCoefficients(const std::vector<double>& c, bool averaged) {
    // The polynomial laws count only as a pair. With one of them missing, and no CsCl, the node
    // coefficients stay as they are.
    const bool polynomials = !model_.sCoeffs.empty() && !model_.dCoeffs.empty();
    if (!model_.cscl && !polynomials) {
        return;
    }
    // The polynomials are 1-based for EvaluatePolynomial; the built-in CsCl
    // functions leave them empty, and an empty vector has nothing to offset.
    const double* sPoly = polynomials ? model_.sCoeffs.data() - 1 : nullptr;
    const double* dPoly = polynomials ? model_.dCoeffs.data() - 1 : nullptr;
    const int nS = static_cast<int>(model_.sCoeffs.size());
    const int nD = static_cast<int>(model_.dCoeffs.size());
    for (int i = 1; i <= n_; ++i) {
        const double s =
            model_.cscl ? CsClSedimentationCoefficient(c[i]) : EvaluatePolynomial(sPoly, nS, c[i]);
        const double D =
            model_.cscl ? CsClDiffusionCoefficient(c[i]) : EvaluatePolynomial(dPoly, nD, c[i]);
        // For the average, nodeS_ and nodeD_ must still hold the values of the start profile: 0.4
        // there and 0.6 from the predicted profile give 0.5. A second averaging call would weight
        // the start profile less.
        nodeS_[i] = averaged ? (s + nodeS_[i]) / 2 : s;
        nodeD_[i] = averaged ? (D + nodeD_[i]) / 2 : D;
    }
}

void CosoluteProfile::FormSystem(double dt) {
    stiffness_.Assemble(nodeS_.data(), nodeD_.data(), kLower_.data(), kDiag_.data(),
                        kUpper_.data());
    const std::vector<double>& mL = stiffness_.MassLower();
    const std::vector<double>& mD = stiffness_.MassDiag();
    const std::vector<double>& mU = stiffness_.MassUpper();
    const double half = dt / 2;
    for (int i = 1; i <= n_; ++i) {
        // Half of the transport acts on the new profile and half on the old one: (M - dt/2 K)
        // c_new = (M + dt/2 K) c_old.
        lhsLower_[i] = mL[i] - half * kLower_[i];
        lhsDiag_[i] = mD[i] - half * kDiag_[i];
        lhsUpper_[i] = mU[i] - half * kUpper_[i];
        rhsLower_[i] = mL[i] + half * kLower_[i];
        rhsDiag_[i] = mD[i] + half * kDiag_[i];
        rhsUpper_[i] = mU[i] + half * kUpper_[i];
    }
}

bool CosoluteProfile::SolveInto(std::vector<double>& out) {
    // The right side is built from old_, which leaves c_ free to be the output.
    MultiplyTridiagonalRows(rhsLower_.data(), rhsDiag_.data(), rhsUpper_.data(), old_.data(),
                            rhs_.data(), n_);
    const TridiagonalResult result =
        TridiagonalFactorSolve(lhsLower_.data(), lhsDiag_.data(), lhsUpper_.data(), rhs_.data(),
                               out.data(), gam_.data(), bet_.data(), n_, 1);
    if (result == kTridiagonalSolved) {
        return true;
    }
    ErrorBox(result == kTridiagonalFirstPivotZero ? "Error 1 in tridag" : "Error 2 in tridag", 0);
    // Whatever the broken-off solve left in out is replaced by the start profile.
    out = old_;
    // The stored factors are incomplete.
    refactor_ = true;
    return false;
}

bool CosoluteProfile::Advance(double t0, double t1, double rpm) {
    const double dt = t1 - t0;
    if (n_ == 0 || dt == 0) {
        return true;
    }
    old_ = c_;
    PrepareIntegrals(rpm);
    return model_.concentrationDependent ? StepConcentrationDependent(dt) : StepConstant(dt, t1);
}

bool CosoluteProfile::StepConstant(double dt, double t1) {
    bool solved = true;
    // The step lengths are compared exactly, so even a rounding difference leads to a new
    // factorization, which costs time but not accuracy.
    if (refactor_ || dt != factoredDt_) {
        // Cleared before the solve, because SolveInto sets it again on a zero pivot and clearing
        // it afterwards would lose that mark.
        refactor_ = false;
        factoredDt_ = dt;
        FormSystem(dt);
        solved = SolveInto(c_);
    } else {
        // The old profile changes with every step, so the right side is formed again even though
        // the factors in gam_ and bet_ are kept.
        MultiplyTridiagonalRows(rhsLower_.data(), rhsDiag_.data(), rhsUpper_.data(), old_.data(),
                                rhs_.data(), n_);
        TridiagonalResolve(lhsLower_.data(), rhs_.data(), c_.data(), gam_.data(), bet_.data(), n_,
                           1);
    }
    if (solved && model_.layerRepair && t1 < kRepairPhase) {
        RepairEarlyLayer();
    }
    return solved;
}

bool CosoluteProfile::StepConcentrationDependent(double dt) {
    SetNodeCoefficients(old_, false);
    FormSystem(dt);
    const bool predicted = SolveInto(trial_);
    SetNodeCoefficients(trial_, true);
    FormSystem(dt);
    const bool corrected = SolveInto(c_);
    return predicted && corrected;
}

void CosoluteProfile::RepairEarlyLayer() {
    // The amount x c stays the same; a negative value lowers its neighbours.
    for (int i = 2; i < n_; ++i) {
        if (c_[i] < kNearZero) {
            // With c = -0.02 at 6.5 and the left node at 6.4, that node changes by -0.01 * 6.5 /
            // 6.4, about -0.01016, which carries half of x c, or -0.065.
            c_[i - 1] += 0.5 * c_[i] * x_[i] / x_[i - 1];
            c_[i + 1] += 0.5 * c_[i] * x_[i] / x_[i + 1];
            c_[i] = 0;
        }
    }
}

double CosoluteProfile::Amount() const {
    const std::vector<double>& mL = stiffness_.MassLower();
    const std::vector<double>& mD = stiffness_.MassDiag();
    const std::vector<double>& mU = stiffness_.MassUpper();
    double sum = 0;
    for (int i = 1; i <= n_; ++i) {
        // The hat functions add up to 1, so the sum of a mass matrix row is the weight of that
        // node in the integral.
        sum += (mL[i] + mD[i] + mU[i]) * c_[i];
    }
    return sum;
}
