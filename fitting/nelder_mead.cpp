/*
 * Minimizes a function of n variables by moving the worst vertex of a simplex of n + 1 points, all
 * arrays counting from 1. psum holds the coordinate sums over all vertices, from which a trial
 * point follows without a new centroid, so whatever moves a vertex must keep psum in step. Each
 * iteration ranks the vertices, shows the best, tests for an end and then reflects, expands,
 * contracts or shrinks. Only convergence moves the best vertex to row 1; after any other end the
 * caller has to look for it, as BestVertex does.
 */
#include "fitting/nelder_mead.h"

#include <cmath>
#include <utility>
#include <vector>

#include "fitting/fit_info_text.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "numerics/error_box.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

// Relative coordinate spread below which the simplex counts as collapsed.
constexpr float kCollapse = 2e-6f;

void ComputePsum(float** simplex, int n, float* psum) {
    for (int j = 1; j <= n; ++j) {
        double sum = 0;
        for (int i = 1; i <= n + 1; ++i) {
            sum += simplex[i][j];
        }
        psum[j] = static_cast<float>(sum);
    }
}

// The spread is relative to the best vertex: a coordinate of 50000 there allows a difference of
// 0.1. Where the best coordinate is 0 the absolute value is tested instead, which avoids dividing
// by 0.
bool Collapsed(float** simplex, int n, int ilo) {
    for (int j = 1; j <= n; ++j) {
        const float best = simplex[ilo][j];
        for (int k = 1; k <= n + 1; ++k) {
            const float spread =
                best != 0 ? std::fabs((simplex[k][j] - best) / best) : std::fabs(simplex[k][j]);
            // The negated test makes a NaN spread count as not collapsed.
            if (!(spread <= kCollapse)) {
                return false;
            }
        }
    }
    return true;
}

void ShowBestVertex(TXLAWindow* window, float* vertex, int n, float value) {
    // The continuous and the equilibrium exponential models show their own
    // progress.
    if (bModelContinuous || bModelSedEq[0] || bModelSedEq[1]) {
        return;
    }
    WriteBackTrialVector(vertex, n);
    FitControl.fRmsd = value;
    DisplayFitProgress(window);
    if (FitControl.bSaveTmpParams) {
        TmpSaveBestParams(window, true);
    }
}

// Swaps the contents and not the row pointers, so the caller's row pointers stay in place.
void MoveToFirstRow(float** simplex, float* values, int n, int row) {
    std::swap(values[1], values[row]);
    for (int j = 1; j <= n; ++j) {
        std::swap(simplex[1][j], simplex[row][j]);
    }
}

}  // namespace

int BestVertex(const float* values, int n) {
    int best = 1;
    for (int i = 2; i <= n + 1; ++i) {
        if (values[i] < values[best]) {
            best = i;
        }
    }
    return best;
}

// fac is the distance from the centroid of the other vertices, in units of the worst vertex's own.
// With n = 2, a worst coordinate of 5 and others of 1 and 3, psum is 9 and the centroid 2: fac -1
// gives 9 * 1 - 5 * 2 = -1, the mirror image.
float NelderMeadTry(TXLAWindow* window, float** simplex, float* values, float* psum, int n,
                    const SimplexObjective& objective, int ihi, float fac) {
    const float fac1 = (1.0f - fac) / static_cast<float>(n);
    const float fac2 = fac1 - fac;
    std::vector<float> trial(n + 1);
    for (int j = 1; j <= n; ++j) {
        trial[j] = psum[j] * fac1 - simplex[ihi][j] * fac2;
    }
    const float value = objective(trial.data(), window);
    if (value < values[ihi]) {
        values[ihi] = value;
        for (int j = 1; j <= n; ++j) {
            // The correction needs the old coordinate, so it comes before the overwrite.
            psum[j] += trial[j] - simplex[ihi][j];
            simplex[ihi][j] = trial[j];
        }
    }
    return value;
}

void NelderMeadMinimize(TXLAWindow* window, float** simplex, float* values, int n, float ftol,
                        const SimplexObjective& objective, int* counter) {
    NelderMeadMinimize(
        window, simplex, values, n, ftol, objective, counter,
        [&](float* vertex, float value) { ShowBestVertex(window, vertex, n, value); });
}

void NelderMeadMinimize(TXLAWindow* window, float** simplex, float* values, int n, float ftol,
                        const SimplexObjective& objective, int* counter,
                        const SimplexShowBest& show) {
    FitControlRecord& f = FitControl;
    f.bSimplexCollapsed = 0;
    f.nFitSteps = 0;
    *counter = 0;
    // A stop while the new simplex of this round was evaluated ends the fit
    // before the round: it is not counted among the rounds made.
    if (f.bStopFit) {
        return;
    }
    ++f.nFitRounds;
    std::vector<float> psum(n + 1);
    ComputePsum(simplex, n, psum.data());
    while (!f.bStopFit) {
        int ilo = 1;
        // The first two vertices seed worst and second worst. The loop meets them again, and its
        // test i != ihi keeps the worst from also becoming the second worst.
        int ihi = values[1] > values[2] ? 1 : 2;
        int inhi = values[1] > values[2] ? 2 : 1;
        for (int i = 1; i <= n + 1; ++i) {
            if (values[i] <= values[ilo]) {
                ilo = i;  // ties go to the later vertex
            }
            if (values[i] > values[ihi]) {
                inhi = ihi;
                ihi = i;
            } else if (values[i] > values[inhi] && i != ihi) {
                inhi = i;
            }
        }
        show(simplex[ilo], values[ilo]);
        const double hi = values[ihi], lo = values[ilo];
        const float rtol =
            static_cast<float>(2.0 * std::fabs(hi - lo) / (std::fabs(hi) + std::fabs(lo)));
        // A best value of 0 cannot be improved on (and makes the spread 2 or
        // 0/0): the run has converged.
        if (lo == 0 || rtol < ftol) {
            MoveToFirstRow(simplex, values, n, ilo);
            return;
        }
        // Tested once per iteration, after convergence, so the last iteration may run past the
        // limit.
        if (*counter >= kNelderMeadMaxEvaluations) {
            if (bBatchMode) {
                iFitErrorCode = 10;
            } else {
                ErrorBox("Nelder-Mead not converged", 0);
            }
            return;
        }
        if (Collapsed(simplex, n, ilo)) {
            f.bSimplexCollapsed = 1;
            return;
        }
        *counter += 2;
        float ytry = NelderMeadTry(window, simplex, values, psum.data(), n, objective, ihi, -1.0f);
        if (ytry <= values[ilo]) {
            // The reflected point was accepted and now sits in row ihi, so factor 2 goes on in the
            // same direction.
            NelderMeadTry(window, simplex, values, psum.data(), n, objective, ihi, 2.0f);
        } else if (ytry >= values[inhi]) {
            // The reflection may already have replaced the worst vertex; the contraction starts
            // from the better of the two and has to beat its value.
            const float ysave = values[ihi];
            ytry = NelderMeadTry(window, simplex, values, psum.data(), n, objective, ihi, 0.5f);
            if (ytry >= ysave) {
                for (int i = 1; i <= n + 1; ++i) {
                    if (i == ilo) {
                        continue;
                    }
                    for (int j = 1; j <= n; ++j) {
                        // Halves the distance of each vertex to the best one, which stays where it
                        // is and needs no new evaluation.
                        simplex[i][j] = 0.5f * (simplex[i][j] + simplex[ilo][j]);
                    }
                    values[i] = objective(simplex[i], window);
                }
                *counter += n;
                ComputePsum(simplex, n, psum.data());
            }
        } else {
            // Two evaluations were charged in advance; a reflection accepted alone used one.
            --*counter;
        }
    }
}
