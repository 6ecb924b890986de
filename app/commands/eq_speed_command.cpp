// "Estimate Equilibrium Rotor Speeds": asks the mass range and the solution
// column, shows the equilibrium profiles at the three speeds as the
// auxiliary display (without data too) and reports the speeds.
#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "equilibrium/eq_rotor_speeds.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"

void TXLAWindow::CmEstimateEqRotorSpeeds() {
    constexpr const char* kCaption = "ESTIMATE EQ ROTOR SPEED";
    constexpr const char* kReportCaption = "CALCULATE MINIMUM TIME TO EQ";
    EqSpeedInputs in;
    // Each answer is refused as it is typed when no speed could follow from
    // it; the whole set is checked once more below, and the speeds that
    // follow from it once they are computed. The masses offered are
    // ones their checks take (a mass of 0 has no speed): a small protein,
    // and ten times the lowest mass.
    constexpr float kLowMassOffered = 10000;
    constexpr float kMassRangeOffered = 10;
    constexpr NumberField lowMass = PhysicalField("the lowest Mw", kMolarMassRange);
    if (!EnterCheckedFloat(nullptr, lowMass, &in.fMassLow, kLowMassOffered, true,
                           "lowest Mw of interest (Da)", kCaption)) {
        return;
    }
    const NumberField highMass{.name = "the highest Mw",
                               .low = in.fMassLow,
                               .lowName = "the lowest Mw",
                               .high = kMolarMassRange.high};
    constexpr NumberField bottom = PhysicalField("the bottom", kRadiusRange);
    if (!EnterCheckedFloat(nullptr, highMass, &in.fMassHigh, kMassRangeOffered * in.fMassLow, true,
                           "highest Mw of interest (Da)", kCaption) ||
        !EnterCheckedFloat(nullptr, bottom, &in.fBottom, 7.2f, true, "bottom (cm)", kCaption)) {
        return;
    }
    ShowResult(
        "for predicting meniscus position, consider in 12 mm centerpieces\n130 ul -> ~6.8 "
        "cm\n170 ul -> ~6.65 cm\n200 ul -> ~6.55",
        kReportCaption);
    const NumberField meniscus{.name = "the meniscus",
                               .low = 0,
                               .lowIncluded = false,
                               .high = in.fBottom,
                               .highIncluded = false,
                               .highName = "the bottom"};
    if (!EnterCheckedFloat(nullptr, meniscus, &in.fMeniscus, 6.7f, true, "meniscus (cm)",
                           kCaption)) {
        return;
    }
    in.fBuoyancy = EqSpeedBuoyancy();
    // Masses, geometry or buoyancy outside the physical range would give
    // infinite or undefined speeds: refuse them before computing.
    if (const std::string problem = EqSpeedInputProblem(in); !problem.empty()) {
        ShowError(problem, kCaption);
        return;
    }
    const EqSpeedEstimate estimate = EstimateEqRotorSpeeds(in);
    if (const std::string problem = EqSpeedEstimateProblem(estimate); !problem.empty()) {
        ShowError(problem, kCaption);
        return;
    }
    FreeAuxiliaryPlots();
    BuildEqSpeedPlot(in, estimate);
    RequestRedraw();
    ShowResult(EqSpeedReport(estimate), kReportCaption);
}
