// The commands of the distribution plot: integrate (456), the running
// integral (460), the rectangle that rescales the plot (457), the c(M) replot
// of c(s) (589) and the peak labels (608). Integration ranges from a file
// (644) are in app/commands/integration_ranges.cpp, full scale (458) in
// app/plot_input/distribution_zoom.cpp.
#include "app/commands/cannot_act.h"
#include "app/window/integrate_button.h"
#include "app/window/peak_labels.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_transforms.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"

void TXLAWindow::CmIntegrateDistribution() {
    if (bDlsData || bModelVanHoldeWeischet || bDistributionInStokesRadii ||
        bDistributionTransformed) {
        SayCannotAct("integrate distribution",
                     "a light-scattering, van Holde-Weischet or transformed distribution is not "
                     "integrated: integrate the sedimentation distribution before transforming it");
        return;
    }
    // The button lives with the plot, but a plot built before the window
    // knew its size has none yet: the command makes it rather than act on
    // nothing.
    CreateIntegrateButton();
    ToggleIntegrateButton();
    ShowIntegrateButton();
    OnIntegrateButton();
}

void TXLAWindow::CmDifferentialToIntegral() {
    if (bDlsData || bModelVanHoldeWeischet) {
        SayCannotAct("transform differential to integral distribution",
                     bDlsData ? "a light-scattering distribution is not transformed to an "
                                "integral one"
                              : "the van Holde-Weischet distribution is an integral one already");
        return;
    }
    DifferentialToIntegralDistribution();
    RequestRedraw();
}

void TXLAWindow::CmRescaleDistributionPlot() {
    if (!pContiDistPlot) {
        return;
    }
    bZoomDistOnRelease = true;
    PromptDistributionRange();
}

void TXLAWindow::CmTransformCsToCM() {
    if (!pContiDistPlot) {
        return;
    }
    PlotCofMDistribution(CurrentDistributionPlotArrays());
    RequestRedraw();
}

void TXLAWindow::CmShowPeakMw() {
    if (ModelIsTwoDimensional() ||
        !(bModelContinuousInS || bModelConformational || bModelFixFf0FloatVbar ||
          bModelScalingLaw || bModelWormlike || bModelBimodalPlusDiscrete || bModelBimodal ||
          bModelContiSMsTable || bModelContiSPlusDiscrete || bDiscreteComponentByMass ||
          bModelContiSDiscreteFromEst || bModelContiSInvariantD || bModelLinearRods)) {
        SayCannotAct("Show Peak Mw in c(s)",
                     "the peak Mw is shown for c(s) distributions of one frictional ratio only");
        return;
    }
    if (bDistributionTransformed) {
        SayCannotAct("Show Peak Mw in c(s)",
                     "the distribution was transformed: Run again to label the peaks of the "
                     "sedimentation distribution");
        return;
    }
    if (ShowPeakLabels() == 0) {
        SayCannotAct("Show Peak Mw in c(s)",
                     "no peak inside the s range of the distribution holds more than 0.01 % of "
                     "its signal (a maximum at an end of the grid is no peak): widen the s range "
                     "in Parameters and Run again");
    }
}
