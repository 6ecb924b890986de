// The one-shot plots of the Display menu that replace the data display for
// one paint: the scans' temperatures and rotor speeds against time, and the
// histogram of the residuals; the switch of the histogram beside the
// residual plot; and the temperature check after a load.
#include <cmath>
#include <cstdio>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/speed_steps.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"

namespace {

enum class ScanQuantity { Temperature, RotorSpeed };

// Scans from this many on are drawn with the small symbols.
constexpr int kManyScans = 100;

// Whether the loaded set has scan records to plot (light-scattering
// measurements have none).
bool HasScanHeaders() {
    return nScans >= 1 && static_cast<int>(pScanHeaders.size()) > nScans &&
           static_cast<int>(piScanOrder.size()) > nScans;
}

// A new auxiliary plot in the data plot's place with the axis texts.
CWINPlot& NewAuxiliaryPlot(const char* xLabel, const char* yLabel) {
    const CurrentPlotsRecord& c = CurrentPlots;
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    pAuxiliaryPlot->Place(c.iPlotTop, c.iPlotLeft, c.iDataPlotBottom, c.iPlotRight);
    pAuxiliaryPlot->SetXLabel(xLabel);
    pAuxiliaryPlot->SetYLabel(yLabel);
    return *pAuxiliaryPlot;
}

// The temperature or rotor speed of every scan in display order against its
// elapsed time, shown at the next paint. The temperatures are joined by
// lines, the rotor speeds only when no rotor-speed profile is drawn over
// them. Nothing without scans.
void ShowScanCoursePlot(TXLAWindow& window, ScanQuantity quantity) {
    if (!HasScanHeaders()) {
        return;
    }
    FreeAuxiliaryDisplay();
    const int n = nScans;
    float* x = AuxiliaryCurves.NewArray(n);
    float* y = AuxiliaryCurves.NewArray(n);
    for (int i = 1; i <= n; ++i) {
        const ScanHeader& header = pScanHeaders[static_cast<std::size_t>(piScanOrder[i])];
        x[i] = static_cast<float>(header.dTime);
        y[i] = quantity == ScanQuantity::Temperature ? header.fTemperature : header.fRpm;
    }
    pAuxiliaryCurve =
        AuxiliaryCurves.NewCurve(AuxiliaryCurves.View(x, n), AuxiliaryCurves.View(y, n));
    const bool temperature = quantity == ScanQuantity::Temperature;
    CWINPlot& plot =
        NewAuxiliaryPlot("elapsed time (sec)", temperature ? "temperature (C)" : "rpm");
    plot.AddCurve(pAuxiliaryCurve);
    if (temperature || !pSpeedProfile) {
        plot.ToggleConnectPoints();
    }
    plot.SetCurveStyle(0, 6);
    plot.nSymbolSize = n >= kManyScans ? 5 : 10;
    bRpmOverlay = temperature ? 0 : 1;
    window.RequestRedraw();
}

// The histogram of the residuals as grey bars with the Gaussian of the same
// rms in red, shown at the next paint.
void ShowHistogramOnce(TXLAWindow& window) {
    const ResidualHistogramBins bins = ResidualHistogram(ResidualRms());
    const int m = bins.Count();
    if (m < 1) {
        return;
    }
    FreeAuxiliaryDisplay();
    float* centres = AuxiliaryCurves.NewArray(m);
    float* counts = AuxiliaryCurves.NewArray(m);
    float* gauss = AuxiliaryCurves.NewArray(m);
    float* left = AuxiliaryCurves2.NewArray(m);
    float* right = AuxiliaryCurves2.NewArray(m);
    for (int j = 0; j < m; ++j) {
        const auto k = static_cast<std::size_t>(j);
        centres[j + 1] = bins.centres[k];
        counts[j + 1] = bins.counts[k];
        gauss[j + 1] = bins.gauss[k];
        left[j + 1] = bins.left[k];
        right[j + 1] = bins.right[k];
    }
    CVector* x = AuxiliaryCurves.View(centres, m);
    pAuxiliaryCurve = AuxiliaryCurves.NewCurve(x, AuxiliaryCurves.View(counts, m));
    CCurve* comparison = AuxiliaryCurves.NewCurve(x, AuxiliaryCurves.View(gauss, m));
    CWINPlot& plot = NewAuxiliaryPlot("residual value", "frequency");
    plot.AddCurve(pAuxiliaryCurve);
    plot.AddCurve(comparison);
    plot.ToggleConnectPoints();
    plot.SetCurveStyle(0, 21);
    plot.SetCurveBarEdges(0, left, right, m);
    plot.SetCurveColor(0, platform::rgb(100, 100, 100));
    plot.SetCurveStyle(1, 12);
    plot.SetCurveColor(1, platform::rgb(255, 0, 0));
    window.RequestRedraw();
}

bool AskAuxiliaryPreference(const char* question) {
    return platform::messageBox(question, "SET PREFERENCE", {platform::Buttons::YesNo}) ==
           platform::IdYes;
}

}  // namespace

void TXLAWindow::CmShowTemperaturePlot() {
    ShowScanCoursePlot(*this, ScanQuantity::Temperature);
}

void TXLAWindow::CmShowRotorSpeedPlot() {
    ShowScanCoursePlot(*this, ScanQuantity::RotorSpeed);
}

void TXLAWindow::CmShowResidualsHistogram() {
    const char* question = bShowResidualsHistogram ? "switch default histogram display off?"
                                                   : "switch default histogram display on?";
    if (AskAuxiliaryPreference(question)) {
        bShowResidualsHistogram = !bShowResidualsHistogram;
        platform::mainWindow().checkItem(943, bShowResidualsHistogram);
        LayoutAndDrawDataPlots();
        platform::mainWindow().invalidate(true);
    } else if (nScans >= 1) {
        ShowHistogramOnce(*this);
    }
}

bool TXLAWindow::CheckTemperatureFluctuations(float maxDeviation) {
    if (!HasScanHeaders()) {
        return true;
    }
    const auto temperature = [](int i) {
        return pScanHeaders[static_cast<std::size_t>(piScanOrder[i])].fTemperature;
    };
    const float reference = temperature(1);
    for (int i = 2; i <= nScans; ++i) {
        if (std::fabs(temperature(i) - reference) > maxDeviation) {
            CmShowTemperaturePlot();
            char text[100];
            std::snprintf(text, sizeof text, "temperature fluctuations exceed %.1f degrees",
                          maxDeviation);
            PlayErrorSound();
            platform::messageBox(text, "ERROR", {platform::Buttons::Ok, platform::Icon::Stop});
            EndSound();
            RequestRedraw();
            return false;
        }
    }
    return true;
}
