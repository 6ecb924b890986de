// The extent of one peak of the solved distribution: from its grid index the
// walk goes down both flanks until the curve stops falling below 90 % of the
// peak (or falls under 1 % of it, or rises into a neighbouring peak), and the
// distribution is integrated between the two ends. The peak labels and the
// peak information of the distribution plot use it.
#pragma once

// A maximum holding at most this share of the distribution's signal is
// rounding in a region the distribution leaves empty, not a peak: it gets no
// label and becomes no species.
inline constexpr float kLeastPeakShare = 0.0001f;

struct PeakExtent {
    float sLeft = 0.0f;  // abscissa at the left and right end
    float sRight = 0.0f;
    float sw = 0.0f;  // signal-weighted mean abscissa between them
    int iLeft = 0;    // grid indices of the ends; 0 for a point that is no usable peak
    int iRight = 0;
    float ratio = 0.0f;     // the larger end value over the peak height (1 for no usable peak)
    float fraction = 0.0f;  // area over the whole distribution (0 without signal)
    float area = 0.0f;
};

// The peak at grid index k of ContiArrays[1] over the distribution's
// abscissa (nKernelComponents points), walking while the neighbour stays
// above tolerance times the peak height or keeps falling. A usable peak lies
// at 2 < k <= n - 2 and is higher than both neighbours; any other k gives
// both ends at x[k], indices 0, ratio 1 and an area of 0, and callers take
// iLeft == 0 as "no peak". The left walk never reads left of point 1.
PeakExtent FindPeakExtent(int k, float tolerance);
