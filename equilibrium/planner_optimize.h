// The time-to-equilibrium planner: the analytical estimate, the simulated
// time to equilibrium at constant final speed t(const), and the search for
// the rotor-speed programme with the shortest simulated time t(opt) by the
// downhill simplex (or annealing and a simplex polish), every evaluation a
// whole approach-to-equilibrium simulation. It runs on the window's thread,
// shows its progress in the window and stops at a key press.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plot/adhoc_plot.h"

class TXLAWindow;

// Where a planner run reads and writes: the parameter file copied into the
// result folder, the result file (its folder receives every result), the
// rotor speed file of runSpeedFile, and the trace of the trial vectors
// (skipped when empty or not writable).
struct PlannerPaths {
    std::string paramFile;
    std::string resultPath;
    std::string speedFile;
    std::string traceFile;
};
extern PlannerPaths PlannerRunPaths;

// The cycle time, scans per step and final scans of the method file; false
// when the user cancelled. Installed by the command; without it no method
// file is written.
struct EquMethodChoice {
    float cycle = 90;
    float perStep = 1;
    float finals = 0;
};

// Estimated time to equilibrium (h) from the slowest decaying mode.
float EstimateTimeToEq(float rpm, float temperature, float M, float density, float vbar,
                       float bottom, float meniscus, float D, float epsilon);
// The objective (h): the simulated time to equilibrium of programme p[1..n],
// with the penalties of the record; 1e10 when the programme or the simulation
// fails.
float ApproachToEqSimplexSim(const float* p, TXLAWindow* window);
// Sets simDuration (s), copies the species into the record, clears tOpt and
// makes sure profileParams exist.
void StoreConstantSpeedResult(float tEq, int n, const float* conc, const float* s, const float* D);
// The whole optimisation with its result files and plots; returns t(const)
// (h), 0 when refused (said), -1 when the constant-speed simulation failed.
// askMethod answers the method-file questions (may be empty: none written).
float OptimizeTimeToEq(TXLAWindow* window, const std::function<bool(EquMethodChoice&)>& askMethod);
// Why the last OptimizeTimeToEq refused or failed before it saved anything,
// in a few words; empty after a run that saved its results.
const std::string& PlannerRefusal();
// Improves profileParams in place and sets tOpt.
void RefineProgrammeSimplex(TXLAWindow* window);
// Progress plot and text of the current best value x of programme p.
void ShowOptimizationProgress(float x, const float* p, TXLAWindow* window);
// The result plot (constant speed and best programme) and its inset as the
// auxiliary display, fixed scale.
void BuildPlannerResultPlots();
// Frees the progress plot after telling the window to forget it.
void ReleasePlannerProgressPlot();
// The progress plot while the search runs, and the objective value of the
// programme it shows.
extern std::unique_ptr<CAdHocPlot> pPlannerProgressPlot;
extern float fPlannerPlottedValue;

// Evaluations of the current simplex run and whether a refinement runs
// (the objective adds its penalties then).
extern int nPlannerEvaluations;
// Objective evaluations since start-up.
extern long nPlannerObjectiveCalls;
extern bool bPlannerOptimizerRunning;
