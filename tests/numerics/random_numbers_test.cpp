/*
 * Checks the random number generators, the deviates drawn from them and the index shufflers in two
 * ways. Where the algorithm is fixed, outputs are compared with words or values worked out
 * separately, or with a second generator of the same seed. Where only the distribution matters,
 * sampleMoments draws many values and the tolerance is five standard errors, so a correct
 * generator very rarely fails. GaussianDeviate, FitSpreadDeviate and ran1 carry state from call to
 * call, so their tests restart or reseed them wherever an exact sequence is expected.
 */
#include "numerics/random_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <set>
#include <vector>

namespace {

// Mean and variance of a sample.
struct Moments {
    double mean = 0, variance = 0;
};

// Calls draw n times, n above 0, and takes the variance as the mean square minus the squared mean,
// divided by n and not n - 1. Draws 1 and 3 give mean 2 and variance 10 / 2 - 4 = 1.
template <class Draw>
Moments sampleMoments(int n, Draw draw) {
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < n; ++i) {
        const double v = draw();
        sum += v;
        sumSquares += v * v;
    }
    const double mean = sum / n;
    return {mean, sumSquares / n - mean * mean};
}

// The first output words for two seeds, worked out separately from the
// generator's definition (congruential, xorshift 13/17/5, two
// multiply-with-carry parts, tempering, (t + y) xor (u + w)).
TEST(CombinedGenerator, FirstWordsFollowTheDefinition) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint32_t> words;
    };
    const std::vector<Case> cases = {
        {0, {0x52cfaf93u, 0xc4a580f3u, 0xd2c62c34u, 0x939a60aeu}},
        {1234567, {0x13197875u, 0x8e90a0e9u, 0xd8e71861u, 0xd1ffde87u}},
    };
    for (const Case& c : cases) {
        CombinedGenerator generator(c.seed);
        for (const std::uint32_t word : c.words) {
            EXPECT_EQ(generator.nextWord(), word) << "seed " << c.seed;
        }
    }
}

TEST(CombinedGenerator, SameSeedSameSequence) {
    CombinedGenerator a(42), b(42), c(43);
    int differing = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t wordA = a.nextWord();
        ASSERT_EQ(wordA, b.nextWord()) << i;
        differing += wordA != c.nextWord();
    }
    // Unrelated 32-bit words agree about once in four billion, so even ten matches in 1000 would
    // mean the seeds hardly matter.
    EXPECT_GT(differing, 990);
}

TEST(CombinedGenerator, UniformIsTheWordOver2To32) {
    CombinedGenerator words(7), uniforms(7);
    for (int i = 0; i < 100; ++i) {
        // Exact equality holds because a double stores a 32-bit word, and its quotient by a power
        // of two, without rounding.
        EXPECT_EQ(uniforms.nextUniform(), words.nextWord() / 4294967296.0);
    }
}

TEST(CombinedGenerator, UniformsAreEvenlySpread) {
    CombinedGenerator generator(2024);
    const int n = 1000000;
    std::vector<int> bins(10, 0);
    double smallest = 1, largest = 0;
    const Moments m = sampleMoments(n, [&] {
        const double u = generator.nextUniform();
        smallest = std::min(smallest, u);
        largest = std::max(largest, u);
        // The index relies on u being below 1: a draw of exactly 1 would count past the last bin.
        ++bins[static_cast<int>(u * 10)];
        return u;
    });
    EXPECT_GE(smallest, 0.0);
    EXPECT_LT(largest, 1.0);
    // Mean 1/2 and variance 1/12, within five standard errors.
    EXPECT_NEAR(m.mean, 0.5, 5 * std::sqrt(1.0 / 12 / n));
    // The squared deviation of a uniform has variance 1/80 - 1/144 = 1/180, which gives the
    // standard error here.
    EXPECT_NEAR(m.variance, 1.0 / 12, 5 * std::sqrt(1.0 / 180 / n));
    for (const int count : bins) {
        // A bin count is binomial with standard deviation sqrt(90000) = 300, so 98500 to 101500
        // passes.
        EXPECT_NEAR(count, n / 10, 5 * std::sqrt(n * 0.1 * 0.9));
    }
}

TEST(GaussianSource, MeanZeroVarianceOneOverAMillionDraws) {
    GaussianSource source(99);
    const int n = 1000000;
    int withinOneSigma = 0;
    const Moments m = sampleMoments(n, [&] {
        const double g = source.next(1.0f);
        withinOneSigma += std::fabs(g) < 1;
        return g;
    });
    // Standard errors: 1/sqrt(n) for the mean, sqrt(2/n) for the variance.
    EXPECT_NEAR(m.mean, 0.0, 5 / std::sqrt(n));
    EXPECT_NEAR(m.variance, 1.0, 5 * std::sqrt(2.0 / n));
    // P(|g| < 1) = erf(1/sqrt 2) = 0.682689.
    const double p = 0.682689;
    EXPECT_NEAR(withinOneSigma / static_cast<double>(n), p, 5 * std::sqrt(p * (1 - p) / n));
}

// The polar method accepts a pair of uniforms (p, q) in the unit circle and
// returns q f, keeping p f for the next call, f = sqrt(-2 ln r / r).
TEST(GaussianSource, SecondDeviateOfAPairIsCachedWithoutItsScale) {
    CombinedGenerator uniforms(5);
    double p, q, r;
    // Repeats the rejection loop with the same seed, so p must be drawn before q. r == 0 is
    // rejected because the logarithm and the division by r have no finite value there.
    do {
        p = 2 * uniforms.nextUniform() - 1;
        q = 2 * uniforms.nextUniform() - 1;
        r = p * p + q * q;
    } while (r >= 1 || r == 0);
    const double f = std::sqrt(-2 * std::log(r) / r);

    GaussianSource source(5);
    EXPECT_FLOAT_EQ(source.next(1.0f), static_cast<float>(q * f));
    // The changed scale is the point: had the first call stored its deviate already scaled by 1,
    // the factor 3 would be missing here.
    EXPECT_FLOAT_EQ(source.next(3.0f), 3.0f * static_cast<float>(p * f));

    GaussianSource same(5);
    EXPECT_FLOAT_EQ(same.next(-2.0f), -2.0f * static_cast<float>(q * f));
}

TEST(GaussianDeviate, ScalesItsDeviates) {
    const int n = 200000;
    const Moments m = sampleMoments(n, [] { return GaussianDeviate(2.0f); });
    EXPECT_NEAR(m.mean, 0.0, 5 * 2 / std::sqrt(n));
    // Scaling by 2 multiplies the variance by 4, and its standard error by 4 as well.
    EXPECT_NEAR(m.variance, 4.0, 5 * 4 * std::sqrt(2.0 / n));
    EXPECT_EQ(GaussianDeviate(0.0f), 0.0f);
}

// The fit's spread repeats from every restart, whatever GaussianDeviate was
// seeded with or drew in between; like GaussianDeviate it keeps the second
// deviate of a pair and scales it at the next call.
TEST(FitSpreadDeviate, RepeatsFromEveryRestartWhateverGaussianDeviateDrew) {
    const auto draw = [] {
        std::vector<float> values;
        // An odd count leaves the second deviate of the third pair waiting, so the later
        // comparison also shows that a restart discards it.
        for (int i = 0; i < 5; ++i) {
            values.push_back(FitSpreadDeviate(float(i + 1)));
        }
        return values;
    };
    SeedGaussianDeviate(1);
    RestartFitSpreadDeviate();
    const std::vector<float> first = draw();
    SeedGaussianDeviate(2);
    GaussianDeviate(1);
    RestartFitSpreadDeviate();
    EXPECT_EQ(draw(), first);
    RestartFitSpreadDeviate();
    const float one = FitSpreadDeviate(1);
    const float cached = FitSpreadDeviate(3);
    EXPECT_EQ(one, first[0]);
    // The second value of draw() was scaled by 2 and this one by 3; dividing each by its own scale
    // leaves the same deviate.
    EXPECT_FLOAT_EQ(cached / 3, first[1] / 2) << "the cached second deviate, rescaled";
}

TEST(UniformDeviate, StaysInItsInterval) {
    // An interval of no width gives its one point, although the upper end is otherwise excluded.
    EXPECT_EQ(UniformDeviate(2, 2), 2.0);
    const int n = 1000000;
    const Moments m = sampleMoments(n, [] {
        const double u = UniformDeviate(0, 1);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // lambda must return a double.
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        return u;
    });
    EXPECT_NEAR(m.mean, 0.5, 5 * std::sqrt(1.0 / 12 / n));
    for (int i = 0; i < 10000; ++i) {
        const double u = UniformDeviate(-3, 5);
        ASSERT_GE(u, -3.0);
        ASSERT_LT(u, 5.0);
    }
}

// The shuffled minimal-standard generator started from seed 1: values worked
// out separately from its definition (40 steps fill the table of 32, the
// first 8 warm up; each output is the entry chosen by the previous one).
const std::vector<float> kRan1FromSeedOne = {0.41599935685f, 0.09196489076f, 0.75641048595f,
                                             0.52970019334f, 0.93043649473f};

TEST(Ran1, NegativeSeedRestartsTheSequence) {
    // The second round starts after five draws have moved the sequence on, so it passes only if
    // the negative seed really starts afresh.
    for (int round = 0; round < 2; ++round) {
        int seed = -1;
        for (const float expected : kRan1FromSeedOne) {
            EXPECT_FLOAT_EQ(ran1(&seed), expected) << "round " << round;
            EXPECT_GT(seed, 0);
        }
    }
    int zero = 0;
    EXPECT_FLOAT_EQ(ran1(&zero), kRan1FromSeedOne[0]) << "seed 0 counts as 1";
}

TEST(Ran1, PositiveSeedContinuesTheSequence) {
    int seed = -1;
    ran1(&seed);
    ran1(&seed);
    ASSERT_GT(seed, 0);
    EXPECT_FLOAT_EQ(ran1(&seed), kRan1FromSeedOne[2]);
}

// Park and Miller's check: from seed 1 the 10000th state is 1043618065. The
// restart takes 40 steps and every draw one more.
TEST(Ran1, CarriesTheMinimalStandardState) {
    int seed = -1;
    // The first call makes the 40 restart steps and one draw, 41 in all; the other 9959 calls
    // bring the state to step 10000.
    for (int i = 0; i < 10000 - 40; ++i) {
        ran1(&seed);
    }
    EXPECT_EQ(seed, 1043618065);
}

TEST(Ran1, DrawsFromTheOpenUnitInterval) {
    int seed = -3;
    const int n = 1000000;
    // In float this is 1 - 2^-23, two steps below 1, so a draw that rounds up to 1 is caught.
    const float largest = 1.0f - 1.2e-7f;
    const Moments m = sampleMoments(n, [&] {
        const float u = ran1(&seed);
        EXPECT_GT(u, 0.0f);
        EXPECT_LE(u, largest);
        return u;
    });
    EXPECT_NEAR(m.mean, 0.5, 5 * std::sqrt(1.0 / 12 / n));
    EXPECT_NEAR(m.variance, 1.0 / 12, 5 * std::sqrt(1.0 / 180 / n));
}

// Holds n + 1 elements, each equal to its index, so indices 1 to n can be used directly with the
// 1-based ranges below.
std::vector<int> identity(int n) {
    std::vector<int> values(n + 1);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Both ends are included, and hi must be a valid index. Sorting a copy ignores the order but not
// duplicates: 2, 2, 4 is no permutation of 2 to 4.
bool isPermutationOfRange(const std::vector<int>& values, int lo, int hi) {
    std::vector<int> part(values.begin() + lo, values.begin() + hi + 1);
    std::sort(part.begin(), part.end());
    std::vector<int> range(hi - lo + 1);
    std::iota(range.begin(), range.end(), lo);
    return part == range;
}

TEST(ShuffleRandomPairs, RefusesInvalidArguments) {
    std::vector<int> values = identity(10);
    EXPECT_FALSE(ShuffleRandomPairs(values.data(), 0, 10, 1));
    EXPECT_FALSE(ShuffleRandomPairs(values.data(), 6, 5, 1));
    EXPECT_FALSE(ShuffleRandomPairs(nullptr, 1, 10, 1));
    // A refused call must leave the array as it was.
    EXPECT_EQ(values, identity(10));
}

TEST(ShuffleRandomPairs, ExchangesWithinTheRangeOnly) {
    std::vector<int> values = identity(30);
    EXPECT_TRUE(ShuffleRandomPairs(values.data(), 11, 20, 2));
    EXPECT_TRUE(isPermutationOfRange(values, 11, 20));
    EXPECT_NE(values, identity(30)) << "60 exchanges left everything in place";
    // Indices 10 and 21 border the range, so these two loops catch a bound that is off by one.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(values[k], k);
    }
    for (int k = 21; k <= 30; ++k) {
        EXPECT_EQ(values[k], k);
    }
    std::vector<int> untouched = identity(30);
    // A last argument of 0 is valid: the call succeeds and moves nothing.
    EXPECT_TRUE(ShuffleRandomPairs(untouched.data(), 1, 30, 0));
    EXPECT_EQ(untouched, identity(30));
}

TEST(RandomPermutation, RefusesInvalidArguments) {
    // The filler -7 is no index, so any element written by a refused call would show.
    std::vector<int> values(11, -7);
    EXPECT_FALSE(RandomPermutation(values.data(), 0, 10, 1));
    EXPECT_FALSE(RandomPermutation(values.data(), 6, 5, 1));
    EXPECT_FALSE(RandomPermutation(nullptr, 1, 10, 1));
    EXPECT_EQ(values, std::vector<int>(11, -7));
}

TEST(RandomPermutation, SingleIndex) {
    std::vector<int> values(6, -7);
    EXPECT_TRUE(RandomPermutation(values.data(), 5, 5, 1));
    EXPECT_EQ(values[5], 5);
}

TEST(RandomPermutation, FractionZeroDrawsOnce) {
    for (int round = 0; round < 50; ++round) {
        std::vector<int> values(13, -7);
        ASSERT_TRUE(RandomPermutation(values.data(), 3, 12, 0));
        ASSERT_TRUE(isPermutationOfRange(values, 3, 12));
        // Indices 1 and 2 lie below the range but still get their own index, replacing the filler.
        EXPECT_EQ(values[1], 1);
        EXPECT_EQ(values[2], 2);
        // The drawn index sits at 3 and the rest follow from 4 on: drawing 7 gives 7, 3, 4, 5, 6,
        // 8 and so on to 12.
        EXPECT_TRUE(std::is_sorted(values.begin() + 4, values.end()))
            << "after the drawn index the others ascend";
    }
}

TEST(RandomPermutation, FullFractionGivesEveryOrder) {
    std::set<std::vector<int>> seen;
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> values(5, -7);
        ASSERT_TRUE(RandomPermutation(values.data(), 2, 4, 1));
        ASSERT_TRUE(isPermutationOfRange(values, 2, 4));
        ASSERT_EQ(values[1], 1);
        seen.insert(values);
    }
    // Three indices have 3! = 6 orders, about 500 rounds for each if they are equally likely, so a
    // missing one is not bad luck.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(TimeSeed, IsTheCalendarTime) {
    const std::uint32_t before = static_cast<std::uint32_t>(std::time(nullptr));
    const std::uint32_t seed = TimeSeed();
    EXPECT_GE(seed, before);
    // The clock may tick over between the two readings, hence the extra second.
    EXPECT_LE(seed, before + 1);
}

}  // namespace
