// The planner's test sample, 65 kDa at vbar 0.73 in water at 20 C with
// f/f0 1.4, and its s and D computed here from Stokes' law and the Svedberg
// relation, independently of the program's hydrodynamics.
#pragma once

#include <cmath>

#include "equilibrium/planner_params.h"

namespace planner_test {

constexpr double kAvogadro = 6.02214076e23;
constexpr double kGas = 8.314462618e7;  // erg/(mol K)

struct Species {
    double s;  // S
    double D;  // cm^2/s
};

inline Species Hydrodynamics(double M, double vbar = 0.73, double rho = 0.99823, double T = 20,
                             double ff0 = 1.4, double eta = 0.01002) {
    const double r0 = std::cbrt(3 * M * vbar / (4 * M_PI * kAvogadro));
    const double f = 6 * M_PI * eta * r0 * ff0;
    return {M * (1 - vbar * rho) / (kAvogadro * f) * 1e13, kGas * (T + 273.15) / (kAvogadro * f)};
}

// sigma = M (1 - vbar rho) w^2 / (2 R T) (1/cm^2).
inline double Sigma(double M, double rpm, double vbar = 0.73, double rho = 0.99823, double T = 20) {
    const double w = rpm * 2 * M_PI / 60;
    return M * (1 - vbar * rho) * w * w / (2 * kGas * (T + 273.15));
}

// The planner's record for the sample: one species (a second of 130 kDa at
// 0.3 with second = true), 15000 rpm, epsilon 0.001, no bottom limit.
inline void SetSampleRecord(TimeToEqParamsRecord& p, bool second = false) {
    const Species a = Hydrodynamics(65000);
    const Species b = Hydrodynamics(130000);
    p = TimeToEqParamsRecord{};
    p.vbar = p.vbar2 = 0.73f;
    p.density = 0.99823f;
    p.viscosity = 0.001002f;
    p.temperature = 20;
    p.s1 = static_cast<float>(a.s);
    p.d1 = static_cast<float>(a.D);
    p.s2 = static_cast<float>(b.s);
    p.d2 = static_cast<float>(b.D);
    p.secondSpecies = second;
    p.fraction2 = second ? 0.3f : 0.0f;
    p.maxOverConc = 0;
    p.speciesCount = second ? 2 : 1;
    p.speciesConc = second ? std::vector<float>{0, 0.7f, 0.3f} : std::vector<float>{0, 1};
    p.speciesS = second ? std::vector<float>{0, p.s1, p.s2} : std::vector<float>{0, p.s1};
    p.speciesD = second ? std::vector<float>{0, p.d1, p.d2} : std::vector<float>{0, p.d1};
}

}  // namespace planner_test
