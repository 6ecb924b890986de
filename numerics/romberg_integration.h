// Romberg integration: trapezoid sums of 1, 2, 4, ... intervals extrapolated
// to a zero interval by Neville's scheme.
#pragma once

#include <functional>

// ∫ f over [a, b]: after the fifth refinement the last five trapezoid sums
// are extrapolated, and the estimate is returned once its error estimate is
// at most 3e-6 of it (an integral of 0 is accepted at once); after twenty
// refinements the last estimate is returned as it stands.
double qromb(const std::function<double(double)>& f, double a, double b);

// The number of integrations qromb has run since the program started: what
// the integrals that are usually in closed form cost.
long RombergIntegrationCount();
