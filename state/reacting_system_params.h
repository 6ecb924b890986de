// The reacting system A + B = AB: two components whose complex is in rapid
// local equilibrium, cAB = K cA cB. Concentrations are in the units of the
// extinction coefficients (signal / extinction coefficient), K in their
// reciprocal; s in S; the three mass-or-D fields hold D in cm^2/s while a run
// is prepared. Flags of floated parameters are 1 when floated.
#pragma once

#include <cstdint>

struct ReactingSystemParamsRecord {
    float fEqConstant = 1.0f;     // K = 10^fLogEqConstant
    float fLogEqConstant = 0.0f;  // log10 K
    std::int32_t iLogEqConstantFloated = 1;
    float fLoadSignalA = 0.5f;  // loading signal of A
    float fExtinctionA = 1.0f;  // signal per unit concentration of A
    std::int32_t iLoadSignalAFloated = 0;
    float fLoadSignalB = 0.5f;
    float fExtinctionB = 1.0f;
    std::int32_t iLoadSignalBFloated = 0;
    float fLoadComplex = 0.0f;       // complex of the loading mixture at equilibrium (derived)
    double dExtinctionAB = 2.0;      // eA + eB (derived)
    float fMassOrDiffA = 100000.0f;  // molar mass of A, or its D
    std::int32_t iMassOrDiffAFloated = 0;
    float fMassOrDiffB = 100000.0f;
    std::int32_t iMassOrDiffBFloated = 0;
    float fMassOrDiffAB = 200000.0f;  // as a mass always MA + MB
    std::int32_t iMassOrDiffABFloated = 0;
    float fSedA = 7.0f;
    std::int32_t iSedAFloated = 0;
    float fSedB = 7.0f;
    std::int32_t iSedBFloated = 0;
    float fSedAB = 11.0f;
    std::int32_t iSedABFloated = 0;
    double dLastStep = 0;  // length of the previous accepted step (s)
    double dOmega2 = 0;    // w^2 1e-13 of the run (1/s per S)
    // Newton passes of the last step, and the most any step of the run took.
    int nLastPasses = 0;
    int nMostPasses = 0;
};

extern ReactingSystemParamsRecord ReactingSystemParams;

// The reacting solver keeps the complex profile current and the progress
// routine draws the three component profiles during a run.
extern std::uint8_t bPlotComponents;
// The reacting solver's developer monitor reads the keyboard during the run
// (only while diagnostics output is on): the progress routine leaves the
// keys to it.
extern std::uint8_t bReactingMonitorKeys;
// The monitor pauses at every table until a key is pressed.
extern std::uint8_t bReactingMonitorWait;
