// Accuracy of the F-statistics confidence limits on a sedimentation velocity
// set made by the simulation with seeded noise: one species (s 4.4 S, D
// 6.0e-7 cm^2/s, loading 1.0, 50000 rpm), 30 scans 300 s apart, points every
// 0.003 cm, noise 0.005, s and D floated, loading linear. The critical F
// ratio is checked against Fisher's z approximation, and the limits against
// the test's own rmsd profile: the other parameter refitted by
// Marquardt-Levenberg at seven held values, a parabola through rmsd^2.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "fitting/confidence_limits.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "numerics/statistics.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

constexpr float kLevel = 0.683f;

// The standard normal quantile by bisection on the complementary error
// function.
double NormalQuantile(double p) {
    double lo = -10, hi = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Fisher's z = ln(F) / 2 is nearly normal with mean (1/n2 - 1/n1) / 2 and
// variance (1/n1 + 1/n2) / 2; at n of some ten thousand the error of the
// quantile is of order 1e-6.
double FisherQuantile(double p, double n1, double n2) {
    const double mean = 0.5 * (1 / n2 - 1 / n1);
    const double sd = std::sqrt(0.5 * (1 / n1 + 1 / n2));
    return std::exp(2 * (mean + sd * NormalQuantile(p)));
}

// The roots of a + b x + c x^2 = y for the least-squares parabola through
// the points.
std::array<double, 2> ParabolaRoots(const std::array<double, 7>& x, const std::array<double, 7>& y,
                                    double level) {
    // Normal equations in x - x[3] for conditioning.
    double m[3][4] = {};
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double u = x[k] - x[3];
        const double basis[3] = {1, u, u * u};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i][j] += basis[i] * basis[j];
            }
            m[i][3] += basis[i] * y[k];
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int r = 0; r < 3; ++r) {
            if (r != i) {
                const double f = m[r][i] / m[i][i];
                for (int j = i; j < 4; ++j) {
                    m[r][j] -= f * m[i][j];
                }
            }
        }
    }
    const double a = m[0][3] / m[0][0] - level, b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
    const double root = std::sqrt(b * b - 4 * a * c);
    return {x[3] + (-b - root) / (2 * c), x[3] + (-b + root) / (2 * c)};
}

class ConfidenceLimitAccuracy : public fittest::FitDriverFixture {
  protected:
    void MakeDataAndFit() {
        Run run;
        for (int i = 1; i <= 30; ++i) {
            run.times.push_back(300.0 * i);
        }
        run.dr = 0.003;
        run.noise = 0.005f;
        run.fitRight = 7.15f;
        MakeTruth(run);
        FitControl.fBottomMin = 7.16f;
        SeedGaussianDeviate(5);
        DiscreteSpecies.pS[1] = 4.0f;
        DiscreteSpecies.pMOrD[1] = 5.0f;
        DiscreteSpecies.pSFloated[1] = 1;
        DiscreteSpecies.pMOrDFloated[1] = 1;
        DiscreteSpecies.pConcFloated[1] = 1;
        CheckFloatingParams();
        CollectModelParams();
        ASSERT_TRUE(FitDiscreteModel(nullptr));
        RunDiscreteSed(nullptr);
        CalculateRmsd();
    }

    // The rmsd^2 with the slot held at the value and the other parameter
    // refitted by Marquardt-Levenberg from its best value.
    static double ProfilePoint(int slot, double value, const ModelParamsRecord& best) {
        ModelParams = best;
        ModelParams.pValue[slot] = static_cast<float>(value);
        ModelParams.pFloated[slot] = 0;
        ApplyModelParams();
        FitControl.bAlgML = 1;
        EXPECT_TRUE(FitDiscreteModel(nullptr));
        FitControl.bAlgML = 0;
        RunDiscreteSed(nullptr);
        const double rmsd = CalculateRmsd();
        return rmsd * rmsd;
    }

    // The limits of the slot at the level, searched from the step, and the
    // test's own profile around them.
    void CheckLimits(int slot, float step, const char* name, double truth) {
        const int points = FittedPointCount();
        ASSERT_NEAR(points, 11000, 200);
        const double f = CriticalFRatio(kLevel, points - 1, points);
        EXPECT_NEAR(f, FisherQuantile(kLevel, points - 1, points), 2e-5);
        EXPECT_NEAR(f, 1.0091, 2e-4);
        const float best = ModelParams.pValue[slot];
        const ModelParamsRecord bestParams = ModelParams;
        const float critical = CriticalRmsd(FitControl.fRmsd, points, kLevel);
        EXPECT_NEAR(critical, FitControl.fRmsd * std::sqrt(f * points / (points - 1.0)), 1e-8);

        const ConfidenceLimits limits = FindConfidenceLimit(nullptr, slot, step, critical);
        ASSERT_NE(limits.upperEnd, LimitSearchEnd::Stopped);
        ASSERT_NE(limits.lowerEnd, LimitSearchEnd::Stopped);
        ASSERT_NE(limits.upperEnd, LimitSearchEnd::NoCrossing);
        ASSERT_NE(limits.lowerEnd, LimitSearchEnd::NoCrossing);
        EXPECT_LT(limits.lower, truth);
        EXPECT_GT(limits.upper, truth);

        const double halfWidth = (limits.upper - limits.lower) / 2;
        std::array<double, 7> x{}, y{};
        for (int k = 0; k < 7; ++k) {
            x[k] = best + halfWidth * 0.5 * (k - 3);
            y[k] = ProfilePoint(slot, x[k], bestParams);
        }
        const std::array<double, 2> roots =
            ParabolaRoots(x, y, static_cast<double>(critical) * critical);
        const double profileHalfWidth = (roots[1] - roots[0]) / 2;
        EXPECT_NEAR(limits.lower, roots[0], 0.1 * profileHalfWidth);
        EXPECT_NEAR(limits.upper, roots[1], 0.1 * profileHalfWidth);
        std::printf(
            "%s = %.4f [%.4f, %.4f] (profile [%.4f, %.4f]), critical rmsd %f, F %.5f, "
            "N %d, %d refits\n",
            name, best, limits.lower, limits.upper, roots[0], roots[1], critical, f, points,
            limits.refits);
        ModelParams = bestParams;
        ApplyModelParams();
    }
};

TEST_F(ConfidenceLimitAccuracy, TheLimitsOfSMatchTheProfileAndHoldTheTruth) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    CheckLimits(5, 0.01f, "s", fittest::kTrueS);
}

TEST_F(ConfidenceLimitAccuracy, TheLimitsOfDMatchTheProfileAndHoldTheTruth) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndFit());
    CheckLimits(1, 0.01f, "D", fittest::kTrueD);
}

}  // namespace
