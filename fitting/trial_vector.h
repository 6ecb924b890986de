// The trial vector of the discrete-model fits: the floated parameters of all
// model families in one fixed order (a 1-based float vector). One table of
// rows decides, for every optimizer, the count, the packing, the unpacking
// before a simulation, the write-back of a best vertex, the spread of a start
// simplex and the parameters whose change the simplex restarts compare.
//
// Rows, each present only while its condition holds: the vbar floated under
// the inhomogeneous solvent (the apparent vbar with the dynamic gradient, else
// the solution's), the excitation-shadow
// cone radius, the photophysics rate and limiting level, the linear
// magnification drift, the radial convolution width, the radial
// magnification gradient, the nonlinear-detection power, the four
// Johnston-Ogston values, the seven floated values of the buffer-mismatch
// model; then every floated slot of ModelParams in slot order.
#pragma once

#include <vector>

struct MLWorkspace;

// The count of present entries; with a vector and a limit above 0 also
// writes entries 1..min(count, limit) from the model, repairing five values
// in the model and the vector as it goes: a negative vbar becomes 0.01, a
// sample-side buffer D below 0.01
// and a negative reference buffer D become 0.01 (D parameterization only), a
// relative concentration below 0.0001 becomes 0.0001.
int PackFloatingParams(int limit, float* vector);

// The first vertex of a simplex: the model's values in trial-vector order,
// without the repairs. Returns the count.
int CurrentTrialVector(float* vector);

// Before a simulation: the vector (entries 1..n) into the model with the
// rules of the objective: the photophysics rate and level and the linear
// drift are mirrored into their ranges for the model alone (the vector keeps
// its coordinates), the convolution width is held in [0.001, 1], buffer
// M or D values take their magnitude; species slots and the other slots are
// held to their ranges (meniscus and bottom inside their variation ranges,
// also in the vector, concentrations and fractions not negative where the
// model forbids it); the self-association models derive their dependent
// slots. Ends with the parameter vector applied to the model globals.
void UnpackTrialVector(float* vector, int n);

// A best vertex into the model (entries 1..n): the values unchanged, except
// that buffer M or D values take their magnitude, the photophysics rate and
// level and the linear drift are mirrored into their ranges (the vertex
// keeping its coordinates) and a detection power below the least becomes it
// (also in the vertex); slots go to ModelParams' values only.
void WriteBackTrialVector(float* vertex, int n);

// A best point of an optimizer into the model, with the repairs of a value
// written back: a negative vbar becomes 0 (also in the vector); the
// photophysics rate and level and the linear drift are mirrored into their
// ranges (the vector keeping its coordinates); the cone radius is held in [0.01, 1], the
// magnification gradient in [0.5, 2]; a negative convolution width becomes 0.01 and one above 1
// becomes 1; a negative buffer signal becomes 0; buffer M or D values take
// their magnitude, after which both fields of that component are held (M at
// least 10, D at most 1000 and at least 0.01); a relative concentration at
// or below 0.0001 becomes 0.0001. Slots go to ModelParams' values unchanged.
// A null vector does nothing.
void UnpackFloatingParams(float* vector);

// The Marquardt-Levenberg derivative factors of every present entry into
// ws.pDerivRel and ws.pDerivAbs (as far as the workspace reaches): the moved
// value of entry i is pDerivRel[i] times its scaled value, or pDerivAbs[i]
// where that is 0. Returns the count.
int InitDerivativeFactors(MLWorkspace& ws);

// Fills vertices 2..n+1 of the simplex [1..n+1][1..n] around vertex 1,
// whose meniscus and bottom are first held inside their variation ranges:
// each coordinate x1 + G(r x1) with r = FitControl.fSimplexRandomization and G a
// normal deviate, then the per-slot rules (meniscus and bottom spread over a
// third of their range and held inside it, values that may not be negative
// held at 0 or above, fractions held in [0, 1], the start time spread by
// 100 s more).
void InitSimplex(int n, float** simplex);

// The values the restarts compare between two runs: the entries of the
// trial vector (every present row and every floated slot of ModelParams),
// with the share of the tolerance a zero previous value may move by (a tenth
// for the sample-side buffer s and the meniscus difference). What the linear
// part solves (loadings, baseline) is left out: it follows from these, and
// holds the values of the last simulated vertex rather than the best one, so
// that a baseline near 0 would differ from run to run without end.
struct RememberedParameter {
    float value;
    float zeroToleranceShare;
};
std::vector<RememberedParameter> RememberParameters();
