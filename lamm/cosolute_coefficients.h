// Sedimentation and diffusion coefficients of a small co-solute as functions
// of its concentration c (mol/l): the built-in functions of CsCl at 25 C and
// polynomials whose coefficients a caller supplies.
#pragma once

#include <string>
#include <vector>

// s(c) of CsCl in S.
double CsClSedimentationCoefficient(double c);
// D(c) of CsCl in cm^2/s.
double CsClDiffusionCoefficient(double c);
// a[1] + a[2] x + ... + a[n] x^(n-1) for the 1-based coefficients a; 0 when
// there are none.
double EvaluatePolynomial(const double* a, int n, double x);
// The numbers of a coefficient file, one a line, in order (from element 0);
// empty when the file is missing or holds none.
std::vector<double> ReadCoefficientFile(const std::string& path);
