// The parameter vector of the continuous-model fits: the non-linear
// parameters a fit of c(s), c(M) and their variants varies while the
// distribution itself is solved linearly in every evaluation. One ordered
// table of slots decides, for every optimizer, which parameters are in the
// vector and where, how a trial vector goes back into the model with its
// bounds, how far a start simplex spreads each parameter and the finite-
// difference steps of the Marquardt-Levenberg fit, so that position p means
// the same parameter everywhere.
//
// The slots in their order, each with its condition and bounds, are the rows
// of fitting/conti_param_slots.cpp: the detection options, the buffer
// mismatch, the frictional ratio and the variants' shape parameters, the
// discrete component, the meniscus, the bottom, the lamella width and the
// constant D of c(v).
#pragma once

struct MLWorkspace;

// Where packing last put the meniscus, the bottom and the lamella width (0:
// not in the vector). Rewritten by every packing.
struct ContiVectorPositions {
    int meniscus = 0;
    int bottom = 0;
    int lamella = 0;
};
extern ContiVectorPositions ContiPositions;

// The number of slots in the vector. With a vector p [1..], writes each
// slot's value to p[position] while position <= n; a short n leaves the
// later elements alone and still returns the full count. The packing bounds
// of the rows correct the model and p (a frictional ratio below 0 becomes
// 0.01). The meniscus, the bottom and the lamella width are copied into
// ModelParams' slots 13, 14 and 23, and with c(v) its constant D into slot 3.
int PackContiParams(int n, float* p);

// Writes p [1..count] back into the model with the unpacking bounds of the
// rows, and into the slots of ModelParams that mirror them: a frictional
// ratio below 0 becomes 0 (also in p) and goes to slot 11 as well; the
// meniscus and the bottom are held inside the variation ranges of FitControl
// (p keeps the trial value) and go to slots 13 and 14. When either differs from the values of the
// first unpacking (FitControl.fGridMeniscus, fGridBottom), the Lamm radial
// grid is rebuilt.
void UnpackContiParams(float* p);

// The relative spread of position i in a start simplex: 0.01 for the meniscus
// and the bottom, 0.1 for the lamella width, 1 otherwise (of which a tenth is
// taken).
float ContiSimplexStep(int position);

// The standard deviation by which a start or restart simplex spreads a
// parameter of the given value at position i: ContiSimplexStep(i) x 0.1 x
// |value|; a parameter at exactly 0 is spread by its row's spread of a zero
// (the drift values: as a value of 1 would be), else by its absolute
// derivative step, since a spread proportional to 0 would never let it move.
float ContiVertexSpread(int position, float value);

// The Marquardt-Levenberg steps of positions 1..n into ws.pDerivRel and
// ws.pDerivAbs: the trial value of a parameter is the factor times its value,
// or the absolute step when the value is 0.
void InitContiDerivativeFactors(MLWorkspace& ws, int n);
