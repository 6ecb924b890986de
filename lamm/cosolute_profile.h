// The radial profile of a small sedimenting co-solute (a salt that forms a
// density gradient, for example), computed alongside a species on its own
// uniform grid with its own Crank-Nicolson finite-element steps, over exactly
// the intervals the species' scheme advances.
//
// Two transport models: constant s and D, whose step matrix is factored once
// and reused while the interval length and the rotor speed stay the same; and
// s(c), D(c) (built-in CsCl functions or polynomials), advanced by a
// predictor with the coefficients of the start profile and a corrector with
// the mean of start and predicted coefficients. No material crosses meniscus
// or bottom.
#pragma once

#include <vector>

#include "lamm/linear_coefficient_stiffness.h"

struct CosoluteModel {
    int nNodes = 0;
    double meniscus = 0;
    double bottom = 0;
    double s = 0;        // S, constant model
    double D = 0;        // cm^2/s, constant model
    double loading = 0;  // mol/l
    bool concentrationDependent = false;
    bool cscl = false;            // built-in CsCl functions
    std::vector<double> sCoeffs;  // s(c) polynomial, constant term first (S)
    std::vector<double> dCoeffs;  // D(c) polynomial (cm^2/s)
    bool layerRepair = false;     // spread near-zero values during the first 10 s
    bool layeredLoading = false;  // the species' lamella on top holds no co-solute
    double lamellaWidth = 0;      // cm
};

class CosoluteProfile {
  public:
    // Lays out the grid, loads the cell and builds the matrices at the rotor
    // speed rpm. False when the grid cannot be made (fewer than 3 nodes, or
    // no memory); the profile is then empty.
    bool Init(const CosoluteModel& model, double rpm);
    // Advances the profile over the interval from t0 to t1, during which the
    // rotor ran at the effective speed rpm. False on a zero pivot (shown in a
    // box); the profile then keeps its values from t0.
    bool Advance(double t0, double t1, double rpm);

    int Count() const { return n_; }
    const double* Radius() const { return x_.data(); }  // [1..Count()]
    const double* Conc() const { return c_.data(); }    // [1..Count()], mol/l
    // int c r dr over the cell.
    double Amount() const;
    // Interval length of the stored factorization (constant model).
    double FactoredDt() const { return factoredDt_; }

  private:
    bool StepConstant(double dt, double t1);
    bool StepConcentrationDependent(double dt);
    void SetNodeCoefficients(const std::vector<double>& c, bool averaged);
    void PrepareIntegrals(double rpm);
    void FormSystem(double dt);
    bool SolveInto(std::vector<double>& out);
    void RepairEarlyLayer();

    CosoluteModel model_;
    int n_ = 0;
    double h_ = 0;
    double preparedRpm_ = -1;
    double factoredDt_ = 0;
    bool refactor_ = true;
    std::vector<double> x_, c_, old_, trial_;
    std::vector<double> nodeS_, nodeD_;
    LinearCoefficientStiffness stiffness_;
    std::vector<double> kLower_, kDiag_, kUpper_;
    std::vector<double> lhsLower_, lhsDiag_, lhsUpper_;
    std::vector<double> rhsLower_, rhsDiag_, rhsUpper_;
    std::vector<double> rhs_, gam_, bet_;
};
