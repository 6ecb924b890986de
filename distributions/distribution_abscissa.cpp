// The abscissa of the shown distribution by model kind and the largest
// observable s of the loaded scans.
#include "distributions/distribution_abscissa.h"

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_grid.h"
#include "distributions/grid_arrays.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"

float fMaxObservableS = 0;
std::uint8_t bDlsLinearDistribution = 0;

float ComputeMaxObservableS() {
    fMaxObservableS = 0;
    if (nScans < 1 || pGridRadius == nullptr || iGridFitLast < 1 || iGridFitLast > nGridPoints ||
        int(piScanOrder.size()) <= 1 || Meniscus.fValue <= 0) {
        return 0;
    }
    const double w2t = pScanHeaders[piScanOrder[1]].dW2t;
    if (w2t > 0) {
        fMaxObservableS =
            float(1e13 * std::log(double(pGridRadius[iGridFitLast]) / Meniscus.fValue) / w2t);
    }
    return fMaxObservableS;
}

MovingBoundaryLimits ComputeMovingBoundaryLimits() {
    MovingBoundaryLimits limits;
    if (nScans < 1 || pGridRadius == nullptr || iGridFitFirst < 1 || iGridFitLast > nGridPoints ||
        iGridFitFirst > iGridFitLast || int(piScanOrder.size()) <= nScans || Meniscus.fValue <= 0 ||
        Bottom.fValue <= 0) {
        return limits;
    }
    const double w2t = pScanHeaders[piScanOrder[nScans]].dW2t;
    // Written as a negation so that a NaN is refused as well.
    if (!(w2t > 0)) {
        return limits;
    }
    limits.sediments =
        float(1e13 * std::log(double(pGridRadius[iGridFitFirst]) / Meniscus.fValue) / w2t);
    limits.floats = float(1e13 * std::log(double(pGridRadius[iGridFitLast]) / Bottom.fValue) / w2t);
    limits.found = true;
    return limits;
}

bool IsLightScatteringDistribution() {
    return bDlsData != 0;
}

float* DistributionAbscissa() {
    // Asked first because IsMolarMassGridModel accepts whatever is neither an s model nor van
    // Holde-Weischet, which can include a light-scattering model. For I(D) the second array holds
    // log10 D.
    if (IsLightScatteringDistribution()) {
        return bModelDlsD ? pContiGridAux : ContiArrays[0];
    }
    return IsMolarMassGridModel() ? pContiGridAux : ContiArrays[0];
}

bool DiscretePointInDifferential() {
    return FirstGridPointIsDiscrete() && !bModelCsFf0Discrete;
}
