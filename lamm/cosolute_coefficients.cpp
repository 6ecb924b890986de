/*
 * Evaluates the laws for s and D at one concentration and reads the coefficients that the
 * polynomial law needs.
 */
#include "lamm/cosolute_coefficients.h"

#include <cmath>

#include "numerics/cvector.h"

double CsClSedimentationCoefficient(double c) {
    const double scaled = 168.4 * c;
    return 0.596 - 0.000322 * scaled - 0.0633 * std::exp(-0.00399 * scaled);
}

double CsClDiffusionCoefficient(double c) {
    return (2.04 - 0.614 * std::sqrt(c) - 0.01 * std::exp(-18.1 * c) + 0.507 * c - 0.0341 * c * c) *
           1e-5;
}

double EvaluatePolynomial(const double* a, int n, double x) {
    if (a == nullptr || n < 1) {
        return 0;
    }
    double sum = a[1];
    double power = 1;
    // power holds x^(i-1) when a[i] is added: coefficients 2, 3, 4 at x = 2 give 2 + 6 + 16 = 24.
    for (int i = 2; i <= n; ++i) {
        power *= x;
        sum += a[i] * power;
    }
    return sum;
}

std::vector<double> ReadCoefficientFile(const std::string& path) {
    CVector values;
    values.Read(path.c_str());
    return std::vector<double>(values.Data(), values.Data() + values.Count());
}
