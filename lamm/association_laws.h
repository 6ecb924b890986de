// The laws that turn a local total concentration c of the first component
// into its local s and D: the rapid monomer-dimer and monomer-trimer
// equilibria (weight-average s, gradient-average D of the reaction boundary)
// and the nonideal component (s0 / (1 + ks c), D0 (1 + kd c), or the CsCl
// laws). The parameters are those of AssocParams (state/association_params.h).
#pragma once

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
// The nonideal component: the CsCl laws with bCsClLaws, else
// s = s1 / (1 + ks c), D = D1 (1 + kd c).
NodeCoefficients NonidealCoefficients(double c);
