// What the discrete-model fit drivers (simplex, annealing, Marquardt-Levenberg)
// share: the run state they hold while they fit, the simplex matrix with its
// values, and their diagnostics log lines and redraw requests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "data/load_hooks.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/nelder_mead.h"
#include "fitting/simulation_hooks.h"
#include "numerics/arrays.h"
#include "numerics/scoped_value.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

class TXLAWindow;

// Marks a fit as running and takes the window out of its interactive mode;
// both are given back on every return of the driver.
class FitRunScope {
  private:
    ScopedValue<std::uint8_t> running_{FitControl.bFitRunning, 1};
    ScopedValue<std::uint8_t> interactive_{bInteractiveRun, 0};
};

// The closing simulations of a fit, at the point it settled on: they are no
// optimizer's iterations, so they draw and say what they find.
class FitSettledScope {
  private:
    ScopedValue<std::uint8_t> running_{FitControl.bFitRunning, 0};
};

// A simplex of n + 1 vertices [1..n+1][1..n] and its values [1..n+1], freed
// on every return.
struct DiscreteSimplex {
    explicit DiscreteSimplex(int n)
        : n(n), rows(matrix(1, n + 1, 1, n)), values(vector(1, n + 1)) {}
    ~DiscreteSimplex() {
        free_matrix(rows, 1, n + 1, 1, n);
        free_vector(values, 1, n + 1);
    }
    DiscreteSimplex(const DiscreteSimplex&) = delete;
    DiscreteSimplex& operator=(const DiscreteSimplex&) = delete;

    // Every vertex evaluated by the objective.
    template <typename Objective>
    void Evaluate(Objective objective) {
        for (int i = 1; i <= n + 1; ++i) {
            values[i] = objective(rows[i]);
        }
    }
    // Row and value of the best vertex (the first of equal ones) moved to row 1.
    void BestToFirstRow() {
        const int best = BestVertex(values, n);
        std::swap(values[1], values[best]);
        for (int j = 1; j <= n; ++j) {
            std::swap(rows[1][j], rows[best][j]);
        }
    }

    int n;
    float** rows;
    float* values;
};

// Nelder-Mead runs (ftol 0.0005) from the model's floated values, each run
// restarted around the best vertex of the one before, until two successive
// runs agree (SimplexRunsAgree), kMaxSimplexRuns runs are done or a stop is
// requested. The best vertex ends in row 1 of the simplex and in the model;
// returns its rmsd. One evaluation counter serves all runs.
float RestartedSimplexRuns(TXLAWindow* window, DiscreteSimplex& simplex);

inline void FitLog(TXLAWindow* window, const char* text) {
    CallHook(FitWindowHooks.writeDebugLog, window, std::string(text));
}

inline void RequestFitRedraw(TXLAWindow* window) {
    CallHook(SimulationHooks.requestRedraw, window);
}
