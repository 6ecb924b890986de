// The Lamm equation of one sedimenting buffer component in one sector: linear
// finite elements on a fixed grid of 200 equidistant points between meniscus
// and bottom, Crank-Nicolson steps whose length follows the largest relative
// change of the profile, the rotor's acceleration phase, and the profile
// handed over at every scan time.
#pragma once

#include <functional>
#include <vector>

struct BufferPassSetup {
    double meniscus = 0;      // cm
    double bottom = 0;        // cm
    double D = 0;             // cm^2/s
    double s = 0;             // S
    double loading = 0;       // signal units, uniform at t = 0
    double rotorSpeed = 0;    // rpm of the matrices (the last scan's)
    bool ramp = false;        // the acceleration phase is simulated
    double rampEnd = 0;       // s, end of the acceleration
    double acceleration = 0;  // rpm/s
    double rampTarget = 0;    // rpm reached at the end of the acceleration
    // Scan times in time order, element 0 unused.
    std::vector<double> scanTimes;
};

enum class BufferPassEnd {
    Skipped,            // zero loading or no scans: nothing was solved
    AllScans,           // every scan received its profile
    Stationary,         // the profile stopped changing; later scans got the last one
    KeyPressed,         // a key ended the pass after the scans stored so far
    Singular,           // a zero pivot; the profile of that step was discarded
    StepControlFailed,  // repeated negative concentrations; scans stored so far kept
};

struct BufferPassResult {
    BufferPassEnd end = BufferPassEnd::Skipped;
    int singularPivot = 0;  // 1: the first pivot was zero, 2: a later one
    int steps = 0;          // accepted steps
};

class BufferSedSolver {
  public:
    static constexpr int kGridPoints = 200;

    // Delivers the profile (1-based radii and values of kGridPoints points)
    // for the scan at position `position` of the time order.
    using Delivery = std::function<void(int position, const double* r, const double* c, int n)>;

    // Solves one pass; keyPressed, when given, is asked after every step.
    BufferPassResult Run(const BufferPassSetup& setup, const Delivery& deliver,
                         const std::function<bool()>& keyPressed = {});

    // The largest step length of a pass: 0.5 rpm^2 D / s within [10, 1000] s
    // (1000 s for s = 0).
    static double LargestStep(double rpm, double D, double s);

  private:
    void BuildMatrices();
    double RampSpeed(double t, double dt);
    void RampLimits();
    void Solve(double dt);
    bool Factor(double dt);
    void Substitute();
    void Advance();
    double StepChange();
    double AdaptiveStep();
    void Deliver(const Delivery& deliver, int position) const;

    std::vector<double> r_, c_, old_, rhs_;
    std::vector<double> mLow_, mDiag_, mUp_, kLow_, kDiag_, kUp_;
    std::vector<double> sLow_, sDiag_, sUp_, beta_, gamma_;
    double h_ = 0, D_ = 0, s_ = 0;
    double rpm_ = 0, target_ = 0, rampEnd_ = 0, acceleration_ = 0;
    bool ramping_ = false;
    double t_ = 0, dt_ = 1, clipTime_ = 0, maxStep_ = 1000, factoredStep_ = 0;
    bool clip_ = false, endsOnScan_ = false, singular_ = false, stepFailed_ = false;
    int singularPivot_ = 0, steps_ = 0, negativeRejects_ = 1;
};
