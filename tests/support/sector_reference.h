// A reference solution of the Lamm equation in a sector, independent of the
// program's solvers: the method of lines on finite volumes of equal width
// between two closed ends, each face flux
//   r J = r (-D dc/dr + s w^2 r c)
// taken with the difference of the two cells' concentrations and their mean,
// advanced by the Crank-Nicolson rule in equal steps. Where s and D depend on
// the concentration they are taken at the mean of the face's two cells,
// averaged between the old and the new profile of the step, and the
// nonlinear system of every step is solved by fixed-point iteration to a
// change below 1e-12 of the loading.
//
// It is compiled with the libraries' optimization in every build (the test
// code under the sanitizers is not optimized): a fine reference grid costs a
// tenth of what it costs in a test's own code.
#pragma once

#include <vector>

#include "lamm/association_laws.h"

namespace sectorref {

// The column: `cells` finite volumes of equal width from `top` to `end`
// (cm) at the rotor speed of w^2 = `omega2` (rad^2/s^2).
struct Column {
    double top = 0;
    double end = 0;
    int cells = 0;
    double omega2 = 0;
};

// The transport at a face. With `law` set, s (S) and D (cm^2/s) are the
// law's at the face's concentration; without it they are `s` and `D`. The
// sedimentation coefficient is multiplied by `sedFactor[f]` at face f
// (0 at the top ... cells at the end) where the factors are given.
struct Transport {
    NodeCoefficients (*law)(double c) = nullptr;
    double s = 0;
    double D = 0;
    std::vector<double> sedFactor;
};

// The cell centres and the concentrations of a profile.
struct Profile {
    std::vector<double> r;
    std::vector<double> c;
};

// The profile at time t (s) of the constant loading c0, after `steps`
// Crank-Nicolson steps of t / steps.
Profile CrankNicolsonProfile(const Column& column, const Transport& transport, double c0, double t,
                             int steps);

}  // namespace sectorref
