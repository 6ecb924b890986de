// The parameters of the discrete-species models that the data loaders and the
// fitting-limit routines read and reset: meniscus, bottom and baseline, the
// generic parameter vector, the species slots and the switches of the
// initial condition and of the radial-invariant noise.
#pragma once

#include <cstdint>

// A model parameter with its "floated" flag (1 = varied by the fits).
struct FitParam {
    std::int32_t bFloated = 0;
    float fValue = 0;
};

extern FitParam Meniscus;  // cm
extern FitParam Bottom;    // cm
extern FitParam Baseline;  // signal units

// The generic parameter vector of the discrete models, slots 1..34; slot 13
// is the meniscus, 14 the bottom, 15 the baseline.
struct ModelParamsRecord {
    static constexpr int kSlots = 34;
    std::int32_t nParams = kSlots;
    float pValue[kSlots + 1] = {};
    std::int32_t pFloated[kSlots + 1] = {};
};
extern ModelParamsRecord ModelParams;

// The per-species slots of the discrete models, 1..4.
struct DiscreteSpeciesRecord {
    static constexpr int kSpecies = 4;
    std::int32_t nSpecies = kSpecies;
    std::int32_t pPresent[kSpecies + 1] = {};
    std::int32_t pConcFloated[kSpecies + 1] = {};
    float pSpeciesConc[kSpecies + 1] = {};
    std::int32_t pMOrDFloated[kSpecies + 1] = {};
    float pMOrD[kSpecies + 1] = {};
    std::int32_t pSFloated[kSpecies + 1] = {};
    float pS[kSpecies + 1] = {};
};
extern DiscreteSpeciesRecord DiscreteSpecies;

extern std::uint8_t bFitRINoise;  // radial-invariant noise is solved for
// Without systematic noise, a common baseline is solved for with the
// distributions (eliminated from their normal equations).
extern std::uint8_t bLinearBaseline;
extern std::uint8_t bConstantInitialDist;  // the simulations start from a constant loading
extern std::uint8_t bExpInitialDist;       // ... or from the measured initial profile
// The measured initial profile is the earliest scan: the rmsd leaves it out.
extern std::uint8_t bFirstScanIsInitialProfile;
