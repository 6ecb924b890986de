// The clock the benchmarks time their own phases with, and its readings in
// milliseconds and seconds.
#pragma once

#include <chrono>

using BenchClock = std::chrono::steady_clock;

inline double ElapsedMs(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double ElapsedSeconds(BenchClock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}
