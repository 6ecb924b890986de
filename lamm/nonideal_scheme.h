// The concentration-dependent scheme of CLammIdeal: the Lamm equation with
// s(c) = s0 (1 - ks c) and D(c) = D0 (1 + kD c), or for several components
// that sediment independently under one shared dependence on the total
// concentration, s_k = s_k0 max(0, 1 - ks c_tot) and D_k = D_k0 max(0, 1 +
// kD c_tot). Each step is a Crank-Nicolson predictor with the coefficients of
// the start profile and a corrector with the mean of start and predicted
// coefficients, on the uniform grid; the step length follows the relative
// change of the predicted profile. A predicted value below the depletion
// level halves the tolerance for the rest of the run; the eleventh halving
// ends the run with a discretization error.
#pragma once

#include <vector>

#include "lamm/linear_coefficient_stiffness.h"

class CLammIdeal;

class NonidealScheme {
  public:
    explicit NonidealScheme(CLammIdeal& lamm);

    void Run();
    // Prepares the run; false without a grid.
    bool Start();
    // One accepted step; returns its error estimate (1 for a step taken
    // without error control, the step length for the first step, 0 on
    // overflow).
    double TimeStep();
    // The amount of material in the cell (1.2 cm column, 2 degree sector).
    double TotalAmount() const;

    double Ks() const { return ks_; }
    double Kd() const { return kd_; }
    int Halvings() const { return halvings_; }

  private:
    void ElementIntegrals();
    void UpdateRotorSpeed(double dt);
    void SetSpeciesCoefficients(const std::vector<double>& c, bool averaged);
    void SetComponentCoefficients(const std::vector<std::vector<double>>& profiles, bool averaged);
    void SolveStep(double dt, const double* s, const double* D, const std::vector<double>& start,
                   std::vector<double>& out);
    void WeightedSum(const std::vector<std::vector<double>>& profiles, double* out) const;
    void Predictor(double dt);
    void Corrector();
    double ProfileError(const std::vector<double>& predicted, const std::vector<double>& start,
                        bool& rejected);
    double StepError();
    void NextStepLength(double& dt, double err, bool growing);
    void AdvanceTime(double dt);
    void ReflectMeniscusValue();

    CLammIdeal& lamm_;
    int n_ = 0;
    int components_ = 0;  // 0: one species
    double ks_ = 0;
    double kd_ = 0;
    double predictorDt_ = 0;
    double prevDt_ = 1;
    double maxDt_ = 1000;
    int halvings_ = 0;
    LinearCoefficientStiffness stiffness_;
    std::vector<double> old_, trial_, nodeS_, nodeD_;
    std::vector<double> kLower_, kDiag_, kUpper_, lhs_[3], rhs_[3], y_, gam_, bet_;
    std::vector<double> corrected_;  // the corrector's solution of one species
    // Per component: current, step-start and predicted profiles, node s and D.
    std::vector<std::vector<double>> comp_, compOld_, compTrial_, compS_, compD_;
};

// The concentration-dependent scheme as an entry of the scheme table.
void LammRunNonidealScheme(CLammIdeal& lamm);
