// The rotor-speed ramp of the global solvers and the back-diffusion test of
// the simulation driver, both from the run's last scan and the solver state.
#include "lamm/global_solver_support.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"

namespace {

// Below this acceleration duration (s) the run is simulated at full speed.
constexpr double kSupportShortestRamp = 10;

}  // namespace

double ClipStepToAcceleration(double dt) {
    const LammSolverStateRecord& s = LammSolverState;
    if (bRampRotorSpeed && s.bAccelerating) {
        dt = std::min(dt, s.dMaxDtAccel);
        // Relies on GetRampRotorSpeed having cleared bAccelerating once the ramp is over; a time
        // already past the end would make the clipped step negative. At 95 s with the end at 100
        // s, a step of 8 becomes 5.
        if (s.dTime + dt > s.dAccelEndTime) {
            dt = s.dAccelEndTime - s.dTime;
        }
    }
    return dt;
}

double GetRampRotorSpeed(double t, double dt) {
    LammSolverStateRecord& state = LammSolverState;
    if (state.dAccelEndTime < kSupportShortestRamp) {
        state.bAccelerating = 0;
        return state.dRpmFinal;
    }
    double speed = state.dRpmFinal;
    if (t >= state.dAccelEndTime) {
        state.bAccelerating = 0;
    } else {
        const double a = state.dAccelRate;
        // Speeds are averaged as squares because the centrifugal force follows the square: 1000
        // and 1200 rpm give about 1105.
        speed = std::sqrt(0.5 * ((a * t) * (a * t) + (a * (t + dt)) * (a * (t + dt))));
    }
    return std::min(speed, state.dRpmFinal);
}

bool IsBackDiffusionNegligible(double s, double D) {
    if (!bShutOffBackDiffusion || s <= 0 || D <= 0 || nScans < 1) {
        return false;
    }
    // The scan order counts from 1, so nScans itself indexes the last scan.
    const ScanHeader& last = pScanHeaders[piScanOrder[nScans]];
    const double T = last.fTemperature + 273.15;
    const double omega = last.fRpm * (1.0 / 60) * 2 * M_PI;
    const double buoyantMass = T * s * 1e-13 * 8.31451 * 1e7 / D;
    const double k = omega * omega / (T * 1.6628944e8);
    // Temperature and gas constant cancel, leaving sigma = s omega^2 / (2 D) in 1/cm^2: 5 S and
    // 5e-7 cm^2/s at 50000 rpm give about 13.7.
    const double sigma = buoyantMass * k;
    if (sigma > 100) {
        return true;
    }
    const double b = Bottom.fValue;
    const double m = Meniscus.fValue;
    const double R = FitRightLim;
    // Integral of the equilibrium profile times r from meniscus to bottom, scaled to 1 at R; A / B
    // is therefore the column mean, and its inverse the concentration at R relative to it.
    const double A =
        (std::exp(sigma * (b * b - R * R)) - std::exp(sigma * (m * m - R * R))) / (2 * sigma);
    const double B = (b * b - m * m) / 2;
    const float relative = 1.0f / static_cast<float>(A / B);
    return relative < dBackDiffusionLevel;
}
