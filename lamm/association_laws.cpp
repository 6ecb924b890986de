#include "lamm/association_laws.h"

#include <cmath>

#include "lamm/cosolute_coefficients.h"
#include "state/association_params.h"

double SolveMonomerConc(double c) {
    const AssociationParamsRecord& p = AssocParams;
    const double K = p.fAssocK;
    if (K <= 0 || c == 0) {
        return K <= 0 ? c : 0;
    }
    // Cardano's root of the depressed cubic c1^3 + c1/K - c/K = 0, where it
    // does not cancel; c itself where the trimer is a trace. Newton's steps
    // on c1 + K c1^3 = c then take either to rounding.
    double c1 = c;
    if (K * c * c > 1e-4) {
        const double R = std::sqrt(c * c / (4 * p.dAssocK2) + 1 / (27 * p.dAssocK3));
        const double half = c / (2 * K);
        c1 = std::cbrt(half + R) - std::cbrt(R - half);
    }
    for (int n = 0; n < 3; ++n) {
        c1 -= (c1 + K * c1 * c1 * c1 - c) / (1 + 3 * K * c1 * c1);
    }
    return c1;
}

NodeCoefficients DimerCoefficients(double c) {
    const AssociationParamsRecord& p = AssocParams;
    const double y = (std::sqrt(1 + 4 * static_cast<double>(p.fAssocK) * c) - 1) / 2;
    return {(p.fSed1 + y * p.fSed2) / (1 + y), (p.fDiff1 + 2 * y * p.fDiff2) / (1 + 2 * y)};
}

NodeCoefficients TrimerCoefficients(double c) {
    const AssociationParamsRecord& p = AssocParams;
    const double c1 = SolveMonomerConc(c);
    const double u = p.fAssocK * c1 * c1;
    return {(p.fSed1 + u * p.fSed2) / (1 + u), (p.fDiff1 + 3 * u * p.fDiff2) / (1 + 3 * u)};
}

NodeCoefficients NonidealCoefficients(double c) {
    const AssociationParamsRecord& p = AssocParams;
    if (p.bCsClLaws) {
        return {CsClSedimentationCoefficient(c), CsClDiffusionCoefficient(c)};
    }
    return {p.fSed1 / (1 + p.fKs * c), p.fDiff1 * (1 + p.fKd * c)};
}
