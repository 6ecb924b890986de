// Random numbers: uniform and Gaussian deviates from a combined 32-bit
// generator seeded from the clock, the minimal-standard generator with a
// shuffle table whose seed the caller keeps, and random reorderings of index
// arrays.
//
// The generators' states are process-wide and unguarded: call them from the
// main window's thread only.
#pragma once

#include <cstdint>

// A combined generator of a congruential, a shift-register and two
// multiply-with-carry parts, with tempered output.
class CombinedGenerator {
  public:
    // Seeds the four parts from a 32-bit value such as the calendar time.
    explicit CombinedGenerator(std::uint32_t seed);
    // One step; the output word.
    std::uint32_t nextWord();
    // One step; the output word scaled into [0, 1).
    double nextUniform();

  private:
    std::uint32_t x_, y_, z_, w_;
};

// Normal deviates by the polar method: each accepted pair of uniforms gives
// two deviates, the second of which is kept for the next call.
class GaussianSource {
  public:
    explicit GaussianSource(std::uint32_t seed) : generator_(seed) {}
    // A normal deviate with mean 0 and standard deviation s (a negative s
    // flips the sign).
    float next(float s);

  private:
    CombinedGenerator generator_;
    float cached_ = 0.0f;
    bool cachedValid_ = false;
};

// The current calendar time in seconds.
std::uint32_t TimeSeed();

// Uniformly distributed in [a, b) (a when a = b). Its own generator is
// seeded from the clock at the first call.
double UniformDeviate(float a, float b);

// Normally distributed with mean 0 and standard deviation s. Its own
// generator is seeded from the clock at the first call.
float GaussianDeviate(float s);
// Restarts GaussianDeviate's generator from the seed, so that a sequence of
// deviates can be repeated (the tests and the benchmarks use it).
void SeedGaussianDeviate(std::uint32_t seed);

// The generators of UniformDeviate and GaussianDeviate together.
struct RandomDeviates {
    CombinedGenerator uniform;
    GaussianSource gaussian;
};
// Restarts both generators from the seed, so that every deviate drawn after
// it is repeated by the same seed.
void SeedRandomDeviates(std::uint32_t seed);
// The state of both generators, and that state put back: a caller that draws
// deviates in between (the tests, one after another) leaves both sequences
// where it found them.
RandomDeviates RandomDeviatesState();
void SetRandomDeviatesState(const RandomDeviates& state);

// Normally distributed with mean 0 and standard deviation s, for the spread of
// the vertices of a fit's simplex: a generator of its own, which every fit
// driver restarts from one fixed seed as it starts (RestartFitSpreadDeviate).
// Drawn from
// GaussianDeviate, seeded from the calendar second of its first call and
// advanced by whatever drew noise before, the same Fit on the same data ended
// at other values from one run of the program to the next.
float FitSpreadDeviate(float s);
void RestartFitSpreadDeviate();

// Uniformly distributed in (0, 1), at most 1 - 1.2e-7: the minimal-standard
// generator (multiplier 16807, modulus 2^31 - 1) behind a shuffle table of 32
// entries. The caller keeps the seed; a seed that is not positive (and the
// very first call) restarts the table from max(-seed, 1), so the same
// negative seed repeats the sequence.
float ran1(int* seed);
// The shuffle table of ran1, which goes on with the caller's seed from one
// call to the next.
struct Ran1ShuffleTable {
    static constexpr int kSize = 32;
    int entries[kSize] = {};
    int lastOutput = 0;
    bool initialized = false;
};
extern Ran1ShuffleTable Ran1Shuffle;

// Exchanges floor(hi * fraction) random pairs of values[lo..hi]. False, with
// nothing changed, when values is null, lo <= 0 or hi < lo.
bool ShuffleRandomPairs(int* values, int lo, int hi, float fraction);

// Fills values[lo..hi] with a permutation of lo..hi: indices are drawn at
// random until floor(hi * fraction) of 1..hi are placed (1..lo - 1 count as
// placed and values[1..lo - 1] are set to themselves) or 10 (hi - lo) draws
// are spent; the indices not drawn follow in ascending order. False, with
// nothing changed, when values is null, lo < 1 or hi < lo.
bool RandomPermutation(int* values, int lo, int hi, float fraction);
