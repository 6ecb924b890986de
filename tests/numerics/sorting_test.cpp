/*
 * Checks a sort that carries a companion array along with its keys, and a reduction of points to
 * the highest value at each abscissa. Both routines count from 1, so vectors reach them through
 * ViewFromOne, while the checks read the same vectors from 0. The sort is tried on tiny arrays, on
 * short ones with ties and on large ones of several shapes. The envelope tests share a helper that
 * supplies the output arrays and cuts them to the counts reported back.
 */
#include "numerics/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

// 1-based view of a std::vector for the routines' index convention. An empty
// vector has no storage to offset from; the routines read nothing of it.
float* ViewFromOne(std::vector<float>& v) {
    // Index 1 of the result is v[0] and index n is v[n - 1]; index 0 lies outside the vector. The
    // pointer is good only until the vector reallocates.
    return v.empty() ? nullptr : v.data() - 1;
}
const float* ViewFromOne(const std::vector<float>& v) {
    return v.empty() ? nullptr : v.data() - 1;
}

TEST(Sort2, SortsAndCarriesTheCompanion) {
    std::vector<float> a = {3, 1, 2};
    std::vector<float> b = {30, 10, 20};
    sort2(3, ViewFromOne(a), ViewFromOne(b));
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<float>{10, 20, 30}));
}

TEST(Sort2, EmptyAndSingleArraysAreLeftAlone) {
    std::vector<float> a = {5};
    std::vector<float> b = {50};
    // The count, not the vector's size, limits the work: here it is 0 although one element exists.
    sort2(0, ViewFromOne(a), ViewFromOne(b));
    sort2(1, ViewFromOne(a), ViewFromOne(b));
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(b[0], 50);
}

// Straight insertion (used alone below 7 elements) keeps equal keys in their
// order, which shows that no partitioning step moved them.
TEST(Sort2, ShortArraysAreSortedByInsertionAlone) {
    for (int n = 2; n <= 6; ++n) {
        std::vector<float> a(n);
        std::vector<float> b(n);
        for (int i = 0; i < n; ++i) {
            // Integer division makes falling keys with ties: n = 6 gives 3, 2, 2, 1, 1, 0 with
            // companions 0 to 5. Sorted with ties in order, the companions read 5, 3, 4, 1, 2, 0.
            a[i] = static_cast<float>((n - i) / 2);
            b[i] = static_cast<float>(i);
        }
        sort2(n, ViewFromOne(a), ViewFromOne(b));
        for (int i = 1; i < n; ++i) {
            ASSERT_LE(a[i - 1], a[i]) << "n = " << n;
            if (a[i - 1] == a[i]) {
                EXPECT_LT(b[i - 1], b[i]) << "equal keys reordered, n = " << n;
            }
        }
    }
}

// Large arrays of several shapes (random, sorted, reversed, many ties, all
// equal) end sorted, with every (key, companion) pair preserved.
TEST(Sort2, LargeArraysKeepEveryPair) {
    const int n = 20000;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so no key is rounded.
        return static_cast<float>(state >> 8);
    };
    const std::vector<std::pair<const char*, std::function<float(int)>>> shapes = {
        {"random", [&](int) { return next(); }},
        {"ascending", [](int i) { return static_cast<float>(i); }},
        {"descending", [](int i) { return static_cast<float>(-i); }},
        {"few values", [&](int) { return static_cast<float>(static_cast<int>(next()) % 5); }},
        {"all equal", [](int) { return 7.0f; }},
        {"organ pipe", [](int i) { return static_cast<float>(i < n / 2 ? i : n - i); }},
    };
    for (const auto& [name, key] : shapes) {
        std::vector<float> a(n);
        std::vector<float> b(n);
        std::vector<std::pair<float, float>> pairs(n);
        for (int i = 0; i < n; ++i) {
            a[i] = key(i);
            // The index is unique and exact as a float, so a lost or doubled pair shows even among
            // equal keys.
            b[i] = static_cast<float>(i);
            pairs[i] = {a[i], b[i]};
        }
        sort2(n, ViewFromOne(a), ViewFromOne(b));
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end())) << name;
        std::vector<std::pair<float, float>> after(n);
        for (int i = 0; i < n; ++i) {
            after[i] = {a[i], b[i]};
        }
        // The order among equal keys is left open for large arrays, so both lists of pairs are
        // sorted before they are compared.
        std::sort(pairs.begin(), pairs.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, pairs) << name;
    }
}

struct Envelope {
    int count = 0;
    std::vector<float> x, y;
};

struct EnvelopePair {
    Envelope a, b;
};

EnvelopePair upperEnvelope(const std::vector<float>& xa, const std::vector<float>& xb,
                           const std::vector<float>& y) {
    const int n = static_cast<int>(y.size());
    EnvelopePair e;
    // Each array has room for n points, enough even when every abscissa is distinct.
    e.a.x.assign(n, -1);
    e.a.y.assign(n, -1);
    e.b.x.assign(n, -1);
    e.b.y.assign(n, -1);
    // The output order differs between the two envelopes: x before y for the first, y before x for
    // the second. Swapping them would compile, since both are float pointers.
    EXPECT_TRUE(UpperEnvelope(n, ViewFromOne(xa), ViewFromOne(xb), ViewFromOne(y), &e.a.count,
                              ViewFromOne(e.a.x), ViewFromOne(e.a.y), &e.b.count, ViewFromOne(e.b.y),
                              ViewFromOne(e.b.x)));
    // Cutting off the unused tail lets the tests compare whole vectors, length included.
    e.a.x.resize(e.a.count);
    e.a.y.resize(e.a.count);
    e.b.x.resize(e.b.count);
    e.b.y.resize(e.b.count);
    return e;
}

TEST(UpperEnvelope, KeepsTheHighestPointOfEveryAbscissa) {
    const std::vector<float> xa = {2, 1, 2};
    const std::vector<float> xb = {1, 1, 1};
    const std::vector<float> y = {5, 7, 9};
    // Abscissa 2 occurs with 5 and 9 and keeps 9; abscissa 1 keeps 7. The result ascends although
    // the input starts with 2. In xb all three points share 1, so only 9 remains.
    const EnvelopePair e = upperEnvelope(xa, xb, y);
    EXPECT_EQ(e.a.count, 2);
    EXPECT_EQ(e.a.x, (std::vector<float>{1, 2}));
    EXPECT_EQ(e.a.y, (std::vector<float>{7, 9}));
    EXPECT_EQ(e.b.count, 1);
    EXPECT_EQ(e.b.x, (std::vector<float>{1}));
    EXPECT_EQ(e.b.y, (std::vector<float>{9}));
}

TEST(UpperEnvelope, ProjectsBothAxesAndLeavesTheInputAlone) {
    // A 2 x 3 grid of a two-dimensional distribution: xa the first
    // coordinate, xb the second, y the value.
    const std::vector<float> xa = {1, 1, 1, 2, 2, 2};
    const std::vector<float> xb = {10, 20, 30, 10, 20, 30};
    const std::vector<float> y = {4, 8, 1, 6, 2, 3};
    const std::vector<float> xaBefore = xa, xbBefore = xb, yBefore = y;
    const EnvelopePair e = upperEnvelope(xa, xb, y);
    EXPECT_EQ(e.a.x, (std::vector<float>{1, 2}));
    EXPECT_EQ(e.a.y, (std::vector<float>{8, 6}));
    // Each second coordinate takes the larger of two values: 4 and 6 give 6, 8 and 2 give 8, 1 and
    // 3 give 3.
    EXPECT_EQ(e.b.x, (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(e.b.y, (std::vector<float>{6, 8, 3}));
    EXPECT_EQ(xa, xaBefore);
    EXPECT_EQ(xb, xbBefore);
    EXPECT_EQ(y, yBefore);
}

TEST(UpperEnvelope, NoPointsGiveEmptyEnvelopes) {
    const EnvelopePair e = upperEnvelope({}, {}, {});
    EXPECT_EQ(e.a.count, 0);
    EXPECT_EQ(e.b.count, 0);
}

}  // namespace
