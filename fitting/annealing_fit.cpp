// The annealing schedule of the discrete-species fit and its hand-over to
// the final fit.
#include "fitting/annealing_fit.h"

#include <vector>

#include "fitting/annealing.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_driver_support.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/fitted_drift_values.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "state/preference_settings.h"

namespace {

// Anneals the packed vector of floated discrete-species parameters and leaves the model at the
// best point found. AnnealingSchedule packs the model into a start vertex, builds and evaluates
// the simplex, runs the temperatures and unpacks the best vector again; SimulatedAnnealingFit
// turns its outcome into the caller's bool and either starts the final fit or just redraws. Both
// work through the shared FitControl, whose fAnnealT has to be 0 before FitDiscreteModel is
// called.
constexpr float kAnnealTolerance = 0.0005f;

enum class Schedule { Refused, NothingFloated, Done };

// The schedule, with the best point ever simulated and saved at its end.
Schedule AnnealingSchedule(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    f.fAnnealT = f.fAnnealTmax;
    f.nFitRounds = 0;
    FitRunScope scope;
    if (!CheckFitPrerequisites(window)) {
        return Schedule::Refused;
    }
    MovePhotophysicsRateOffZero();
    RequestFitRedraw(window);
    f.bStopFit = 0;
    f.nFitSteps = f.nFitSims = 0;
    DisplayBestParams(window);
    f.fRmsdStart = f.fRmsdBest = f.fRmsd;
    // Without a vector the call just gives the count of floated parameters, which must be known
    // before the simplex of n + 1 vertices and the [1..n] vector pb can be sized.
    const int n = PackFloatingParams(0, nullptr);
    if (n == 0) {
        return Schedule::NothingFloated;
    }
    const auto objective = [window](float* x) { return SimplexSim(x, window); };
    DiscreteSimplex simplex(n);
    std::vector<float> pb(static_cast<std::size_t>(n) + 1);
    PackFloatingParams(n, simplex.rows[1]);
    InitSimplex(n, simplex.rows);
    simplex.Evaluate(objective);
    const int best = BestVertex(simplex.values, n);
    float yb = simplex.values[best];
    // Passing the best start vertex through the model copies it into pb, so pb and yb already
    // belong together if no later point beats them.
    UnpackFloatingParams(simplex.rows[best]);
    PackFloatingParams(n, pb.data());

    const auto show = [window](float* vertex, float value) {
        UnpackFloatingParams(vertex);
        FitControl.fRmsd = value;
        DisplayFitProgress(window);
        if (FitControl.bSaveTmpParams) {
            TmpSaveBestParams(window, true);
        }
    };
    RunAnnealingSchedule(simplex.rows, simplex.values, n, pb.data(), &yb, kAnnealTolerance,
                         objective, show);
    const FitSettledScope settled;
    // A stop request that ended the schedule must not carry over into the simulation and the final
    // fit below.
    f.bStopFit = 0;
    // The model and its fit curves belong to the best point ever evaluated,
    // not to the last simplex.
    UnpackFloatingParams(pb.data());
    SimplexSim(pb.data(), window);
    if (f.bSaveTmpParams) {
        TmpSaveBestParams(window, false);
    }
    return Schedule::Done;
}

}  // namespace

bool SimulatedAnnealingFit(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    switch (AnnealingSchedule(window)) {
        case Schedule::Refused:
            return false;
        case Schedule::NothingFloated:
            // No final fit follows here; fAnnealT already holds fAnnealTmax from the start of the
            // schedule.
            return true;
        case Schedule::Done:
            break;
    }
    f.fAnnealT = 0;
    if (f.bAnnealFinalML || f.bAnnealFinalSimplex) {
        FitDiscreteModel(window);
    } else {
        RequestFitRedraw(window);
        DisplayBestParams(window);
    }
    f.fAnnealT = f.fAnnealTmax;
    return true;
}
