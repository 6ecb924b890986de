// "Estimate Equilibrium Rotor Speeds": asks the mass range and the solution
// column, shows the equilibrium profiles at the three speeds as the
// auxiliary display (without data too) and reports the speeds.
#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "equilibrium/eq_rotor_speeds.h"

void TXLAWindow::CmEstimateEqRotorSpeeds() {
    constexpr const char* kCaption = "ESTIMATE EQ ROTOR SPEED";
    constexpr const char* kReportCaption = "CALCULATE MINIMUM TIME TO EQ";
    EqSpeedInputs in;
    if (!AskNumber(in.fMassLow, 0, "lowest Mw of interest (Da)", kCaption) ||
        !AskNumber(in.fMassHigh, 0, "highest Mw of interest (Da)", kCaption) ||
        !AskNumber(in.fBottom, 7.2f, "bottom (cm)", kCaption)) {
        return;
    }
    ShowResult(
        "for predicting meniscus position, consider in 12 mm centerpieces\n130 ul -> ~6.8 "
        "cm\n170 ul -> ~6.65 cm\n200 ul -> ~6.55",
        kReportCaption);
    if (!AskNumber(in.fMeniscus, 6.7f, "meniscus (cm)", kCaption)) {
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
    FreeAuxiliaryPlots();
    BuildEqSpeedPlot(in, estimate);
    RequestRedraw();
    ShowResult(EqSpeedReport(estimate), kReportCaption);
}
