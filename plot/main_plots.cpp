// Building, laying out and redrawing the main window's data and residual
// plots, the residuals and the per-scan rms file.
#include "plot/main_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/scan_file.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"
#include "plot/data_plot_zoom.h"
#include "plot/residual_histogram.h"
#include "plot/scan_colors.h"

CurrentPlotsRecord CurrentPlots;
int nCurrentSymbolSize = 2;
std::uint8_t bDataLinesMode = 0;
std::uint8_t bShowResidualsBitmap = 0;
std::uint8_t bShowResidualsHistogram = 0;
std::uint8_t bWriteScanRms = 1;
int iWorstRmsScan = 0;

bool RecordHasFit(int s) {
    return CurrentPlots.iSoleFittedRecord == 0 || s == CurrentPlots.iSoleFittedRecord;
}

const char* DlsAxisText(bool fieldAcf) {
    return fieldAcf ? "g(1) field autocorrelation " : "g(2)-1 intensity autocorrelation ";
}

namespace {

// More interference scans than this are drawn as lines.
constexpr int kMaxInterferenceScansAsSymbols = 50;

const char* DataAxisText() {
    if (bAbsorbanceData && !bFluorescenceData) {
        return "absorbance [OD]";
    }
    if (bIntensityData) {
        return "intensity";
    }
    if (bFluorescenceData) {
        return "fluorescence counts";
    }
    if (bInterferenceData) {
        return "fringes";
    }
    if (bDlsData) {
        return DlsAxisText(DlsDataAreFieldAcf());
    }
    return nullptr;
}

void AddHistogramCurves(CWINPlot& plot) {
    if (!ResidualHistogramState.pBarsCurve) {
        return;
    }
    plot.AddCurve(ResidualHistogramState.pBarsCurve.get());
    plot.SetCurveStyle(0, 21);
    plot.SetCurveBarEdges(0, ResidualHistogramState.LeftEdges1Based(),
                          ResidualHistogramState.RightEdges1Based(), ResidualHistogramState.nBins);
    plot.SetCurveColor(0, platform::rgb(100, 100, 100));
    plot.AddCurve(ResidualHistogramState.pGaussCurve.get());
    plot.SetCurveStyle(1, 12);
    plot.SetCurveColor(1, platform::rgb(255, 0, 0));
}

}  // namespace

void DeleteDataPlots() {
    CurrentPlots.pDataPlot.reset();
    CurrentPlots.pResidualPlot.reset();
    CurrentPlots.pHistogramPlot.reset();
    // The zoom levels belong to the plot of the old data.
    EmptyZoomStack();
}

void LayoutDataPlots() {
    CurrentPlotsRecord& c = CurrentPlots;
    if (c.pDataPlot) {
        c.pDataPlot->Place(c.iPlotTop, c.iPlotLeft, c.iDataPlotBottom, c.iPlotRight);
    }
    const int top = c.iResidualPlotTop + (bShowResidualsBitmap ? nScans : 0);
    const bool histogram = bShowResidualsHistogram && !bDlsData;
    if (c.pResidualPlot) {
        c.pResidualPlot->Place(top, c.iPlotLeft, c.iPlotBottom,
                               histogram ? c.iPlotRight - c.iHistogramWidth : c.iPlotRight);
    }
    if (histogram && c.pHistogramPlot) {
        c.pHistogramPlot->bNoYTicks = 1;
        c.pHistogramPlot->Place(c.iResidualPlotTop, c.iPlotRight - c.iHistogramWidth + 10,
                                c.iPlotBottom, c.iPlotRight);
    }
}

void LayoutAndDrawDataPlots() {
    LayoutDataPlots();
    for (CWINPlot* plot : {CurrentPlots.pDataPlot.get(), CurrentPlots.pResidualPlot.get(),
                           CurrentPlots.pHistogramPlot.get()}) {
        if (plot) {
            plot->Draw();
        }
    }
}

void PlaceDataPlotFullHeight() {
    const CurrentPlotsRecord& c = CurrentPlots;
    if (c.pDataPlot) {
        c.pDataPlot->Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
        c.pDataPlot->Draw();
    }
}

void PlaceResidualPlotFullHeight() {
    const CurrentPlotsRecord& c = CurrentPlots;
    if (c.pResidualPlot) {
        c.pResidualPlot->Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
        c.pResidualPlot->Draw();
    }
}

void BuildDataPlots() {
    if (nScans < 1 || static_cast<int>(ppDataCurves.size()) <= 1 || !ppDataCurves[1]) {
        return;
    }
    DeleteDataPlots();
    CurrentPlotsRecord& c = CurrentPlots;
    c.pDataPlot = std::make_unique<CWINPlot>();
    c.pResidualPlot = std::make_unique<CWINPlot>();
    if (!bDlsData) {
        c.pHistogramPlot = std::make_unique<CWINPlot>();
    }
    LayoutDataPlots();
    CWINPlot& data = *c.pDataPlot;
    CWINPlot& residuals = *c.pResidualPlot;
    const int dataStyle = bFluorescenceData || bDataLinesMode ? -1 : 6;
    for (int i = 1; i <= nScans; ++i) {
        const int s = piScanOrder[i];
        data.AddCurve(ppDataCurves[s].get());
        data.SetCurveStyle(i - 1, dataStyle);
        data.SetCurveColor(i - 1, ScanColor(i));
        residuals.AddCurve(ppResidualCurves[s].get());
        residuals.SetCurveStyle(i - 1, -1);
        residuals.SetCurveColor(i - 1, ScanColor(i));
    }
    if (bIntensityData) {
        for (int i = 1; i <= nScans && i < static_cast<int>(ppThirdCurves.size()); ++i) {
            if (!ppThirdCurves[piScanOrder[i]]) {
                continue;
            }
            const int k = data.nCurves;
            data.AddCurve(ppThirdCurves[piScanOrder[i]].get());
            data.SetCurveStyle(k, 7);
            data.SetCurveColor(k, ScanColor(i));
        }
    }
    if (bInterferenceData) {
        data.nSymbolSize = 0;
        if (nScans > kMaxInterferenceScansAsSymbols) {
            for (int k = 0; k < data.nCurves; ++k) {
                data.SetCurveStyle(k, -1);
            }
        }
    } else {
        data.nSymbolSize = nCurrentSymbolSize;
    }
    data.ShowRightAxisLabels();
    if (c.pHistogramPlot) {
        AddHistogramCurves(*c.pHistogramPlot);
    }
    if (const char* text = DataAxisText()) {
        data.SetYLabel(text);
        residuals.SetYLabel(bAbsorbanceData && !bFluorescenceData ? "residuals [OD]" : text);
    }
}

void SetDataCurveStyles(CWINPlot& plot, int style) {
    for (int k = 0; k < std::min(nScans, plot.nCurves); ++k) {
        plot.SetCurveStyle(k, style);
    }
}

void BuildHistogramPlot() {
    if (bDlsData) {
        return;
    }
    BuildHistogramCurves();
    CurrentPlots.pHistogramPlot = std::make_unique<CWINPlot>();
    LayoutDataPlots();
    AddHistogramCurves(*CurrentPlots.pHistogramPlot);
}

void UpdateResidualHistogram() {
    if (bDlsData || !bShowResidualsHistogram || !CurrentPlots.pHistogramPlot || nScans < 1) {
        return;
    }
    BuildHistogramPlot();
    CurrentPlots.pHistogramPlot->Rescale();
    CurrentPlots.pHistogramPlot->Draw();
}

void RedrawDataPlot(bool rescale) {
    if (!CurrentPlots.pDataPlot) {
        return;
    }
    if (rescale) {
        CurrentPlots.pDataPlot->Rescale();
    }
    CurrentPlots.pDataPlot->Draw();
}

PlotMetafile DataPlotMetafile() {
    return CurrentPlots.pDataPlot ? CurrentPlots.pDataPlot->hMetafile : nullptr;
}

PlotMetafile ResidualPlotMetafile() {
    return CurrentPlots.pResidualPlot ? CurrentPlots.pResidualPlot->hMetafile : nullptr;
}

PlotMetafile HistogramPlotMetafile() {
    return CurrentPlots.pHistogramPlot ? CurrentPlots.pHistogramPlot->hMetafile : nullptr;
}

namespace {

// Every residual (data minus fit, inside the fitting limits when both are
// set; none for a record without a fit of its own). True when the fitting
// limits are set.
bool ComputeResiduals() {
    const bool windowed = FitLeftLim != 0 && FitRightLim != 0;
    for (int s = 1; s <= nScans; ++s) {
        float* r = ppResiduals[s];
        const float* data = ppData[s];
        const float* fit = ppFit[s];
        if (!r || !data || !fit) {
            continue;
        }
        int first = 1, last = pnPoints[s];
        if (windowed) {
            ScanFitWindow(s, &first, &last);
        }
        if (!RecordHasFit(s)) {
            last = 0;
        }
        for (int k = 1; k <= pnPoints[s]; ++k) {
            r[k] = k >= first && k <= last ? data[k] - fit[k] : 0.0f;
        }
    }
    return windowed;
}

// The rows of the per-scan rms file (file name and rms of each scan in time
// order) and the scan with the largest rms, kept in iWorstRmsScan.
std::string ScanRmsRows() {
    iWorstRmsScan = 0;
    float worst = 0;
    std::string rows;
    for (int p = 1; p <= nScans; ++p) {
        const int s = piScanOrder[p];
        int first, last;
        ScanFitWindow(s, &first, &last);
        float sum = 0, count = 0;
        for (int k = first; k <= last && ppResiduals[s]; ++k) {
            sum += ppResiduals[s][k] * ppResiduals[s][k];
            count += 1;
        }
        if (count == 0) {
            PlayInfoSound();
            break;
        }
        const float rms = std::sqrt(sum / count);
        char value[32];
        std::snprintf(value, sizeof value, "%e", static_cast<double>(rms));
        rows += ppFilePaths[s] + " \t" + value + "\n";
        if (rms > worst) {
            worst = rms;
            iWorstRmsScan = s;
        }
    }
    return rows;
}

// Whether the per-scan rms describes the residuals of a fit: a model has
// been computed for the loaded data, the fitting limits are set and every
// record has a fit. Residuals against no fit (a set just loaded) name no
// worst scan.
bool ScanRmsApplies(bool windowed) {
    return windowed && CurrentPlots.bFitCurvesValid && CurrentPlots.iSoleFittedRecord == 0;
}

}  // namespace

void UpdateResiduals(bool rescale) {
    CWINPlot* plot = CurrentPlots.pResidualPlot.get();
    if (!plot || nScans < 1) {
        return;
    }
    const bool windowed = ComputeResiduals();
    if (rescale) {
        if (windowed) {
            plot->SetXRangeAutoY(FitLeftLim, FitRightLim);
        } else {
            plot->Rescale();
        }
    }
    // The worst scan follows every recomputation, so that it is never that
    // of residuals gone by; the file is written only with a result.
    if (ScanRmsApplies(windowed)) {
        ScanRmsRows();
    }
    plot->Draw();
}

void WriteScanRms() {
    if (!CurrentPlots.pResidualPlot || nScans < 1) {
        return;
    }
    const bool windowed = ComputeResiduals();
    if (!ScanRmsApplies(windowed)) {
        return;
    }
    // The worst scan is the fit's whether or not its file can be written.
    const std::string rows = ScanRmsRows();
    // Data that came from no folder have no file to describe.
    if (!bWriteScanRms || szDataFolder.empty()) {
        return;
    }
    const std::string path = szDataFolder + "ScanRms.dat";
    const platform::WriteResult result = platform::replaceFileWhole(path, rows);
    if (!result) {
        SayCompanionWriteFailed("could not open ScanRms file " + path, "ERROR", path, result);
        bWriteScanRms = 0;
    }
}
