// Painting the distribution plot and the prior over it.
#include "app/window/distribution_paint.h"

#include <algorithm>
#include <vector>

#include "app/window/window_paint.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"

namespace {

// The prior scaled so that its largest value reaches the plot's top, as
// light-red symbols over the prior's abscissa.
void paintPrior(platform::Canvas& dc) {
    const int n = std::min(nKernelComponents, nGridArrayPoints);
    if (n < 1 || pMaxEntPrior == nullptr || pMaxEntPriorX == nullptr) {
        return;
    }
    double largest = pMaxEntPrior[1];
    for (int i = 2; i <= n; ++i) {
        if (pMaxEntPrior[i] > largest) {
            largest = pMaxEntPrior[i];
        }
    }
    if (!(largest > 0)) {
        return;
    }
    std::vector<double> scaled(std::size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        scaled[i] = pMaxEntPrior[i] * pContiDistPlot->fYMax / largest;
    }
    PlayPlotPicture(dc, pContiDistPlot->MakeDoubleArraysMetafile(
                            pMaxEntPriorX, scaled.data(), n, platform::rgb(255, 100, 100), 14, 0));
}

}  // namespace

void PaintDistributionPlot(platform::Canvas& dc, PriorOverlay prior) {
    if (bSuppressDistributionPlot || !(bModelContinuous || bModelVanHoldeWeischet) ||
        !pContiDistPlot) {
        return;
    }
    PlayPlotPicture(dc, RedrawDistributionPlot());
    if (prior == PriorOverlay::Shown && (bPriorEnabled || bPriorFromPeaks)) {
        paintPrior(dc);
    }
}
