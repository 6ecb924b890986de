#include "state/model_params.h"

FitParam Meniscus;
FitParam Bottom;
FitParam Baseline;
ModelParamsRecord ModelParams;
DiscreteSpeciesRecord DiscreteSpecies;
std::uint8_t bFitRINoise = 0;
std::uint8_t bLinearBaseline = 0;
std::uint8_t bConstantInitialDist = 1;
std::uint8_t bExpInitialDist = 0;
std::uint8_t bFirstScanIsInitialProfile = 0;
