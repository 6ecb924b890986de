#include "equilibrium/planner_programme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "equilibrium/planner_params.h"
#include "platform/headless/headless.h"

namespace {

std::vector<float> Ones(int n) {
    return std::vector<float>(n + 1, 1.0f);
}

TEST(ProgrammeRpm, ExponentialAndPiecewiseForms) {
    TimeToEqParamsRecord P;
    const std::vector<float> p = Ones(5);
    struct Case {
        const char* what;
        bool exponential;
        std::vector<float> params;
        float t;
        bool snap;
        float step;
        float rpm;
    };
    std::vector<float> small = Ones(5);
    small[1] = 0.05f;  // decay time below 0.5 h is raised to 0.5 h
    std::vector<float> segments = {0, 1, 0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<float> factors = {0, 0.1f, 1.2f, 1.4f, 1.6f, 5.0f};
    const Case cases[] = {
        {"double speed at 0", true, p, 0, false, 1, 30000},
        {"tau 5 h at 1 h", true, p, 3600, false, 1, 15000 * (1 + std::exp(-0.2f))},
        {"programme end", true, p, 30000, false, 1, 15000 * (1 + std::exp(-30000 / 3600.0f / 5))},
        {"after the programme", true, p, 30001, false, 1, 15000},
        {"before 0", true, p, -1, false, 1, 15000},
        {"minimum decay", true, small, 3600, false, 1, 15000 * (1 + std::exp(-2.0f))},
        {"first of 4 segments", true, segments, 1000, false, 1,
         15000 * (1 + 0.1f * std::exp(-1000 / 18000.0f))},
        {"last of 4 segments", true, segments, 29000, false, 1,
         15000 * (1 + 0.4f * std::exp(-29000 / 18000.0f))},
        {"clamp low", false, factors, 100, false, 1, 3000},
        {"second of 5 factors", false, factors, 7000, false, 1, 18000},
        {"clamp high", false, factors, 29000, false, 1, 50000},
    };
    for (const Case& c : cases) {
        P.exponentialProfile = c.exponential;
        EXPECT_NEAR(ProgrammeRpmAt(P, c.params.data(), c.t, c.snap, c.step), c.rpm, 0.05f)
            << c.what;
    }
    // Rounding to 100 rpm: 49 above goes down, 50 above goes up.
    P.exponentialProfile = 0;
    const std::vector<float> one = Ones(5);
    P.finalRpm = 15049;
    EXPECT_FLOAT_EQ(ProgrammeRpmAt(P, one.data(), 0, true, 100), 15000);
    P.finalRpm = 15050;
    EXPECT_FLOAT_EQ(ProgrammeRpmAt(P, one.data(), 0, true, 100), 15100);
    EXPECT_FLOAT_EQ(ProgrammeRpmAt(P, one.data(), 0, false, 100), 15050);
}

// One parameter in the exponential form is the decay time alone: the speed
// falls as R (1 + exp(-u / tau)) from twice the final speed, over the whole
// programme. p[1] = 0.4 gives tau = 2 h.
TEST(ProgrammeRpm, OneExponentialParameterDecaysOverTheWholeProgramme) {
    TimeToEqParamsRecord P;
    P.profileParamCount = 1;
    P.programmeDuration = 8 * 3600;
    const std::vector<float> p = {0, 0.4f};
    struct Case {
        float hours;
        float rpm;  // 15000 (1 + exp(-hours / 2)), worked out by hand
    };
    const Case cases[] = {
        {0, 30000}, {1, 24097.96f}, {4, 17030.03f}, {8, 15274.73f}, {8.001f, 15000},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ProgrammeRpmAt(P, p.data(), c.hours * 3600, false, 1), c.rpm, 0.5f)
            << c.hours << " h";
    }
    EXPECT_FLOAT_EQ(ProgrammeRpmAt(P, p.data(), 8 * 3600, true, 100), 15300);

    // The step table starts at twice the final speed and keeps falling.
    SpeedStepTable t;
    ASSERT_TRUE(BuildProgrammeSteps(P, p.data(), false, 1, "", t));
    EXPECT_FLOAT_EQ(t.rpm[1], 30000);
    ASSERT_GE(t.count, 3);
    for (int i = 2; i < t.count; ++i) {
        EXPECT_LT(t.rpm[i], t.rpm[i - 1]) << i;
    }
}

TEST(ProgrammeSteps, GridLimitsMergingAndClosingRow) {
    TimeToEqParamsRecord P;
    const std::vector<float> p = Ones(5);
    SpeedStepTable t;
    ASSERT_TRUE(BuildProgrammeSteps(P, p.data(), false, 1, "", t));
    // Grid: 600 s in the first hour, 900 s to 3 h, 1800 s after.
    EXPECT_FLOAT_EQ(t.start[1], 0);
    EXPECT_FLOAT_EQ(t.start[2], 600);
    EXPECT_FLOAT_EQ(t.start[7], 3600);
    EXPECT_FLOAT_EQ(t.start[8], 4500);
    EXPECT_FLOAT_EQ(t.start[15], 10800);
    EXPECT_FLOAT_EQ(t.start[16], 12600);
    EXPECT_FLOAT_EQ(t.start[t.count], 30000);
    EXPECT_FLOAT_EQ(t.rpm[t.count], 15000);
    EXPECT_FLOAT_EQ(t.acc[t.count], 280);  // deceleration = acceleration here
    EXPECT_FLOAT_EQ(t.rpm[1], 30000);
    EXPECT_FLOAT_EQ(t.acc[2], 280);
    for (int i = 2; i < t.count; ++i) {
        EXPECT_LT(t.rpm[i], t.rpm[i - 1]);
    }

    // A jump beyond the acceleration is cut to acceleration x interval.
    P.exponentialProfile = 0;
    P.acceleration = 10;
    P.deceleration = 2;
    std::vector<float> f = {0, 1.0f, 2.0f, 2.0f, 2.0f, 0.5f};
    ASSERT_TRUE(BuildProgrammeSteps(P, f.data(), false, 1, "", t));
    EXPECT_FLOAT_EQ(t.rpm[1], 15000);
    EXPECT_FLOAT_EQ(t.start[2], 6300);  // the first row of segment 2
    EXPECT_FLOAT_EQ(t.rpm[2], 15000 + 900 * 10.0f);
    EXPECT_FLOAT_EQ(t.acc[2], 10);
    // Rows at the same speed are merged away.
    for (int i = 2; i < t.count; ++i) {
        EXPECT_NE(t.rpm[i], t.rpm[i - 1]) << i;
    }
    EXPECT_FLOAT_EQ(t.acc[t.count], 2);  // down to the final speed

    // An overspeed time of 0 gives one constant step.
    P = TimeToEqParamsRecord{};
    P.programmeDuration = 0;
    ASSERT_TRUE(BuildProgrammeSteps(P, p.data(), true, 100, "", t));
    ASSERT_EQ(t.count, 1);
    EXPECT_FLOAT_EQ(t.rpm[1], 15000);
    EXPECT_FLOAT_EQ(t.acc[1], 280);

    // No usable grid.
    P = TimeToEqParamsRecord{};
    P.stepInterval = 0;
    EXPECT_FALSE(BuildProgrammeSteps(P, p.data(), false, 1, "", t));
}

TEST(ProgrammeSteps, MethodFileBecomesSpeedSteps) {
    platform::headless::Session session;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "velmor_planner_programme";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CRotorSpeedProfile profile;
    const float start[] = {0, 0, 7200, 20000};
    const float rpm[] = {0, 30000, 20000, 15000};
    const float acc[] = {0, 280, 280, 280};
    ASSERT_TRUE(profile.SetSteps(3, start, rpm, acc));
    const std::string equ = (dir / "programme.EQU").string();
    ASSERT_TRUE(profile.WriteEquMethodFile(equ.c_str(), 90, 20, 0, 1, false));
    TimeToEqParamsRecord P;
    P.runSpeedFile = 1;
    SpeedStepTable t;
    ASSERT_TRUE(BuildProgrammeSteps(P, nullptr, false, 1, equ, t));
    EXPECT_TRUE(std::filesystem::exists(dir / "speedsteps.txt"));
    ASSERT_GE(t.count, 3);
    EXPECT_FLOAT_EQ(t.rpm[1], 30000);
    EXPECT_FLOAT_EQ(t.rpm[t.count], 15000);
    EXPECT_FALSE(BuildProgrammeSteps(P, nullptr, false, 1, (dir / "missing.txt").string(), t));
    std::filesystem::remove_all(dir);
}

}  // namespace
