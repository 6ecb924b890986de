// The normal equations a distribution run forms: the one build that the
// model, the buffer component and the noise switches call for, and the matrix
// export after it.
#pragma once

class TXLAWindow;

// Forms the normal equations of the run, the first that applies: the time
// window of the I(Rh,t) model (never exported); with the buffer-mismatch
// model at a fixed relative concentration, the fixed-buffer build when both
// noises are fitted, else "buffer mismatch with fixed concentration not
// implemented in c(s) for this noise model\n(need RI+TI noise)" (caption
// "ERROR") and no equations; the worker threads when bUseMultipleThreads is
// on; else the single-thread build of the noise switches. Every build but the
// fixed-buffer one clears bFixedBufferComponent. With bExportMatrices the
// equations are exported. False only when no equations were formed.
bool CalcNormalEquationsOfRun(TXLAWindow* window);
