// Loaded scans made data for the fit tests and benchmarks: the simulated
// truth that the scans' fits hold, with seeded Gaussian noise and an added
// signal, then readied for a fit.
#pragma once

#include <functional>
#include <memory>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"

namespace fittruth {

// What the data hold besides the simulated truth and its noise: a value
// added at scan k and radius r (cm).
using AddedSignal = std::function<double(int scan, double r)>;

// Every loaded scan's data: its fit plus Gaussian noise of sd noise from seed
// 2027 (none at 0) and the added signal when given; then the common radial
// grid and the data plot that a fit asks for (the curves of a load are not
// needed).
inline void DataFromTruth(float noise, const AddedSignal& added) {
    SeedGaussianDeviate(2027);
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            double y = ppFit[i][j];
            if (noise > 0) {
                y += GaussianDeviate(noise);
            }
            if (added) {
                y += added(i, ppRadius[i][j]);
            }
            ppData[i][j] = static_cast<float>(y);
        }
    }
    BuildCommonRadialGrid();
    CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
}

}  // namespace fittruth
