// Sedimentation and diffusion coefficients of a small co-solute as functions
// of its concentration c (mol/l): the built-in functions of CsCl at 25 C and
// polynomials whose coefficients a caller supplies.
#pragma once

// s(c) of CsCl in S.
double CsClSedimentationCoefficient(double c);
// D(c) of CsCl in cm^2/s.
double CsClDiffusionCoefficient(double c);
// a[1] + a[2] x + ... + a[n] x^(n-1) for the 1-based coefficients a; 0 when
// there are none.
double EvaluatePolynomial(const double* a, int n, double x);
