// The annealing and Marquardt-Levenberg fits of the continuous models' non-
// linear parameters, over the objective ContiSimplexSim.
#include <algorithm>
#include <vector>

#include "data/data_set.h"
#include "distributions/conti_fit.h"
#include "distributions/conti_fit_support.h"
#include "distributions/conti_run.h"
#include "fitting/annealing.h"
#include "fitting/conti_param_vector.h"
#include "fitting/fit_driver_support.h"
#include "fitting/marquardt_levenberg.h"
#include "fitting/ml_fit_resources.h"
#include "fitting/ml_workspace.h"
#include "fitting/nelder_mead.h"
#include "state/preference_settings.h"

namespace {

constexpr float kAnnealTolerance = 0.005f;

// The continuous model as the Marquardt-Levenberg optimizer sees it: every
// simulation an evaluation of ContiSimplexSim, compared over the fit range
// of every scan.
class ContiMLModel : public MLModel {
  public:
    ContiMLModel(TXLAWindow* window, int n) : window_(window), n_(n) {}

    const MLLogLines& LogLines() const override { return kContinuousMLLog; }
    void Log(const char* text) override { FitLog(window_, text); }

    // Unpacking may bound entries of its vector: it gets a copy.
    void Simulate(const float* x) override {
        parameters_.assign(x, x + n_ + 1);
        ContiSimplexSim(parameters_.data(), window_);
    }
    long Points() const override {
        long points = 0;
        for (int m = 1; m <= nScans; ++m) {
            points += std::max(0, piFitLast[m] - piFitFirst[m] + 1);
        }
        return points;
    }
    void DataAndFit(float* data, float* fit) const override {
        long k = 0;
        for (int m = 1; m <= nScans; ++m) {
            for (int j = piFitFirst[m]; j <= piFitLast[m]; ++j, ++k) {
                data[k] = ppData[m][j];
                fit[k] = ppFit[m][j];
            }
        }
    }

  private:
    TXLAWindow* window_;
    int n_;
    std::vector<float> parameters_;
};

void InterimSave(TXLAWindow* window) {
    if (FitControl.bSaveTmpParams) {
        SaveContiParams(window, true);
    }
}

}  // namespace

bool SAContiFit(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    f.fAnnealT = f.fAnnealTmax;
    {
        FitRunScope scope;
        eContiOptimizer = ContiOptimizer::Annealing;
        RequestFitRedraw(window);
        const int n = StartContiFit(window);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            float none[1] = {0};
            CloseContiFit(window, none, none, true);
            return true;
        }
        DiscreteSimplex simplex(n);
        std::vector<float> pb(std::size_t(n) + 1);
        PackContiParams(n, simplex.rows[1]);
        SpreadContiVertices(simplex.rows, n, simplex.rows[1], 1);
        const auto objective = [window](float* x) { return ContiSimplexSim(x, window); };
        // The start first: a key that cuts the start simplex short leaves it
        // the best vertex (the first of equal values), never a spread vertex
        // worse than where the fit began.
        simplex.Evaluate(objective);
        const int best = BestVertex(simplex.values, n);
        UnpackContiParams(simplex.rows[best]);
        PackContiParams(n, pb.data());
        float yb = simplex.values[best];
        f.fRmsdBest = fContiShownRmsd = yb;

        const auto show = [window](float* vertex, float) {
            UnpackAndDisplayContiParams(window, vertex);
        };
        RunAnnealingSchedule(simplex.rows, simplex.values, n, pb.data(), &yb, kAnnealTolerance,
                             objective, show);
        ContiStopHandling();
        // The closing run is at the best point ever evaluated, which the
        // thermal noise may have let the simplex leave.
        const bool chained = f.bAnnealFinalML || f.bAnnealFinalSimplex;
        CloseContiFit(window, pb.data(), pb.data(), !chained);
        if (!chained) {
            SaveContiParams(window, false);
        }
    }
    f.fAnnealT = 0;
    if (f.bAnnealFinalML || f.bAnnealFinalSimplex) {
        FitContiModel(window);
    }
    f.fAnnealT = f.fAnnealTmax;
    return true;
}

bool MLContiFit(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    FitLog(window, "\nEntering MLContiFit");
    FitRunScope scope;
    eContiOptimizer = ContiOptimizer::MarquardtLevenberg;
    const int n = StartContiFit(window);
    if (n < 0) {
        return false;
    }
    MLFitResources resources;
    resources.Place();
    if (n == 0) {
        float none[1] = {0};
        CloseContiFit(window, none, none, true);
        return true;
    }
    ContiMLModel model(window, n);
    MLWorkspace& ws = resources.ws;
    if (!AllocMLArrays(ws, n, model.Points())) {
        return false;
    }
    InitContiDerivativeFactors(ws, n);
    std::vector<float> p(std::size_t(n) + 1);
    PackContiParams(n, p.data());
    std::vector<double> a(std::size_t(n) + 1);
    ScaleToOne(ws, p.data(), a.data(), n);
    const std::vector<int> used(std::size_t(n) + 1, 1);

    MLStepHooks hooks;
    hooks.afterStart = [window] { InterimSave(window); };
    hooks.onStall = [window] {
        InterimSave(window);
        DisplayBestContiParams(window);
    };
    const bool finished = RunMLSteps(model, ws, a.data(), used.data(), n, hooks);
    if (finished) {
        f.dMLLambda = 0;
        mlmin(model, ws, a.data(), used.data(), n, &f.dMLChisq, &f.dMLLambda);
    }
    ContiStopHandling();
    for (int i = 1; i <= n; ++i) {
        p[i] = float(a[i]);
    }
    ScaleParams(ws, p.data(), n);
    CloseContiFit(window, p.data(), p.data(), true);
    if (finished) {
        SaveContiParams(window, false);
        FitLog(window, " --> MLContiFit done.");
    } else {
        InterimSave(window);
    }
    return finished;
}
