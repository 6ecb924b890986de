/*
 * Gathers the global model and solver settings into one record, and turns the peaks of the shown
 * distribution into a list of discrete species. CsPeaksConvertible must have returned true before
 * ConvertedCsPeaks runs, because the latter uses the distribution curve without testing it.
 */
#include "app/commands/corvane_model_settings.h"

#include "app/plot_input/distribution_mass_readout.h"
#include "distributions/grid_arrays.h"
#include "distributions/peak_extent.h"
#include "numerics/ccurve.h"
#include "plot/distribution_plot.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"

namespace {

// The model file has ten discrete slots.
constexpr int kMostPeaks = 10;
// A peak reaches out to where its flanks stop falling below this share of its height.
constexpr float kCorvaneModelSettingsPeakTolerance = 0.9f;

}  // namespace

CorvaneModelSettings CurrentCorvaneModelSettings() {
    CorvaneModelSettings m;
    m.resolution = fContiResolution;
    m.sMin = fContiMin;
    m.sMax = fContiMax;
    m.logGrid = bLogGrid != 0;
    m.ff0 = fContiFf0;
    m.fitFf0 = bContiFf0Floated != 0;
    m.confidence = fContiConfidenceLevel;
    m.withDiscrete = bModelContiSPlusDiscrete != 0;
    // The discrete values are copied even when withDiscrete is false, so a reader must look at
    // that flag first.
    m.discreteM = fDiscreteM;
    m.discreteS = fDiscreteS;
    m.fitDiscreteM = bDiscreteMFloated != 0;
    m.fitDiscreteS = bDiscreteSFloated != 0;
    m.algorithmSwitchS = fAutoAlgorithmS;
    m.gridSize = LammSolverState.nGridSize;
    return m;
}

bool CsPeaksConvertible() {
    if (bModelDiscreteSpecies || !pContiDistPlot || !pContiDistCurve || !ContiArrays[1]) {
        return false;
    }
    // One condition is enough here; an active buffer mismatch passes without any of the model
    // flags.
    return bModelContinuousInS || ModelIsTwoDimensional() || bModelConformational ||
           bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike || bModelBimodal ||
           bModelBimodalPlusDiscrete || bModelContiSPlusDiscrete || bModelContiSMsTable ||
           bModelContiSInvariantD || bModelContiSDiscreteFromEst || bModelLinearRods ||
           BufferSedParams.bBufferMismatchOn;
}

CsPeakSpeciesRecord ConvertedCsPeaks() {
    CsPeakSpeciesRecord peaks;
    float xs[kMostPeaks + 1]{};
    float ys[kMostPeaks + 1]{};
    int indices[kMostPeaks + 1]{};
    const int found = pContiDistCurve->FindPeaks(xs, ys, indices, kMostPeaks, 2);
    // Element 0 is a placeholder that keeps the lists 1-based, like the arrays filled by
    // FindPeaks.
    peaks.s.assign(1, 0.0f);
    peaks.M.assign(1, 0.0f);
    for (int k = 1; k <= found; ++k) {
        const PeakExtent extent = FindPeakExtent(indices[k], kCorvaneModelSettingsPeakTolerance);
        // The share test applies only to peaks with a usable extent; the others are kept.
        if (extent.iLeft > 0 && extent.fraction <= kLeastPeakShare) {
            continue;
        }
        // A maximum the extent walk cannot use keeps its own abscissa.
        const float s = extent.iLeft > 0 ? extent.sw : xs[k];
        peaks.s.push_back(s);
        peaks.M.push_back(ModelMassOfS(s));
    }
    // The placeholder is not counted: three peaks found and one skipped leave a size of 3 and n =
    // 2.
    peaks.n = static_cast<int>(peaks.s.size()) - 1;
    // A fresh record drops the placeholders too, so no half-filled lists go out.
    if (peaks.n < 1) {
        return CsPeakSpeciesRecord{};
    }
    peaks.bConverted = 1;
    return peaks;
}
