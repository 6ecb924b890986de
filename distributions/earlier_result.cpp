// The result shown before a Run or a Fit, set aside and put back when the
// command ends without one of its own.
#include "distributions/earlier_result.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"

namespace {

template <class T>
std::vector<T> copyOf(const T* array, int n) {
    return array && n > 0 ? std::vector<T>(array + 1, array + 1 + n) : std::vector<T>{};
}

template <class T>
void copyInto(T* array, const std::vector<T>& values) {
    if (array) {
        std::copy(values.begin(), values.end(), array + 1);
    }
}

}  // namespace

// The distribution shown, copied, and shown again from the copy in place of
// whatever is shown then: the grid arrays, the distribution plot when one
// was shown (none is left when none was), and its transforms.
class DistributionCopy {
  public:
    DistributionCopy()
        : n_(nGridArrayPoints),
          points2D_(n2DArrayPoints),
          axis_(nFf0AxisPoints),
          plotted_(pContiDistPlot != nullptr),
          plot_(pContiDistPlot.get()),
          curves_(plot_ ? plot_->nCurves : 0),
          shown2D_(bDistribution2DShown),
          cofM_(bCofMTransformed),
          transformed_(bDistributionTransformed),
          stokesRadii_(bDistributionInStokesRadii),
          prior_(copyOf(pMaxEntPrior, n_)),
          priorX_(copyOf(pMaxEntPriorX, n_)),
          axisValues_(copyOf(p2DFf0Axis, axis_)),
          ff0Prior_(copyOf(p2DFf0Prior, axis_)) {
        for (float* array : {ContiArrays[0], ContiArrays[1], ContiArrays[2], pContiGridAux}) {
            grid_.push_back(copyOf(array, n_));
        }
        for (float* array : {p2DValues, p2DMass, p2DS, p2DFf0, p2DD, p2DRh}) {
            values2D_.push_back(copyOf(array, points2D_));
        }
    }

    // Whether the distribution shown is still the copied one, in the same
    // plot with the same curves: a command that did not touch it leaves it
    // drawn as it was.
    bool StillShown() const {
        const float* const grid[] = {ContiArrays[0], ContiArrays[1], ContiArrays[2], pContiGridAux};
        const float* const values2D[] = {p2DValues, p2DMass, p2DS, p2DFf0, p2DD, p2DRh};
        bool same = pContiDistPlot.get() == plot_ && (plot_ ? plot_->nCurves : 0) == curves_ &&
                    nGridArrayPoints == n_ && n2DArrayPoints == points2D_ &&
                    nFf0AxisPoints == axis_ && bDistribution2DShown == shown2D_ &&
                    bCofMTransformed == cofM_ && bDistributionTransformed == transformed_ &&
                    bDistributionInStokesRadii == stokesRadii_ &&
                    copyOf(pMaxEntPrior, n_) == prior_ && copyOf(pMaxEntPriorX, n_) == priorX_ &&
                    copyOf(p2DFf0Axis, axis_) == axisValues_ &&
                    copyOf(p2DFf0Prior, axis_) == ff0Prior_;
        for (std::size_t k = 0; same && k < grid_.size(); ++k) {
            same = copyOf(grid[k], n_) == grid_[k];
        }
        for (std::size_t k = 0; same && k < values2D_.size(); ++k) {
            same = copyOf(values2D[k], points2D_) == values2D_[k];
        }
        return same;
    }

    void Show() const {
        if (!plotted_ && n_ < 1 && points2D_ < 1) {
            ClearDistribution();
            return;
        }
        ClearDistribution(false);
        AllocGridArrays(n_);
        float* const grid[] = {ContiArrays[0], ContiArrays[1], ContiArrays[2], pContiGridAux};
        for (std::size_t k = 0; k < grid_.size(); ++k) {
            copyInto(grid[k], grid_[k]);
        }
        copyInto(pMaxEntPrior, prior_);
        copyInto(pMaxEntPriorX, priorX_);
        Alloc2DArrays(points2D_, axis_);
        float* const values2D[] = {p2DValues, p2DMass, p2DS, p2DFf0, p2DD, p2DRh};
        for (std::size_t k = 0; k < values2D_.size(); ++k) {
            copyInto(values2D[k], values2D_[k]);
        }
        copyInto(p2DFf0Axis, axisValues_);
        copyInto(p2DFf0Prior, ff0Prior_);
        bDistributionTransformed = transformed_;
        bDistributionInStokesRadii = stokesRadii_;
        if (plotted_) {
            ShowDistributionPlot();
            bDistribution2DShown = shown2D_;
            bCofMTransformed = cofM_;
            RedrawDistributionPlot();
        }
    }

  private:
    int n_, points2D_, axis_;
    bool plotted_;
    const CWINPlot* plot_;
    int curves_;
    std::uint8_t shown2D_, cofM_, transformed_, stokesRadii_;
    std::vector<double> prior_, priorX_;
    std::vector<float> axisValues_, ff0Prior_;
    std::vector<std::vector<float>> grid_, values2D_;
};

EarlierResult::EarlierResult(bool distribution)
    : kernelComponents_(nKernelComponents),
      components2D_(n2DComponents),
      tiNoise_(copyOf(pTINoise, nGridPoints)),
      riNoise_(copyOf(pRINoise, nScans)),
      fitCurvesValid_(CurrentPlots.bFitCurvesValid),
      gridFile_(szSdistPath) {
    for (int s = 1; s <= nScans; ++s) {
        fits_.push_back(copyOf(ppFit[s], pnPoints[s]));
    }
    if (distribution) {
        distribution_ = std::make_unique<DistributionCopy>();
    }
}

EarlierResult::~EarlierResult() = default;

void EarlierResult::PutBack() {
    if (distribution_ && !distribution_->StillShown()) {
        distribution_->Show();
    }
    // The kernel block and the normal equations the command set up are of
    // its own grid, and may have been set up without kernels computed into
    // them: they go, so that no later Run, Fit or Monte-Carlo takes them
    // for those of the grid put back, whose counts follow.
    FreeKernelArrays(nKernelComponents);
    FreeNormalEquations(nKernelComponents);
    bContiKernelsStale = 1;
    nKernelComponents = kernelComponents_;
    n2DComponents = components2D_;
    // The set is the one the command ran on; the arrays are put back where
    // they still have the sizes they had.
    for (int s = 1; s <= nScans && std::size_t(s) <= fits_.size(); ++s) {
        if (fits_[std::size_t(s) - 1].size() == std::size_t(pnPoints[s])) {
            copyInto(ppFit[s], fits_[std::size_t(s) - 1]);
        }
    }
    if (tiNoise_.size() == std::size_t(std::max(nGridPoints, 0))) {
        copyInto(pTINoise, tiNoise_);
    }
    if (riNoise_.size() == std::size_t(std::max(nScans, 0))) {
        copyInto(pRINoise, riNoise_);
    }
    CurrentPlots.bFitCurvesValid = fitCurvesValid_;
    gridFile_.PutBack();
}
