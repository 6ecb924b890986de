// Equilibrium kernel columns (see distributions/equilibrium_kernel_columns.h).
#include "distributions/equilibrium_kernel_columns.h"

#include <cmath>
#include <numbers>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/kernel_columns.h"
#include "fitting/equilibrium_kernels.h"
#include "numerics/key_polling.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "state/solution_params.h"

namespace {

// 2R in erg/(mol K).
constexpr double kTwoR = 1.662902e8;

}  // namespace

void EquilibriumKernelColumns(const std::vector<GridPointSpecies>& species, int n) {
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    // One element more than the points, so that indices 1..nGridPoints match the 1-based grid;
    // element 0 stays unused.
    std::vector<double> radius(static_cast<std::size_t>(nGridPoints) + 1);
    std::vector<double> profile(radius.size());
    for (int j = 1; j <= nGridPoints; ++j) {
        radius[j] = pGridRadius[j];
    }
    for (int i = 1; i <= n; ++i) {
        // Polled once per grid point, before its columns: a stop leaves the earlier points
        // complete and this one and the later ones unfilled.
        if (KeyPressed()) {
            bAbortComputation = 1;
            return;
        }
        iCurrentKernelComponent = i;
        // The vbar comes from the species, since AssignGridSpecies restores the global one after
        // its loop. With vbar x density above 1 the buoyant mass is negative.
        const double buoyant =
            species[i].M * (1.0 - species[i].vbar * SolutionParams.fBufferDensity);
        for (int k = 1; k <= nScans; ++k) {
            const ScanHeader& h = pScanHeaders[k];
            const double w = h.fRpm * 2.0 * std::numbers::pi / 60.0;
            // M(1 - vbar rho)w^2/(2RT) in 1/cm^2: a buoyant mass of 13500 at 10000 rpm and 20 deg
            // C gives about 0.304.
            const double x = buoyant * w * w / ((h.fTemperature + 273.15) * kTwoR);
            for (int j = 1; j <= nGridPoints; ++j) {
                profile[j] = EquilibriumProfile(radius[j], x, 1.0, m, b);
            }
            StoreKernelScan(k, radius.data(), profile.data(), nGridPoints);
        }
    }
}
