#include "app/commands/parked_model_settings.h"

#include <algorithm>

#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/gs_extrapolation.h"
#include "fitting/meniscus_bottom_limits.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"

namespace {

// The menu item that carries the mark of the M and s parameterization.
constexpr int kFitMandSItem = 217;

// The switches the parameter dialogs (the variants' included) and their
// checks set beside the parameter vector.
std::uint8_t* const kDialogSwitches[] = {
    &bLocalBaseline,
    &bLocalBottom,
    &bLocalMeniscus,
    &bNonidealComponent1,
    &bInvertedZoneLoading,
    &bClaverie,
    &bMovingHat,
    &bLogGrid,
    &b2DPlotDvsS,
    &b2DPlotFf0vsM,
    &b2DPlotMvsS,
    &b2DPlotRhvsS,
    &bHybridDiscreteComponent,
    &bContiNonidUseCommonGrid,
    &bDlsLinearDGrid,
    &bDlsLogDGrid,
    &bDlsLogRhGrid,
    &bDlsLinearDistribution,
    &bConsecutiveSubsets,
    &bFitBoundaryFractions,
    &bSyntheticBoundary,
    &bMeniscusBottomLimitsKnown,
};

}  // namespace

ParkedModelSettings::ParkedModelSettings()
    : meniscus_(Meniscus),
      bottom_(Bottom),
      baseline_(Baseline),
      fitLeft_(FitLeftLim),
      fitRight_(FitRightLim),
      rangesUserSet_(bMeniscusBottomRangesUserSet),
      params_(ModelParams),
      species_(DiscreteSpecies),
      slot20_(ExtraSlot20),
      slot21_(ExtraSlot21),
      slot22_(ExtraSlot22),
      lamella_(LamellaWidth),
      startTime_(fStartTime),
      fitStartTime_(bFitStartTime),
      association_(AssocParams),
      fitControl_(FitControl),
      solution_(SolutionParams),
      linearAmplitudes_(bLinearAmplitudes),
      linearBaseline_(bLinearBaseline),
      riNoise_(bFitRINoise),
      localConc_(bLocalConc),
      contiMin_(fContiMin),
      contiMax_(fContiMax),
      contiResolution_(fContiResolution),
      contiConfidence_(fContiConfidenceLevel),
      confidence_(fConfidenceLevel),
      contiFf0_(fContiFf0),
      contiFf0Floated_(bContiFf0Floated),
      signalPerConc_(dSignalPerConc),
      hybridThreshold_(dHybridLsgThreshold),
      regWeight2D_(fRegWeight2D),
      electrophoresisLength_(fElectrophoresisLength) {
    for (const std::uint8_t* flag : kDialogSwitches) {
        switches_.push_back(*flag);
    }
    std::copy(std::begin(fExtinctionSpecies), std::end(fExtinctionSpecies), extinction_);
    std::copy(std::begin(ExtraParams), std::end(ExtraParams), extraParams_);
    std::copy(std::begin(pExtraValue), std::end(pExtraValue), extraValue_);
    std::copy(std::begin(pExtraFloated), std::end(pExtraFloated), extraFloated_);
}

void ParkedModelSettings::PutBack(TXLAWindow& window) const {
    Meniscus = meniscus_;
    Bottom = bottom_;
    Baseline = baseline_;
    FitLeftLim = fitLeft_;
    FitRightLim = fitRight_;
    bMeniscusBottomRangesUserSet = rangesUserSet_;
    ModelParams = params_;
    DiscreteSpecies = species_;
    ExtraSlot20 = slot20_;
    ExtraSlot21 = slot21_;
    ExtraSlot22 = slot22_;
    LamellaWidth = lamella_;
    fStartTime = startTime_;
    bFitStartTime = fitStartTime_;
    AssocParams = association_;
    FitControl = fitControl_;
    SolutionParams = solution_;
    bLinearAmplitudes = linearAmplitudes_;
    bLinearBaseline = linearBaseline_;
    bFitRINoise = riNoise_;
    bLocalConc = localConc_;
    fContiMin = contiMin_;
    fContiMax = contiMax_;
    fContiResolution = contiResolution_;
    fContiConfidenceLevel = contiConfidence_;
    fConfidenceLevel = confidence_;
    fContiFf0 = contiFf0_;
    bContiFf0Floated = contiFf0Floated_;
    std::copy(std::begin(extraParams_), std::end(extraParams_), ExtraParams);
    std::copy(std::begin(extraValue_), std::end(extraValue_), pExtraValue);
    std::copy(std::begin(extraFloated_), std::end(extraFloated_), pExtraFloated);
    for (std::size_t k = 0; k < switches_.size(); ++k) {
        *kDialogSwitches[k] = switches_[k];
    }
    dSignalPerConc = signalPerConc_;
    dHybridLsgThreshold = hybridThreshold_;
    fRegWeight2D = regWeight2D_;
    fElectrophoresisLength = electrophoresisLength_;
    std::copy(std::begin(extinction_), std::end(extinction_), fExtinctionSpecies);
    // Parameters may have moved the limits with the cell: their indexes
    // follow the limits given back.
    if (nScans > 0) {
        if (FitLeftLim != 0) {
            ApplyLeftFitLimit();
        }
        if (FitRightLim != 0) {
            ApplyRightFitLimit();
        }
    }
    platform::mainWindow().checkItem(kFitMandSItem, FitControl.bParamsAsM != 0);
    CallHook(LoadHooks.showNoiseButtons, &window, FitControl.bFitTINoise || bFitRINoise);
    window.RequestRedraw();
}
