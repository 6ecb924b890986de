// Annealing on analytic objectives: the schedule's temperatures, the best
// point ever kept apart from the noisy simplex, an early end on convergence, a
// stop request, reproducible fluctuations, and a rugged surface on which the
// plain simplex stays in the shallow basin while annealing finds the deep one.
#include "fitting/annealing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "state/preference_settings.h"

namespace {

// A simplex of n + 1 vertices around a start: vertex 1 the start, vertex
// i + 1 moved by spread along coordinate i; its values evaluated.
class Simplex {
  public:
    // The arrays are 1-based while start is 0-based, hence start[j - 1]. Start (3, 0.5) with
    // spread 0.5 gives the vertices (3, 0.5), (3.5, 0.5) and (3, 1). Passing the row p_[i] lets f
    // read its coordinates from x[1] on.
    Simplex(const std::vector<float>& start, float spread, const AnnealObjective& f)
        : n_(static_cast<int>(start.size())), p_(matrix(1, n_ + 1, 1, n_)), y_(vector(1, n_ + 1)) {
        for (int i = 1; i <= n_ + 1; ++i) {
            for (int j = 1; j <= n_; ++j) {
                p_[i][j] = start[j - 1] + (i == j + 1 ? spread : 0.0f);
            }
            y_[i] = f(p_[i]);
        }
    }
    ~Simplex() {
        // The bounds must repeat those given at allocation, since the pointers are offset by them.
        free_matrix(p_, 1, n_ + 1, 1, n_);
        free_vector(y_, 1, n_ + 1);
    }
    // The raw arrays have one owner; a copy would free them a second time.
    Simplex(const Simplex&) = delete;
    Simplex& operator=(const Simplex&) = delete;

    // The annealing step changes vertices and values in place through these pointers, which are
    // valid only while the Simplex lives.
    float** p() { return p_; }
    float* y() { return y_; }

  private:
    // Declared before p_ and y_ because members are initialised in declaration order and both
    // sizes depend on it.
    int n_;
    float** p_;
    float* y_;
};

// Every point the objective was asked for, with its value.
struct Evaluations {
    std::vector<std::vector<float>> points;
    std::vector<float> values;
};

// Wraps f so that a call appends the point, copied and shifted to 0-based, and its value under the
// same index. The log is captured by reference and must outlive the returned objective.
AnnealObjective Recorded(float (*f)(const float*), Evaluations& log, int n) {
    return [f, &log, n](float* x) {
        log.points.emplace_back(x + 1, x + 1 + n);
        const float value = f(x);
        log.values.push_back(value);
        return value;
    };
}

const AnnealShowBest kShowNothing = [](float*, float) {};

// 1 + (x - 1)^2 + 10 (y - 2)^2: minimum 1 at (1, 2).
float Bowl(const float* x) {
    return 1.0f + (x[1] - 1.0f) * (x[1] - 1.0f) + 10.0f * (x[2] - 2.0f) * (x[2] - 2.0f);
}

// A shallow well at (1, 1) (about 0.6) and a deep one at (-1.5, -1.5) (about
// 0.1), on a gentle bowl; a ridge of about 1.1 lies between them.
float TwoWells(const float* x) {
    const auto well = [&](float cx, float cy, float depth, float width) {
        const float r2 = (x[1] - cx) * (x[1] - cx) + (x[2] - cy) * (x[2] - cy);
        return depth * std::exp(-r2 / width);
    };
    const float r2 = x[1] * x[1] + x[2] * x[2];
    // At (1, 1) r2 is 2 and the far well adds almost nothing: 1 + 0.04 - 0.45 = 0.59. At (-1.5,
    // -1.5) it is 1 + 0.09 - 0.95 = 0.14. Limits of 0.5 and 0.2 on the best value therefore tell
    // the wells apart.
    return 1.0f + 0.02f * r2 - well(1.0f, 1.0f, 0.45f, 0.3f) - well(-1.5f, -1.5f, 0.95f, 0.6f);
}

class Annealing : public ::testing::Test {
  protected:
    void SetUp() override {
        // FitControl is global, so the stop flag and seed a test changes must be put back for the
        // tests after it.
        saved_ = FitControl;
        FitControl.bStopFit = 0;
        // A negative seed makes ran1 start its sequence afresh; the call then replaces it with the
        // running state.
        FitControl.iAnnealSeed = -3;
        ran1(&FitControl.iAnnealSeed);
    }
    void TearDown() override { FitControl = saved_; }

    // The fit's schedule from the simplex around start; the best point ever
    // ends in pb / yb.
    void Anneal(Simplex& simplex, const AnnealObjective& f, int temperatures, float tMax,
                int itersPerT, std::vector<float>& pb, float& yb) {
        const int n = static_cast<int>(pb.size()) - 1;
        // Whatever yb the caller passed is overwritten: the best starting vertex becomes the first
        // best point, so the result can never be worse than the start.
        yb = std::numeric_limits<float>::max();
        for (int i = 1; i <= n + 1; ++i) {
            if (simplex.y()[i] < yb) {
                yb = simplex.y()[i];
                for (int j = 1; j <= n; ++j) {
                    pb[j] = simplex.p()[i][j];
                }
            }
        }
        for (int i = 0; i < temperatures; ++i) {
            // The step counts this variable down, so each temperature needs a fresh budget. The
            // simplex, pb and yb carry over from one temperature to the next.
            int iterations = itersPerT;
            AnnealingSimplexStep(AnnealingTemperature(i, temperatures, tMax), simplex.p(),
                                 simplex.y(), n, pb.data(), &yb, 0.0005f, f, &iterations,
                                 kShowNothing);
            // Iterations left over mean that the step converged or was stopped, so lower
            // temperatures are not tried.
            if (iterations > 0) {
                break;
            }
        }
    }

    FitControlRecord saved_;
};

TEST_F(Annealing, TheDefaultScheduleFallsToZero) {
    // The values follow 2 (1 - i / 9)^2: step 1 gives 2 * (8 / 9)^2 = 1.580 and step 8 gives 2 /
    // 81 = 0.025.
    const float expected[] = {2.0f,   1.580f, 1.210f, 0.889f, 0.617f,
                              0.395f, 0.222f, 0.099f, 0.025f, 0.0f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(AnnealingTemperature(i, 10, 2.0f), expected[i], 5e-4f) << "step " << i;
    }
    // Exactly zero, not just close to it, so that the last step runs without fluctuations.
    EXPECT_EQ(AnnealingTemperature(9, 10, 2.0f), 0.0f);
}

TEST_F(Annealing, ASingleTemperatureIsTheStartingOne) {
    // With one temperature i / (temperatures - 1) would be 0 / 0, so NaN is ruled out before the
    // value is compared.
    const float t = AnnealingTemperature(0, 1, 2.0f);
    EXPECT_FALSE(std::isnan(t));
    EXPECT_EQ(t, 2.0f);
}

TEST_F(Annealing, AtZeroTemperatureItIsThePlainSimplexAndEndsEarlyWhenConverged) {
    Evaluations log;
    const AnnealObjective f = Recorded(Bowl, log, 2);
    Simplex simplex({3.0f, 0.5f}, 0.5f, f);
    std::vector<float> pb(3);
    float yb = 1e10f;
    int iterations = 5000;
    int shown = 0;
    AnnealingSimplexStep(0.0f, simplex.p(), simplex.y(), 2, pb.data(), &yb, 1e-6f, f, &iterations,
                         [&](float*, float) { ++shown; });
    EXPECT_GT(iterations, 0) << "converged before the iterations were spent";
    EXPECT_NEAR(simplex.p()[1][1], 1.0f, 2e-3f);
    // The bowl is ten times steeper along y than along x, which allows the tighter tolerance here.
    EXPECT_NEAR(simplex.p()[1][2], 2.0f, 1e-3f);
    for (int i = 2; i <= 3; ++i) {
        EXPECT_LE(simplex.y()[1], simplex.y()[i]) << "the best vertex in row 1";
    }
    EXPECT_GT(shown, 10);
    EXPECT_EQ(FitControl.nFitSteps, 0);
}

TEST_F(Annealing, TheBestPointEverIsKeptApartFromTheNoisySimplex) {
    Evaluations log;
    const AnnealObjective f = Recorded(Bowl, log, 2);
    Simplex simplex({3.0f, 0.5f}, 0.5f, f);
    // Drops the three starting vertices that the constructor evaluated, leaving only the step's
    // own calls. The objective refers to this same log and goes on recording into it.
    log = {};
    std::vector<float> pb(3);
    float yb = 1e10f;
    int iterations = 300;
    AnnealingSimplexStep(1.0f, simplex.p(), simplex.y(), 2, pb.data(), &yb, 0.0005f, f, &iterations,
                         kShowNothing);
    ASSERT_FALSE(log.values.empty());
    std::size_t best = 0;
    for (std::size_t k = 0; k < log.values.size(); ++k) {
        // Among equal values the latest point wins, and pb is expected to hold that one.
        if (log.values[k] <= log.values[best]) {
            best = k;
        }
    }
    // Exact equality holds only if yb is the plain objective value, without the thermal
    // fluctuation added to it.
    EXPECT_EQ(yb, log.values[best]);
    EXPECT_EQ(pb[1], log.points[best][0]);
    EXPECT_EQ(pb[2], log.points[best][1]);
    EXPECT_LT(iterations, 0) << "at T = 1 the blurred simplex does not converge";
}

TEST_F(Annealing, AStopRequestEndsTheIterationsAtOnce) {
    int calls = 0;
    const AnnealObjective f = [&](float* x) {
        // The constructor uses calls 1 to 3, so the stop request comes during the fourth
        // evaluation made by the step.
        if (++calls == 7) {
            FitControl.bStopFit = 1;
        }
        return Bowl(x);
    };
    Simplex simplex({3.0f, 0.5f}, 0.5f, f);
    std::vector<float> pb(3);
    float yb = 1e10f;
    int iterations = 5000;
    AnnealingSimplexStep(0.5f, simplex.p(), simplex.y(), 2, pb.data(), &yb, 0.0005f, f, &iterations,
                         kShowNothing);
    EXPECT_LE(calls, 7 + 2) << "at most the trials of the iteration under way";
    EXPECT_GT(iterations, 4990);
}

// The same seed gives the same fluctuations, whatever the generator drew
// before: every evaluated point and the best one agree bit for bit.
TEST_F(Annealing, TheSameSeedRepeatsEveryEvaluation) {
    const auto run = [&](Evaluations& log, std::vector<float>& pb, float& yb) {
        // Reseeding before the simplex is built puts both runs at the same point of the random
        // sequence.
        FitControl.iAnnealSeed = -3;
        ran1(&FitControl.iAnnealSeed);
        const AnnealObjective f = Recorded(TwoWells, log, 2);
        Simplex simplex({1.0f, 1.0f}, 0.2f, f);
        Anneal(simplex, f, 4, 2.0f, 100, pb, yb);
    };
    Evaluations first, second;
    std::vector<float> pb1(3), pb2(3);
    float yb1 = 0, yb2 = 0;
    run(first, pb1, yb1);
    // Drawing through another seed variable disturbs the state ran1 keeps internally, which the
    // second run's reseeding has to undo.
    int other = 17;
    for (int k = 0; k < 50; ++k) {
        ran1(&other);
    }
    run(second, pb2, yb2);
    // Guards the comparisons below against passing on two nearly empty logs.
    ASSERT_GT(first.points.size(), 100u);
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.values, second.values);
    EXPECT_EQ(pb1, pb2);
    EXPECT_EQ(yb1, yb2);
}

TEST_F(Annealing, ThePlainSimplexStaysInTheShallowWellAnnealingReachesTheDeepOne) {
    const AnnealObjective f = [](float* x) { return TwoWells(x); };
    {
        Simplex simplex({1.1f, 0.9f}, 0.2f, f);
        std::vector<float> pb(3);
        float yb = 1e10f;
        // A single temperature is tMax itself, here 0, so this is one plain simplex run of up to
        // 2000 iterations.
        Anneal(simplex, f, 1, 0.0f, 2000, pb, yb);
        EXPECT_NEAR(pb[1], 1.0f, 0.1f);
        EXPECT_NEAR(pb[2], 1.0f, 0.1f);
        EXPECT_GT(yb, 0.5f);
    }
    {
        Simplex simplex({1.1f, 0.9f}, 0.2f, f);
        std::vector<float> pb(3);
        float yb = 1e10f;
        // Same start, but cooled from 2 to 0 in ten steps. The ridge stands only about 0.5 above
        // the shallow floor, so early fluctuations can carry the simplex across.
        Anneal(simplex, f, 10, 2.0f, 300, pb, yb);
        EXPECT_NEAR(pb[1], -1.5f, 0.15f);
        EXPECT_NEAR(pb[2], -1.5f, 0.15f);
        EXPECT_LT(yb, 0.2f);
    }
}

}  // namespace
