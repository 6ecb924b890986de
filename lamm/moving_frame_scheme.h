// The moving-frame scheme of CLammIdeal: the Lamm equation of one species in
// a coordinate frame xi = r exp(-k (t - t0)) that moves with the sedimentation
// at the rate k = w^2 s_f, on a geometric grid, with Crank-Nicolson steps of
// fixed length. Only the two end nodes move in the frame (they stay at
// meniscus and bottom in the cell), so a step recomputes only the end rows of
// the matrices. Each time the frame has moved by one grid ratio the node
// values are shifted by one node (the regrid) and the frame starts again. A
// fast species keeps a sharp boundary without the short steps the default
// scheme would need.
//
// When the fixed step reaches a whole frame interval, the steps are whole
// intervals whose Crank-Nicolson matrix is factored once; it is factored
// anew when the rotor speed changes. Every pivot of every solve is tested,
// and a profile that overflows or is not a number ends the run with a
// discretization error.
//
// The amount of material, exp(2 k tau) sum_i W_i(tau) c_i with the node
// weights W_i of the frame grid at the frame age tau, is what the steps
// conserve between two regrids.
#pragma once

#include <vector>

#include "lamm/twisted_tridiagonal.h"

class CLammIdeal;

class MovingFrameScheme {
  public:
    explicit MovingFrameScheme(CLammIdeal& lamm);

    // The whole run from the solver's current state until bRunning is
    // cleared or a failure flag is set; ends with the laboratory grid of the
    // last time.
    void Run();
    // Prepares the frame, the matrices and the step length; false when the
    // run cannot start (no grid, or the co-solute profile cannot be made).
    bool Start();
    // One call of the step choice: usually one step; returns the progress
    // value of the step.
    double TimeStep();
    // The laboratory radii of the nodes at the current time into pRadius.
    void UpdateLabGrid();
    // The amount of material in the cell (1.2 cm column, 2 degree sector).
    double TotalAmount() const;

    double FrameRate() const { return k_; }
    double FrameInterval() const { return interval_; }
    double FrameOrigin() const { return origin_; }
    double FixedDt() const { return fixedDt_; }
    bool FrameStepMode() const { return frameStepMode_; }
    int Regrids() const { return regrids_; }
    const std::vector<double>& FrameGrid() const { return xi_; }

  private:
    // The entries of M, A, B and C at the eight positions of the end rows,
    // (1,1) (1,2) (2,1) (2,2) (N-1,N-1) (N-1,N) (N,N-1) (N,N).
    struct EndEntries {
        double M[8], A[8], B[8], C[8];
    };

    // --- frame grid and matrices (moving_frame_matrices.cpp) -------------------------
    void BuildFrameGrid();
    void BuildMatrices();
    void UpdateSpeedMatrices();
    double Mass(int i, int j) const;
    double Diffusion(int i, int j) const;
    double Sedimentation(int i, int j) const;
    double FrameMotion(int i, int j) const;
    double NodeWeightWithEnds(int i, double x1, double xN) const;
    double NodeWeightAt(int i, double tau) const;
    void SetFrameEnds(double tau);
    EndEntries EndEntriesAt(double tau);
    double FrameMatrix(double B, double C) const;
    bool Comoving() const;
    void BuildSystem(double tau, double dt, std::vector<double>* lhs, std::vector<double>* rhs);
    void PrepareFrameStep();

    // --- steps (moving_frame_steps.cpp) ---------------------------------------------------
    double FixedTimeStep();
    double FrameTimeStep();
    bool ApplySpeedLimits(double& dt) const;
    bool CutToOutputTime(double& dt) const;
    void Step(double dt);
    void SolveGeneral(double tau, double dt);
    void SolveFrameStep();
    void RepairDepletingEnd(double& dt);
    void AdvanceTime(double dt);
    void GuardOverflow();

    // --- regrid and overflow (moving_frame_regrid.cpp) --------------------------------------
    void Regrid();
    void DampOverflow();

    CLammIdeal& lamm_;
    int n_ = 0;
    double k_ = 0;         // frame rate (1/s), fixed for the run
    double sw2_ = 0;       // w^2 s (1/s) at the current rotor speed
    double q_ = 1;         // grid ratio
    double origin_ = 0;    // t0
    double interval_ = 0;  // time in which the frame moves by one grid ratio
    double fixedDt_ = 0;   // dt0
    bool frameStepMode_ = false;
    bool firstStep_ = false;
    bool partialDone_ = false;
    bool toEndDone_ = false;
    bool fullInterval_ = false;
    bool firstCall_ = false;
    bool firstOfRun_ = true;
    int regrids_ = 0;

    std::vector<double> xi_;  // frame grid [1..N]
    // Base matrices on the fresh frame grid; B and C without the rates.
    std::vector<double> M_[3], A_[3], B_[3], C_[3];
    // The step system and its factors.
    std::vector<double> lhs_[3], rhs_[3], y_, gam_, bet_;
    // The whole-interval system, factored once per rotor speed.
    std::vector<double> frameLhs_[3], frameRhs_[3];
    TwistedTridiagonal frameSolver_;
    double preparedSw2_ = 0;
    bool prepared_ = false;
    std::vector<double> old_;  // c_old
    // Weights of the end elements on the fresh grid (regrid).
    double w1_ = 0, w2_ = 0, l2_ = 0, l3_ = 0, rN2_ = 0, rN1_ = 0, wN1_ = 0, wN_ = 0;
};

// The moving-frame scheme as an entry of the scheme table.
void LammRunAltScheme(CLammIdeal& lamm);
