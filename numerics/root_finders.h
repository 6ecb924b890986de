// Brent's root search in single and double precision with the program's
// error reporting: a box, or in batch mode an error code in iFitErrorCode.
#pragma once

#include <cstdint>

// Set by the worm-like chain mass search before it calls zbrent, so that a
// root it cannot bracket is reported as such; never cleared.
extern std::uint8_t bWormChainSearch;

// Root of func between x1 and x2 to the absolute tolerance tol, in single
// precision. When func(x1) and func(x2) have the same sign, x2 is doubled up
// to ten times until they differ; a root still not bracketed is reported and
// the search goes on. After 200 evaluations without convergence the failure is
// reported and the result is 0.
float zbrent(float (*func)(float), float x1, float x2, float tol);

// The search of zbrent, reported as it reports, that hands back what it found
// instead of 0 when the 200 evaluations ran out: then converged is false and
// root the last estimate, so that a caller can say the root was not reached.
struct RootSearch {
    float root = 0;
    bool converged = false;
};
RootSearch zbrentSearch(float (*func)(float), float x1, float x2, float tol);

// The same search in double precision, without widening the bracket: a
// bracket without sign change is reported and the search goes on.
double zbrentDouble(double (*func)(double), double x1, double x2, double tol);
