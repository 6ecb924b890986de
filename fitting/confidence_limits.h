// Confidence limits of the first species' s and M (or D) by F statistics:
// the parameter is held and moved away from its best-fit value in both
// directions, every other floated parameter refitted, until the refitted
// rmsd reaches the critical rmsd.
#pragma once

#include "fitting/fixed_params_fit.h"

class TXLAWindow;

// The points inside the fitting limits of all scans: the sum over the scans
// of last minus first fitted point plus one.
int FittedPointCount();

// The rmsd at which a fit of N points is worse than the best fit (rmsd) at
// confidence level P: rmsd sqrt(F N / (N - 1)) with F the critical F ratio
// for N - 1 and N degrees of freedom.
float CriticalRmsd(float rmsd, int points, float level);

// How a search for one limit ended.
enum class LimitSearchEnd {
    InBand,      // a refitted rmsd within 1e-6 of the critical rmsd
    NoMove,      // the step no longer moved the parameter: the last trial is the limit
    NoCrossing,  // 100 refits without crossing the critical rmsd: no limit (0)
    Stopped,     // the user stopped the refits: no limit (0), nothing searched after it
};

struct ConfidenceLimits {
    float lower = 0;
    float upper = 0;
    LimitSearchEnd lowerEnd = LimitSearchEnd::Stopped;
    LimitSearchEnd upperEnd = LimitSearchEnd::Stopped;
    int refits = 0;  // refits of both searches together
};

// The limits of the parameter in ModelParams slot 5 (the first species' s)
// or slot 1 (its M or D), searched with the first step and the critical
// rmsd: the upper limit first, then the lower. Each search starts with a
// refit at the best value, then steps away; every crossing of the critical
// rmsd halves the step and reverses it. The parameter stays held (not
// floated) afterwards; all slot values are restored, except after a stop,
// which leaves the last trial in place.
ConfidenceLimits FindConfidenceLimit(TXLAWindow* window, int slot, float step, float criticalRmsd,
                                     const FixedParamsRefit& refit = FitAtFixedParams);

// The limits of the first species' s, respectively M or D, as above; a limit
// that was not found is 0.
void FindConfidenceLimitS(TXLAWindow* window, float step, float criticalRmsd, float* lower,
                          float* upper);
void FindConfidenceLimitM(TXLAWindow* window, float step, float criticalRmsd, float* lower,
                          float* upper);
