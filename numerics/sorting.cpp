#include "numerics/sorting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Ranges of fewer elements than this are sorted by straight insertion.
constexpr long kInsertionLimit = 7;

// The larger part of every partition waits on the stack while the smaller is
// sorted, so at most log2(n) ranges wait at a time: 64 ranges suffice for any
// array that fits in memory.
constexpr int kStackRanges = 64;

void insertionSort(float* a, float* b, long left, long right) {
    for (long j = left + 1; j <= right; ++j) {
        const float key = a[j];
        const float companion = b[j];
        long i = j - 1;
        while (i >= left && a[i] > key) {
            a[i + 1] = a[i];
            b[i + 1] = b[i];
            --i;
        }
        a[i + 1] = key;
        b[i + 1] = companion;
    }
}

void swapPair(float* a, float* b, long i, long j) {
    std::swap(a[i], a[j]);
    std::swap(b[i], b[j]);
}

// Takes the median of a[left], a[middle] and a[right] as the partitioning
// element, partitions a[left..right] and returns the element's final index.
long partition(float* a, float* b, long left, long right) {
    const long middle = (left + right) / 2;
    swapPair(a, b, middle, left + 1);
    if (a[left] > a[right]) {
        swapPair(a, b, left, right);
    }
    if (a[left + 1] > a[right]) {
        swapPair(a, b, left + 1, right);
    }
    if (a[left] > a[left + 1]) {
        swapPair(a, b, left, left + 1);
    }
    // a[left] <= a[left + 1] <= a[right]: the outer two act as sentinels.
    long i = left + 1;
    long j = right;
    const float pivot = a[left + 1];
    const float pivotCompanion = b[left + 1];
    for (;;) {
        do {
            ++i;
        } while (a[i] < pivot);
        do {
            --j;
        } while (a[j] > pivot);
        if (j < i) {
            break;
        }
        swapPair(a, b, i, j);
    }
    a[left + 1] = a[j];
    b[left + 1] = b[j];
    a[j] = pivot;
    b[j] = pivotCompanion;
    return j;
}

// Sorted copy of the points (x[i], y[i]) reduced to the largest ordinate of
// every distinct abscissa.
int envelope(int n, const float* x, const float* y, float* xOut, float* yOut) {
    if (n < 1) {
        return 0;
    }
    std::vector<float> xs(x + 1, x + n + 1);
    std::vector<float> ys(y + 1, y + n + 1);
    sort2(n, xs.data() - 1, ys.data() - 1);
    int count = 1;
    xOut[1] = xs[0];
    yOut[1] = ys[0];
    for (int i = 1; i < n; ++i) {
        if (xs[i] > xs[i - 1]) {
            ++count;
            xOut[count] = xs[i];
            yOut[count] = ys[i];
        } else if (ys[i] > yOut[count]) {
            yOut[count] = ys[i];
        }
    }
    return count;
}

}  // namespace

void sort2(long n, float* a, float* b) {
    long pending[2 * kStackRanges];
    int top = 0;
    long left = 1;
    long right = n;
    for (;;) {
        if (right - left + 1 < kInsertionLimit) {
            insertionSort(a, b, left, right);
            if (top == 0) {
                return;
            }
            right = pending[--top];
            left = pending[--top];
            continue;
        }
        const long j = partition(a, b, left, right);
        if (right - j >= j - left) {
            pending[top++] = j + 1;
            pending[top++] = right;
            right = j - 1;
        } else {
            pending[top++] = left;
            pending[top++] = j - 1;
            left = j + 1;
        }
    }
}

bool UpperEnvelope(int n, const float* xa, const float* xb, const float* y, int* countA,
                   float* xaEnvelope, float* yaEnvelope, int* countB, float* ybEnvelope,
                   float* xbEnvelope) {
    *countA = envelope(n, xa, y, xaEnvelope, yaEnvelope);
    *countB = envelope(n, xb, y, xbEnvelope, ybEnvelope);
    return true;
}

float SelectKthSmallest(long k, long m, float* values) {
    if (m < 1) {
        return 0;
    }
    const long rank = std::clamp(k, 1L, m);
    std::nth_element(values + 1, values + rank, values + m + 1);
    return values[rank];
}
