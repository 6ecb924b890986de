// Kernel columns from solver profiles and the closed-form step-function
// kernel of non-diffusing species.
#include "distributions/kernel_columns.h"

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "lamm/detection_models.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

int iCurrentKernelComponent = 0;

namespace {

// The radii the columns lie on and their count.
struct Target {
    float* radius = nullptr;
    int count = 0;
};

Target target() {
    if (bContiForwardSimulation) {
        if (nScans < 1 || ppRadius.size() < 2 || pScanHeaders.size() < 2) {
            return {};
        }
        return {ppRadius[1], pScanHeaders[1].nPoints};
    }
    return {pGridRadius, nGridPoints};
}

// The column of component c in the scan, or null. Every unknown of the block
// has columns: the two-dimensional models one for every point of the s by
// f/f0 grid, not only for the nKernelComponents s values.
float* column(int c, int scan) {
    if (ContiKernel == nullptr || c < 1 || c > KernelArrayCount() || scan < 1 || scan > nScans) {
        return nullptr;
    }
    return ContiKernel[c][scan];
}

}  // namespace

void StoreKernelScan(int scan, const double* r, const double* c, int nOld) {
    StoreKernelColumn(iCurrentKernelComponent, scan, r, c, nOld);
}

void StoreKernelColumn(int component, int scan, const double* r, const double* c, int nOld) {
    float* out = column(component, scan);
    const Target grid = target();
    if (out == nullptr || grid.radius == nullptr) {
        return;
    }
    InterpolateOntoGridFromDouble(grid.count, grid.radius, out, nOld, r, c);
    AverageAbsorbanceWhenSimulated(grid.count, grid.radius, out);
}

void AddToKernelScan(int scan, const double* r, const double* c, int nOld) {
    float* out = column(iCurrentKernelComponent, scan);
    const Target grid = target();
    if (out == nullptr || grid.radius == nullptr) {
        return;
    }
    AddInterpolatedOntoGrid(grid.count, grid.radius, out, nOld, r, c);
}

void StepKernelScan(int scan, double t) {
    float* out = column(iCurrentKernelComponent, scan);
    const Target grid = target();
    if (out == nullptr || grid.radius == nullptr) {
        return;
    }
    StepFunctionKernel(1.0f, t, grid.radius, out, grid.count);
}
