// The commands of the distribution plot: integrate (456), the running
// integral (460), the rectangle that rescales the plot (457), the c(M) replot
// of c(s) (589) and the peak labels (608). Integration ranges from a file
// (644) are in app/commands/integration_ranges.cpp, full scale (458) in
// app/plot_input/distribution_zoom.cpp.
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
    if (!pContiDistPlot || bDlsData || bModelVanHoldeWeischet || bDistributionInStokesRadii ||
        bDistributionTransformed) {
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
    if (!pContiDistPlot || bDlsData || bModelVanHoldeWeischet) {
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
    if (bModelCsFf0 || bModelCsFf0Discrete) {
        return;
    }
    if (!(bModelContinuousInS || bModelConformational || bModelFixFf0FloatVbar ||
          bModelScalingLaw || bModelWormlike || bModelBimodalPlusDiscrete || bModelBimodal ||
          bModelContiSMsTable || bModelContiSPlusDiscrete || bDiscreteComponentByMass ||
          bModelContiSDiscreteFromEst || bModelContiSInvariantD || bModelLinearRods)) {
        return;
    }
    if (pContiDistCurve) {
        ShowPeakLabels();
    }
}
