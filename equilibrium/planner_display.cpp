// What the planner shows: the progress plot and text during the search,
// drawn straight into the window, and the two result plots afterwards.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "equilibrium/planner_hooks.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "equilibrium/planner_programme.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "plot/adhoc_plot.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

// Draws the running search into the main window and afterwards builds the plots comparing the
// constant-speed run with the optimised one. The optimizer reports values to
// ShowOptimizationProgress, which simulates an improved programme again so that pEqSimResult
// belongs to it, then has the plot rebuilt from that simulation and played into the window as a
// metafile. The window may hold a raw pointer to the progress plot, so ReleasePlannerProgressPlot
// withdraws it before the plot is destroyed. BuildPlannerResultPlots needs both simulations of the
// record. Curve data are one-based: element 0 is not drawn.
PlannerHookTable PlannerHooks;

std::unique_ptr<CAdHocPlot> pPlannerProgressPlot;
// Has a meaning only while pPlannerProgressPlot is set; without a plot the next value that is not
// above the best one is drawn whatever stands here.
float fPlannerPlottedValue = 0;

namespace {

constexpr platform::Rgb kMagenta = platform::rgb(255, 0, 255);
constexpr platform::Rgb kBlue = platform::rgb(0, 0, 240);
constexpr platform::Rgb kGrey = platform::rgb(100, 100, 100);
constexpr platform::Rgb kLightGreen = platform::rgb(200, 255, 200);

// Copies elements 1..n of a vector of n + 1 elements into a new one-based array; element 0 is
// dropped.
float* NewArray(const std::vector<float>& values) {
    const int n = static_cast<int>(values.size()) - 1;
    float* a = vector(1, n);
    for (int i = 1; i <= n; ++i) {
        a[i] = values[i];
    }
    return a;
}

// Puts rotor speeds on the axis of the difference curve, so both share one plot: a speed equal to
// plotRpmScale lands at plotScale, the top of the axis, and half that speed at half the height.
std::vector<float> Scaled(const std::vector<float>& speeds) {
    const TimeToEqParamsRecord& p = TimeToEqParams;
    std::vector<float> y(speeds.size());
    for (std::size_t i = 1; i < speeds.size(); ++i) {
        y[i] = speeds[i] * p.plotScale / p.plotRpmScale;
    }
    return y;
}

void PlaceOverPlots(CWINPlot& plot) {
    const CurrentPlotsRecord& c = CurrentPlots;
    plot.Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
}

void PlayIntoWindow(CWINPlot& plot) {
    if (!plot.Draw() || !plot.hMetafile) {
        return;
    }
    platform::Window& w = platform::mainWindow();
    std::unique_ptr<platform::Canvas> dc = w.clientCanvas();
    platform::Mapping mapping;
    mapping.mode = platform::MapMode::Anisotropic;
    // The plot's logical extent is stretched over the client area in both directions
    // independently, so the plot fills a window of any shape.
    mapping.windowExt = {PlotLogicalExtent().width(), PlotLogicalExtent().height()};
    mapping.viewportExt = w.clientSize();
    dc->setMapping(mapping);
    dc->play(*plot.hMetafile, PlotLogicalExtent());
}

void BuildProgressPlot() {
    const TimeToEqParamsRecord& p = TimeToEqParams;
    const CApproachToEqSim* sim = p.pEqSimResult.get();
    // Without a simulated scan the plot shown before is kept.
    if (sim == nullptr || sim->scanCount < 1) {
        return;
    }
    // The window has to drop its pointer to the old plot before a new one replaces it.
    ReleasePlannerProgressPlot();
    pPlannerProgressPlot = std::make_unique<CAdHocPlot>();
    CWINPlot& plot = *pPlannerProgressPlot->pPlot;
    // The order of the curves fixes their colours below: 0 is the rms difference, 1 the speed
    // programme.
    pPlannerProgressPlot->AddCurve(sim->scanCount, NewArray(sim->scanTimeHours),
                                   NewArray(sim->rmsdCurve));
    std::vector<float> t, r;
    if (sim->GetProgrammeCurve(t, r)) {
        pPlannerProgressPlot->AddCurve(static_cast<int>(t.size()) - 1, NewArray(t),
                                       NewArray(Scaled(r)));
    }
    PlaceOverPlots(plot);
    // simDuration is in seconds and the axis in hours: 36000 gives an axis up to 10.
    plot.SetRanges(0, p.simDuration / 3600, 0, p.plotScale);
    plot.SetXLabel("time (h)");
    plot.SetYLabel("difference to eq");
    plot.SetCurveColor(0, kMagenta);
    plot.SetCurveColor(1, kBlue);
    plot.ToggleConnectPoints();
    PlayIntoWindow(plot);
    if (PlannerHooks.keepPlannerPlot) {
        PlannerHooks.keepPlannerPlot(&plot);
    }
}

std::string ProgressText(float x, const float* p) {
    const TimeToEqParamsRecord& rec = TimeToEqParams;
    const FitControlRecord& f = FitControl;
    const int n = rec.profileParamCount;
    // A step of 1 counts as no rounding, the same test as in ApproachToEqSimplexSim, so the speed
    // shown is the one simulated.
    const bool snap = rec.rpmRoundingStep > 1.0f;
    const float om0 = ProgrammeRpmAt(rec, p, 0, snap, snap ? rec.rpmRoundingStep : 1.0f);
    char head[96] = "";
    // The same condition that selects annealing in the optimizer, so the temperature appears only
    // in passes that anneal.
    if (rec.rpmRoundingStep < 100 && f.bAlgAnnealing && f.fAnnealT > 0) {
        std::snprintf(head, sizeof head, "SA T = %f, ", f.fAnnealT);
    }
    char text[600];
    // The piecewise form shows its second and last parameters; with a single parameter std::min
    // keeps the index in range and p[1] appears twice.
    if (!rec.exponentialProfile) {
        std::snprintf(text, sizeof text, "(%s%d) %02d: %.3f h | om(0)=%.0f | %f | ... | %f  ", head,
                      f.nFitRounds, nPlannerEvaluations, x, om0, p[std::min(2, n)], p[n]);
    } else if (n == 7) {
        std::snprintf(text, sizeof text,
                      "(%s%d) %02d: %.3f h | om(0)=%.0f | decay-time = %.1f h | %f | %f | %f | %f "
                      "| %f | %f",
                      head, f.nFitRounds, nPlannerEvaluations, x, om0,
                      std::fabs(p[1]) * rec.decayTimeFactor, p[2], p[3], p[4], p[5], p[6], p[7]);
    } else {
        // The sign of p[1] is ignored: -1.5 with a decayTimeFactor of 2 shows 3.0 h.
        std::snprintf(text, sizeof text,
                      "(%s%d) %02d: %.3f h | om(0)=%.0f | decay-time = %.1f h | %f | ... | %f",
                      head, f.nFitRounds, nPlannerEvaluations, x, om0,
                      std::fabs(p[1]) * rec.decayTimeFactor, p[std::min(2, n)], p[n]);
    }
    return text;
}

}  // namespace

void ReleasePlannerProgressPlot() {
    if (PlannerHooks.keepPlannerPlot) {
        PlannerHooks.keepPlannerPlot(nullptr);
    }
    pPlannerProgressPlot.reset();
}

void ShowOptimizationProgress(float x, const float* p, TXLAWindow* window) {
    // The plot shows the best programme so far: rebuilt when the value
    // improved on the plotted one (the simulation then evaluated is that
    // programme's).
    if (x <= FitControl.fRmsdBest && (!pPlannerProgressPlot || x < fPlannerPlottedValue)) {
        // Reads p[0] as well, so p must point at element 0 of a one-based vector, not at its first
        // parameter.
        std::vector<float> copy(p, p + TimeToEqParams.profileParamCount + 1);
        // Needed because pEqSimResult holds the programme evaluated last, which need not be the
        // one reported. The returned value is dropped; x is what gets remembered.
        ApproachToEqSimplexSim(copy.data(), window);
        fPlannerPlottedValue = x;
        BuildProgressPlot();
    }
    platform::mainWindow().clientCanvas()->textOut({50, 10}, ProgressText(x, p));
    if (KeyPressed()) {
        bAbortComputation = 1;
    }
    // The request moves from bAbortComputation to bStopFit, which the refinement loops test
    // between evaluations.
    if (bAbortComputation) {
        bAbortComputation = 0;
        FitControl.bStopFit = 1;
    }
}

void BuildPlannerResultPlots() {
    const TimeToEqParamsRecord& p = TimeToEqParams;
    const CApproachToEqSim* W = p.pEqSimWork.get();
    const CApproachToEqSim* R = p.pEqSimResult.get();
    // Leaves before anything is freed, so an earlier auxiliary display survives when there is
    // nothing to show.
    if (W == nullptr || R == nullptr || W->scanCount < 1 || R->scanCount < 1) {
        return;
    }
    FreeAuxiliaryDisplay();
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    const auto copy = [](const std::vector<float>& v, int n) {
        float* a = set.NewArray(n);
        for (int i = 1; i <= n; ++i) {
            a[i] = v[i];
        }
        return set.View(a, n);
    };
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pAuxiliaryPlot;
    PlaceOverPlots(plot);
    plot.SetXLabel("elapsed time (h)");
    plot.SetYLabel("rms difference to eq from left to right fit limit");
    CVector* wTime = copy(W->scanTimeHours, W->scanCount);
    pAuxiliaryCurve = set.NewCurve(wTime, copy(W->rmsdCurve, W->scanCount));
    plot.AddCurve(pAuxiliaryCurve);
    // The final speed as a horizontal line, on the same scale as the programme from Scaled. One
    // element more than there are scans, since copy reads from index 1.
    std::vector<float> level(W->scanCount + 1, p.finalRpm * p.plotScale / p.plotRpmScale);
    plot.AddCurve(set.NewCurve(wTime, copy(level, W->scanCount)));
    plot.AddCurve(
        set.NewCurve(copy(R->scanTimeHours, R->scanCount), copy(R->rmsdCurve, R->scanCount)));
    std::vector<float> t, r;
    if (R->GetProgrammeCurve(t, r)) {
        const int n = static_cast<int>(t.size()) - 1;
        plot.AddCurve(set.NewCurve(copy(t, n), copy(Scaled(r), n)));
    }
    // Colours follow the order of AddCurve: constant-speed difference, final speed, optimised
    // difference, optimised programme.
    plot.SetCurveColor(0, kGrey);
    plot.SetCurveColor(1, kLightGreen);
    plot.SetCurveColor(2, kMagenta);
    plot.SetCurveColor(3, kBlue);
    plot.ToggleConnectPoints();
    // The time axis ends where the constant-speed run reached equilibrium, so time saved shows as
    // the distance to the right edge; 72000 s gives 20 h.
    plot.SetRanges(0, W->tEqRmsd / 3600, 0, p.plotScale);
    bAuxiliaryFixedScale = 1;

    // The inset: the profiles' difference to equilibrium at the scan where
    // the constant-speed run reached it.
    AuxiliaryCurveSet& set2 = AuxiliaryPlot2Curves;
    const int k = W->idxRmsd;
    const bool stepped = p.initialStepRadius > p.meniscus;
    const double wMass = W->RadialIntegral(W->cTotal[k]);
    // With a stepped initial state the profile at scan k is scaled to the mass of the equilibrium
    // profile, so that a difference in mass does not show as a distance from equilibrium.
    // Integrals of 1.0 at equilibrium and 0.8 at the scan give f = 1.25. The factor comes from the
    // constant-speed run and is applied to both curves.
    const float f =
        stepped && wMass > 0 ? static_cast<float>(W->RadialIntegral(W->cEq) / wMass) : 1.0f;
    const auto difference = [&](const CApproachToEqSim& sim) -> CCurve* {
        // Clips the fit limits to the grid, whose points run from 1 to pointCount; an empty range
        // yields no curve.
        const int first = std::max(sim.firstIndex, 1);
        const int last = std::min(sim.lastIndex, sim.pointCount);
        const int n = last - first + 1;
        if (n < 1) {
            return nullptr;
        }
        // The optimised run may have fewer scans than k: with k = 120 and 100 scans, its scan 100
        // is compared.
        const int scan = std::min(k, sim.scanCount);
        float* x = set2.NewArray(n);
        float* y = set2.NewArray(n);
        for (int i = 1; i <= n; ++i) {
            x[i] = sim.radii[first + i - 1];
            y[i] = sim.cEq[first + i - 1] - f * sim.cTotal[scan][first + i - 1];
        }
        return set2.NewCurve(set2.View(x, n), set2.View(y, n));
    };
    CCurve* wCurve = difference(*W);
    CCurve* rCurve = difference(*R);
    // Both curves are made before the inset exists, so it appears with both or not at all; the
    // main plot stays either way.
    if (wCurve == nullptr || rCurve == nullptr) {
        return;
    }
    pAuxiliaryPlot2 = std::make_unique<CWINPlot>();
    CWINPlot& inset = *pAuxiliaryPlot2;
    const CurrentPlotsRecord& c = CurrentPlots;
    inset.Place(c.iPlotTop + 100, c.iPlotLeft + 500, c.iPlotBottom - 500, c.iPlotRight - 50);
    inset.SetXLabel("radius (cm)");
    inset.SetYLabel("difference to eq");
    inset.AddCurve(wCurve);
    inset.AddCurve(rCurve);
    inset.SetCurveColor(0, kGrey);
    inset.SetCurveColor(1, kMagenta);
    inset.ToggleConnectPoints();
}
