/*
 * Routes the planner's log, repaint and plot hooks to one window, captured by reference, which
 * must therefore outlive their use.
 */
#include "app/wiring/planner_hooks_install.h"

#include "app/window/txla_window.h"
#include "equilibrium/planner_hooks.h"

void InstallPlannerHooks(TXLAWindow& window) {
    PlannerHooks.writeDebugLog = [&window](const std::string& text) {
        window.WriteDebugLog(text.c_str());
    };
    PlannerHooks.requestRedraw = [&window] { window.RequestRedraw(); };
    PlannerHooks.keepPlannerPlot = [&window](CWINPlot* plot) { window.pPlannerPlot = plot; };
}
