// The annealing simplex: noisy ranking of the vertices, reflection, expansion,
// contraction and shrink, with the best point ever kept apart.
#include "fitting/annealing.h"

#include <cmath>
#include <utility>
#include <vector>

#include "numerics/random_numbers.h"
#include "state/preference_settings.h"

namespace {

// A fresh thermal fluctuation factor ln(u), u in (0, 1): never above 0.
float LogDeviate() {
    // Each call advances the one seed in FitControl, so the number and order of calls determine
    // the course of a run.
    return std::log(ran1(&FitControl.iAnnealSeed));
}

// Sums each coordinate over all n + 1 vertices. Keeping these sums lets a trial point be computed
// without visiting every vertex.
void ColumnSums(float** p, int n, std::vector<float>& psum) {
    for (int j = 1; j <= n; ++j) {
        float sum = 0;
        for (int i = 1; i <= n + 1; ++i) {
            sum += p[i][j];
        }
        psum[j] = sum;
    }
}

}  // namespace

float AnnealingTemperature(int i, int nTemperatures, float tMax) {
    if (nTemperatures <= 1) {
        return tMax;
    }
    // Falls quadratically from tMax to 0 as i runs from 0: five temperatures give 1, 0.5625, 0.25,
    // 0.0625 and 0 times tMax. The last round therefore has no noise and is a plain downhill
    // simplex.
    const float f = 1.0f - static_cast<float>(i) / static_cast<float>(nTemperatures - 1);
    return tMax * f * f;
}

float AnnealingTry(float tt, float** p, float* y, float* psum, int n, float* pb, float* yb,
                   const AnnealObjective& objective, int ihi, float* yhi, float fac) {
    std::vector<float> ptry(n + 1);
    const float fac1 = (1.0f - fac) / static_cast<float>(n);
    // Places the trial at (1 - fac) times the centroid of the other vertices plus fac times the
    // worst one, written with the full sums. For n = 1 with vertices 3 and 5 and fac = -1, the
    // factors are 2 and 3, so 8 * 2 - 5 * 3 = 1 mirrors 5 through 3.
    const float fac2 = fac1 - fac;
    for (int j = 1; j <= n; ++j) {
        ptry[j] = psum[j] * fac1 - p[ihi][j] * fac2;
    }
    const float ytry = objective(ptry.data());
    // The best point is judged by the true value, before any noise, so an uphill move accepted
    // later cannot lose it.
    if (ytry <= *yb) {
        for (int j = 1; j <= n; ++j) {
            pb[j] = ptry[j];
        }
        *yb = ytry;
    }
    // The noise lowers the trial's value while it raises those of the ranked vertices, so a worse
    // point is sometimes accepted. The lower value is compared and returned, but y keeps the true
    // one.
    const float yflu = ytry - tt * LogDeviate();
    if (yflu < *yhi) {
        y[ihi] = ytry;
        *yhi = yflu;
        for (int j = 1; j <= n; ++j) {
            // The sum needs the old coordinate, so it is updated before the vertex is overwritten.
            psum[j] += ptry[j] - p[ihi][j];
            p[ihi][j] = ptry[j];
        }
    }
    return yflu;
}

void AnnealingSimplexStep(float T, float** p, float* y, int n, float* pb, float* yb, float ftol,
                          const AnnealObjective& objective, int* iterations,
                          const AnnealShowBest& show) {
    FitControl.nFitSteps = 0;
    // Scaling by the best value makes the temperature relative. With T = 0.1 and a best of 2, tt
    // is -0.2, and a draw of u = 0.5 shifts a value by 0.139. The caller must have set yb, and it
    // must not be negative for the shifts to have the intended sign.
    const float tt = -T * *yb;
    std::vector<float> psum(n + 1);
    ColumnSums(p, n, psum);
    int ilo = 1;
    for (;;) {
        if (FitControl.bStopFit) {
            return;
        }
        // Rank by the values with an upward fluctuation each.
        ilo = 1;
        int ihi = 2;
        float ylo = y[1] + tt * LogDeviate();
        // With only two vertices ranked, the second highest is also the lowest; the loop over the
        // remaining vertices separates them.
        float ynhi = ylo;
        float yhi = y[2] + tt * LogDeviate();
        if (ylo > yhi) {
            ihi = 1;
            ilo = 2;
            ynhi = yhi;
            std::swap(ylo, yhi);
        }
        for (int i = 3; i <= n + 1; ++i) {
            const float yt = y[i] + tt * LogDeviate();
            if (yt <= ylo) {
                ilo = i;
                ylo = yt;
            }
            if (yt > yhi) {
                ynhi = yhi;
                ihi = i;
                yhi = yt;
            } else if (yt > ynhi) {
                ynhi = yt;
            }
        }
        show(p[ilo], y[ilo]);
        // The spread is relative and includes the noise: 1.02 against 0.98 gives 0.04. A negative
        // budget also ends the loop, and both exits go through the final swap.
        const float rtol = 2.0f * std::fabs(yhi - ylo) / (std::fabs(yhi) + std::fabs(ylo));
        if (rtol < ftol || *iterations < 0) {
            break;
        }
        *iterations -= 2;
        // Reflects the worst vertex. An accepted trial already replaces it, so the expansion or
        // contraction that follows starts from the reflected point.
        float ytry = AnnealingTry(tt, p, y, psum.data(), n, pb, yb, objective, ihi, &yhi, -1.0f);
        if (ytry <= ylo) {
            AnnealingTry(tt, p, y, psum.data(), n, pb, yb, objective, ihi, &yhi, 2.0f);
        } else if (ytry >= ynhi) {
            // Saved because the contraction lowers yhi when it succeeds, and its result must be
            // measured against the earlier value.
            const float ysave = yhi;
            ytry = AnnealingTry(tt, p, y, psum.data(), n, pb, yb, objective, ihi, &yhi, 0.5f);
            if (ytry >= ysave) {
                for (int i = 1; i <= n + 1; ++i) {
                    if (i == ilo) {
                        continue;
                    }
                    for (int j = 1; j <= n; ++j) {
                        p[i][j] = 0.5f * (p[i][j] + p[ilo][j]);
                    }
                    y[i] = objective(p[i]);
                    // A shrunk vertex is a point evaluated like any trial: it
                    // may be the best one ever.
                    if (y[i] <= *yb) {
                        for (int j = 1; j <= n; ++j) {
                            pb[j] = p[i][j];
                        }
                        *yb = y[i];
                    }
                }
                *iterations -= n;
                // Every vertex but the lowest has moved, so the running sums are rebuilt.
                ColumnSums(p, n, psum);
            }
        } else {
            // Two evaluations were charged in advance, but a round that only reflects uses one.
            // With n = 3, a round costs 1, 2, or 5 when it shrinks.
            ++*iterations;
        }
    }
    // Moves the lowest-ranked vertex into row 1 by exchanging contents, so the row pointers stay
    // in place for the next temperature.
    if (ilo != 1) {
        std::swap(y[1], y[ilo]);
        for (int j = 1; j <= n; ++j) {
            std::swap(p[1][j], p[ilo][j]);
        }
    }
}

void RunAnnealingSchedule(float** p, float* y, int n, float* pb, float* yb, float ftol,
                          const AnnealObjective& objective, const AnnealShowBest& show) {
    FitControlRecord& f = FitControl;
    // A negative seed makes ran1 start its sequence afresh, so repeated runs from the same input
    // draw the same numbers.
    f.iAnnealSeed = -3;
    ran1(&f.iAnnealSeed);
    for (int i = 0; i < f.nAnnealTemperatures && !f.bStopFit; ++i) {
        ++f.nFitRounds;
        int iterations = f.nAnnealItersPerT;
        f.fAnnealT = AnnealingTemperature(i, f.nAnnealTemperatures, f.fAnnealTmax);
        // Simplex, values and best point carry over from one temperature to the next; only the
        // evaluation budget is renewed.
        AnnealingSimplexStep(f.fAnnealT, p, y, n, pb, yb, ftol, objective, &iterations, show);
        if (iterations > 0) {
            break;  // converged before its evaluations were spent
        }
    }
}
