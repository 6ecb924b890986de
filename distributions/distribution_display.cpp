// The distribution plot over the grid arrays, and clearing both together so
// that the plot never views freed arrays.
#include "distributions/distribution_display.h"

#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "state/continuous_model_settings.h"

DistributionPlotArrays CurrentDistributionPlotArrays() {
    DistributionPlotArrays a;
    if (nGridArrayPoints < 1) {
        return a;
    }
    a.grid = ContiArrays[0];
    a.aux = pContiGridAux;
    a.values = ContiArrays[1];
    a.values2 = ContiArrays[2];
    a.n = nGridArrayPoints;
    if (n2DArrayPoints > 0) {
        a.s2D = p2DS;
        a.mass2D = p2DMass;
        a.ff02D = p2DFf0;
        a.d2D = p2DD;
        a.rh2D = p2DRh;
        a.conc2D = p2DValues;
        a.points2D = n2DArrayPoints;
        a.sValues = nGridArrayPoints;
    }
    return a;
}

void ShowDistributionPlot() {
    BuildDistributionPlot(CurrentDistributionPlotArrays());
}

void ClearDistribution(bool relayout) {
    const std::uint8_t saved = bRelayoutOnClear;
    bRelayoutOnClear = relayout ? saved : 0;
    ClearDistributionPlot();
    bRelayoutOnClear = saved;
    FreeGridArrays();
    // The transforms were of the distribution just freed: the next one shown
    // (a Run, a file, a van Holde-Weischet analysis) is untransformed.
    bDistributionTransformed = bDistributionInStokesRadii = 0;
}
