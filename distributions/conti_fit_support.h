// What the three continuous-model fits (simplex, annealing,
// Marquardt-Levenberg) share: their common start, the stop handling, the
// closing regularized run and the saving of the best parameters.
#pragma once

class TXLAWindow;

// The optimizer whose progress lines the objective and the display write.
enum class ContiOptimizer { Simplex, Annealing, MarquardtLevenberg };
extern ContiOptimizer eContiOptimizer;

// The common start, after the caller took its FitRunScope: bFinalFitRun
// cleared, the I(Rh,t) time course refused (Run computes it, which a box
// says), the prerequisites checked and the grid set up (-1 when one of them
// refused), the counters and the stop request cleared, the best rmsd values
// set to 1e10 and the display drawn. Returns the number of parameters.
int StartContiFit(TXLAWindow* window);

// After a stop request: bRealtimeStop and bFitStoppedByUser set, the
// request cleared, the grid set up again for the closing run. Nothing
// without a request.
void ContiStopHandling();

// The closing of a fit: the fit marked as no longer running, bFinalFitRun
// set, the regularized evaluation at vertex, the best vector unpacked, the
// redraw and the display; with finish also the distribution finished
// (FinishContiRun).
void CloseContiFit(TXLAWindow* window, float* vertex, float* bestVector, bool finish);

// The best parameters written to the temporary parameter file for the
// models that keep them there; an interim save (during a Marquardt-Levenberg
// fit) also keeps the hybrid model's.
void SaveContiParams(TXLAWindow* window, bool interim);
// Whether the selected model's best parameters are kept in the temporary
// parameter file; interim saves (during a Marquardt-Levenberg fit) keep the
// hybrid model's too.
bool ContiFitKeepsParams(bool interim);

// The vertices [1..n+1] other than keep spread around center [1..n] by
// ContiVertexSpread.
void SpreadContiVertices(float** rows, int n, const float* center, int keep);

// The fits of the two other optimizers; same results as FitContiModel.
bool SAContiFit(TXLAWindow* window);
bool MLContiFit(TXLAWindow* window);
