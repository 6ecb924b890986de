// Sorting a float array with a companion array, and the upper envelopes of
// point sets that the distribution plots draw as projections.
//
// All arrays are 1-based (index 1..n).
#pragma once

// Sorts a[1..n] ascending and applies the same rearrangement to b[1..n].
// Quicksort with median-of-three partitioning; not stable.
void sort2(long n, float* a, float* b);

// The upper envelopes of the points (xa[i], y[i]) and (xb[i], y[i]),
// i = 1..n: for every distinct abscissa, ascending, the largest ordinate.
// The envelope of xa goes to xaEnvelope/yaEnvelope[1..countA], that of xb to
// xbEnvelope/ybEnvelope[1..countB]; the caller provides n elements for each.
// The input arrays are not changed. Always true.
bool UpperEnvelope(int n, const float* xa, const float* xb, const float* y, int* countA,
                   float* xaEnvelope, float* yaEnvelope, int* countB, float* ybEnvelope,
                   float* xbEnvelope);

// The k-th smallest of values[1..m] (k counted from 1, clamped to 1..m);
// rearranges the array. 0 for m < 1.
float SelectKthSmallest(long k, long m, float* values);
