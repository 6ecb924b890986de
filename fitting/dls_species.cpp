/*
 * Adds one species' correlation term to the light-scattering model. The diffusion coefficient and
 * cumulants are converted to cgs units once, then the kernel runs for each measurement with that
 * measurement's own q^2. The result goes either to the species' grid signal or, summed over
 * species, to the fits.
 */
#include "fitting/dls_species.h"

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/discrete_simulation.h"
#include "fitting/dls_kernel.h"
#include "numerics/hydrodynamics.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

namespace {

double SpeciesD(int i) {
    if (bModelDlsStokesRadii) {
        const float celsius = SolutionParams.fTemperature - 273.15f;
        return DFromStokesRadius(DiscreteSpecies.pMOrD[i] * 1e-9f, celsius);
    }
    return SpeciesDiffusion(i);
}

}  // namespace

bool DlsMeasurementsAreFieldAcf() {
    // Headers are indexed from 1, so three measurements need at least four entries.
    if (static_cast<int>(pDlsHeaders.size()) <= nScans) {
        return false;
    }
    for (int k = 1; k <= nScans; ++k) {
        if (!pDlsHeaders[k].bFieldAcf) {
            return false;
        }
    }
    return true;
}

void DlsSpeciesSignal(int i, float loading) {
    const double D = SpeciesD(i);
    double mu2 = 0.0, mu3 = 0.0;
    if (bModelDlsCumulants) {
        mu2 = DiscreteSpecies.pMOrD[2] * 1e-14;
        mu3 = DiscreteSpecies.pMOrD[3] * 1e-21;
    }
    double A = loading;
    const bool grid = NeedsSpeciesGridSignals();
    // The stored loading must match the unit amplitude of the signal, because the grid signals are
    // later divided by the loading.
    if (grid && bLinearAmplitudes) {
        A = 1.0;
        fSpeciesLoading[i] = 1.0f;
    }
    for (int k = 1; k <= nScans; ++k) {
        const double q2 = DlsScatteringVectorSquared(pDlsHeaders[k]);
        if (grid) {
            if (ppSpeciesGridSignal[i] != nullptr) {
                DlsCumulantColumn(A, D, mu2, mu3, q2, pGridRadius, ppSpeciesGridSignal[i][k],
                                  nGridPoints);
            }
            continue;
        }
        float* signal = ppComponentSignal[k];
        DlsCumulantColumn(A, D, mu2, mu3, q2, ppRadius[k], signal, pnPoints[k]);
        for (int j = 1; j <= pnPoints[k]; ++j) {
            // The fit accumulates over species, so it must be cleared before the first one.
            ppFit[k][j] += signal[j];
        }
    }
}
