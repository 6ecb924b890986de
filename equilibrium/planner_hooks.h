// Calls of the run planner into the main window, which the application
// installs at start-up; a hook left empty is skipped.
#pragma once

#include <functional>
#include <string>

class CWINPlot;

struct PlannerHookTable {
    // Appends the text to the window's diagnostics log.
    std::function<void(const std::string&)> writeDebugLog;
    // Asks for the window to be painted again.
    std::function<void()> requestRedraw;
    // The window keeps the progress plot (owned by the planner) for its
    // repaints, or forgets it (null).
    std::function<void(CWINPlot*)> keepPlannerPlot;
};

extern PlannerHookTable PlannerHooks;
