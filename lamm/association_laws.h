// The laws that turn a local total concentration c of the first component
// into its local s and D: the rapid monomer-dimer and monomer-trimer
// equilibria (weight-average s, gradient-average D of the reaction boundary),
// the oligomer series 1-2-4 and 1-4-8 (through a table against the total
// concentration), and the nonideal component (s0 / (1 + ks c), D0 (1 + kd c),
// or the CsCl or polynomial laws). The parameters are those of AssocParams
// (state/association_params.h). Both solvers of the component, the hat-grid
// stepper and the fixed-grid solver, take their node coefficients from here.
//
// Every law reads a negative concentration (a rounding ripple of a solution)
// as 0: the square roots and denominators of the laws hold for c >= 0 only.
#pragma once

#include <vector>

struct NodeCoefficients {
    double s;  // S
    double D;  // cm^2/s
};

// The monomer concentration c1 of the monomer-trimer system at total c,
// c = c1 + K c1^3 (Cardano's formula with the cached K^2 and K^3); 0 at c = 0.
double SolveMonomerConc(double c);

// Monomer-dimer: y = K c1 = (sqrt(1 + 4Kc) - 1) / 2, s = (s1 + y s2)/(1 + y),
// D = (D1 + 2y D2)/(1 + 2y); without the dimer nonideality.
NodeCoefficients DimerCoefficients(double c);
// Monomer-trimer: u = K c1^2, s = (s1 + u s2)/(1 + u), D = (D1 + 3u D2)/(1 + 3u).
NodeCoefficients TrimerCoefficients(double c);
// The nonideal component: with bPolynomialLaws the CsCl laws (bCsClLaws) or
// the polynomials of the co-solute's coefficient files (SolventGradientParams),
// else s = s1 / (1 + ks c), D = D1 (1 + kd c).
NodeCoefficients NonidealCoefficients(double c);

// The oligomer series (1-4-8 when bModelSelfAssoc148, else 1-2-4) at the
// monomer concentration c1: the total c1 + K2 c1^m2 + K3 c1^m3, the weight-
// average s and the gradient-average D; 0 when neither series is selected.
double OligomerTotalConc(double c1);
double OligomerSed(double c1);
double OligomerDiff(double c1);
// The table of the series against the total concentration (1000 rows of
// monomer concentrations from 1e-5 to 100 in equal ratios), built for a run
// and released after it; the look-up interpolates linearly in the total
// concentration and clamps to the first and the last row.
// A row of the series table, and the table: monomer concentration, total
// concentration, s and D of each row, in rising total concentration; empty
// while none is built. A built table is the law of a model without one of its
// own.
struct SDTableRow {
    double c1, total, s, D;
};
extern std::vector<SDTableRow> SDTableRows;
void BuildSDTable();
NodeCoefficients LookupSDTable(double c);
void FreeSDTable();
bool SDTableBuilt();

// The constants of a run from their logarithms, for the selected model: K
// (and K^2, K^3), the dimer's ks, the nonideal ks and kd (negated unless
// repulsive, per signal unit: divided by dSignalPerConc) or the coefficients
// of its polynomial laws read from their files, the series table.
// The run calls FreeSDTable when it ends.
void PrepareAssociationRun();

// Node s and D of n nodes for the selected model from the profile c (the
// predictor's coefficients).
void SetNodeCoefficients(const double* c, double* s, double* D, int n);
// The corrector's coefficients: the law at the predicted profile averaged
// with the present node values (the nonideal dimer averages its two weight-
// average s and divides by 1 + ks times the mean concentration).
void AverageNodeCoefficients(const double* cOld, const double* cPredicted, double* s, double* D,
                             int n);
