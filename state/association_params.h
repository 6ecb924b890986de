// The rapidly self-associating or nonideal first component: the monomer and
// oligomer s and D, the association constant, the loading and the
// nonideality constants that the models with concentration-dependent s and D
// read. Concentrations are in the signal units of the data; s in S; D in
// cm^2/s during a run. Flags of floated parameters are 1 when floated.
#pragma once

#include <cstdint>

struct AssociationParamsRecord {
    std::uint8_t bNonidealDimer = 0;  // monomer-dimer with s divided by 1 + ks c
    std::uint8_t bCsClLaws = 0;       // the nonideal component follows the CsCl laws
    // The nonideal component follows the polynomial laws (with bCsClLaws the
    // CsCl ones) instead of s0 / (1 + ks c), D0 (1 + kd c).
    std::uint8_t bPolynomialLaws = 0;
    float fSed1 = 1.0f;  // s of the monomer, or s0 of the nonideal component
    std::int32_t bSed1Floated = 1;
    float fSed2 = 2.0f;  // s of the dimer or trimer
    std::int32_t bSed2Floated = 1;
    float fDiff1 = 10.0f;  // D of the monomer, or D0
    std::int32_t bDiff1Floated = 1;
    float fDiff2 = 7.0f;       // D of the dimer or trimer
    float fLogAssocK = 10.0f;  // log10 of the association constant K
    std::int32_t bLogAssocKFloated = 1;
    float fLoadConc = 0.5f;  // loading concentration
    std::int32_t bLoadConcFloated = 1;
    float fAssocK = 0;    // K = 10^fLogAssocK, set when a run starts
    double dAssocK2 = 0;  // K^2 and K^3 of the monomer-trimer model, set when a run starts
    double dAssocK3 = 0;
    float fLogKs = -8.0f;  // log10 ks and ks (signal units)
    float fKs = 1e-8f;
    std::int32_t bLogKsFloated = 0;
    float fLogKd = -8.0f;  // log10 kd and kd
    float fKd = 1e-8f;
    std::int32_t bLogKdFloated = 0;
    std::uint8_t bRepulsive = 1;  // ks and kd keep their sign (else both are negated)
    double dPredictorStep = 0;    // step length of the current predictor (s)
    int nToleranceHalvings = 0;   // halvings of the change tolerance in the current run
    // The oligomer series 1-2-4 and 1-4-8: s of the monomer and the two
    // oligomers; molar masses (D in cm^2/s during a run) of the three; log10
    // of the two association constants and the constants of the run.
    float fOligoSed[3] = {2.2f, 6.03f, 9.06f};
    std::int32_t bOligoSedFloated[3] = {0, 0, 0};
    float fOligoMassOrDiff[3] = {34237.0f, 136948.0f, 273896.0f};
    std::int32_t bOligoMassFloated = 0;
    float fOligoLogK[2] = {3.155f, 7.4048f};
    std::int32_t bOligoLogKFloated[2] = {0, 0};
    float fOligoK[2] = {0, 0};
};

extern AssociationParamsRecord AssocParams;
