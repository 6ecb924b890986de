#include "app/window/window_paint.h"

#include "app/commands/load_commands.h"
#include "app/commands/realtime_watch.h"
#include "app/window/distribution_paint.h"
#include "app/window/marker_lines.h"
#include "app/window/mstar_window.h"
#include "app/window/peak_labels.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/speed_steps.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/eq_test_plots.h"
#include "equilibrium/mstar_state.h"
#include "fitting/fit_info_text.h"
#include "fitting/rmsd.h"
#include "numerics/scoped_value.h"
#include "plot/auxiliary_plots.h"
#include "plot/extrapolation_plot.h"
#include "plot/fit_curve_overlay.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "plot/scan_colors.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"

bool bFullRepaintPending = false;
std::string szRunWaitsKeys;
bool bAuxiliaryPlotShown = false;
bool bPlannerPlotShown = false;
int nClientWidth = 0;
int nClientHeight = 0;

namespace {

// Set while Paint runs: anything Paint calls that would paint again (a box
// that lets the window system repaint) finds the paint declined.
bool bPaintRunning = false;

// The data plot with its markers and overlays, then the residual plot with
// the residual bitmap and the histogram.
void PaintDataDisplay(platform::Canvas& dc, platform::Size client) {
    const CurrentPlotsRecord& c = CurrentPlots;
    if (bEqTestPlotsActive) {
        // The EQ TEST's plots stand in the data plots' places: no markers,
        // fits or residuals of their own.
        PlayPlotPicture(dc, DataPlotMetafile());
        PlayPlotPicture(dc, PaintEqTestPlot());
        PlayPlotPicture(dc, ResidualPlotMetafile());
        return;
    }
    if (c.bShowData) {
        PlayPlotPicture(dc, DataPlotMetafile());
        if (c.pDataPlot) {
            DrawDataPlotMarkers(dc, *c.pDataPlot, client, MarkerSet::Paint);
            PlayDataPlotOverlays(dc, *c.pDataPlot);
        }
    }
    if (!c.bShowResiduals) {
        return;
    }
    UpdateResiduals(true);
    PlayPlotPicture(dc, ResidualPlotMetafile());
    if (bShowResidualsBitmap && !bEqTestMode) {
        dc.save();
        dc.setMapping(platform::Mapping{});
        DrawResidualsBitmap(dc, client);
        dc.restore();
    }
    if (bShowResidualsHistogram && !bEqTestMode) {
        UpdateResidualHistogram();
        PlayPlotPicture(dc, HistogramPlotMetafile());
    }
}

// The first data display painted after Run or Fit shows the fit information
// with the rmsd of the fit now held; later repaints leave it out. While a run
// waits for the user, every repaint shows it for the step just computed, and
// the information the run's end will show stays pending.
void PaintPendingFitInfo(platform::Canvas& dc, bool runWaits) {
    if (!(bFitInfoPending || runWaits) || bEqTestMode) {
        return;
    }
    CalculateRmsd();
    DrawFitInfoLines(dc);
    if (!runWaits) {
        bFitInfoPending = 0;
    }
}

// The keys a waiting run listens to, in red below the fit information, so
// that a run that waits does not look as if it hung.
void PaintRunWaitsKeys(platform::Canvas& dc, bool runWaits) {
    constexpr platform::Point kAt{10, 290};
    if (!runWaits || szRunWaitsKeys.empty()) {
        return;
    }
    dc.save();
    dc.setMapping(platform::Mapping{});
    dc.setFont(platform::Font{});
    dc.setTextAlign(platform::AlignLeft | platform::AlignTop);
    dc.setTextColor(platform::rgb(200, 0, 0));
    dc.setBackgroundColor(platform::rgb(255, 255, 255));
    dc.setTransparentBackground(false);
    dc.setRasterOp(platform::RasterOp::Copy);
    dc.textOut(kAt, szRunWaitsKeys);
    dc.restore();
}

// The one-shot auxiliary display in place of the data display: the plot,
// the rpm(t) course of the rotor-speed profile over the rotor-speed plot, and
// the second plot.
void PaintAuxiliaryDisplay(platform::Canvas& dc) {
    if (!bAuxiliaryFixedScale) {
        pAuxiliaryPlot->Rescale();
    }
    pAuxiliaryPlot->Draw();
    PlayPlotPicture(dc, pAuxiliaryPlot->hMetafile);
    if (bEqTestHighlight && pAuxiliaryCurve && iEqTestSeries >= 0 &&
        iEqTestSeries < EqTestSeries.nSeries()) {
        const EqSeries& s = EqTestSeries.series[static_cast<std::size_t>(iEqTestSeries)];
        PlayPlotPicture(dc,
                        pAuxiliaryPlot->MakeCurveRangeMetafile(*pAuxiliaryCurve, s.first, s.last,
                                                               platform::rgb(255, 0, 0), 12, 1));
    }
    if (bRpmOverlay && pSpeedProfile) {
        pSpeedProfile->BuildRpmTimeCourse();
        PlayPlotPicture(dc, pAuxiliaryPlot->MakeArraysMetafile(
                                pSpeedProfile->GetTimeKnots(), pSpeedProfile->GetRpmKnots(),
                                pSpeedProfile->GetKnotCount(), platform::rgb(0, 0, 0), -1, 1));
    }
    if (pAuxiliaryPlot2) {
        pAuxiliaryPlot2->Rescale();
        pAuxiliaryPlot2->Draw();
        PlayPlotPicture(dc, pAuxiliaryPlot2->hMetafile);
    }
}

}  // namespace

void TXLAWindow::FreeAuxiliaryPlots() {
    FreeAuxiliaryDisplay();
}

void TXLAWindow::DetachAuxiliaryPlots() {
    pPlannerPlot = nullptr;
    bShowStatusLine = false;
}

namespace {

// The status text at the logical point, while it is shown.
void PaintStatusLine(TXLAWindow& window, platform::Canvas& dc, platform::Point at) {
    if (window.bShowStatusLine && !window.szStatusLine.empty()) {
        dc.textOut(at, window.szStatusLine);
    }
}

}  // namespace

void DismissShownDisplays(TXLAWindow& window) {
    if (bAuxiliaryPlotShown) {
        window.FreeAuxiliaryPlots();
    }
    window.DetachAuxiliaryPlots();
    bAuxiliaryPlotShown = false;
    bPlannerPlotShown = false;
    window.RequestRedraw();
}

void PlayPlotPicture(platform::Canvas& dc, const PlotMetafile& picture) {
    if (picture) {
        dc.play(*picture, PlotLogicalExtent());
    }
}

platform::Mapping PlotWindowMapping(platform::Size client) {
    platform::Mapping mapping;
    mapping.mode = platform::MapMode::Anisotropic;
    mapping.windowExt = {PlotLogicalExtent().width(), PlotLogicalExtent().height()};
    mapping.viewportExt = client;
    return mapping;
}

void PlayFitCurveOverlays(platform::Canvas& dc, const CWINPlot& plot,
                          std::optional<platform::Rgb> color) {
    if (!CurrentPlots.bFitCurvesValid) {
        return;
    }
    for (int i = 1; i <= nScans; ++i) {
        const int s = piScanOrder[i];
        if (s < static_cast<int>(ppFitCurves.size()) && ppFitCurves[s] && RecordHasFit(s)) {
            PlayPlotPicture(dc,
                            FitCurveMetafile(plot, *ppFitCurves[s], color.value_or(ScanColor(i))));
        }
    }
}

void PlayNoiseOverlay(platform::Canvas& dc, const CWINPlot& plot) {
    if (pTINoise && pGridRadius && nGridPoints > 0 && FitControl.bFitTINoise) {
        PlayPlotPicture(dc, plot.MakeArraysMetafile(pGridRadius, pTINoise, nGridPoints,
                                                    platform::rgb(0, 0, 0), -1, 1));
    }
}

void PlayInitialProfileOverlay(platform::Canvas& dc, const CWINPlot& plot) {
    if (nInitialPoints > 0 && pInitialRadius && pInitialData && bExpInitialDist) {
        PlayPlotPicture(dc, plot.MakeArraysMetafile(pInitialRadius, pInitialData, nInitialPoints,
                                                    platform::rgb(0, 255, 0), -1, 0));
    }
}

void PlayDataPlotOverlays(platform::Canvas& dc, const CWINPlot& plot) {
    PlayFitCurveOverlays(dc, plot);
    PlayNoiseOverlay(dc, plot);
    PlayInitialProfileOverlay(dc, plot);
}

bool TXLAWindow::Paint(platform::Canvas& dc, bool erase, platform::Rect) {
    DeletePeakLabelsUnlessKept();
    // A run or fit keeps the window to itself unless it waits for the user.
    const bool computing = (bRunInProgress || bFitInProgress) && !bRunWaitsForUser;
    if (bPaintRunning || computing || bModalMessageUp || bLoadingData) {
        return false;
    }
    if (!CurrentPlots.pDataPlot && !CurrentPlots.pResidualPlot && !pAuxiliaryPlot &&
        !pPlannerPlot) {
        return true;
    }
    const ScopedValue painting(bPaintRunning, true);
    if (bPrinting) {
        PaintPrinterPage(dc);
        return true;
    }
    // Every drawn frame starts from an erased background.
    if (!erase && !bFullRepaintPending) {
        bFullRepaintPending = true;
        platform::mainWindow().invalidate(true);
        return false;
    }
    bFullRepaintPending = false;
    // The pixels saved under the scan-name label show the window as it was
    // before this paint (a Run or Fit may have moved the plots since): the
    // label goes without putting them back, and the pointer's next move over
    // a scan shows it again over the new picture.
    FreeScanNameLabel();
    const platform::Size client = dc.deviceSize();
    fPlotScale = static_cast<float>(client.cx);
    fPlotScaleY = static_cast<float>(client.cy);
    nClientWidth = client.cx;
    nClientHeight = client.cy;
    bAuxiliaryPlotShown = false;
    bPlannerPlotShown = false;
    dc.save();
    dc.setMapping(PlotWindowMapping(client));
    if (bEqDisplayActive) {
        PaintMstarDisplay(dc, client);
    } else if (bExtrapolationPlotShown && pExtrapolationPlot) {
        pExtrapolationPlot->Rescale();
        pExtrapolationPlot->Draw();
        PlayPlotPicture(dc, pExtrapolationPlot->hMetafile);
        // The plot takes the data plots' place; G(s) stays below it.
        PaintDistributionPlot(dc);
    } else if (pPlannerPlot) {
        // The planner's result, with its status line, is painted again by
        // every paint (an uncovered or resized window shows it as it was)
        // until the next key press or click dismisses it.
        pPlannerPlot->Draw();
        PlayPlotPicture(dc, pPlannerPlot->hMetafile);
        PaintStatusLine(*this, dc, {10, 100});
        bPlannerPlotShown = true;
    } else if (pAuxiliaryPlot) {
        PaintAuxiliaryDisplay(dc);
        PaintStatusLine(*this, dc, {600, 100});
        // Shown until dismissed; the EQ TEST's series question keeps its plot
        // until it is answered, and the mouse works on it meanwhile.
        if (!bEqTestHighlight) {
            bAuxiliaryPlotShown = true;
        }
    } else {
        PaintDataDisplay(dc, client);
        if (!bEqTestPlotsActive) {
            PaintDistributionPlot(dc);
            PaintPendingFitInfo(dc, bRunWaitsForUser != 0);
            PaintRunWaitsKeys(dc, bRunWaitsForUser != 0);
            PlayWindowButtons(dc);
            PlayPeakLabels(dc);
        }
    }
    if (bRealtimeUpdate) {
        dc.textOut({500, 30}, RealtimeWatch.status1);
        dc.textOut({500, 50}, RealtimeWatch.status2);
    }
    dc.restore();
    return true;
}
