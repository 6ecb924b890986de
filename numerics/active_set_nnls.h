// The program's one non-negative least-squares solver: the active-set method
// of Lawson and Hanson on normal equations, minimizing 1/2 x'Ax - b'x subject
// to x >= 0, in double precision.
//
// Both the amplitude fits (NNLSFloat, which converts its float system) and the
// distribution fits (NNLS of the distributions, which works in the arrays of
// its normal-equations block) run this routine; they differ only in the
// settings below and in what they do with an outcome other than Solved.
#pragma once

namespace active_set_nnls {

// What the solver does when the system of the free variables cannot be
// factorized by Cholesky (it is not positive definite in double precision).
enum class OnIndefiniteSystem {
    // Return IndefiniteSystem with x as it stands; the caller decides.
    Stop,
    // The variable that was entering depends on the free ones: it goes back
    // to zero and stays out until a free variable leaves (only then can its
    // column become independent again). Variables whose row of A is entirely
    // zero never enter. The result is always a feasible x whose objective did
    // not grow.
    SetAside,
};

struct Settings {
    double enterThreshold = 0;  // a held variable enters only when w = b - Ax exceeds this
    long passLimit = 0;         // passes that add a variable before PassLimit is returned
    OnIndefiniteSystem onIndefinite = OnIndefiniteSystem::Stop;
    // Asked before every pass when given; true ends the solve (Stopped).
    bool (*stop)() = nullptr;
};

// The caller's work space; every array is 1-based over 1..n (the matrix
// n x n). Besides two lists of variables the solver allocates nothing.
struct Workspace {
    double* x = nullptr;      // the solution
    double* w = nullptr;      // negative gradient b - A x
    double* trial = nullptr;  // trial solution z on all n variables
    int* free = nullptr;      // 1 free (passive), 0 held at zero; < 0 set aside
    // The Cholesky factor of the free variables' system, kept from pass to
    // pass and updated as variables enter and leave (O(m^2) each instead of
    // a new O(m^3) factorization), its diagonal, and that system's solution.
    double** system = nullptr;
    double* rhs = nullptr;  // the column folded into the factor when one leaves
    double* diagonal = nullptr;
    double* solution = nullptr;
};

enum class Outcome {
    Solved,            // no held variable has w above the threshold
    PassLimit,         // more passes than the limit; x is the feasible point reached
    IndefiniteSystem,  // (Stop only) a free-variable system was not positive definite
    Stopped,           // settings.stop answered true; x is the feasible point reached
};

// Solves from x = 0 with every variable held. a and b are only read; n = 0
// is Solved at once.
Outcome Solve(double** a, const double* b, int n, const Settings& settings, const Workspace& work);

}  // namespace active_set_nnls
