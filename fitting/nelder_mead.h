// The downhill-simplex minimizer behind every simplex fit: reflection,
// expansion, contraction and shrink with a relative-spread stopping rule,
// extended by a limit of 5000 evaluations, a collapse test, the user's stop
// request (FitControl.bStopFit) and the display of the best vertex after
// every iteration.
#pragma once

#include <functional>

class TXLAWindow;

// The objective: a trial vector [1..n] and the window in, the value out.
using SimplexObjective = std::function<float(float* x, TXLAWindow* window)>;

// Evaluations after which a run ends unconverged.
inline constexpr int kNelderMeadMaxEvaluations = 5000;

// Minimizes in place: simplex [1..n+1][1..n] with its values [1..n+1],
// evaluated by the caller. Ends when the relative spread of the values
// 2|hi - lo| / (|hi| + |lo|) falls below ftol, or the best value is 0 (the
// best vertex and its value then move to row 1), after 5000 evaluations
// ("Nelder-Mead not converged" in the error box, iFitErrorCode 10 in batch
// mode), when the simplex has collapsed (bSimplexCollapsed), or at a stop
// request. *counter counts the evaluations of this call. Before every
// iteration the best vertex is written into the model and shown (the
// discrete models; the continuous models show their own progress) and the
// temporary parameter file is rewritten while FitControl.bSaveTmpParams.
void NelderMeadMinimize(TXLAWindow* window, float** simplex, float* values, int n, float ftol,
                        const SimplexObjective& objective, int* counter);
// The same with the caller's display of the best vertex [1..n] and its value
// before every iteration (the temporary parameter file is not written).
using SimplexShowBest = std::function<void(float* vertex, float value)>;
void NelderMeadMinimize(TXLAWindow* window, float** simplex, float* values, int n, float ftol,
                        const SimplexObjective& objective, int* counter,
                        const SimplexShowBest& show);

// The trial point psum (1 - fac) / n - simplex[ihi] ((1 - fac) / n - fac),
// evaluated once; when better than vertex ihi it replaces it and psum is
// updated. Returns the trial value.
float NelderMeadTry(TXLAWindow* window, float** simplex, float* values, float* psum, int n,
                    const SimplexObjective& objective, int ihi, float fac);

// The row of the lowest value, the first of equal ones.
int BestVertex(const float* values, int n);
