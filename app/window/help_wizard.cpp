// The help wizard: after an interactive Run or Fit it inspects the residuals,
// the meniscus and bottom estimates and the ends of a c(s)-type distribution
// and explains, together in one message box, the usual causes of a poor fit.
// It changes nothing.
#include <cmath>
#include <cstddef>
#include <string>

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/linear_pieces_integral.h"
#include "fitting/rmsd.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kFooter =
    "\n\n\n(to switch off wizard messages, use menu Help->Info and Wizard Messages)";

constexpr const char* kLargeResiduals =
    "Residuals seem larger than typically expected for the interference and absorbance optical "
    "system\n(However, if the total loading signal >> 1, the residuals may be fine, but should "
    "not exceed 0.1%% of the total loading signal).";
constexpr const char* kMeniscusResiduals =
    "Residuals close to meniscus are significantly larger than elsewhere.\nThis could indicate "
    "(a) problems with the model, (b) initial convection.\n\n*(a) Model problems that frequently "
    "show up in this region include wrong position of the meniscus,\n     too tight left fitting "
    "limits (too close to optical artifacts at meniscus),\n     unaccounted for "
    "concentration-dependent non-ideality (usually at concentrations > 1 mg/ml),\n     or "
    "unaccounted for small species.\n\n*(b) Initial convection may be caused by misalignment of "
    "the cell, or non-uniform temperature at the \n     start of the run.  The latter may "
    "sometimes be diagnosed also from the temperature plot showing large (> 0.5C) initial "
    "variation.";
constexpr const char* kBottomResiduals =
    "Residuals close to bottom are significantly larger than elsewhere.\nFrequently this arises "
    "from improperly modeled backdiffusion, either from \n\n**the data containing "
    "back-diffusion that is not modeled\n(for example, from the bottom position in the model "
    "being at too high radii or from lack of smaller species in \nthe model)\n\n** or from "
    "back-diffusion in the model but not in the real data (in which case the bottom position in "
    "the model\nmay be too far to the left [too close to the fitting limit])";
constexpr const char* kMeniscusAtLimit =
    "Meniscus estimate has reached max/min value. \nThis may indicate that a better fit would be "
    "achieved when relaxing the max/min constraint.\n If the max/min settings are adjusted "
    "purposely as extreme values of the physically possible range\n (from graphical inspection "
    "of clearly discernable air and solvent range), \nthis suggests that there may have been "
    "convection.";
constexpr const char* kBottomAtLimit =
    "Bottom estimate has reached max/min value. \nThis may indicate that a better fit would be "
    "achieved when relaxing the max/min constraint.\n If the min settings are adjusted purposely "
    "as extreme values of the physically possible range\n (the minimum from graphical "
    "inspection of clearly identifiable solvent range [the maximum is usually not possible to "
    "visually discern]), \nthis suggests that there may be a problem with the model.";

constexpr const char* kRisingAtMin =
    "Distribution value at min value is going up.  Assuming default distribution settings, "
    "this indicates that there's something smaller sedimenting that has not been captured in "
    "this range of the distribution.\n To fix this, set smin to a lower value (mabye 0).";
constexpr const char* kRisingAtMax =
    "Distribution value at max value is going up.  This indicates that the distribution range "
    "is too small.\n(When setting the max value higher, you may sometimes want to consider "
    "increasing the resolution, as well, or changing the type of grid [linear/log])";
// A share of the distribution in its end interval above this is worth a word.
constexpr double kEndShare = 0.01;

// The remarks of one Run or Fit, "%%" standing for "%", shown together in one
// box with the footer after the error sound, so that they do not stack up.
class WizardRemarks {
  public:
    void Add(const char* message) {
        if (!text_.empty()) {
            text_ += "\n\n";
        }
        for (const char* c = message; *c; ++c) {
            text_ += *c;
            if (c[0] == '%' && c[1] == '%') {
                ++c;
            }
        }
    }
    void Show() const {
        if (text_.empty()) {
            return;
        }
        PlayErrorSound();
        platform::messageBox(text_ + kFooter, "Help Wizard");
    }

  private:
    std::string text_;
};

// The rms of fit minus data over the first (meniscus side) or last (bottom
// side) tenth of every scan's fitting window, all scans together.
float EdgeRms(bool meniscusSide) {
    double sum = 0.0;
    long count = 0;
    for (int i = 1; i <= nScans; ++i) {
        if (!ppData[i] || !ppFit[i]) {
            continue;
        }
        const int f = piFitFirst[i];
        const int l = piFitLast[i];
        if (l < f) {
            continue;
        }
        const int w = (l - f) / 10;
        const int first = meniscusSide ? f : l - w;
        const int last = meniscusSide ? f + w : l;
        for (int j = first; j <= last; ++j) {
            const double d = ppFit[i][j] - ppData[i][j];
            sum += d * d;
            ++count;
        }
    }
    return static_cast<float>(std::sqrt(count > 0 ? sum / count : sum));
}

// A distribution over s of the plain c(s) kind, whose ends tell whether its
// range was wide enough.
bool IsPlainSDistribution() {
    if (!bModelContinuous || bModelVanHoldeWeischet || bModelLsgStarPlusDiscrete ||
        (bModelHybrid && bHybridDiscreteComponent) || bModelElectroLsgV || bModelZoneLsgStar ||
        ModelIsTwoDimensional() || bModelContiSPlusDiscrete || bDiscreteComponentByMass ||
        bModelLsGStar || bModelContiSDiscreteFromEst) {
        return false;
    }
    return bModelContinuousInS || bModelHybrid || bModelContiV || bModelConformational ||
           bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike ||
           bModelBimodalPlusDiscrete || bModelBimodal || BufferSedParams.bBufferMismatchOn ||
           bModelContiSMsTable || bModelContiSInvariantD || bModelLinearRods;
}

// The area of the distribution between a and b with the total of the whole
// grid (a discrete first point left out); both 0 when the area is.
LinearPiecesIntegral DistributionBetween(float a, float b) {
    const int first = FirstGridPointIsDiscrete() ? 2 : 1;
    LinearPiecesIntegral r =
        IntegrateLinearPieces(ContiArrays[0], ContiArrays[1], first, nKernelComponents, a, b);
    if (r.area == 0) {
        r.total = 0;
    }
    return r;
}

// A distribution still rising at either end of its grid.
void CheckDistributionEnds(WizardRemarks& remarks) {
    const int n = nKernelComponents;
    if (!IsPlainSDistribution() || !ContiArrays[0] || !ContiArrays[1] || n <= 2) {
        return;
    }
    const float* s = ContiArrays[0];
    const float* c = ContiArrays[1];
    if (c[2] < c[1]) {
        const LinearPiecesIntegral end = DistributionBetween(s[1], s[2]);
        if (end.area > kEndShare * end.total) {
            remarks.Add(kRisingAtMin);
        }
    }
    if (c[n] > c[n - 1]) {
        const double end = DistributionBetween(s[n - 1], s[n]).area;
        const double rest = DistributionBetween(s[2], s[n]).area;
        if (end > kEndShare * rest) {
            remarks.Add(kRisingAtMax);
        }
    }
}

}  // namespace

void TXLAWindow::HelpWizard() {
    if (bEqTestMode || bRealtimeUpdate || bDlsData || bMonteCarloRunning || bBatchMode) {
        return;
    }
    WizardRemarks remarks;
    const float rmsd = CalculateRmsd();
    if (rmsd > 0.02f) {
        remarks.Add(kLargeResiduals);
    }
    if (1.5f * rmsd < EdgeRms(true)) {
        remarks.Add(kMeniscusResiduals);
    }
    if (1.5f * rmsd < EdgeRms(false)) {
        remarks.Add(kBottomResiduals);
    }
    if (ModelParams.pFloated[13] && (Meniscus.fValue == FitControl.fMeniscusMax ||
                                     Meniscus.fValue == FitControl.fMeniscusMin)) {
        remarks.Add(kMeniscusAtLimit);
    }
    if (ModelParams.pFloated[14] &&
        (Bottom.fValue == FitControl.fBottomMax || Bottom.fValue == FitControl.fBottomMin)) {
        remarks.Add(kBottomAtLimit);
    }
    CheckDistributionEnds(remarks);
    remarks.Show();
}
