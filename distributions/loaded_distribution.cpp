// Loading a distribution file as the current grid and distribution.
#include "distributions/loaded_distribution.h"

#include <cmath>
#include <string>

#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "numerics/ccurve.h"
#include "numerics/error_box.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

float fLoadedNormFactor = 1.0f;

namespace {

// The models whose loaded abscissa is the s grid itself.
bool abscissaIsGrid() {
    return bModelContinuousInS || bModelContiV || bModelConformational || bModelFixFf0FloatVbar ||
           bModelScalingLaw || bModelWormlike || bModelBimodal || bModelBimodalPlusDiscrete ||
           bModelContiSPlusDiscrete || BufferSedParams.bBufferMismatchOn || bModelContiSMsTable ||
           bDiscreteComponentByMass || bModelContiSInvariantD || bModelContiSDiscreteFromEst ||
           bModelLinearRods;
}

// The factor that makes y[1..n] sum to its trapezoid area over x, or 1 where
// there is none: no positive area, values that sum to nothing, or a factor
// or a divided value beyond single precision (dividing would make values
// infinite).
float normalizationFactor(const float* x, const float* y, int n) {
    double sum = 0, area = 0;
    for (int i = 1; i <= n; ++i) {
        sum += y[i];
    }
    for (int i = 1; i <= n - 1; ++i) {
        area += 0.5 * (x[i + 1] - x[i]) * (y[i] + y[i + 1]);
    }
    const float factor = area > 0 ? float(sum / area) : 0.0f;
    if (factor == 0 || !std::isfinite(factor)) {
        return 1.0f;
    }
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(y[i] / factor)) {
            return 1.0f;
        }
    }
    return factor;
}

// Divides y[1..n] so that it sums to its trapezoid area over x; where that
// cannot be done the values stay as they are (factor 1).
void normalize(const float* x, float* y, int n) {
    fLoadedNormFactor = normalizationFactor(x, y, n);
    for (int i = 1; i <= n; ++i) {
        y[i] /= fLoadedNormFactor;
    }
}

// Points of the first scan (of the first light-scattering measurement).
int firstScanPoints() {
    if (bDlsData) {
        return pDlsHeaders.size() > 1 ? pDlsHeaders[1].nPoints : 0;
    }
    return nScans >= 1 && pnPoints.size() > 1 ? pnPoints[1] : 0;
}

}  // namespace

bool ReadDistributionFile(const std::string& path, CCurve& curve) {
    if (ModelIsTwoDimensional()) {
        return false;
    }
    if (!curve.Read(path.c_str(), 1, 2)) {
        return false;
    }
    // One point has no width: it could be neither normalized nor simulated.
    if (curve.Count() < 2) {
        ErrorBox(("the distribution file " + path + " holds fewer than two points").c_str(), 0);
        return false;
    }
    return true;
}

bool LoadDistributionAsGrid(const std::string& path) {
    // The distribution shown stays until the file has been read and taken.
    CCurve curve;
    if (!ReadDistributionFile(path, curve)) {
        return false;
    }
    const int n = int(curve.Count());
    ClearDistribution();
    nKernelComponents = n;
    AllocGridArrays(n);
    const float* x = curve.X()->Data();
    const float* y = curve.Y()->Data();
    const bool toGrid = abscissaIsGrid();
    for (int i = 1; i <= n; ++i) {
        ContiArrays[0][i] = toGrid ? x[i - 1] : 0.0f;
        pContiGridAux[i] = toGrid ? 0.0f : x[i - 1];
        ContiArrays[1][i] = y[i - 1];
        ContiArrays[2][i] = 0;
    }
    if (bNormalizeLoadedDistribution) {
        normalize(toGrid ? ContiArrays[0] : pContiGridAux, ContiArrays[1], n);
    }
    ShowDistributionPlot();
    const int points = firstScanPoints();
    if (!AllocKernelArrays(n, nScans, points)) {
        return false;
    }
    if (!AllocNormalEquations(n, nScans, points)) {
        FreeKernelArrays(n);
        return false;
    }
    return true;
}
