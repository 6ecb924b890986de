// The discrete-species model as the Marquardt-Levenberg optimizer sees it,
// and the driver of its fit.
#include "fitting/ml_fit.h"

#include <string>
#include <vector>

#include "data/data_set.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_driver_support.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/fitted_drift_values.h"
#include "fitting/marquardt_levenberg.h"
#include "fitting/ml_fit_resources.h"
#include "fitting/ml_workspace.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "platform/ui.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "state/serial_fit.h"

namespace {

// The fit-range points of every scan by index, one after the other. Unlike
// the rmsd, a first scan serving as the initial profile is compared too.
// With nonlinear detection on, the values as measured are compared, as the
// simplex's rmsd does.
class DiscreteMLModel : public MLModel {
  public:
    DiscreteMLModel(TXLAWindow* window, int n) : window_(window), n_(n) {}

    const MLLogLines& LogLines() const override { return kDiscreteMLLog; }
    void Log(const char* text) override { FitLog(window_, text); }

    // SimplexSim may repair entries of its vector: it gets a copy.
    void Simulate(const float* x) override {
        parameters_.assign(x, x + n_ + 1);
        SimplexSim(parameters_.data(), window_);
    }
    long Points() const override {
        long points = 0;
        ForEachPoint([&](int, int) { ++points; });
        return points;
    }
    void DataAndFit(float* data, float* fit) const override {
        long k = 0;
        ForEachPoint([&](int m, int j) {
            data[k] = MeasuredDataRow(m)[j];
            fit[k] = MeasuredFitRow(m)[j];
            ++k;
        });
    }

  private:
    template <typename Visit>
    static void ForEachPoint(Visit visit) {
        for (int m = 1; m <= nScans; ++m) {
            for (int j = piFitFirst[m]; j <= piFitLast[m]; ++j) {
                visit(m, j);
            }
        }
    }

    TXLAWindow* window_;
    int n_;
    std::vector<float> parameters_;
};

void SaveTmpParams(TXLAWindow* window) {
    if (FitControl.bSaveTmpParams) {
        TmpSaveBestParams(window, false);
    }
}

// The parameters a [1..n] in model units.
std::vector<float> ModelUnits(const MLWorkspace& ws, const std::vector<double>& a, int n) {
    std::vector<float> x(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = static_cast<float>(a[i]);
    }
    ScaleParams(ws, x.data(), n);
    return x;
}

}  // namespace

bool MLOptimize(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    FitLog(window, "\nEnter MLOptimize");
    FitRunScope scope;
    f.nFitRounds = 0;
    if (!CheckFitPrerequisites(window)) {
        return false;
    }
    MovePhotophysicsRateOffZero();
    RequestFitRedraw(window);
    f.bStopFit = 0;
    f.nFitSteps = f.nFitSims = 0;
    DisplayBestParams(window);
    const int n = PackFloatingParams(0, nullptr);
    if (n == 0) {
        return true;
    }
    DiscreteMLModel model(window, n);
    MLFitResources resources;
    MLWorkspace& ws = resources.ws;
    if (!AllocMLArrays(ws, n, model.Points())) {
        return false;
    }
    InitDerivativeFactors(ws);

    std::vector<float> start(static_cast<std::size_t>(n) + 1);
    PackFloatingParams(n, start.data());
    std::vector<double> a(static_cast<std::size_t>(n) + 1);
    ScaleToOne(ws, start.data(), a.data(), n);
    const std::vector<int> used(static_cast<std::size_t>(n) + 1, 1);

    resources.Place();

    MLStepHooks hooks;
    hooks.afterStart = [window] { SaveTmpParams(window); };
    hooks.onStall = [window] {
        SaveTmpParams(window);
        DisplayBestParams(window);
    };
    const bool finished = RunMLSteps(model, ws, a.data(), used.data(), n, hooks);
    if (finished) {
        // Lambda 0: the covariance of the accepted parameters.
        f.dMLLambda = 0;
        mlmin(model, ws, a.data(), used.data(), n, &f.dMLChisq, &f.dMLLambda);
    }
    std::vector<float> x = ModelUnits(ws, a, n);
    f.bStopFit = 0;
    const FitSettledScope settled;
    // The model, its fit curves and the rmsd of the last accepted parameters.
    SimplexSim(x.data(), window);
    if (finished) {
        // A result file that cannot be written leaves the fit as it is.
        WriteMLResultFile(szMLResultFile, ws, x.data(), n);
    }
    SaveTmpParams(window);
    RequestFitRedraw(window);
    DisplayBestParams(window);
    if (finished) {
        FitLog(window, " --> MLOptimize DONE");
    }
    if (finished && ws.bEndedAtStepCap && !bBatchMode) {
        platform::messageBox("The fit ended after its " + std::to_string(ws.nMLMaxSteps) +
                                 " steps without converging: the parameters and their errors "
                                 "may not be those of the best fit.",
                             "FIT NOT CONVERGED", {.icon = platform::Icon::Exclamation});
    }
    return finished;
}
