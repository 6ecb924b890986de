/*
 * Two separate kinds of generator live here. Uniform and Gaussian deviates come from one pair of
 * combined generators, built on first use, which can be reseeded, copied out and put back; a
 * further Gaussian source with a fixed seed serves the fit spread. ran1 instead steps a seed held
 * by its caller and keeps just the shuffle table between calls. The two reordering routines draw
 * their indices through UniformDeviate, so they advance the shared uniform generator and repeat
 * when SeedRandomDeviates is given the same seed.
 */
#include "numerics/random_numbers.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

Ran1ShuffleTable Ran1Shuffle;

namespace {

constexpr std::uint32_t kCongruentialMultiplier = 2891336453u;
constexpr std::uint32_t kCongruentialIncrement = 1640531513u;

std::uint32_t congruentialStep(std::uint32_t v) {
    return kCongruentialMultiplier * v + kCongruentialIncrement;
}

std::uint32_t xorShiftStep(std::uint32_t v) {
    v ^= v >> 13;
    v ^= v << 17;
    v ^= v >> 5;
    return v;
}

std::uint32_t multiplyWithCarryStep(std::uint32_t v, std::uint32_t multiplier) {
    // The low half of v is the digit and the high half the carry: v = 0x00020003 with multiplier
    // 33378 gives 3 * 33378 + 2 = 100136. A multiplier below 2^16 keeps product plus carry within
    // 32 bits.
    return multiplier * (v & 0xffffu) + (v >> 16);
}

// The minimal-standard generator and its shuffle table.
constexpr int kModulus = 2147483647;  // 2^31 - 1
constexpr int kMultiplier = 16807;
constexpr int kSchrageQuotient = 127773;  // kModulus / kMultiplier
constexpr int kSchrageRemainder = 2836;   // kModulus % kMultiplier
constexpr int kTableSize = Ran1ShuffleTable::kSize;
constexpr int kWarmUpSteps = 8;
// Comes to 67108864, so the outputs 1..2147483646 divide into the table indices 0..31.
constexpr int kTableDivisor = 1 + (kModulus - 1) / kTableSize;
constexpr float kLargestUniform = 1.0f - 1.2e-7f;

// seed = 16807 seed mod (2^31 - 1), without overflow (Schrage's method).
void minimalStandardStep(int* seed) {
    const int k = *seed / kSchrageQuotient;
    *seed = kMultiplier * (*seed - k * kSchrageQuotient) - kSchrageRemainder * k;
    // Both terms of the difference are below the modulus, so one addition brings it back into
    // range: seed 127773 gives k = 1 and -2836, hence 2147480811.
    if (*seed < 0) {
        *seed += kModulus;
    }
}

int drawIndex(int lo, int hi) {
    return static_cast<int>(
        std::floor(UniformDeviate(static_cast<float>(lo), static_cast<float>(hi)) + 0.5));
}

}  // namespace

CombinedGenerator::CombinedGenerator(std::uint32_t seed) {
    // The seed reaches x_ and y_ alone; z_ and w_ start from the same constants for every seed.
    const std::uint32_t s = congruentialStep(seed ^ 0x85ca18e3u);
    x_ = congruentialStep(s);
    y_ = xorShiftStep(s);
    z_ = 0x744e41a0u;
    w_ = 0x76e320dfu;
}

std::uint32_t CombinedGenerator::nextWord() {
    x_ = congruentialStep(x_);
    y_ = xorShiftStep(y_);
    z_ = multiplyWithCarryStep(z_, 33378u);
    w_ = multiplyWithCarryStep(w_, 57225u);
    // The tempering works on copies; changing x_ or z_ themselves would alter the recurrences.
    std::uint32_t t = x_;
    t ^= t << 9;
    t ^= t >> 17;
    t ^= t << 6;
    std::uint32_t u = z_;
    u ^= u << 17;
    u ^= u >> 15;
    u ^= u << 5;
    return (t + y_) ^ (u + w_);
}

double CombinedGenerator::nextUniform() {
    return nextWord() * (1.0 / 4294967296.0);
}

float GaussianSource::next(float s) {
    if (cachedValid_) {
        cachedValid_ = false;
        return s * cached_;
    }
    double p;
    double q;
    double r;
    // Points outside the unit circle are drawn again, and so is the origin, where log(r) / r has
    // no value.
    do {
        p = 2.0 * generator_.nextUniform() - 1.0;
        q = 2.0 * generator_.nextUniform() - 1.0;
        r = p * p + q * q;
    } while (r >= 1.0 || r == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r) / r);
    // Kept without the factor s, because the next call scales it by its own s.
    cached_ = static_cast<float>(p * f);
    cachedValid_ = true;
    return static_cast<float>(s * q * f);
}

std::uint32_t TimeSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

namespace {

RandomDeviates& Deviates() {
    static RandomDeviates deviates{CombinedGenerator(TimeSeed()), GaussianSource(TimeSeed())};
    return deviates;
}

}  // namespace

double UniformDeviate(float a, float b) {
    return a + Deviates().uniform.nextUniform() * (static_cast<double>(b) - a);
}

float GaussianDeviate(float s) {
    return Deviates().gaussian.next(s);
}

void SeedGaussianDeviate(std::uint32_t seed) {
    // Replacing the whole source also drops a cached deviate, which would otherwise come out first
    // and belong to the old sequence.
    Deviates().gaussian = GaussianSource(seed);
}

void SeedRandomDeviates(std::uint32_t seed) {
    Deviates() = RandomDeviates{CombinedGenerator(seed), GaussianSource(seed)};
}

RandomDeviates RandomDeviatesState() {
    // The copy includes a cached Gaussian deviate, so a restored state resumes correctly even
    // between the two halves of a pair.
    return Deviates();
}

void SetRandomDeviatesState(const RandomDeviates& state) {
    Deviates() = state;
}

namespace {

// Any fixed seed serves: what matters is that every fit draws the same spread.
constexpr std::uint32_t kFitSpreadSeed = 11;

GaussianSource& FitSpreadSource() {
    static GaussianSource source(kFitSpreadSeed);
    return source;
}

}  // namespace

float FitSpreadDeviate(float s) {
    return FitSpreadSource().next(s);
}

void RestartFitSpreadDeviate() {
    FitSpreadSource() = GaussianSource(kFitSpreadSeed);
}

float ran1(int* seed) {
    Ran1ShuffleTable& table = Ran1Shuffle;
    if (*seed <= 0 || !table.initialized) {
        *seed = std::max(-*seed, 1);
        // j runs from 39 down to 0: the first eight steps are discarded as warm-up, the other 32
        // fill the table from its last entry to its first.
        for (int j = kTableSize + kWarmUpSteps - 1; j >= 0; --j) {
            minimalStandardStep(seed);
            if (j < kTableSize) {
                table.entries[j] = *seed;
            }
        }
        table.lastOutput = table.entries[0];
        table.initialized = true;
    }
    minimalStandardStep(seed);
    // The previous output picks the slot; that slot's number is returned and the fresh seed takes
    // its place, which breaks up the order of successive seeds.
    const int j = table.lastOutput / kTableDivisor;
    table.lastOutput = table.entries[j];
    table.entries[j] = *seed;
    const float value = static_cast<float>(table.lastOutput * (1.0 / kModulus));
    // Outputs close to the modulus round to 1.0f, which the cap keeps out of the result.
    return std::min(value, kLargestUniform);
}

bool ShuffleRandomPairs(int* values, int lo, int hi, float fraction) {
    if (!values || lo <= 0 || hi < lo) {
        return false;
    }
    // The count depends on hi, not on the length of the range: lo = 5, hi = 10 and fraction 0.5
    // give five exchanges.
    const long pairs = static_cast<long>(std::floor(hi * static_cast<double>(fraction)));
    for (long k = 0; k < pairs; ++k) {
        const int i = drawIndex(lo, hi);
        const int j = drawIndex(lo, hi);
        if (i != j) {
            std::swap(values[i], values[j]);
        }
    }
    return true;
}

bool RandomPermutation(int* values, int lo, int hi, float fraction) {
    if (!values || lo < 1 || hi < lo) {
        return false;
    }
    if (lo == hi) {
        values[lo] = lo;
        return true;
    }
    std::vector<bool> placed(hi + 1, false);
    for (int k = 1; k < lo; ++k) {
        placed[k] = true;
        values[k] = k;
    }
    const long wanted = static_cast<long>(std::floor(hi * static_cast<double>(fraction)));
    const long maxDraws = 10L * (hi - lo);
    // With lo = 4, hi = 10 and fraction 0.5, three of the five wanted indices count as placed
    // already, so the loop looks for two more.
    long placedCount = lo - 1;
    int next = lo;
    long draws = 0;
    do {
        const int m = drawIndex(lo, hi);
        ++draws;
        if (!placed[m]) {
            placed[m] = true;
            values[next++] = m;
            ++placedCount;
        }
    } while (placedCount < wanted && draws < maxDraws);
    // Each index takes one slot, so the rest fit exactly: for 1..5 with 4 and 2 drawn, the result
    // is 4, 2, 1, 3, 5.
    for (int m = lo; m <= hi; ++m) {
        if (!placed[m]) {
            values[next++] = m;
        }
    }
    return true;
}
