// Mouse sliding: a marker line let go while the mouse still moves keeps
// sliding, slows down and stops, optionally bouncing at the plot's ends and
// settling against the limit it hit first. The recent pointer positions are
// kept with their clock ticks; at release the horizontal velocity is
// estimated from them and the slide computed as positions to be played back
// one step at a time. Window thread only.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr int kMouseSampleSlots = 8;

// The last samples, sample 1 the oldest: ticks in milliseconds, positions in
// window pixels.
extern int nMouseSamples;
extern int MouseSampleTicks[kMouseSampleSlots + 1];
extern platform::Point MouseSamplePoints[kMouseSampleSlots + 1];
// Velocity (pixels/s) of the last estimate, and the age (s) of the last move
// at that time (-1 before the first estimate).
extern float fMouseLastVelocity;
extern float fMouseLastMoveAge;

inline constexpr float fMouseDeceleration = -2000.0f;  // pixels/s^2
inline constexpr float fMouseWallPull = 20000.0f;      // pixels/s^2
inline constexpr float fMouseBounceLoss = 0.3f;
inline constexpr float fMouseTimeStep = 0.005f;  // s

// Sliding is off at start (while it is off every operation returns at once);
// with it on, a slide bounces at the limits unless bouncing is off.
extern std::uint8_t bMouseSlidingOff;
extern std::uint8_t bMouseBouncing;

// Forgets the samples (the mouse button went down).
void MouseSlidingReset();
// Appends the position with the current clock tick; with all slots full the
// oldest sample drops out.
void MouseSlidingRecord(platform::Point point);
// The horizontal velocity at the last sample (pixels/s) from the slope of a
// parabola fitted to x(t), or from the chord when the samples hold fewer than
// three distinct times; 0 with fewer than two samples, equal times, or when
// the last move is older than 0.3 s.
float MouseSlidingVelocity();
// The slide from start between low and high: *positions[1..*count] and
// *steps[1..*count] (seconds to wait before each position; the first is 0),
// new ivector and vector arrays the caller frees. False with the outputs
// untouched while sliding is off; false with null outputs and count 0 when
// the mouse rested.
bool MouseSlidingTrajectory(int** positions, float** steps, int* count, int low, int high,
                            int start);
