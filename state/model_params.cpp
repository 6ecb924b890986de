/*
 * Defines the model parameters and fit switches with their start values. The arrays have one
 * element more than they use, so that indices run from 1 like the slot numbers; element 0 is a
 * filler.
 */
#include "state/model_params.h"

FitParam Meniscus;
FitParam Bottom;
FitParam Baseline;
ModelParamsRecord ModelParams;
DiscreteSpeciesRecord DiscreteSpecies;

float pExtraValue[5] = {};
std::int32_t pExtraFloated[5] = {};
ExtraPair ExtraSlot20;
ExtraPair ExtraSlot21;
ExtraPair ExtraSlot22;
ExtraPair LamellaWidth{0, 0.1f};
float fStartTime = 0;
std::uint8_t bFitStartTime = 0;
std::uint8_t bStartTimeOffset = 0;
// Each pair is floated flag, then value. Index i belongs to slot 24 + i, so the 6.5 at index 1 is
// the start value for slot 25.
ExtraPair ExtraParams[11] = {{},     {0, 6.5f}, {0, 0}, {0, 0}, {0, 1}, {0, 1},
                             {0, 0}, {0, 0},    {0, 1}, {0, 1}, {0, 0}};
std::uint8_t bSyntheticBoundary = 0;
float fExtinctionSpecies[4] = {0, 1, 1, 1};

std::uint8_t bLinearAmplitudes = 0;
std::uint8_t bFitRINoise = 0;
std::uint8_t bLinearBaseline = 0;
std::uint8_t bMeniscusBottomLimitsKnown = 0;
// The constant loading is the starting choice, with bExpInitialDist off to match.
std::uint8_t bConstantInitialDist = 1;
std::uint8_t bExpInitialDist = 0;
std::uint8_t bFirstScanIsInitialProfile = 0;
float fElectrophoresisLength = 0.4f;
std::uint8_t bLocalBaseline = 1;
std::uint8_t bLocalBottom = 1;
std::uint8_t bLocalMeniscus = 1;
std::uint8_t bLocalConc = 1;

float fSpeciesLoading[5] = {};
int iFirstSimulatedScan = 1;
std::uint8_t bConstantSignalSpecies = 0;
std::uint8_t bTimeOffset = 0;
std::uint8_t bFitT0 = 0;
float fTimeOffset = 0;
