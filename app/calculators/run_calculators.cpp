// The calculators that work on the loaded run rather than on typed-in
// particle properties: the radial dilution of a non-diffusing particle, the
// hydrostatic pressure in the cell and the critical variance ratio of the
// F statistics for comparing fits.
#include "app/calculators/run_calculators.h"

#include <cmath>
#include <numbers>

#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/time_stamp_files.h"
#include "numerics/statistics.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr const char* kDilutionCaption = "CALCULATE RADIAL DILUTION";

}  // namespace

// expm1 keeps the digits that 1 - exp(-2x) would lose for small x, and the test for 0 avoids 0/0.
// For x = 0.1 the result is 0.181 / 0.2 = 0.906. A negative x, from a floating particle, gives
// more than 1: x = -0.1 yields 1.107.
double MeanPlateauFraction(double x) {
    return x == 0 ? 1.0 : -std::expm1(-2.0 * x) / (2.0 * x);
}

void TXLAWindow::CmCalcRadialDilution() {
    if (!FittingLimitsSet()) {
        return;
    }
    float s = 0;
    if (!AskCheckedNumber(s, 5, kSField, "enter s-value [S]", kDilutionCaption)) {
        return;
    }
    // The last scan is the last one in time order, which need not be the one with the highest
    // index. Scans and the order table both count from 1.
    const double w2t = pScanHeaders[piScanOrder[nScans]].dW2t;
    // The factor 1e-13 turns svedbergs into seconds, which makes x a pure number: s = 5 with w^2t
    // = 1e11 gives 0.05.
    const double x = s * 1e-13 * w2t;
    double allScans = 0;
    // Each scan enters with its own w^2t. The order does not matter for a mean, so the order table
    // is not needed. The result stays a fraction and is scaled to percent only in the text.
    for (int i = 1; i <= nScans; ++i) {
        allScans += MeanPlateauFraction(s * 1e-13 * pScanHeaders[i].dW2t);
    }
    allScans /= nScans;
    // A negative s means flotation: the boundary starts at the bottom, and the negative exponent
    // moves it to smaller radii. An s of 0 counts as sedimenting and stays at the meniscus.
    const bool floating = s < 0;
    const double start = floating ? Bottom.fValue : Meniscus.fValue;
    // Both texts take the same six numbers in the same order, because one snprintf call fills
    // either; a change to the placeholders has to be made in both.
    const char* format =
        floating ? "a non-diffusing particle with s = %.3f S \nwith the bottom at %.3f cm would "
                   "have a boundary position of %.3fcm in the last scan\nradial dilution increases "
                   "the plateau concentration at the time of the last scan to %.3f%% of the "
                   "loading concentration\nthe average plateau concentration during sedimentation "
                   "from t=0 to t(last scan) is %.3f%% of the loading concentration\n(this is the "
                   "effective concentration required for modeling the boundary position at the "
                   "time of the last scan)\nin the average for all scans, the effective plateau "
                   "concentration during sedimentation is %.3f%% of the loading concentration"
                 : "a non-diffusing particle with s = %.3f S\nwith the meniscus at %.3f cm would "
                   "have a boundary position of %.3fcm in the last scan\nradial dilution reduces "
                   "the plateau concentration at the time of the last scan to %.3f%% of the "
                   "loading concentration\nthe average plateau concentration during sedimentation "
                   "from t=0 to t(last scan) is %.3f%% of the loading concentration\n(this is the "
                   "effective concentration required for modeling the boundary position at the "
                   "time of the last scan)\nin the average for all scans, the effective plateau "
                   "concentration during sedimentation is %.3f%% of the loading concentration";
    // With x = 0.05 and the meniscus at 6.0 cm the boundary is at 6.308 cm, the plateau at 90.48%
    // and its mean over the run at 95.16%. The plateau falls with the square of the ratio of start
    // to boundary position.
    const double position = start * std::exp(x);
    const double plateau = 100.0 * std::exp(-2.0 * x);
    const double mean = 100.0 * MeanPlateauFraction(x);
    char text[1200];
    std::snprintf(text, sizeof text, format, double(s), start, position, plateau, mean,
                  100.0 * allScans);
    ShowFiniteResult(text, kDilutionCaption,
                     {{"boundary position", position},
                      {"plateau concentration", plateau},
                      {"average plateau concentration", mean},
                      {"average for all scans", allScans}});
}

// The pressure at radius r is rho w^2 (r^2 - m^2) / 2, counted from 0 at the meniscus m. The rotor
// speed is taken from scan 1 alone.
void TXLAWindow::CmCalcPressure() {
    const double omega = pScanHeaders[1].fRpm * 2.0 * std::numbers::pi / 60.0;
    // Converts g/ml to kg/m^3, so that the formula below works in SI units.
    const double rho = 1000.0 * SolutionParams.fBufferDensity;
    const double m = Meniscus.fValue;
    const auto bar = [&](double r) {
        // 1e-4 converts cm^2 to m^2 and 1e-5 pascal to bar. At 50000 rpm, density 1.0, meniscus
        // 6.0 and bottom 7.2 cm this gives about 217 bar at the bottom and 104 bar in the middle,
        // less than half because the pressure grows with r^2.
        return 0.5 * rho * omega * omega * (r * r - m * m) * 1e-4 * 1e-5;
    };
    const double b = Bottom.fValue;
    ShowResult(FormatText("pressure at the bottom is %.3f bar\npressure in the middle of the "
                          "solution column is %.3f bar",
                          bar(b), bar((m + b) / 2.0)),
               "CALCULATE PRESSURE");
}

void TXLAWindow::CmCalcVarianceRatio() {
    constexpr const char* kCaption = "CALCULATE SOSQ RATIO";
    // The default offered for both degrees of freedom: 1000 without scans, otherwise the number of
    // points inside the fitting ranges.
    float points = 1000;
    if (nScans > 0) {
        int total = 0;
        for (int i = 1; i <= nScans; ++i) {
            // Both ends belong to the range, so points 10 to 400 count as 391. A range whose end
            // lies before its start adds nothing instead of lowering the total.
            const int n = piFitLast[i] - piFitFirst[i] + 1;
            total += n > 0 ? n : 0;
        }
        points = static_cast<float>(total);
    }
    // A confidence level is a probability strictly between 0 and 1.
    const NumberField levelField{.name = "the confidence level",
                                 .low = 0,
                                 .lowIncluded = false,
                                 .high = 1,
                                 .highIncluded = false};
    // The ratio divides by the first number of degrees of freedom; beyond the
    // largest the F distribution cannot be computed.
    const NumberField degreesField{.name = "the degree of freedom",
                                   .low = 0,
                                   .lowIncluded = false,
                                   .high = kLargestDegreesOfFreedom};
    float p = 0, n1 = 0, n2 = 0;
    if (!AskCheckedNumber(p, 0.683f, levelField, "enter desired confidence level", kCaption) ||
        !AskCheckedNumber(n1, points, degreesField, "enter first degree of freedom", kCaption) ||
        !AskCheckedNumber(n2, points, degreesField, "enter second degree of freedom", kCaption)) {
        return;
    }
    // F compares the variances sosq1/n1 and sosq2/n2, so the ratio of the
    // sums of squares is F n1/n2 (the first fit's degrees of freedom in the
    // numerator, as CriticalFRatio takes them).
    const double ratio = CriticalFRatio(p, n1, n2) * n1 / n2;
    // The rmsd goes with the root of the sum of squares, so a ratio of 1.0404 allows the rmsd to
    // grow by a factor of 1.02.
    const double factor = std::sqrt(ratio);
    if (!ShowFiniteResult(
            FormatText("variance (or sosq) ratio (chisq1/chisq2) at a %2.1f%% confidence level "
                       "(n1=%.0f, n2=%.0f) is %f\ncritical relative rmsd increase is a factor "
                       "of %f",
                       100.0 * p, double(n1), double(n2), ratio, factor),
            "CALCULATE SOSQ RATIO",
            {{"variance ratio", ratio}, {"relative rmsd increase", factor}})) {
        return;
    }
    // Before a model has been run or fitted there is no current rmsd.
    if (!CurrentPlots.bFitCurvesValid) {
        ShowResult("no fit has been made yet: there is no current rmsd to compare", kCaption);
        return;
    }
    // The limit for the present fit: an rmsd of 0.0100 with a factor of 1.02 gives a critical
    // value of 0.0102.
    ShowResult(FormatText("for current rmsd (%f): critical value is %f", double(FitControl.fRmsd),
                          FitControl.fRmsd * std::sqrt(ratio)),
               kCaption);
}
