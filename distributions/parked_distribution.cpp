/*
 * Sets a shown distribution aside and brings it back by exchanging pointers, flags and layout
 * numbers between globals and members, so no array is copied. Construction, destruction and
 * PutBack share that one exchange. The parked flag tells whether the members still hold the set,
 * and so whether destruction has grid arrays to free.
 */
#include "distributions/parked_distribution.h"

#include <utility>

#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"

ParkedDistribution::ParkedDistribution() {
    // The plot's buttons go with the plot.
    if (pContiDistPlot && DistributionPlotHooks.freed) {
        DistributionPlotHooks.freed();
    }
    // The members' initial nulls, zeros and layout numbers become the globals' values here.
    Swap();
}

ParkedDistribution::~ParkedDistribution() {
    if (!parked_) {
        return;
    }
    // The plot and its views go first; the arrays are freed as the shown
    // ones are, with nothing shown over them.
    plot_.reset();
    // FreeGridArrays works on the globals, so the parked arrays visit them briefly; the second
    // exchange returns the shown ones.
    Swap();
    FreeGridArrays();
    Swap();
}

void ParkedDistribution::PutBack() {
    if (!parked_) {
        return;
    }
    // Must precede the exchange, or it would clear the parked distribution instead.
    ClearDistribution(false);
    Swap();
    parked_ = false;
    if (!pContiDistPlot) {
        return;
    }
    SqueezeDataPlotsBesideDistribution();
    if (DistributionPlotHooks.built) {
        DistributionPlotHooks.built();
    }
}

// Its own inverse: two calls in a row restore both sides.
void ParkedDistribution::Swap() {
    using std::swap;
    swap(pContiDistPlot, plot_);
    swap(pDistX, x_);
    swap(pDistValues, values_);
    swap(pDistValues2, values2_);
    swap(pContiDistCurve, curve_);
    swap(pContiDistCurve2, curve2_);
    swap(p2DPlotX, mapX_);
    swap(p2DPlotY, mapY_);
    swap(p2DPlotCurve, mapCurve_);
    swap(bDistribution2DShown, shown2D_);
    swap(bCofMTransformed, cofM_);
    swap(bDistributionTransformed, transformed_);
    swap(bDistributionInStokesRadii, stokesRadii_);
    for (int k = 0; k < 3; ++k) {
        swap(ContiArrays[k], conti_[k]);
    }
    swap(pContiGridAux, gridAux_);
    swap(pMaxEntPrior, prior_);
    swap(pMaxEntPriorX, priorX_);
    swap(nGridArrayPoints, gridPoints_);
    swap(p2DValues, values2D_);
    swap(p2DMass, mass2D_);
    swap(p2DS, s2D_);
    swap(p2DFf0, ff02D_);
    swap(p2DD, d2D_);
    swap(p2DRh, rh2D_);
    swap(p2DFf0Axis, ff0Axis_);
    swap(p2DFf0Prior, ff0Prior_);
    swap(n2DArrayPoints, points2D_);
    swap(nFf0AxisPoints, ff0AxisPoints_);
    CurrentPlotsRecord& c = CurrentPlots;
    swap(c.iPlotTop, plotTop_);
    swap(c.iDataPlotBottom, dataPlotBottom_);
    swap(c.iResidualPlotTop, residualPlotTop_);
    swap(c.iPlotBottom, plotBottom_);
}
