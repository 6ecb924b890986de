/*
 * Synthetic mouse positions are recorded at ticks set by the session's clock, and the tests check
 * the velocity and the slide computed from them. Samples, flags and the last results live in
 * globals, so the fixture resets them around each test. Samples must be recorded before a velocity
 * or trajectory is asked for. A trajectory comes back as two arrays indexed from 1, which the
 * caller frees.
 */
#include "numerics/mouse_sliding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "numerics/arrays.h"
#include "platform/headless/headless.h"

namespace {

class MouseSliding : public ::testing::Test {
  protected:
    void SetUp() override {
        // The off flag is cleared before the reset, because a reset does nothing while sliding is
        // off.
        bMouseSlidingOff = 0;
        bMouseBouncing = 1;
        MouseSlidingReset();
    }
    void TearDown() override {
        // Sliding is switched on just for the reset, which would otherwise leave samples behind,
        // and is then left off for whatever runs next.
        bMouseSlidingOff = 0;
        MouseSlidingReset();
        bMouseSlidingOff = 1;
        bMouseBouncing = 1;
        fMouseLastVelocity = 0;
        fMouseLastMoveAge = -1;
    }
    // Records x at the current tick, then lets dtMs pass.
    void Sample(int x, std::uint32_t dtMs = 0) {
        // The clock moves after the sample is taken, so dtMs is the gap to the next sample, not
        // from the previous one.
        MouseSlidingRecord({x, 50});
        session.advanceClock(dtMs);
    }
    // Three samples 10 ms apart moving at the velocity (pixels/s).
    void Move(float velocity) {
        for (int k = 0; k < 3; ++k) {
            // At 1000 pixels/s this records x = 0, 10, 20 at 0, 10 and 20 ms. The last gap is 0,
            // so the velocity is asked for at the tick of the last sample.
            Sample(static_cast<int>(std::lround(velocity * 0.01f * k)), k < 2 ? 10 : 0);
        }
    }
    struct Slide {
        int end = 0;
        int steps = 0;
        double seconds = 0;
    };
    Slide Trajectory(int low, int high, int start) {
        int* positions = nullptr;
        float* steps = nullptr;
        int count = 0;
        EXPECT_TRUE(MouseSlidingTrajectory(&positions, &steps, &count, low, high, start));
        Slide s;
        if (count > 0) {
            // Index count is the last element, as the arrays start at 1. They are released below
            // with the same bounds, after their values have been copied into the result.
            s.end = positions[count];
            s.steps = count - 1;  // moves after the start position
            for (int i = 1; i <= count; ++i) {
                s.seconds += steps[i];
            }
            free_ivector(positions, 1, count);
            free_vector(steps, 1, count);
        }
        return s;
    }
    platform::headless::Session session;
};

TEST_F(MouseSliding, TheSlidesOfTheirLimits) {
    struct Case {
        float velocity;
        int low, high;
        bool bouncing;
        int end, steps;
    };
    // Each slide starts at 100. The free one covers 300 pixels in 100 moves, and the -1 entries
    // mark a case in which just the final position is checked.
    const Case cases[] = {
        {1000, 0, 100000, true, 400, 100},  // free slide: 0.5 s, moves rounded away from 0
        {1000, 0, 250, true, 250, 50},      // settles against the limit it hit
        {1000, 0, 250, false, 169, 80},     // bounces back without the wall's pull
        {-1000, 0, 100000, true, -1, -1},   // toward the low limit: ends within 3 of it
    };
    for (const Case& c : cases) {
        MouseSlidingReset();
        bMouseBouncing = c.bouncing;
        Move(c.velocity);
        EXPECT_NEAR(MouseSlidingVelocity(), c.velocity, 1e-2);
        const Slide s = Trajectory(c.low, c.high, 100);
        if (c.steps < 0) {
            EXPECT_EQ(s.end, 1);
            continue;
        }
        EXPECT_EQ(s.end, c.end) << c.velocity << " " << c.high << " " << c.bouncing;
        EXPECT_EQ(s.steps, c.steps) << c.velocity << " " << c.high << " " << c.bouncing;
    }
    MouseSlidingReset();
    Move(1000);
    EXPECT_NEAR(Trajectory(0, 100000, 100).seconds, 0.5, 1e-4);
}

TEST_F(MouseSliding, AMoveOf300MsAgoIsRestingAnd299MsIsNot) {
    Sample(0, 10);
    // The samples fall at 0, 10 and 310 ms, so the last gap is exactly the 300 ms that already
    // counts as resting.
    Sample(10, 300);
    Sample(20);
    EXPECT_EQ(MouseSlidingVelocity(), 0.0f);
    EXPECT_NEAR(fMouseLastMoveAge, 0.3, 1e-6);
    // The odd start values show that a refused trajectory clears all three outputs instead of
    // leaving them alone.
    int* positions = reinterpret_cast<int*>(1);
    float* steps = reinterpret_cast<float*>(1);
    int count = 7;
    EXPECT_FALSE(MouseSlidingTrajectory(&positions, &steps, &count, 0, 1000, 100));
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(steps, nullptr);
    EXPECT_EQ(count, 0);

    MouseSlidingReset();
    Sample(0, 10);
    Sample(10, 299);
    Sample(20);
    EXPECT_NE(MouseSlidingVelocity(), 0.0f);
}

TEST_F(MouseSliding, TheNinthSamplePushesTheOldestOut) {
    for (int k = 1; k <= 9; ++k) {
        Sample(k * 10, 10);
    }
    EXPECT_EQ(nMouseSamples, 8);
    // Nine samples at x = 10 to 90 go into eight places, so the first is now 20. Seven gaps of 10
    // ms make 70 ms for 70 pixels, which is 1000 pixels/s.
    EXPECT_EQ(MouseSamplePoints[1].x, 20);
    EXPECT_EQ(MouseSamplePoints[8].x, 90);
    EXPECT_EQ(MouseSampleTicks[8] - MouseSampleTicks[1], 70);
    EXPECT_NEAR(MouseSlidingVelocity(), 1000, 1e-2);
}

TEST_F(MouseSliding, FewerThanThreeDistinctTicksTakeTheChordOrNothing) {
    Sample(0, 20);
    Sample(30);
    EXPECT_NEAR(MouseSlidingVelocity(), 1500, 1e-3);  // two samples: the chord
    MouseSlidingReset();
    Sample(0, 20);
    Sample(30);
    Sample(36);  // same tick as the one before
    // The later position at the shared tick counts: 36 pixels in 20 ms is 1800 pixels/s, where 30
    // would give 1500.
    EXPECT_NEAR(MouseSlidingVelocity(), 1800, 1e-3);
    MouseSlidingReset();
    Sample(0);
    Sample(30);
    // With no time between the samples a plain quotient would divide by zero, so the velocity has
    // to be 0.
    EXPECT_EQ(MouseSlidingVelocity(), 0.0f);  // equal ticks
    EXPECT_TRUE(std::isfinite(fMouseLastVelocity));
}

TEST_F(MouseSliding, OffLeavesEverythingUntouched) {
    Move(1000);
    bMouseSlidingOff = 1;
    MouseSlidingReset();
    // Neither the reset nor this sample takes effect, so the three samples from Move are still
    // there.
    Sample(500);
    EXPECT_EQ(nMouseSamples, 3);
    int* positions = reinterpret_cast<int*>(1);
    float* steps = reinterpret_cast<float*>(2);
    int count = 7;
    EXPECT_FALSE(MouseSlidingTrajectory(&positions, &steps, &count, 0, 1000, 100));
    // While sliding is off the outputs are not written at all, in contrast to a resting mouse,
    // where they are cleared.
    EXPECT_EQ(positions, reinterpret_cast<int*>(1));
    EXPECT_EQ(steps, reinterpret_cast<float*>(2));
    EXPECT_EQ(count, 7);
}

}  // namespace
