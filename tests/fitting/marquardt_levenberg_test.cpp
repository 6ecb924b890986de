// The Marquardt-Levenberg optimizer on analytic models: a straight line whose
// least-squares solution and covariance are known in closed form, the
// Rosenbrock valley, and models made to misbehave (a step that would jump
// far, derivatives or sums that are not numbers, a key press, a parameter
// without derivative step, memory that cannot be had).
#include "fitting/marquardt_levenberg.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "plot/progress_line.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

// A model given by its fit at each point, with data; counts its simulations
// and may stop the fit at a chosen one.
class FunctionModel : public MLModel {
  public:
    using Fit = std::function<double(const float* x, int point)>;
    FunctionModel(std::vector<float> data, Fit fit)
        : data_(std::move(data)), fit_(std::move(fit)) {}

    const MLLogLines& LogLines() const override { return *lines; }
    void Log(const char* text) override { log += text; }

    void Simulate(const float* x) override {
        ++simulations;
        last.assign(x, x + parameters + 1);
        if (simulations == stopAt) {
            FitControl.bStopFit = 1;
        }
    }
    long Points() const override { return static_cast<long>(data_.size()); }
    void DataAndFit(float* data, float* fit) const override {
        for (std::size_t k = 0; k < data_.size(); ++k) {
            data[k] = data_[k];
            fit[k] = static_cast<float>(fit_(last.data(), static_cast<int>(k)));
        }
    }

    int simulations = 0;
    int stopAt = -1;
    // The parameters x[1..parameters] of the last simulation (x[0] unused).
    int parameters = 0;
    std::vector<float> last = std::vector<float>(8, 0.0f);
    // The optimizer's lines this model takes, and what they wrote.
    const MLLogLines* lines = &kDiscreteMLLog;
    std::string log;

  private:
    std::vector<float> data_;
    Fit fit_;
};

// y = p1 + p2 t at t = 1..N.
constexpr int kN = 20;
double Line(const float* x, int k) {
    return x[1] + x[2] * (k + 1);
}

std::vector<float> LineData(double p1, double p2, double wobble) {
    std::vector<float> data;
    for (int k = 0; k < kN; ++k) {
        // A deterministic wobble with zero mean, so the fit is not exact.
        data.push_back(static_cast<float>(p1 + p2 * (k + 1) + wobble * ((k % 3) - 1)));
    }
    return data;
}

// The least-squares line through the data and its covariance s^2 (X'X)^-1
// with s^2 = SSR / (N - 2), in closed form.
struct LineSolution {
    double p1, p2, c11, c12, c22;
};
LineSolution SolveLine(const std::vector<float>& data) {
    double st = 0, stt = 0, sy = 0, sty = 0;
    for (int k = 0; k < kN; ++k) {
        const double t = k + 1;
        st += t;
        stt += t * t;
        sy += data[k];
        sty += t * data[k];
    }
    const double det = kN * stt - st * st;
    const double p1 = (stt * sy - st * sty) / det, p2 = (kN * sty - st * sy) / det;
    double ssr = 0;
    for (int k = 0; k < kN; ++k) {
        const double r = data[k] - (p1 + p2 * (k + 1));
        ssr += r * r;
    }
    const double s2 = ssr / (kN - 2);
    return {p1, p2, s2 * stt / det, -s2 * st / det, s2 * kN / det};
}

class MarquardtLevenberg : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = FitControl;
        FitControl.bStopFit = 0;
        bBatchMode = 0;
        iFitErrorCode = 0;
    }
    void TearDown() override {
        FitControl = saved_;
        bBatchMode = 0;
        iFitErrorCode = 0;
    }

    // Allocates for the model and scales the start to 1.
    void Start(MLModel& model, const std::vector<float>& start) {
        n_ = static_cast<int>(start.size());
        if (auto* function = dynamic_cast<FunctionModel*>(&model)) {
            function->parameters = n_;
        }
        ASSERT_TRUE(AllocMLArrays(ws_, n_, model.Points()));
        model_ = &model;
        x_.assign(start.size() + 1, 0.0f);
        for (int i = 1; i <= n_; ++i) {
            x_[i] = start[i - 1];
        }
        a_.assign(x_.size(), 0.0);
        used_.assign(x_.size(), 1);
        ScaleToOne(ws_, x_.data(), a_.data(), n_);
    }
    // The accepted parameters in model units.
    std::vector<float> Params() {
        std::vector<float> x(a_.begin(), a_.end());
        ScaleParams(ws_, x.data(), n_);
        return x;
    }
    bool Run(MLModel& model) { return RunMLSteps(model, ws_, a_.data(), used_.data(), n_, {}); }
    // The final call: the covariance of the accepted parameters.
    void lambdaZero() {
        double chisq = FitControl.dMLChisq;
        double lambda = 0;
        mlmin(*model_, ws_, a_.data(), used_.data(), n_, &chisq, &lambda);
    }
    void Step(MLModel& model, double& chisq, double& lambda) {
        mlmin(model, ws_, a_.data(), used_.data(), n_, &chisq, &lambda);
    }

    platform::headless::Session session_;
    FitControlRecord saved_;
    MLWorkspace ws_;
    MLModel* model_ = nullptr;
    int n_ = 0;
    std::vector<float> x_;
    std::vector<double> a_;
    std::vector<int> used_;
};

TEST_F(MarquardtLevenberg, ParametersAreScaledToOneAndAZeroStartKeepsItsAbsoluteStep) {
    FunctionModel model(LineData(2, 0.5, 0), Line);
    Start(model, {2.0f, 0.0f});
    EXPECT_EQ(a_[1], 1.0);
    EXPECT_EQ(ws_.pScale[1], 2.0f);
    EXPECT_EQ(a_[2], 0.0);
    EXPECT_EQ(ws_.pScale[2], 0.0f);
    SetDerivativeSteps(ws_, n_, a_.data());
    EXPECT_EQ(ws_.pDerivValue[1], 1.0005);
    EXPECT_EQ(ws_.pDerivValue[2], 0.001) << "the absolute step, in model units";

    EXPECT_TRUE(Run(model));
    const LineSolution truth = SolveLine(LineData(2, 0.5, 0));
    EXPECT_NEAR(Params()[1], truth.p1, 1e-4);
    EXPECT_NEAR(Params()[2], truth.p2, 1e-5);
}

// The fitted line and its covariance in model units equal the closed-form
// least-squares solution, the covariance scaled by the residual variance, from
// starts of different scales.
TEST_F(MarquardtLevenberg, ALineReachesItsLeastSquaresSolutionAndCovariance) {
    const std::vector<float> data = LineData(3.0, -0.25, 0.05);
    const LineSolution truth = SolveLine(data);
    for (const std::vector<float>& start :
         {std::vector<float>{2.0f, -0.5f}, std::vector<float>{40.0f, -0.01f}}) {
        FitControl = saved_;
        FunctionModel model(data, Line);
        Start(model, start);
        EXPECT_TRUE(Run(model));
        lambdaZero();
        EXPECT_NEAR(Params()[1], truth.p1, 1e-4 * std::fabs(truth.p1));
        EXPECT_NEAR(Params()[2], truth.p2, 1e-4 * std::fabs(truth.p2));
        EXPECT_NEAR(ws_.ppCovariance[1][1], truth.c11, 1e-3 * truth.c11);
        EXPECT_NEAR(ws_.ppCovariance[1][2], truth.c12, 1e-3 * std::fabs(truth.c12));
        EXPECT_NEAR(ws_.ppCovariance[2][2], truth.c22, 1e-3 * truth.c22);
        EXPECT_EQ(ws_.ppCovariance[1][2], ws_.ppCovariance[2][1]);
        // The scaled covariance divided by the scales.
        EXPECT_NEAR(ws_.ppCovarianceScaled[1][1] * start[0] * start[0], truth.c11,
                    1e-3 * truth.c11);
    }
}

TEST_F(MarquardtLevenberg, TheRosenbrockValleyIsFollowedToItsMinimum) {
    // Residuals 10 (y - x^2) and 1 - x against data 0: the fit is their negative.
    FunctionModel model({0.0f, 0.0f}, [](const float* x, int k) {
        return k == 0 ? -10.0 * (x[2] - double(x[1]) * x[1]) : -(1.0 - x[1]);
    });
    Start(model, {-1.2f, 1.0f});
    EXPECT_TRUE(Run(model));
    EXPECT_NEAR(Params()[1], 1.0, 1e-3);
    EXPECT_NEAR(Params()[2], 1.0, 2e-3);
    EXPECT_LT(FitControl.dMLChisq, 1e-6);
}

TEST_F(MarquardtLevenberg, LambdaStartsAtOneHundredthAndMovesByTen) {
    FunctionModel good(LineData(2, 0.5, 0.1), Line);
    Start(good, {1.0f, 1.0f});
    double chisq = 0;
    double lambda = -1;
    Step(good, chisq, lambda);
    EXPECT_DOUBLE_EQ(lambda, 0.001) << "0.01, then accepted";
    Step(good, chisq, lambda);
    EXPECT_DOUBLE_EQ(lambda, 0.0001);

    // A model whose every trial is not a number: each step is rejected.
    FunctionModel bad(LineData(2, 0.5, 0.1), [&](const float* x, int k) {
        return bad.simulations > 3 ? std::numeric_limits<double>::quiet_NaN() : Line(x, k);
    });
    Start(bad, {1.0f, 1.0f});
    chisq = 0;
    lambda = -1;
    Step(bad, chisq, lambda);
    const double accepted = chisq;
    EXPECT_DOUBLE_EQ(lambda, 0.1) << "0.01, then rejected";
    EXPECT_EQ(a_[1], 1.0);
    Step(bad, chisq, lambda);
    EXPECT_DOUBLE_EQ(lambda, 1.0);
    EXPECT_EQ(chisq, accepted);
    EXPECT_EQ(a_[1], 1.0);
    EXPECT_EQ(a_[2], 1.0) << "never moved to a trial that is not a number";
}

// Derivatives that are not numbers make the damped system unsolvable: no
// step is taken, lambda rises, the parameters stay.
TEST_F(MarquardtLevenberg, AnUnsolvableSystemIsARejectedStep) {
    FunctionModel model(LineData(2, 0.5, 0.1), [&](const float* x, int k) {
        return model.simulations >= 2 ? std::numeric_limits<double>::quiet_NaN() : Line(x, k);
    });
    Start(model, {1.0f, 1.0f});
    double chisq = 0;
    double lambda = -1;
    Step(model, chisq, lambda);
    EXPECT_DOUBLE_EQ(lambda, 0.1);
    EXPECT_FALSE(ws_.bStepConverged);
    const int simulations = model.simulations;
    Step(model, chisq, lambda);
    EXPECT_DOUBLE_EQ(lambda, 1.0);
    EXPECT_EQ(model.simulations, simulations) << "nothing to try";
    EXPECT_EQ(a_[1], 1.0);
    EXPECT_EQ(a_[2], 1.0);
    EXPECT_TRUE(std::isfinite(chisq));
}

// y = p t with data 100 t (or -100 t) from p = 1: the Gauss-Newton step
// would jump to +-100; it is cut to 10 times the value, or -10 times when the
// sign would flip.
TEST_F(MarquardtLevenberg, ATrialBeyondTenTimesItsValueIsCut) {
    for (const double target : {100.0, -100.0}) {
        std::vector<float> data;
        for (int k = 0; k < kN; ++k) {
            data.push_back(static_cast<float>(target * (k + 1)));
        }
        FunctionModel model(data, [](const float* x, int k) { return double(x[1]) * (k + 1); });
        Start(model, {1.0f});
        double chisq = 0;
        double lambda = -1;
        Step(model, chisq, lambda);
        EXPECT_EQ(ws_.pTrial[1], target > 0 ? 10.0 : -10.0) << target;
        EXPECT_EQ(a_[1], ws_.pTrial[1]) << "accepted: closer than 1";
    }
}

// The Rosenbrock valley beside a residual of 1000 that no parameter changes:
// once the steps lower the sum of squares by less than 1e-7 of itself (0.1),
// the second such step ends the fit, long before 100 steps.
TEST_F(MarquardtLevenberg, TwoStallsEndTheFitElseItStopsAfterOneHundredSteps) {
    FunctionModel valley({0.0f, 0.0f, 1000.0f}, [](const float* x, int k) {
        return k == 0 ? -10.0 * (x[2] - double(x[1]) * x[1]) : k == 1 ? -(1.0 - x[1]) : 0.0;
    });
    Start(valley, {-1.2f, 1.0f});
    int stalls = 0;
    std::vector<double> sums;
    EXPECT_TRUE(RunMLSteps(valley, ws_, a_.data(), used_.data(), n_, {{}, [&] {
                                                                          ++stalls;
                                                                          sums.push_back(
                                                                              FitControl.dMLChisq);
                                                                      }}));
    EXPECT_LT(FitControl.nFitRounds, 100);
    EXPECT_FALSE(ws_.bEndedAtStepCap);
    EXPECT_EQ(stalls, 2);
    EXPECT_FALSE(ws_.bStepConverged) << "ended by the sums, not by the step size";
    for (const double sum : sums) {
        EXPECT_GT(sum, 1e6);
        EXPECT_LT(sum, 1e6 + 24.2) << "below the start";
    }

    FunctionModel never(LineData(2, 0.5, 0.1), [&](const float* x, int k) {
        return never.simulations >= 2 ? std::numeric_limits<double>::quiet_NaN() : Line(x, k);
    });
    Start(never, {1.0f, 1.0f});
    EXPECT_TRUE(Run(never));
    EXPECT_EQ(FitControl.nFitRounds, 100);
    EXPECT_TRUE(ws_.bEndedAtStepCap) << "a fit that ran out of steps is told apart";
}

TEST_F(MarquardtLevenberg, AConvergedStepRunsNoSimulation) {
    FunctionModel model(LineData(2, 0.5, 0.1), Line);
    Start(model, {1.0f, 1.0f});
    double chisq = 0;
    double lambda = -1;
    for (int k = 0; k < 30 && !ws_.bStepConverged; ++k) {
        Step(model, chisq, lambda);
    }
    ASSERT_TRUE(ws_.bStepConverged);
    const int simulations = model.simulations;
    const std::vector<double> a = a_;
    const double lambdaNow = lambda;
    Step(model, chisq, lambda);
    EXPECT_TRUE(ws_.bStepConverged);
    EXPECT_EQ(model.simulations, simulations);
    EXPECT_EQ(a_, a);
    EXPECT_EQ(lambda, lambdaNow);
}

// A key press during the simulations of a step: the loop returns false and
// the parameters are the last accepted ones.
TEST_F(MarquardtLevenberg, AKeyPressReturnsFalseWithTheLastAcceptedParameters) {
    // The first call: three simulations at the start, three at the accepted
    // first trial.
    FunctionModel probe(LineData(2, 0.5, 0.1), Line);
    Start(probe, {1.0f, 1.0f});
    double chisq = 0;
    double lambda = -1;
    Step(probe, chisq, lambda);
    const std::vector<double> accepted = a_;
    ASSERT_NE(accepted[1], 1.0);

    FunctionModel model(LineData(2, 0.5, 0.1), Line);
    model.stopAt = 8;  // the second simulation of the next step
    Start(model, {1.0f, 1.0f});
    EXPECT_FALSE(Run(model));
    EXPECT_EQ(model.simulations, 8) << "nothing simulated after the key";
    EXPECT_EQ(a_, accepted);
}

// The diagnostics log of the step routines, in the discrete-species fit's
// lines and in the continuous models' lines: a first step, an accepted step,
// the final call, a converged step and a key press.
TEST_F(MarquardtLevenberg, TheStepRoutinesWriteTheirLinesIntoTheFitsLog) {
    const std::string cof =
        "\nEntering Contimlcof\nContimlcof simulated and ref is set"
        ", partial derivative done, sosq done --> Contimlcof done.";
    const std::string contiStep = "\nEntering Contimlmin" + cof;
    const struct {
        const char* name;
        const MLLogLines* lines;
        std::string first;  // initialising call: two derivative passes
        std::string covariance;
        std::string converged;
        std::string stopped;
    } cases[] = {
        {"discrete species", &kDiscreteMLLog, "\nEnter mlmin --> done.", "\nEnter mlmin",
         "\nEnter mlmin", "\nEnter mlmin"},
        {"continuous models", &kContinuousMLLog, contiStep + cof + " --> Contimlmin done.",
         "\nEntering Contimlmin --> *alamda=0 out",
         "\nEntering Contimlmin --> *alambda=0 out or bpdaTooSmall",
         "\nEntering Contimlmin\nEntering Contimlcof --> JUMPOUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionModel model(LineData(2, 0.5, 0.1), Line);
        model.lines = c.lines;
        Start(model, {1.0f, 1.0f});
        double chisq = 0;
        double lambda = -1;
        Step(model, chisq, lambda);
        EXPECT_EQ(model.log, c.first);
        model.log.clear();
        lambdaZero();
        EXPECT_EQ(model.log, c.covariance);
        for (int k = 0; k < 30 && !ws_.bStepConverged; ++k) {
            Step(model, chisq, lambda);
        }
        ASSERT_TRUE(ws_.bStepConverged);
        model.log.clear();
        Step(model, chisq, lambda);
        EXPECT_EQ(model.log, c.converged);

        FunctionModel stopping(LineData(2, 0.5, 0.1), Line);
        stopping.lines = c.lines;
        stopping.stopAt = 1;
        Start(stopping, {1.0f, 1.0f});
        lambda = -1;
        Step(stopping, chisq, lambda);
        EXPECT_EQ(stopping.log, c.stopped);
        FitControl.bStopFit = 0;
    }
}

TEST_F(MarquardtLevenberg, AZeroDifferentialIsToldOrRecordedInBatchMode) {
    for (const bool batch : {false, true}) {
        session_.clearTranscript();
        bBatchMode = batch;
        iFitErrorCode = 0;
        FunctionModel model(LineData(2, 0.5, 0.1), Line);
        Start(model, {1.0f, 1.0f});
        ws_.pDerivRel[1] = 1.0;  // moves parameter 1 by nothing
        double chisq = 0;
        double lambda = -1;
        Step(model, chisq, lambda);
        EXPECT_EQ(session_.shownBox("zero differential in mlcof"), !batch);
        EXPECT_EQ(iFitErrorCode, batch ? 9 : 0);
        EXPECT_EQ(a_[1], 1.0) << "no derivative: not moved";
        EXPECT_NE(a_[2], 1.0) << "the other one is fitted";
    }
}

TEST_F(MarquardtLevenberg, MemoryThatCannotBeHadIsToldAndRefused) {
    MLWorkspace ws;
    EXPECT_FALSE(AllocMLArrays(ws, 4, LONG_MAX));
    EXPECT_FALSE(ws.bAllocated);
    EXPECT_TRUE(session_.shownBox(
        "could not allocate arrays in Marquard Levenberg routine, increase memory"));
    EXPECT_TRUE(AllocMLArrays(ws, 4, 100)) << "the program goes on";
    FreeMLArrays(ws);
    FreeMLArrays(ws);
    EXPECT_FALSE(ws.bAllocated);
}

TEST_F(MarquardtLevenberg, TheProgressLineGrowsInEveryDerivativePass) {
    CProgressLine line;
    line.Place(session_.window(), 10, 10);
    FunctionModel model(LineData(2, 0.5, 0.1), Line);
    Start(model, {1.0f, 1.0f});
    ws_.pProgress = &line;
    session_.window().clearDirectDrawing();
    double chisq = 0;
    double lambda = -1;
    Step(model, chisq, lambda);  // two passes: the start and the trial
    int drawn = 0;
    for (const auto& picture : session_.window().directDrawing()) {
        for (const platform::DrawOp& op : picture->ops()) {
            drawn += std::holds_alternative<platform::op::LineTo>(op);
        }
    }
    EXPECT_EQ(drawn, 2 * 2 * 8) << "two values per pass, eight rows each";
    EXPECT_EQ(line.fValue, 1.0f);
}

// y = p1 t beside a parameter the fit cannot tell: one the model ignores, or
// one whose step moves it by nothing. p1 and its variance are those of the
// one-parameter least squares (sum t y / sum t^2, s^2 / sum t^2); the other
// has no error to give, in the covariance and in the result file.
TEST_F(MarquardtLevenberg, AParameterTheDataDoNotTellHasNoError) {
    struct Case {
        const char* name;
        bool zeroStep;
    };
    const Case cases[] = {{"ignored by the model", false}, {"moved by nothing", true}};
    const std::vector<float> data = LineData(0.0, 0.5, 0.05);
    double sty = 0, stt = 0;
    for (int k = 0; k < kN; ++k) {
        sty += (k + 1) * static_cast<double>(data[k]);
        stt += (k + 1) * (k + 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitControl = saved_;
        FunctionModel model(data, [](const float* x, int k) { return double(x[1]) * (k + 1); });
        Start(model, {1.0f, 3.0f});
        if (c.zeroStep) {
            ws_.pDerivRel[2] = 1.0;
        }
        EXPECT_TRUE(Run(model));
        lambdaZero();
        EXPECT_NEAR(Params()[1], sty / stt, 1e-5);
        EXPECT_EQ(Params()[2], 3.0f) << "never moved";
        // The residual variance over N less the two floated parameters.
        double ssr = 0;
        for (int k = 0; k < kN; ++k) {
            const double r = data[k] - sty / stt * (k + 1);
            ssr += r * r;
        }
        const double variance = ssr / (kN - 2) / stt;
        EXPECT_NEAR(ws_.ppCovariance[1][1], variance, 1e-3 * variance);
        for (const auto& [i, j] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
            EXPECT_TRUE(std::isnan(ws_.ppCovariance[i][j])) << i << ", " << j;
            EXPECT_TRUE(std::isnan(ws_.ppCovarianceScaled[i][j])) << i << ", " << j;
        }
        const std::vector<float> x = Params();
        const std::string path = session_.programFolder() + "/mlfitresult.txt";
        ASSERT_TRUE(WriteMLResultFile(path, ws_, x.data(), n_));
        std::ifstream in(path);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        char expected[128];
        std::snprintf(expected, sizeof expected, "1: %e\t(%e)\t - %e\tnan\t", x[1],
                      std::sqrt(ws_.ppCovariance[1][1]), ws_.ppCovariance[1][1]);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second.rfind("2: 3.000000e+00\t(nan)\t - nan\tnan\t", 0), 0u) << second;
    }
}

TEST_F(MarquardtLevenberg, TheResultFileHoldsValuesErrorsAndTheCovariance) {
    FunctionModel model(LineData(3.0, -0.25, 0.05), Line);
    Start(model, {2.0f, -0.5f});
    ASSERT_TRUE(Run(model));
    lambdaZero();
    const std::vector<float> x = Params();
    const std::string path = session_.programFolder() + "/mlfitresult.txt";
    ASSERT_TRUE(WriteMLResultFile(path, ws_, x.data(), n_));
    std::ifstream in(path);
    std::string line;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(std::getline(in, line));
        char expected[256];
        std::snprintf(expected, sizeof expected, "%d: %e\t(%e)\t - %e\t%e\t", i, x[i],
                      std::sqrt(ws_.ppCovariance[i][i]), ws_.ppCovariance[i][1],
                      ws_.ppCovariance[i][2]);
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(std::getline(in, line));

    const std::string unwritable = session_.programFolder() + "/no such folder/result.txt";
    EXPECT_FALSE(WriteMLResultFile(unwritable, ws_, x.data(), n_));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

}  // namespace
