/*
 * Turns the local total concentration at each node into s and D under the one law that the model
 * flags or a built series table select. PrepareAssociationRun has to come first: it derives the
 * constants the laws read from their logarithms and builds the table when a series needs it.
 * SetNodeCoefficients then fills s and D from one profile, and AverageNodeCoefficients blends
 * those same arrays with the law at a predicted profile. The table is shared state that lasts
 * until FreeSDTable.
 */
#include "lamm/association_laws.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/data_set.h"
#include "data/signal_per_conc.h"
#include "lamm/cosolute_coefficients.h"
#include "lamm/cosolute_gradient.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/solvent_gradient_params.h"

std::vector<SDTableRow> SDTableRows;

namespace {

// The series table: monomer concentration, total concentration, s and D of
// each row, in rising total concentration.
constexpr int kTableRows = 1000;
constexpr double kTableMinMonomer = 1e-5;
constexpr double kTableMaxMonomer = 100;

enum class Law { None, Dimer, Trimer, Nonideal, Table };

// The order of the tests decides when several flags are set: dimer, trimer, nonideal. The table
// comes last and is chosen by its presence, not by the series flags, so it has to be built before
// the node loops run and released afterwards.
Law SelectedLaw() {
    if (bModelMonomerDimer) {
        return Law::Dimer;
    }
    if (bModelMonomerTrimer) {
        return Law::Trimer;
    }
    if (bModelNonidealSingle) {
        return Law::Nonideal;
    }
    return SDTableRows.empty() ? Law::None : Law::Table;
}

// The stoichiometries of the two oligomers of the selected series; none
// without a series.
bool SeriesOrders(int& m2, int& m3) {
    if (bModelSelfAssoc148) {
        m2 = 4;
        m3 = 8;
        return true;
    }
    if (bModelSelfAssoc124) {
        m2 = 2;
        m3 = 4;
        return true;
    }
    return false;
}

// The polynomial of the 1-based coefficients at c; 0 without coefficients.
double Polynomial(const std::vector<double>& a, double c) {
    // Slot 0 is unused, so a vector of size 1 holds no coefficient either.
    if (a.size() < 2) {
        return 0;
    }
    return EvaluatePolynomial(a.data(), static_cast<int>(a.size()) - 1, c);
}

// The monomer-dimer law, declared inline so that the node loops take it in
// and run it on two nodes at a time.
inline NodeCoefficients DimerLaw(double c) {
    const AssociationParamsRecord& p = AssocParams;
    c = std::max(c, 0.0);
    // y = (sqrt(1 + 4Kc) - 1)/2 written without the cancellation of a
    // small Kc: 2Kc / (1 + sqrt(1 + 4Kc)).
    const double Kc = static_cast<double>(p.fAssocK) * c;
    // For Kc = 2 this gives y = 4 / (1 + 3) = 1, hence s = (s1 + s2) / 2 and D = (D1 + 2 D2) / 3.
    const double y = 2 * Kc / (1 + std::sqrt(1 + 4 * Kc));
    return {(p.fSed1 + y * p.fSed2) / (1 + y), (p.fDiff1 + 2 * y * p.fDiff2) / (1 + 2 * y)};
}

}  // namespace

double SolveMonomerConc(double c) {
    const AssociationParamsRecord& p = AssocParams;
    const double K = p.fAssocK;
    c = std::max(c, 0.0);
    // Without association all of c is monomer. Returning here also keeps K out of the divisions
    // below.
    if (K <= 0 || c == 0) {
        return K <= 0 ? c : 0;
    }
    // Cardano's root of the depressed cubic c1^3 + c1/K - c/K = 0, where it
    // does not cancel; c itself where the trimer is a trace. Newton's steps
    // on c1 + K c1^3 = c then take either to rounding.
    double c1 = c;
    // K c^2 is about the relative error of starting from c, so at or below 1e-4 Newton's steps
    // need no better start. Above it, K = 1 and c = 2 give half = 1 and R = 1.01835, and the cube
    // roots 1.26376 - 0.26376 = 1, which solves c1 + c1^3 = 2.
    if (K * c * c > 1e-4) {
        const double R = std::sqrt(c * c / (4 * p.dAssocK2) + 1 / (27 * p.dAssocK3));
        const double half = c / (2 * K);
        c1 = std::cbrt(half + R) - std::cbrt(R - half);
    }
    for (int n = 0; n < 3; ++n) {
        // The slope is at least 1 for K > 0, so the division cannot hit zero.
        c1 -= (c1 + K * c1 * c1 * c1 - c) / (1 + 3 * K * c1 * c1);
    }
    return c1;
}

NodeCoefficients DimerCoefficients(double c) {
    return DimerLaw(c);
}

NodeCoefficients TrimerCoefficients(double c) {
    const AssociationParamsRecord& p = AssocParams;
    const double c1 = SolveMonomerConc(c);
    // The ratio of trimer to monomer concentration, K c1^3 / c1. D weights it by 3, the derivative
    // of K c1^3 with respect to c1 being 3u.
    const double u = p.fAssocK * c1 * c1;
    return {(p.fSed1 + u * p.fSed2) / (1 + u), (p.fDiff1 + 3 * u * p.fDiff2) / (1 + 3 * u)};
}

NodeCoefficients NonidealCoefficients(double c) {
    const AssociationParamsRecord& p = AssocParams;
    c = std::max(c, 0.0);
    // These laws use neither fKs nor fKd, which PrepareAssociationRun leaves untouched in this
    // case.
    if (p.bPolynomialLaws) {
        if (p.bCsClLaws) {
            return {CsClSedimentationCoefficient(c), CsClDiffusionCoefficient(c)};
        }
        const SolventGradientParamsRecord& g = SolventGradientParams;
        return {Polynomial(g.pSedCoefficients, c), Polynomial(g.pDiffCoefficients, c)};
    }
    return {p.fSed1 / (1 + p.fKs * c), p.fDiff1 * (1 + p.fKd * c)};
}

double OligomerTotalConc(double c1) {
    int m2 = 0, m3 = 0;
    if (!SeriesOrders(m2, m3)) {
        return 0;
    }
    const AssociationParamsRecord& p = AssocParams;
    return c1 + p.fOligoK[0] * std::pow(c1, m2) + p.fOligoK[1] * std::pow(c1, m3);
}

double OligomerSed(double c1) {
    int m2 = 0, m3 = 0;
    if (!SeriesOrders(m2, m3)) {
        return 0;
    }
    const AssociationParamsRecord& p = AssocParams;
    // The oligomer terms are divided by c1, hence the exponent m - 1. At c1 = 0 both weights
    // vanish and the monomer's s remains, with no 0/0.
    const double w2 = p.fOligoK[0] * std::pow(c1, m2 - 1);
    const double w3 = p.fOligoK[1] * std::pow(c1, m3 - 1);
    return (p.fOligoSed[0] + w2 * p.fOligoSed[1] + w3 * p.fOligoSed[2]) / (1 + w2 + w3);
}

double OligomerDiff(double c1) {
    int m2 = 0, m3 = 0;
    if (!SeriesOrders(m2, m3)) {
        return 0;
    }
    const AssociationParamsRecord& p = AssocParams;
    // The weights are the derivatives of the terms of OligomerTotalConc. In the 1-2-4 series with
    // both constants and c1 equal to 1, D is (D[0] + 2 D[1] + 4 D[2]) / 7, while s weights its
    // three species equally.
    const double g2 = m2 * p.fOligoK[0] * std::pow(c1, m2 - 1);
    const double g3 = m3 * p.fOligoK[1] * std::pow(c1, m3 - 1);
    const float* D = p.fOligoMassOrDiff;
    return (D[0] + g2 * D[1] + g3 * D[2]) / (1 + g2 + g3);
}

void BuildSDTable() {
    SDTableRows.resize(kTableRows);
    // 1000 rows span 999 intervals, so each monomer concentration is about 1.0163 times the one
    // before.
    const double ratio = std::pow(kTableMaxMonomer / kTableMinMonomer, 1.0 / (kTableRows - 1));
    double c1 = kTableMinMonomer;
    for (SDTableRow& row : SDTableRows) {
        row = {c1, OligomerTotalConc(c1), OligomerSed(c1), OligomerDiff(c1)};
        c1 *= ratio;
    }
}

NodeCoefficients LookupSDTable(double c) {
    if (SDTableRows.empty()) {
        return {0, 0};
    }
    const SDTableRow& first = SDTableRows.front();
    const SDTableRow& last = SDTableRows.back();
    // The two clamps also guard the search: beyond the first total, hi has a row before it, and
    // below the last total, hi is a real row.
    if (c <= first.total) {
        return {first.s, first.D};
    }
    if (c >= last.total) {
        return {last.s, last.D};
    }
    const auto hi = std::lower_bound(SDTableRows.begin(), SDTableRows.end(), c,
                                     [](const SDTableRow& row, double v) { return row.total < v; });
    const auto lo = hi - 1;
    // Between totals 2 and 4, c = 2.5 gives w = 0.25, a quarter of the way from lo to hi.
    const double w = (c - lo->total) / (hi->total - lo->total);
    return {lo->s + w * (hi->s - lo->s), lo->D + w * (hi->D - lo->D)};
}

void FreeSDTable() {
    SDTableRows.clear();
    // clear alone would keep the capacity allocated.
    SDTableRows.shrink_to_fit();
}

bool SDTableBuilt() {
    return !SDTableRows.empty();
}

void PrepareAssociationRun() {
    AssociationParamsRecord& p = AssocParams;
    if (bModelNonidealSingle) {
        if (p.bPolynomialLaws && !p.bCsClLaws) {
            ReadCosoluteCoefficientFiles();
        }
        if (!p.bPolynomialLaws) {
            const double sign = p.bRepulsive ? 1.0 : -1.0;
            // The constants are entered per mg/ml; the profile is a signal.
            const double perSignal = 1 / SignalPerConcUnit();
            // For fLogKs = -2 and 2 signal units per mg/ml, the magnitude is 0.01 / 2 = 0.005 per
            // signal unit, so that fKs times a signal is dimensionless.
            p.fKs = static_cast<float>(sign * std::pow(10.0, p.fLogKs) * perSignal);
            p.fKd = static_cast<float>(sign * std::pow(10.0, p.fLogKd) * perSignal);
        }
        return;
    }
    p.fAssocK = std::pow(10.0f, p.fLogAssocK);
    // The powers come from the rounded float K, the same value SolveMonomerConc reads, so its
    // cubic stays consistent. Changing fAssocK means renewing both.
    p.dAssocK2 = static_cast<double>(p.fAssocK) * p.fAssocK;
    p.dAssocK3 = p.dAssocK2 * p.fAssocK;
    if (bModelMonomerDimer && p.bNonidealDimer) {
        p.fKs = std::pow(10.0f, p.fLogKs);
    }
    if (!bModelMonomerDimer && !bModelMonomerTrimer && (bModelSelfAssoc148 || bModelSelfAssoc124)) {
        p.fOligoK[0] = std::pow(10.0f, p.fOligoLogK[0]);
        p.fOligoK[1] = std::pow(10.0f, p.fOligoLogK[1]);
        // The rows are computed from fOligoK, so both constants have to be set before this call.
        BuildSDTable();
    }
}

namespace {

// Calls f with the selected law as a callable of c, so that the node loops
// are compiled once per law, with the law inlined, and no law is chosen again
// at every node.
template <class F>
void WithLaw(Law law, F&& f) {
    switch (law) {
        case Law::Dimer:
            f(DimerLaw);
            return;
        case Law::Trimer:
            f([](double c) { return TrimerCoefficients(c); });
            return;
        case Law::Nonideal:
            f([](double c) { return NonidealCoefficients(c); });
            return;
        case Law::Table:
            f([](double c) { return LookupSDTable(c); });
            return;
        case Law::None:
            f([](double) { return NodeCoefficients{0, 0}; });
            return;
    }
}

}  // namespace

void SetNodeCoefficients(const double* c, double* s, double* D, int n) {
    const Law law = SelectedLaw();
    const AssociationParamsRecord& p = AssocParams;
    WithLaw(law, [&](auto&& at) {
        for (int i = 1; i <= n; ++i) {
            const NodeCoefficients v = at(c[i]);
            s[i] = v.s;
            D[i] = v.D;
        }
    });
    // The nonideality slows sedimentation only; D stays as the dimer law gave it.
    if (law == Law::Dimer && p.bNonidealDimer) {
        for (int i = 1; i <= n; ++i) {
            s[i] /= 1 + p.fKs * std::max(c[i], 0.0);
        }
    }
}

// On entry s and D have to hold the coefficients SetNodeCoefficients made from cOld, since they
// are averaged in place. A second call would average the averages.
void AverageNodeCoefficients(const double* cOld, const double* cPredicted, double* s, double* D,
                             int n) {
    const Law law = SelectedLaw();
    const AssociationParamsRecord& p = AssocParams;
    WithLaw(law, [&](auto&& at) {
        if (law == Law::Dimer && p.bNonidealDimer) {
            for (int i = 1; i <= n; ++i) {
                const NodeCoefficients v = at(cPredicted[i]);
                // The stored s is already divided by its own 1 + ks c, so the old value is
                // computed afresh from the law. With ks = 0.5 and concentrations 1 and 3, the mean
                // s is then divided once, by 1 + 0.5 * 2 = 2.
                const double mean = (at(cOld[i]).s + v.s) / 2;
                const double cMean = (std::max(cOld[i], 0.0) + std::max(cPredicted[i], 0.0)) / 2;
                s[i] = mean / (1 + p.fKs * cMean);
                D[i] = (v.D + D[i]) / 2;
            }
            return;
        }
        for (int i = 1; i <= n; ++i) {
            const NodeCoefficients v = at(cPredicted[i]);
            s[i] = (v.s + s[i]) / 2;
            D[i] = (v.D + D[i]) / 2;
        }
    });
}
