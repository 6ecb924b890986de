// The parameters of the discrete-species models: meniscus, bottom and
// baseline, the generic parameter vector of 34 slots that the fits pack and
// unpack, the species slots it mirrors, the extra parameters beside them, and
// the switches of the initial condition and of the linear part of a fit.
// fitting/model_params_transfer.h keeps the vector and the globals in step.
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

// The generic parameter vector of the discrete models, slots 1..34: 1-4 M or
// D, 5-8 s, 9-12 concentrations of the species, 13 meniscus, 14 bottom, 15
// baseline, 16-19 the extra values, 20-22 the extra slots, 23 the lamella
// width of zone models, 24 the start time, 25-34 the extra parameters.
struct ModelParamsRecord {
    static constexpr int kSlots = 34;
    std::int32_t nParams = kSlots;
    float pValue[kSlots + 1] = {};
    std::int32_t pFloated[kSlots + 1] = {};
};
extern ModelParamsRecord ModelParams;
// The slots of the meniscus, the bottom, the baseline and the lamella width
// in ModelParams.
inline constexpr int kMeniscusSlot = 13;
inline constexpr int kBottomSlot = 14;
inline constexpr int kBaselineSlot = 15;
inline constexpr int kLamellaSlot = 23;

// The per-species slots of the discrete models, 1..4. pMOrD is the molar mass
// (g/mol) while FitControl.bParamsAsM is on, else D in 1e-7 cm^2/s; pS is in
// S. The first present slot's concentration is the total loading, every later
// present slot's the fraction of the total that it carries.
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

// A further parameter with its floated flag, like FitParam.
struct ExtraPair {
    std::int32_t bFloated = 0;
    float fValue = 0;
};

// Slots 16-19: the discrete component of the continuous models (16, 17) and
// the scaling-law exponent (18); [1..4].
extern float pExtraValue[5];
extern std::int32_t pExtraFloated[5];
// Slots 20-22; an interacting first component keeps its log ks and log kD in
// 20 and 21. Slot 22 is only carried (cleared with time-invariant noise).
extern ExtraPair ExtraSlot20;
extern ExtraPair ExtraSlot21;
extern ExtraPair ExtraSlot22;
// Slot 23: the lamella width of the zone models (cm), 0.1.
extern ExtraPair LamellaWidth;
// Slot 24: the simulation start time (s) and its floated flag; the start
// time is handed to the solvers while bStartTimeOffset is on.
extern float fStartTime;
extern std::uint8_t bFitStartTime;
extern std::uint8_t bStartTimeOffset;
// Slots 25-34, [1..10]: the nonideal multiple-species model's synthetic
// boundary position (cm), overlay fraction of species 1, loading weight, s,
// D and overlay fraction of species 2, the same four of species 3.
extern ExtraPair ExtraParams[11];
extern std::uint8_t bSyntheticBoundary;
extern float fExtinctionSpecies[4];  // [1..3] of the same model

// The baseline is solved in the linear part of a fit; without systematic
// noise the distributions eliminate it from their normal equations.
extern std::uint8_t bLinearBaseline;
extern std::uint8_t bLinearAmplitudes;  // the present species' loadings are solved linearly
extern std::uint8_t bFitRINoise;        // radial-invariant noise is solved for
// The meniscus and bottom variation ranges are known for the loaded data
// (the experiment files' "blocalVaryMeniscusWarned").
extern std::uint8_t bMeniscusBottomLimitsKnown;
extern std::uint8_t bConstantInitialDist;  // the simulations start from a constant loading
extern std::uint8_t bExpInitialDist;       // ... or from the measured initial profile
// The measured initial profile is the earliest scan: the rmsd leaves it out.
extern std::uint8_t bFirstScanIsInitialProfile;
extern float fElectrophoresisLength;  // cm of the linear electrophoresis cell, 0.4
// "local" (1) or "global" (0) baseline, bottom, meniscus and concentrations,
// kept for the parameter dialog and the parameter file.
extern std::uint8_t bLocalBaseline;
extern std::uint8_t bLocalBottom;
extern std::uint8_t bLocalMeniscus;
extern std::uint8_t bLocalConc;

// The loading with which each species 1..4 was last simulated (0 for an
// absent one); the linear amplitude fits divide the species' signals by it
// and write the fitted loadings back into it.
extern float fSpeciesLoading[5];
// The first scan (in time order) that the last simulation computed: 2 when
// the earliest scan serves as the measured initial profile, else 1.
extern int iFirstSimulatedScan;
// The species just simulated has a flat signal (the linear fits treat it so).
extern std::uint8_t bConstantSignalSpecies;
// The start of sedimentation: an offset (s) added to the scan times while
// bTimeOffset is on, fitted while bFitT0 is on. Slot 24 of ModelParams holds
// the offset and its floated flag.
inline constexpr int kTimeOffsetSlot = 24;
extern std::uint8_t bTimeOffset;
extern std::uint8_t bFitT0;
extern float fTimeOffset;
