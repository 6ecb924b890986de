/*
 * Checks the choice of three rotor speeds for a sedimentation equilibrium run, from a mass range
 * and a cell geometry through to the plot and the report. The physics tests feed one set of inputs
 * to the estimator, then put the returned speeds back into the normalized profile to see that each
 * meets its criterion. The report tests fill an estimate by hand, so their text does not depend on
 * the estimator. The plot test works on global display state and has to free it before it ends.
 */
#include "equilibrium/eq_rotor_speeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"
#include "state/solution_params.h"

namespace {

// Masses are in Da, radii in cm. The buoyancy factor 1 - 0.73 * 1.0 = 0.27 is that of a typical
// protein in water. Tests change one field at a time from this valid set.
EqSpeedInputs Inputs(float low = 10000, float high = 100000) {
    EqSpeedInputs in;
    in.fMassLow = low;
    in.fMassHigh = high;
    in.fMeniscus = 6.7f;
    in.fBottom = 7.2f;
    in.fBuoyancy = 1.0f - 0.73f * 1.0f;
    return in;
}

// The radial average of the profile over the sector, int c r dr divided by
// (b^2 - m^2) / 2, by Simpson's rule on 20000 intervals.
double SectorAverage(double mass, double rpm, const EqSpeedInputs& in) {
    // Simpson's rule needs an even number of intervals, so keep n even: the weights then run 1, 4,
    // 2, ..., 4, 1.
    const int n = 20000;
    const double m = in.fMeniscus, b = in.fBottom, h = (b - m) / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double r = m + i * h;
        const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        // The factor r is there because the sector widens with radius. A uniform profile of 1
        // integrates to (51.84 - 44.89) / 2 = 3.475, the divisor below, and so averages to 1.
        sum += w * EqNormalizedConcentration(mass, rpm, r, in) * r;
    }
    return sum * h / 3.0 / ((b * b - m * m) / 2.0);
}

TEST(EqRotorSpeeds, SpeedsOfTenAndOneHundredKilodalton) {
    const EqSpeedInputs in = Inputs();
    const EqSpeedEstimate e = EstimateEqRotorSpeeds(in);
    // A speed of 0 would pass the fmod check that follows, so it is excluded first.
    EXPECT_GT(e.rpm1, 0);
    EXPECT_EQ(std::fmod(e.rpm1, 100.0f), 0.0f);
    EXPECT_EQ(std::fmod(e.rpm2, 100.0f), 0.0f);
    EXPECT_EQ(std::fmod(e.rpm3, 1000.0f), 0.0f);
    EXPECT_GT(e.rpm2, e.rpm1);
    EXPECT_GT(e.rpm3, 0);
    // The speed is taken down to 100 rpm: the ratio ends just under 5.
    const double ratio = EqNormalizedConcentration(in.fMassHigh, e.rpm1, in.fBottom, in) /
                         EqNormalizedConcentration(in.fMassHigh, e.rpm1, in.fMeniscus, in);
    EXPECT_LT(ratio, 5.0);
    EXPECT_GT(ratio, 4.9);
    // The lowest mass at the third speed is depleted at the meniscus, not at
    // 1000 rpm less.
    EXPECT_LE(EqNormalizedConcentration(in.fMassLow, e.rpm3, in.fMeniscus, in), 0.01);
    // Together with the line before, this pins the third speed as a threshold on the 1000 rpm
    // grid, not merely a speed that is fast enough.
    EXPECT_GT(EqNormalizedConcentration(in.fMassLow, e.rpm3 - 1000, in.fMeniscus, in), 0.01);
    EXPECT_GT(e.hours, 1);
    // Infinity would pass the comparison with 1, so finiteness is checked separately.
    EXPECT_TRUE(std::isfinite(e.hours));
}

TEST(EqRotorSpeeds, EveryProfileAveragesToOneOverTheSector) {
    const EqSpeedInputs in = Inputs();
    const EqSpeedEstimate e = EstimateEqRotorSpeeds(in);
    for (double mass : {10000.0, 100000.0}) {
        for (double rpm : {double(e.rpm1), double(e.rpm2), double(e.rpm3), 0.0}) {
            EXPECT_NEAR(SectorAverage(mass, rpm, in), 1.0, 1e-4) << mass << " at " << rpm;
        }
    }
}

TEST(EqRotorSpeeds, LargeMassesStayFiniteAndSpeedZeroIsTheLimitProfile) {
    const EqSpeedInputs in = Inputs(100, 1e9);
    for (double r : {6.7, 6.95, 7.2}) {
        // The exponent across the cell is above a million here, while exp overflows a double near
        // 709. A profile written as a plain quotient of exponentials would give infinity or not a
        // number.
        const double c = EqNormalizedConcentration(1e9, 60000, r, in);
        EXPECT_TRUE(std::isfinite(c)) << r;
        EXPECT_EQ(EqNormalizedConcentration(1e9, 0, r, in), 1.0);
    }
    // 100 Da is never depleted at the meniscus: no third speed.
    EXPECT_EQ(EstimateEqRotorSpeeds(in).rpm3, 0.0f);
}

TEST(EqRotorSpeeds, InputsOutsideThePhysicalRangeAreNamed) {
    EXPECT_EQ(EqSpeedInputProblem(Inputs()), "");
    EXPECT_NE(EqSpeedInputProblem(Inputs(0, 100000)), "");
    EXPECT_NE(EqSpeedInputProblem(Inputs(10000, -1)), "");
    EqSpeedInputs in = Inputs();
    // Bottom equal to meniscus is the boundary case: the cell has no length and b^2 - m^2, a
    // divisor in the profile, is zero.
    in.fBottom = 6.7f;
    EXPECT_NE(EqSpeedInputProblem(in), "");
    in = Inputs();
    // Without buoyancy no speed produces a gradient, so no ratio can be reached.
    in.fBuoyancy = 0;
    EXPECT_NE(EqSpeedInputProblem(in), "");
}

TEST(EqRotorSpeeds, ThePlotHoldsNineProfilesInTheirColoursAndStyles) {
    platform::headless::Session session;
    const EqSpeedInputs in = Inputs();
    BuildEqSpeedPlot(in, EstimateEqRotorSpeeds(in));
    ASSERT_TRUE(pAuxiliaryPlot);
    const CWINPlot& plot = *pAuxiliaryPlot;
    ASSERT_EQ(plot.nCurves, 9);
    for (int i = 0; i < 9; ++i) {
        // Curves run in blocks of three, one per speed: highest mass, lowest mass, average.
        const platform::Rgb expected = i < 3   ? platform::rgb(255, 0, 0)
                                       : i < 6 ? platform::rgb(0, 0, 255)
                                               : platform::rgb(0, 0, 0);
        EXPECT_EQ(plot.GetCurveColor(i), expected) << i;
        EXPECT_EQ(plot.GetCurveStyle(i), i < 6 ? 14 : 12) << i;
        EXPECT_EQ(plot.ppCurves[i]->Count(), 100u);
    }
    EXPECT_EQ(pAuxiliaryCurve, plot.ppCurves[0]);
    EXPECT_FLOAT_EQ(plot.fXMin, 6.7f);
    EXPECT_FLOAT_EQ(plot.fXMax, 7.2f);
    EXPECT_FLOAT_EQ(plot.fYMin, 0);
    // The scale is fixed in units of the loading and steep profiles run off it: at the second
    // speed the highest mass reaches about 10 * ln 10 = 23 at the bottom.
    EXPECT_FLOAT_EQ(plot.fYMax, 5);
    EXPECT_EQ(plot.szXLabel, "radius");
    EXPECT_EQ(plot.szYLabel, "signal");
    EXPECT_EQ(bAuxiliaryFixedScale, 1);
    EXPECT_TRUE(plot.hMetafile);
    // The averages lie between the two masses' profiles.
    const CVector& high = *plot.ppCurves[0]->Y();
    const CVector& low = *plot.ppCurves[3]->Y();
    const CVector& mean = *plot.ppCurves[6]->Y();
    EXPECT_FLOAT_EQ(mean.At(50), 0.5f * (high.At(50) + low.At(50)));
    // The plot, the scale flag and the curves are globals that would otherwise carry over into
    // later tests.
    FreeAuxiliaryDisplay();
    EXPECT_FALSE(pAuxiliaryPlot);
    EXPECT_EQ(bAuxiliaryFixedScale, 0);
    EXPECT_TRUE(AuxiliaryCurves.Empty());
}

TEST(EqRotorSpeeds, ReportText) {
    EqSpeedEstimate e;
    e.rpm1 = 12300;
    e.rpm2 = 34500;
    e.rpm3 = 45000;
    // Hours are printed without decimals, so 31.6 appears as 32.
    e.hours = 31.6f;
    EXPECT_EQ(EqSpeedReport(e),
              "first rotor speed of 12300 rpm brings highest Mw in c(b)/c(m) = 5.0"
              "\nsecond rotor speed of 34500 rpm brings lowest Mw in c(b)/c(m) = 10.0"
              "\nthird rotor speed of 45000 rpm brings lowest Mw close to meniscus depletion"
              "\n\nWhat we see in the plot are the distributions for the lowest Mw (blue),\nthe "
              "highest Mw (red), and the average (black)\n(all normalized to unit loading "
              "concentration).\n\nAt 4C, moderately globular proteins would need at least 32 h "
              "to reach the first equilibrium at a constant rotor speed\n\nConsider smart "
              "overspeeding with toEQ tool");
}

// A second speed above 60000 rpm is not proposed: the first and the third
// are, and the line of the second says what 60000 rpm reaches.
TEST(EqRotorSpeeds, ReportOfASecondSpeedAboveWhatRotorsRun) {
    EqSpeedEstimate e;
    e.rpm1 = 34600;
    e.rpm2 = 71800;
    // Zero stands for no third speed and selects the "no rotor speed" sentence.
    e.rpm3 = 0;
    e.hours = 2.2f;
    // Printed with one decimal, 4.96 becomes the 5.0 expected below.
    e.lowRatioAtFastest = 4.96f;
    EXPECT_TRUE(EqSecondSpeedTooFast(e));
    EXPECT_EQ(EqSpeedEstimateProblem(e), "");
    const std::string report = EqSpeedReport(e);
    EXPECT_EQ(report.rfind("first rotor speed of 34600 rpm brings highest Mw in c(b)/c(m) = 5.0"
                           "\nsecond rotor speed exceeds 60000 rpm: at 60000 rpm (plotted) "
                           "lowest Mw reaches c(b)/c(m) = 5.0 only"
                           "\nno rotor speed up to 60000 rpm brings lowest Mw close to meniscus "
                           "depletion\n",
                           0),
              0u)
        << report;
    // The limit is inclusive: exactly 60000 rpm is still proposed.
    e.rpm2 = 60000;
    EXPECT_FALSE(EqSecondSpeedTooFast(e));
    // A first speed above the limit makes the whole estimate a problem, whereas a second one only
    // changes its line in the report.
    e.rpm1 = 60100;
    EXPECT_NE(EqSpeedEstimateProblem(e), "");
}

}  // namespace
