// Rotor speeds for a sedimentation-equilibrium run of a sample whose molar
// mass lies in a known range: from the ideal equilibrium distribution at
// 4 C, the speed that brings the highest mass to c(b)/c(m) = 5, the speed
// that brings the lowest to 10, and the first whole 1000 rpm at which the
// lowest mass is depleted at the meniscus; with the equilibrium profiles at
// those speeds and an estimate of the time to the first equilibrium.
#pragma once

#include <string>

struct EqSpeedInputs {
    float fMassLow = 0;   // g/mol
    float fMassHigh = 0;  // g/mol
    float fBottom = 0;    // cm
    float fMeniscus = 0;  // cm
    float fBuoyancy = 0;  // 1 - vbar rho
};

struct EqSpeedEstimate {
    float rpm1 = 0;  // highest mass at c(b)/c(m) = 5, a multiple of 100 rpm
    // Lowest mass at c(b)/c(m) = 10, a multiple of 100 rpm; it may exceed
    // 60000 rpm, the fastest speed proposed (EqSecondSpeedTooFast).
    float rpm2 = 0;
    float rpm3 = 0;   // lowest mass depleted at the meniscus; 0 when no speed up to 60000 does
    float hours = 0;  // to the first equilibrium at rpm1
    // c(b)/c(m) of the lowest mass at 60000 rpm.
    float lowRatioAtFastest = 0;
};

// The buoyancy of the solution constants, 1 - vbar x buffer density.
float EqSpeedBuoyancy();
// Why the inputs admit no estimate (a mass not above 0, a bottom not beyond
// the meniscus, a buoyancy not above 0), or empty when they do.
std::string EqSpeedInputProblem(const EqSpeedInputs& in);
// Needs inputs without a problem.
EqSpeedEstimate EstimateEqRotorSpeeds(const EqSpeedInputs& in);
// Why the estimate proposes no run a rotor can make, or empty when it does:
// masses so large that the first speed lies below the slowest rotor speed
// (it would show as 0 rpm and an infinite time), or so small that the first
// lies above 60000 rpm, the fastest speed the estimate searches and proposes.
std::string EqSpeedEstimateProblem(const EqSpeedEstimate& estimate);
// The second speed lies above 60000 rpm: the first and third are proposed,
// the second is not, and its profiles are plotted at 60000 rpm.
bool EqSecondSpeedTooFast(const EqSpeedEstimate& estimate);
// The ideal equilibrium concentration of the mass at the speed and radius,
// normalized to a unit loading concentration; 1 everywhere at speed 0. The
// exponentials are taken relative to the bottom, where they are largest, so
// that no mass or speed overflows them.
double EqNormalizedConcentration(double mass, double rpm, double r, const EqSpeedInputs& in);
// Builds the plot of the nine profiles (M_high, M_low and their average at
// rpm1, rpm2 or at most 60000 rpm, and rpm3) over 100 radii from meniscus to bottom as the
// auxiliary display, ranges fixed at meniscus to bottom and 0 to 5.
void BuildEqSpeedPlot(const EqSpeedInputs& in, const EqSpeedEstimate& estimate);
// The report text.
std::string EqSpeedReport(const EqSpeedEstimate& estimate);
