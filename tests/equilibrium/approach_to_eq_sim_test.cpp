#include "equilibrium/approach_to_eq_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "equilibrium/planner_optimize.h"
#include "platform/headless/headless.h"
#include "tests/equilibrium/planner_sample.h"

namespace {

using planner_test::Hydrodynamics;
using planner_test::Sigma;

constexpr float kMeniscus = 6.75f, kBottom = 7.2f, kRpm = 15000, kEps = 0.001f;

struct Sample {
    float conc[3] = {0, 1, 0};
    float s[3] = {0, 0, 0};
    float D[3] = {0, 0, 0};
    int n = 1;
    Sample() {
        const auto a = Hydrodynamics(65000);
        s[1] = static_cast<float>(a.s);
        D[1] = static_cast<float>(a.D);
    }
};

// The sample with 130 kDa beside it: loadings 0.7 (65 kDa) and 0.3.
Sample Mixture() {
    Sample x;
    x.n = 2;
    x.conc[1] = 0.7f;
    x.conc[2] = 0.3f;
    const auto heavy = Hydrodynamics(130000);
    x.s[2] = static_cast<float>(heavy.s);
    x.D[2] = static_cast<float>(heavy.D);
    return x;
}

// The rate (1/h) at which the rms difference from equilibrium falls between
// the first scan below `above` and the first below `below`; not a number,
// and a failure, when those scans are not more than two apart.
double RmsDecayRate(const CApproachToEqSim& sim, float above, float below) {
    int a = 0, b = 0;
    for (int i = 1; i <= sim.scanCount; ++i) {
        if (a == 0 && sim.rmsdCurve[i] < above) {
            a = i;
        }
        if (b == 0 && sim.rmsdCurve[i] < below) {
            b = i;
        }
    }
    if (b <= a + 2) {
        ADD_FAILURE() << "scans " << a << " and " << b << " for " << above << " and " << below;
        return std::nan("");
    }
    return (std::log(sim.rmsdCurve[a]) - std::log(sim.rmsdCurve[b])) /
           (sim.scanTimeHours[b] - sim.scanTimeHours[a]);
}

// The rate (1/h) of the slowest mode of a species of molar mass M and
// diffusion coefficient D (cm^2/s) on its way to equilibrium at kRpm in the
// cell: D pi^2 q / (b - m)^2 with q = 1 / (4 pi^2 alpha^2) + 1 and
// alpha = 1 / (sigma (b^2 - m^2)).
double SlowestModeRate(double M, double D) {
    const double m = kMeniscus, bb = kBottom;
    const double alpha = 1 / (Sigma(M, kRpm) * (bb * bb - m * m));
    const double q = 1 / (4 * M_PI * M_PI * alpha * alpha) + 1;
    return D * M_PI * M_PI * q / ((bb - m) * (bb - m)) * 3600;
}

bool SetUpSample(CApproachToEqSim& sim, double hours, const Sample& x = Sample{}, float a = 6.77f,
                 float b = 7.15f) {
    return sim.Setup(nullptr, hours, kBottom, kMeniscus, a, b, x.n, x.conc, x.s, x.D, 0.73f, 20,
                     kRpm);
}

TEST(ApproachToEqSetup, GeometryScansAndHeaders) {
    platform::headless::Session session;
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 2.5, Sample{}, 7.3f, 6.0f));
    EXPECT_FLOAT_EQ(sim.leftLimit, kMeniscus + 0.01f);
    EXPECT_FLOAT_EQ(sim.rightLimit, kBottom - 0.05f);
    EXPECT_EQ(sim.scanCount, 5);
    EXPECT_DOUBLE_EQ(sim.scanHeaders[5].dRecordedTime, 9000);
    EXPECT_FLOAT_EQ(sim.radii[1], kMeniscus);
    EXPECT_FLOAT_EQ(sim.radii[sim.pointCount], kBottom);
    EXPECT_LE(sim.radii[2] - sim.radii[1], 0.002f + 1e-6f);
    EXPECT_GT(sim.radii[sim.firstIndex], sim.leftLimit);
    EXPECT_LE(sim.radii[sim.lastIndex], sim.rightLimit);
    EXPECT_GT(sim.radii[sim.lastIndex + 1], sim.rightLimit);

    // A scan inside the initial acceleration (15000 / 280 = 53.6 s).
    CApproachToEqSim early;
    early.scanInterval = 10;
    ASSERT_TRUE(SetUpSample(early, 0.05));
    const ScanHeader& h = early.scanHeaders[1];
    EXPECT_FLOAT_EQ(h.fRpm, 2800);
    const double w = 2800 * 2 * M_PI / 60;
    EXPECT_NEAR(h.dW2t, w * w * 10 / 3, 1e-6 * h.dW2t);
    const ScanHeader& late = early.scanHeaders[early.scanCount];
    const double W = kRpm * 2 * M_PI / 60, ramp = kRpm / 280.0;
    EXPECT_NEAR(late.dW2t, W * W * ramp / 3 + W * W * (late.dRecordedTime - ramp),
                1e-9 * late.dW2t);
}

TEST(ApproachToEqSetup, RefusesDurationsItCannotSimulate) {
    CApproachToEqSim sim;
    sim.scanInterval = 36000;
    for (double hours : {0.0, -1.0, double(NAN), double(INFINITY), 10001.0}) {
        EXPECT_FALSE(SetUpSample(sim, hours)) << hours;
    }
    EXPECT_TRUE(SetUpSample(sim, 10000.0));
    EXPECT_EQ(sim.scanCount, 1000);
}

TEST(ApproachToEqSetup, EquilibriumReferenceConservesMass) {
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 1));
    const Sample x;
    EXPECT_NEAR(planner_test::Sigma(65000, kRpm), ReducedBuoyantMass(kRpm, x.s[1], x.D[1]),
                1e-3 * Sigma(65000, kRpm));
    const double half = (double(kBottom) * kBottom - double(kMeniscus) * kMeniscus) / 2;
    EXPECT_NEAR(sim.RadialIntegral(sim.cEq), half, 1e-4);
    // sigma = 0: the uniform limit.
    Sample still;
    still.s[1] = 0;
    ASSERT_TRUE(SetUpSample(sim, 1, still));
    for (int i = 1; i <= sim.pointCount; ++i) {
        ASSERT_FLOAT_EQ(sim.cEq[i], 1.0f);
    }
}

TEST(ApproachToEqInitialState, LayeredLoadingHasItsTransition) {
    platform::headless::Session session;
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 1));
    ASSERT_TRUE(sim.SetInitialState(kRpm, 7.0f, nullptr, 0, 0));
    int k = 1;
    while (sim.radii[k] <= 7.0f) {
        ++k;
    }
    const std::vector<float>& p = sim.initialProfiles[1];
    const float K = p[k + 5];
    EXPECT_GT(K, 1.0f);
    EXPECT_EQ(p[k - 2], 0.0f);
    EXPECT_FLOAT_EQ(p[k - 1], 0.2f * K);
    EXPECT_FLOAT_EQ(p[k], 0.5f * K);
    EXPECT_FLOAT_EQ(p[k + 1], 0.8f * K);
    EXPECT_FLOAT_EQ(p[sim.pointCount], K);
    EXPECT_TRUE(sim.steppedStart);
}

TEST(ApproachToEqInitialState, NeedsAGrid) {
    CApproachToEqSim sim;
    EXPECT_FALSE(sim.SetInitialState(kRpm, 0, nullptr, 0, 0));
}

// At constant speed the profile reaches C exp(sigma (r^2 - b^2)); on its way
// the rms difference falls at the slowest mode's rate D pi^2 q / (b - m)^2,
// and the time it first falls below epsilon is the estimate's.
TEST(ApproachToEqAccuracy, ConstantSpeedReachesEquilibriumAtTheSlowestModesRate) {
    platform::headless::Session session;
    const Sample x;
    const float estimate =
        EstimateTimeToEq(kRpm, 20, 65000, 0.99823f, 0.73f, kBottom, kMeniscus, x.D[1], kEps);
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 3 * 39.0));
    ASSERT_TRUE(sim.Solve());
    sim.Evaluate(kEps, kEps);
    ASSERT_TRUE(sim.bReached);
    const float tConst = sim.tEqRmsd / 3600;
    std::printf("estimate %.2f h, t(const) %.2f h, last rms %g\n", estimate, tConst,
                sim.rmsdCurve[sim.scanCount]);
    EXPECT_NEAR(tConst, 39.0f, 0.5f);
    EXPECT_NEAR(estimate, 38.9f, 0.1f);
    EXPECT_LT(sim.rmsdCurve[sim.scanCount], kEps / 10);
    // The decay rate where the rms falls from 3e-2 to 5e-3.
    const double rate = RmsDecayRate(sim, 3e-2f, 5e-3f);
    const double truth = SlowestModeRate(65000, x.D[1]);
    std::printf("rate %.4f /h, truth %.4f /h\n", rate, truth);
    EXPECT_NEAR(rate, truth, 0.02 * truth);
}

// A key pressed while the planner simulates is left for the planner, which
// polls between its simulations: the solvers do not take it, and both
// species of a mixture are solved (an unsolved one would leave zeros that
// read as a run far from equilibrium).
TEST(ApproachToEqSolve, AKeyLeavesEverySpeciesSolved) {
    platform::headless::Session session;
    const Sample x = Mixture();
    CApproachToEqSim sim;
    sim.gridSetting = 40;
    ASSERT_TRUE(SetUpSample(sim, 2, x));
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = ' ';
    session.post(key);
    key.kind = platform::Msg::KeyUp;
    session.post(key);
    ASSERT_TRUE(sim.Solve());
    EXPECT_EQ(session.queuedMessages(), 2u);
    // Each species, solved for unit loading, keeps its mass to the last scan.
    const double half = (double(kBottom) * kBottom - double(kMeniscus) * kMeniscus) / 2;
    for (int j = 1; j <= 2; ++j) {
        EXPECT_NEAR(sim.RadialIntegral(sim.cSpecies[j][sim.scanCount]), half, 1e-3 * half)
            << "species " << j;
    }
}

// 130 kDa at 0.3 beside the 65 kDa sample at epsilon 0.001: the equilibrium
// reference holds the loading; the mixture reaches equilibrium no later than
// the 65 kDa sample alone (39 h), and three times that later the profile is
// within epsilon / 10 of the sum of both species' exponentials, computed here
// from their molar masses; late in the approach the rms falls at the slower
// mode's rate D pi^2 q / (b - m)^2, the 65 kDa one's.
TEST(ApproachToEqAccuracy, MixtureReachesItsEquilibriumAtTheSlowerModesRate) {
    platform::headless::Session session;
    const Sample x = Mixture();
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 3 * 39.0, x));
    const double m = kMeniscus, bb = kBottom;
    EXPECT_NEAR(sim.RadialIntegral(sim.cEq), (bb * bb - m * m) / 2, 1e-4);
    ASSERT_TRUE(sim.Solve());
    sim.Evaluate(kEps, kEps);
    ASSERT_TRUE(sim.bReached);
    const float tConst = sim.tEqRmsd / 3600;
    EXPECT_LE(tConst, 39.0f);
    // The last scan against the test's own equilibrium profile.
    const double masses[] = {0, 65000, 130000};
    double sum = 0;
    int points = 0;
    for (int i = 1; i <= sim.pointCount; ++i) {
        const double r = sim.radii[i];
        if (r <= sim.leftLimit || r >= sim.rightLimit) {
            continue;
        }
        double c = 0;
        for (int j = 1; j <= 2; ++j) {
            const double sigma = Sigma(masses[j], kRpm);
            const double x2 = sigma * (bb * bb - m * m);
            c += x.conc[j] * x2 / -std::expm1(-x2) * std::exp(sigma * (r * r - bb * bb));
        }
        const double e = sim.cTotal[sim.scanCount][i] - c;
        sum += e * e;
        ++points;
    }
    const double rms = std::sqrt(sum / points);
    std::printf("mixture: t(const) %.2f h, last rms %g\n", tConst, rms);
    EXPECT_LT(rms, kEps / 10);
    const double rate = RmsDecayRate(sim, 1e-2f, 1e-3f);
    const double truth = SlowestModeRate(65000, x.D[1]);
    std::printf("mixture rate %.4f /h, slower mode %.4f /h\n", rate, truth);
    EXPECT_NEAR(rate, truth, 0.02 * truth);
}

}  // namespace

namespace {

// A history of 1 h at 3000 rpm and then many hours at 15000 rpm asked as one
// scan at its end: the profile is the solution there, near equilibrium,
// never an empty row.
TEST(ApproachToEqInitialState, ContinuedTwoSpeedHistoryOfManyHours) {
    platform::headless::Session session;
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 1));
    CRotorSpeedProfile history;
    const float start[] = {0, 0, 3600};
    const float rpm[] = {0, 3000, 15000};
    const float acc[] = {0, 280, 280};
    ASSERT_TRUE(history.SetSteps(2, start, rpm, acc));
    ASSERT_TRUE(sim.SetInitialState(15000, 0, &history, 60 * 3600.0f, 15000));
    const std::vector<float>& p = sim.initialProfiles[1];
    double largest = 0;
    for (int i = 1; i <= sim.pointCount; ++i) {
        largest = std::max(largest, std::fabs(double(p[i]) - sim.cEq[i]));
    }
    EXPECT_GT(sim.RadialIntegral(p), 0.9 * sim.RadialIntegral(sim.cEq));
    EXPECT_LT(largest, 0.01);
    EXPECT_DOUBLE_EQ(sim.initialHeader.dRecordedTime, 60 * 3600.0);
}

}  // namespace

namespace {

// Three steps give the origin, the end of the first ramp and two vertices for
// each further step; the last line has no line end. 20 scans give 19 rows of
// deviations.
TEST(ApproachToEqFiles, TimeCourseAndDeviationTable) {
    platform::headless::Session session;
    CApproachToEqSim sim;
    ASSERT_TRUE(SetUpSample(sim, 10));
    ASSERT_EQ(sim.scanCount, 20);
    const float start[] = {0, 0, 3600, 7200};
    const float rpm[] = {0, 30000, 20000, 15000};
    const float acc[] = {0, 280, 100, 50};
    sim.SetSpeedSteps(3, start, rpm, acc, 2);
    sim.Evaluate(kEps, kEps);
    const std::string dir = session.programFolder();
    ASSERT_TRUE(sim.SaveRpmTimeCourse(dir + "/course.txt"));
    std::ifstream in(dir + "/course.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.rfind("0.000000\t0.000000\n", 0), 0u);
    EXPECT_NE(text.find("2.027778\t15000.000000"), std::string::npos);  // 7200 s + 100 s
    ASSERT_TRUE(sim.SaveDeltaEq(dir + "/x.txt", "table.txt"));
    std::ifstream table(dir + "/table.txt");
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        ++rows;
    }
    EXPECT_EQ(rows, 19);
}

}  // namespace
