#include "data/parked_data_set.h"

#include <utility>

#include "data/common_grid.h"
#include "data/initial_profile.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "numerics/arrays.h"
#include "state/solution_params.h"

ParkedDataSet::ParkedDataSet(Parks parks)
    : initialProfile_(parks == Parks::ScansAndInitialProfile) {
    if (LoadHooks.parkAnalysis) {
        analysis_ = LoadHooks.parkAnalysis();
    }
    // The per-species grid arrays are sized for the parked set and hold
    // nothing that a run does not compute again.
    FreeComponentGridArrays();
    // The limits and the temperature stay in force for the new set (a
    // series sets its limits before it generates).
    fitLeft_ = FitLeftLim;
    fitRight_ = FitRightLim;
    rt_ = fRT;
    temperature_ = SolutionParams.fTemperature;
    Swap();
    parked_ = true;
    // What the set's owners derived from it (plots, the continuous analysis,
    // the nonlinear-detection copies) goes as with any new set; the
    // distribution shown was taken aside above.
    FreeDataSet();
    if (initialProfile_) {
        FreeInitialProfile();
    }
}

ParkedDataSet::~ParkedDataSet() {
    if (!parked_) {
        return;
    }
    // Curves view vectors, which view the arrays: release in that order.
    dataCurves_.clear();
    thirdCurves_.clear();
    fitCurves_.clear();
    residualCurves_.clear();
    radiusVectors_.clear();
    dataVectors_.clear();
    thirdVectors_.clear();
    fitVectors_.clear();
    residualVectors_.clear();
    for (int i = 1; i < static_cast<int>(points_.size()); ++i) {
        for (std::vector<float*>* arrays :
             {&radius_, &data_, &third_, &fit_, &component_, &residuals_}) {
            free_vector((*arrays)[i], 1, points_[i]);
        }
    }
    if (ownGrid_) {
        for (int i = 1; i < static_cast<int>(gridData_.size()); ++i) {
            free_vector(gridData_[i], 1, gridPoints_);
        }
        free_vector(gridRadius_, 1, gridPoints_);
    }
    free_vector(gridMean_, 1, gridPoints_);
    free_vector(scanMean_, 1, nScans_);
    free_vector(tiNoise_, 1, gridPoints_);
    free_vector(tiNoiseRemoved_, 1, gridPoints_);
    free_vector(riNoise_, 1, nScans_);
    for (float* profile : {initialRadius_, initialData_, initialMeasured_, initialThird_}) {
        free_vector(profile, 1, initialPoints_);
    }
}

void ParkedDataSet::PutBack() {
    if (!parked_) {
        return;
    }
    FreeDataSet();
    if (initialProfile_) {
        FreeInitialProfile();
    }
    Swap();
    parked_ = false;
    FitLeftLim = fitLeft_;
    FitRightLim = fitRight_;
    fRT = rt_;
    SolutionParams.fTemperature = temperature_;
    AllocComponentGridArrays();
    // Whatever was set up for the data (a distribution's kernels) was
    // released with the set that failed; the distribution shown with the
    // set comes back beside its data plots.
    bDataChanged = 1;
    CallHook(LoadHooks.buildHistogramCurves);
    CallHook(LoadHooks.clearFitCurves);
    CallHook(LoadHooks.buildDataPlots);
    CallHook(LoadHooks.redrawDataPlot);
    if (analysis_) {
        analysis_->PutBack();
        analysis_.reset();
    }
}

void ParkedDataSet::Swap() {
    using std::swap;
    swap(nScans, nScans_);
    swap(pScanHeaders, headers_);
    swap(pnPoints, points_);
    swap(ppRadius, radius_);
    swap(ppData, data_);
    swap(ppThirdColumn, third_);
    swap(ppFit, fit_);
    swap(ppComponentSignal, component_);
    swap(ppResiduals, residuals_);
    swap(piScanOrder, order_);
    swap(piFitFirst, fitFirst_);
    swap(piFitLast, fitLast_);
    swap(ppFileNames, names_);
    swap(ppFilePaths, paths_);
    swap(pDlsHeaders, dlsHeaders_);
    swap(ppRadiusVectors, radiusVectors_);
    swap(ppDataVectors, dataVectors_);
    swap(ppThirdVectors, thirdVectors_);
    swap(ppFitVectors, fitVectors_);
    swap(ppResidualVectors, residualVectors_);
    swap(ppDataCurves, dataCurves_);
    swap(ppThirdCurves, thirdCurves_);
    swap(ppFitCurves, fitCurves_);
    swap(ppResidualCurves, residualCurves_);
    swap(dSignalPerConc, signalPerConc_);
    swap(bDataChanged, dataChanged_);
    swap(bDlsData, dlsData_);
    swap(bAltScanFormat, altScanFormat_);
    swap(bAbsorbanceData, absorbance_);
    swap(bInterferenceData, interference_);
    swap(bIntensityData, intensity_);
    swap(bFluorescenceData, fluorescence_);
    swap(szDataFolder, folder_);
    swap(szTmpParamsPath, tmpParams_);
    swap(szNotesPath, notes_);
    swap(szSdistPath, sdist_);
    if (initialProfile_) {
        swap(nInitialPoints, initialPoints_);
        swap(pInitialRadius, initialRadius_);
        swap(pInitialData, initialData_);
        swap(pInitialMeasured, initialMeasured_);
        swap(pInitialThird, initialThird_);
        swap(InitialProfileHeader, initialHeader_);
    }
    swap(pGridRadius, gridRadius_);
    swap(nGridPoints, gridPoints_);
    swap(pGridMean, gridMean_);
    swap(pScanMean, scanMean_);
    swap(ppGridData, gridData_);
    swap(pTINoise, tiNoise_);
    swap(pTINoiseRemoved, tiNoiseRemoved_);
    swap(pRINoise, riNoise_);
    swap(fGridMeanSum, gridMeanSum_);
    swap(fGridMeanCount, gridMeanCount_);
    swap(iGridFitFirst, gridFitFirst_);
    swap(iGridFitLast, gridFitLast_);
    swap(bNeedsCommonGrid, ownGrid_);
}
