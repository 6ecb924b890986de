/*
 * Estimates the pointer's horizontal velocity from the last few samples and plays it forward in
 * short time steps into a list of positions. The samples lie in globals, oldest first at
 * 1..nMouseSamples: MouseSlidingReset empties them, MouseSlidingRecord appends, and
 * MouseSlidingVelocity fits them and leaves its result in fMouseLastVelocity.
 * MouseSlidingTrajectory calls the estimate itself, so it needs samples but no earlier velocity
 * call.
 */
#include "numerics/mouse_sliding.h"

#include <cmath>
#include <vector>

#include "numerics/arrays.h"
#include "platform/system.h"

int nMouseSamples = 0;
int MouseSampleTicks[kMouseSampleSlots + 1] = {};
platform::Point MouseSamplePoints[kMouseSampleSlots + 1] = {};
float fMouseLastVelocity = 0;
float fMouseLastMoveAge = -1;
std::uint8_t bMouseSlidingOff = 1;
std::uint8_t bMouseBouncing = 1;

namespace {

// A move older than this (s) means the mouse rested before the release.
constexpr double kRestingAge = 0.3;
// Positions the slide must keep unchanged for its end to be cut off there.
constexpr int kRestingPositions = 10;

float Sign(float v) {
    // Zero counts as positive, so the result is never 0. The slide multiplies its deceleration by
    // this sign at every step, and a 0 would wipe out the magnitude for all later steps.
    return v < 0 ? -1.0f : 1.0f;
}

// Least-squares parabola x = a t^2 + b t + c; returns its slope at tLast.
// The normal equations are solved by elimination with partial pivoting.
double ParabolaSlope(const std::vector<double>& t, const std::vector<double>& x, double tLast) {
    // Each row holds three matrix elements and the right-hand side in column 3. The matrix is
    // singular with fewer than three distinct times, so the caller has to rule that out.
    double m[3][4] = {};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double basis[3] = {t[i] * t[i], t[i], 1.0};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                m[r][c] += basis[r] * basis[c];
            }
            m[r][3] += basis[r] * x[i];
        }
    }
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r) {
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) {
                pivot = r;
            }
        }
        for (int c = 0; c < 4; ++c) {
            std::swap(m[col][c], m[pivot][c]);
        }
        for (int r = col + 1; r < 3; ++r) {
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < 4; ++c) {
                m[r][c] -= f * m[col][c];
            }
        }
    }
    double coef[3];
    for (int r = 2; r >= 0; --r) {
        double sum = m[r][3];
        for (int c = r + 1; c < 3; ++c) {
            sum -= m[r][c] * coef[c];
        }
        coef[r] = sum / m[r][r];
    }
    return 2.0 * coef[0] * tLast + coef[1];
}

}  // namespace

void MouseSlidingReset() {
    if (bMouseSlidingOff) {
        return;
    }
    // Clearing the count is enough, as slots above it are written before they are read.
    nMouseSamples = 0;
}

void MouseSlidingRecord(platform::Point point) {
    if (bMouseSlidingOff) {
        return;
    }
    const int tick = static_cast<int>(platform::tickCountMs());
    if (nMouseSamples < kMouseSampleSlots) {
        ++nMouseSamples;
    } else {
        // Shifting down keeps the slots in time order; the velocity takes slot 1 as its time
        // origin and slot n as the latest.
        for (int i = 1; i < kMouseSampleSlots; ++i) {
            MouseSampleTicks[i] = MouseSampleTicks[i + 1];
            MouseSamplePoints[i] = MouseSamplePoints[i + 1];
        }
    }
    MouseSampleTicks[nMouseSamples] = tick;
    MouseSamplePoints[nMouseSamples] = point;
}

float MouseSlidingVelocity() {
    if (bMouseSlidingOff) {
        return 0;
    }
    const int n = nMouseSamples;
    if (n < 2) {
        return 0;
    }
    // This is the gap between the last two samples, not the time since the last one. With fewer
    // than two samples both globals keep their earlier values.
    fMouseLastMoveAge =
        static_cast<float>((MouseSampleTicks[n] - MouseSampleTicks[n - 1]) * 1000 * 1e-6);
    // Compared as a double: a gap of 300 ms, held as 0.30000001, already counts
    // as resting.
    if (static_cast<double>(fMouseLastMoveAge) > kRestingAge) {
        fMouseLastVelocity = 0;
        return 0;
    }
    std::vector<double> t(n), x(n);
    int distinct = 0;
    for (int i = 1; i <= n; ++i) {
        // Times count from the first sample, which keeps the fourth powers in the fit small.
        t[i - 1] = (MouseSampleTicks[i] - MouseSampleTicks[1]) * 0.001;
        x[i - 1] = MouseSamplePoints[i].x;
        bool seen = false;
        for (int j = 1; j < i; ++j) {
            seen = seen || MouseSampleTicks[j] == MouseSampleTicks[i];
        }
        distinct += seen ? 0 : 1;
    }
    // Fewer than three distinct times leave the parabola undetermined: the
    // chord from the first to the last sample gives the slope, none at all
    // when every time is the same.
    double velocity = 0;
    if (distinct >= 3) {
        velocity = ParabolaSlope(t, x, t[n - 1]);
    } else if (t[n - 1] > 0) {
        velocity = (x[n - 1] - x[0]) / t[n - 1];
    }
    fMouseLastVelocity = static_cast<float>(velocity);
    return fMouseLastVelocity;
}

bool MouseSlidingTrajectory(int** positions, float** steps, int* count, int low, int high,
                            int start) {
    if (bMouseSlidingOff) {
        return false;
    }
    // The returned value is tested because fMouseLastVelocity can be stale when there are too few
    // samples.
    if (MouseSlidingVelocity() == 0) {
        *positions = nullptr;
        *steps = nullptr;
        *count = 0;
        return false;
    }
    float v = fMouseLastVelocity;
    const float deceleration = std::fabs(fMouseDeceleration);
    // Four times the steps of a free slide, plus the start, leaves room for bounces and caps the
    // loop: 1000 pixels/s gives 2 * 200 + 1 = 401.
    const int length =
        2 * static_cast<int>(
                std::ceil((std::fabs(v) / std::fabs(0.5f * fMouseDeceleration)) / fMouseTimeStep)) +
        1;
    std::vector<int> P(length + 1, 0);
    std::vector<float> S(length + 1, 0.0f);
    P[1] = start;
    float a = -Sign(v) * deceleration;
    float w = 0;
    bool wallTouched = false;
    int wall = 0;
    int n = length;
    for (int i = 2; i <= length; ++i) {
        float h = fMouseTimeStep;
        // The last step is shortened so that the deceleration ends at zero speed instead of
        // reversing it: at 6 pixels/s, h becomes 0.003 s.
        if (std::fabs(v) - std::fabs(a) * h < 0) {
            h = std::fabs(v) / std::fabs(a);
        }
        S[i] = h;
        const float moveTime = h < 1e-6f ? 0.0f : h;
        // Rounding away from zero keeps a slow slide moving: 30 pixels/s over 0.005 s is 0.15,
        // taken as 1 pixel. Truncation would give 0 and end the slide early.
        int m = v > 0 ? static_cast<int>(std::ceil(v * moveTime))
                      : static_cast<int>(std::floor(v * moveTime));
        bool collision = false;
        // A move past a limit is cut to end on it, and the speed turns round with 70% kept: from 3
        // with low 0, a move of -5 becomes -3 and -1000 pixels/s becomes 700. Only the first limit
        // hit sets the wall and its pull.
        if (P[i - 1] + m < low) {
            collision = true;
            if (!wallTouched) {
                wallTouched = true;
                wall = low;
                if (bMouseBouncing) {
                    w = -fMouseWallPull;
                }
            }
            m = low - P[i - 1];
            v = -(1.0f - fMouseBounceLoss) * v;
        } else if (P[i - 1] + m > high) {
            collision = true;
            if (!wallTouched) {
                wallTouched = true;
                wall = high;
                if (bMouseBouncing) {
                    w = fMouseWallPull;
                }
            }
            m = high - P[i - 1];
            v = -(1.0f - fMouseBounceLoss) * v;
        }
        P[i] = P[i - 1] + m;
        // The sign is taken again after a possible bounce, so that the deceleration opposes the
        // new direction.
        a = -Sign(v) * std::fabs(a);
        v = v + (a + w) * h;
        bool stop;
        // A bouncing marker is also slow at the turning point away from the wall, so it must be
        // near the wall as well as slow to stop. Otherwise a step without movement ends the slide,
        // unless a limit caused it.
        if (bMouseBouncing && wallTouched) {
            stop = std::abs(P[i] - wall) < 3 && std::abs(m) <= 1 && std::fabs(v) <= 10;
        } else {
            stop = (!collision && m == 0) || std::fabs(v) <= 1;
        }
        if (stop) {
            n = i;
            break;
        }
    }
    for (int i = n + 1; i <= length; ++i) {
        P[i] = 0;
        S[i] = 0;
    }
    for (int i = 1; i <= n; ++i) {
        // The start has step 0 and is skipped, so the cut never removes the first move.
        if (!(S[i] > 0)) {
            continue;
        }
        bool resting = true;
        for (int j = i + 1; j <= i + kRestingPositions && j <= length; ++j) {
            resting = resting && P[j] == P[i];
        }
        if (resting) {
            n = i;
            break;
        }
    }
    int* outPositions = ivector(1, n);
    float* outSteps = vector(1, n);
    for (int i = 1; i <= n; ++i) {
        outPositions[i] = P[i];
        outSteps[i] = S[i];
    }
    *positions = outPositions;
    *steps = outSteps;
    *count = n;
    return true;
}
