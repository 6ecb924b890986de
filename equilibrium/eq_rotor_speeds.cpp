/*
 * Proposes three rotor speeds for an equilibrium run from a mass range, the column geometry and
 * the buoyancy, then plots and reports them. EqSpeedInputProblem must return empty before
 * EstimateEqRotorSpeeds, which divides by the masses, the buoyancy and the column span.
 * EqSpeedEstimateProblem then judges the first speed, while a second speed that is too fast is
 * only replaced in the plot and reworded in the report. The first two speeds come from a closed
 * formula, the third from a stepwise search with EqNormalizedConcentration, which also yields the
 * plotted profiles.
 */
#include "equilibrium/eq_rotor_speeds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "numerics/hydrodynamics.h"
#include "numerics/physical_ranges.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/solution_params.h"

namespace {

constexpr double kTwoR = 1.662902e8;  // erg/(mol K), twice the gas constant
constexpr double kCelsius = 4.0;
constexpr double kTwoRT = (kCelsius + 273.15) * kTwoR;
constexpr double kRatioHigh = 5.0;
constexpr double kRatioLow = 10.0;
// Relative to unit loading: the meniscus counts as depleted at 1% of the loading concentration or
// less.
constexpr double kDepletion = 0.01;
constexpr int kSpeedSteps = 60;
// The fastest speed proposed: that of the search for the third speed, the
// top speed of the rotors the runs are made in.
constexpr double kFastestProposedRpm = 1000.0 * kSpeedSteps;
constexpr int kPoints = 100;
constexpr float kFrictionalRatio = 1.6f;
constexpr float kSDivisor = 1.3f;
constexpr double kTolerance = 0.01;
constexpr double kPi = std::numbers::pi;

double Omega(double rpm) {
    return 2.0 * kPi * rpm / 60.0;
}

// The largest multiple of 100 rpm not above the speed of omega.
float HundredsBelow(double omega) {
    // Rounding down keeps the ratio c(b)/c(m) at or below its target: 6317 rpm becomes 6300. Any
    // speed under 100 rpm becomes 0, which EqSpeedEstimateProblem rejects.
    return static_cast<float>(std::floor(omega * 60.0 / (2.0 * kPi) / 100.0) * 100.0);
}

// Seconds to the first equilibrium at the speed for one mass.
double SecondsToEquilibrium(float mass, float rpm, const EqSpeedInputs& in) {
    // Dividing by kSDivisor lowers s, and the lowered value is also what the diffusion coefficient
    // is derived from.
    const float s = CalculateSFromMff0(mass, SolutionParams.fVbar, kCelsius,
                                       SolutionParams.fBufferDensity, kFrictionalRatio) /
                    kSDivisor;
    const double d = DFromSandM(mass, s, kCelsius);
    const double m = in.fMeniscus, b = in.fBottom;
    const double omega = rpm * kPi / 30.0;
    // Dimensionless, and equal to 1 / ln(c(b)/c(m)) of the ideal equilibrium at this speed. At a
    // ratio of 5 it is 1 / 1.609 = 0.62.
    const double alpha = kTwoRT / ((b * b - m * m) * in.fBuoyancy * mass * omega * omega);
    const double beta = 1.0 + 1.0 / (4.0 * kPi * kPi * alpha * alpha);
    // The logarithm is negative for a small tolerance, so the leading minus makes the time
    // positive. With alpha = 0.62, beta is 1.066 and the logarithm about -4.43, which gives 4.43
    // (b - m)^2 / (pi^2 d beta) seconds.
    return -((b - m) * (b - m) / (kPi * kPi * d * beta)) *
           std::log(kPi * kPi * kTolerance * beta * beta /
                    (4.0 * (1.0 + std::cosh(1.0 / (2.0 * alpha)))));
}

}  // namespace

float EqSpeedBuoyancy() {
    return 1.0f - SolutionParams.fVbar * SolutionParams.fBufferDensity;
}

// The comparisons are negated so that a NaN input fails them too and is reported as a problem.
std::string EqSpeedInputProblem(const EqSpeedInputs& in) {
    if (!(in.fMassLow > 0) || !(in.fMassHigh > 0)) {
        return "the molar masses must be above 0 Da";
    }
    if (!(in.fBottom > in.fMeniscus) || !(in.fMeniscus > 0)) {
        return "the bottom must lie beyond the meniscus";
    }
    if (!(in.fBuoyancy > 0)) {
        return "the buoyancy 1 - vbar*rho of the solution constants must be above 0\n(set v*rho "
               "first)";
    }
    return {};
}

double EqNormalizedConcentration(double mass, double rpm, double r, const EqSpeedInputs& in) {
    const double omega = Omega(rpm);
    const double sigma = in.fBuoyancy * mass * omega * omega / kTwoRT;
    // Widened to double before squaring, because the span is a small difference of large squares:
    // 7.2 and 6.75 cm give 51.84 - 45.56 = 6.28.
    const double b2 = double(in.fBottom) * in.fBottom;
    const double span = b2 - double(in.fMeniscus) * in.fMeniscus;
    const double x = sigma * span;
    // Catches speed 0, where the profile is flat and the mean below would be 0/0; a NaN also ends
    // here.
    if (!(x > 0)) {
        return 1.0;
    }
    // Mean of exp(sigma (r^2 - b^2)) over the sector: (1 - exp(-x)) / x.
    const double mean = -std::expm1(-x) / x;
    // expm1 above keeps the mean accurate for small x, where 1 - exp(-x) would lose its digits.
    // For x = ln 5 the mean is 0.8 / 1.609 = 0.497, so the bottom is at 2.01 and the meniscus at
    // 0.40, a ratio of 5.
    return std::exp(sigma * (r * r - b2)) / mean;
}

EqSpeedEstimate EstimateEqRotorSpeeds(const EqSpeedInputs& in) {
    const double b = in.fBottom, m = in.fMeniscus;
    // Setting ln(c(b)/c(m)) equal to sigma (b^2 - m^2) and solving for the speed gives omega^2 =
    // ln(ratio) f / M. With 6.75 to 7.2 cm, buoyancy 0.27 and 100000 g/mol, omega is about 662
    // rad/s, or 6317 rpm, and rpm1 becomes 6300.
    const double f = kTwoR * 277.15 / ((b * b - m * m) * in.fBuoyancy);
    EqSpeedEstimate e;
    e.rpm1 = HundredsBelow(std::sqrt(std::log(kRatioHigh) * f / in.fMassHigh));
    e.rpm2 = HundredsBelow(std::sqrt(std::log(kRatioLow) * f / in.fMassLow));
    e.lowRatioAtFastest =
        static_cast<float>(EqNormalizedConcentration(in.fMassLow, kFastestProposedRpm, b, in) /
                           EqNormalizedConcentration(in.fMassLow, kFastestProposedRpm, m, in));
    // The meniscus concentration falls as the speed rises, so the first hit is the slowest
    // sufficient whole thousand. In the same cell 10000 g/mol gives 0.0102 at 40000 rpm and 0.0077
    // at 41000, so rpm3 is 41000. Without a hit rpm3 stays 0.
    for (int k = 1; k <= kSpeedSteps; ++k) {
        const float rpm = 1000.0f * static_cast<float>(k);
        if (EqNormalizedConcentration(in.fMassLow, rpm, m, in) <= kDepletion) {
            e.rpm3 = rpm;
            break;
        }
    }
    // Both ends of the mass range must equilibrate at the first speed, so the slower one sets the
    // time.
    const double t = std::max(SecondsToEquilibrium(in.fMassHigh, e.rpm1, in),
                              SecondsToEquilibrium(in.fMassLow, e.rpm1, in));
    e.hours = static_cast<float>(t / 3600.0);
    return e;
}

std::string EqSpeedEstimateProblem(const EqSpeedEstimate& e) {
    char text[200];
    // Negated so that a NaN speed is refused here as well.
    if (!(e.rpm1 >= kRotorSpeedRange.low)) {
        std::snprintf(text, sizeof text,
                      "the highest Mw of interest reaches c(b)/c(m) = %.0f below %.0f rpm: no "
                      "rotor speed can be proposed",
                      kRatioHigh, kRotorSpeedRange.low);
        return text;
    }
    if (!(e.rpm1 <= kFastestProposedRpm)) {
        std::snprintf(text, sizeof text,
                      "the highest Mw of interest needs more than %.0f rpm to reach c(b)/c(m) = "
                      "%.0f: no rotor speed can be proposed",
                      kFastestProposedRpm, kRatioHigh);
        return text;
    }
    return {};
}

bool EqSecondSpeedTooFast(const EqSpeedEstimate& e) {
    // The plot and the report both ask this function, so the speed drawn and the speed described
    // stay in agreement.
    return !(e.rpm2 <= kFastestProposedRpm);
}

void BuildEqSpeedPlot(const EqSpeedInputs& in, const EqSpeedEstimate& e) {
    // The global curve set is filled anew below, so the previous display has to go first.
    FreeAuxiliaryDisplay();
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    float* radius = set.NewArray(kPoints);
    for (int j = 1; j <= kPoints; ++j) {
        // Divided by 99, not 100, so that point 1 lies on the meniscus and point 100 on the
        // bottom.
        radius[j] = in.fMeniscus + static_cast<float>(j - 1) * (in.fBottom - in.fMeniscus) /
                                       static_cast<float>(kPoints - 1);
    }
    CVector* x = set.View(radius, kPoints);
    // When rpm3 is 0 its profiles come out as flat lines at 1.
    const float speeds[3] = {
        e.rpm1, EqSecondSpeedTooFast(e) ? static_cast<float>(kFastestProposedRpm) : e.rpm2, e.rpm3};
    // Slots 0 to 2 hold the highest mass, 3 to 5 the lowest and 6 to 8 their average, each in the
    // order of the speeds. The style and colour choices further down rely on this layout.
    float* profiles[9];
    for (int k = 0; k < 3; ++k) {
        profiles[k] = set.NewArray(kPoints);
        profiles[3 + k] = set.NewArray(kPoints);
        profiles[6 + k] = set.NewArray(kPoints);
        for (int j = 1; j <= kPoints; ++j) {
            const float high = static_cast<float>(
                EqNormalizedConcentration(in.fMassHigh, speeds[k], radius[j], in));
            const float low = static_cast<float>(
                EqNormalizedConcentration(in.fMassLow, speeds[k], radius[j], in));
            profiles[k][j] = high;
            profiles[3 + k][j] = low;
            profiles[6 + k][j] = 0.5f * (high + low);
        }
    }
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pAuxiliaryPlot;
    plot.Place(CurrentPlots.iPlotTop, CurrentPlots.iPlotLeft, CurrentPlots.iPlotBottom,
               CurrentPlots.iPlotRight);
    plot.SetXLabel("radius");
    plot.SetYLabel("signal");
    for (int i = 0; i < 9; ++i) {
        CCurve* curve = set.NewCurve(x, set.View(profiles[i], kPoints));
        if (i == 0) {
            pAuxiliaryCurve = curve;
        }
        plot.AddCurve(curve);
        plot.SetCurveStyle(i, i < 6 ? 14 : 12);
        plot.SetCurveColor(i, i < 3   ? platform::rgb(255, 0, 0)
                              : i < 6 ? platform::rgb(0, 0, 255)
                                      : platform::rgb(0, 0, 0));
    }
    // The range is fixed, so a steep profile runs out of the top near the bottom of the cell; at x
    // = 6.8 the concentration there is about 6.8.
    plot.SetRanges(in.fMeniscus, in.fBottom, 0.0f, 5.0f);
    plot.Draw();
    bAuxiliaryFixedScale = 1;
}

std::string EqSpeedReport(const EqSpeedEstimate& e) {
    // A second speed above what rotors run is not proposed: the line says so
    // and what the fastest speed reaches.
    char second[160];
    if (EqSecondSpeedTooFast(e)) {
        std::snprintf(second, sizeof second,
                      "second rotor speed exceeds %.0f rpm: at %.0f rpm (plotted) lowest Mw "
                      "reaches c(b)/c(m) = %.1f only",
                      kFastestProposedRpm, kFastestProposedRpm, double(e.lowRatioAtFastest));
    } else {
        std::snprintf(second, sizeof second,
                      "second rotor speed of %.0f rpm brings lowest Mw in c(b)/c(m) = %.1f",
                      double(e.rpm2), kRatioLow);
    }
    // A third speed of 0 would read as a run at rest: the line says that no
    // speed of the search depletes the meniscus instead.
    char third[120];
    if (e.rpm3 > 0) {
        std::snprintf(third, sizeof third,
                      "third rotor speed of %.0f rpm brings lowest Mw close to meniscus depletion",
                      double(e.rpm3));
    } else {
        std::snprintf(third, sizeof third,
                      "no rotor speed up to %.0f rpm brings lowest Mw close to meniscus depletion",
                      kFastestProposedRpm);
    }
    char text[1500];
    std::snprintf(
        text, sizeof text,
        "first rotor speed of %.0f rpm brings highest Mw in c(b)/c(m) = %.1f"
        "\n%s"
        "\n%s"
        "\n\nWhat we see in the plot are the distributions for the lowest Mw (blue),\nthe "
        "highest Mw (red), and the average (black)\n(all normalized to unit loading "
        "concentration)."
        "\n\nAt 4C, moderately globular proteins would need at least %.0f h to reach the first "
        "equilibrium at a constant rotor speed"
        "\n\nConsider smart overspeeding with toEQ tool",
        double(e.rpm1), kRatioHigh, second, third, double(e.hours));
    return text;
}
