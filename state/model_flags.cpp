#include "state/model_flags.h"

std::uint8_t bModelWormlike = 0;
std::uint8_t bModelSedEq[2] = {0, 0};
std::uint8_t bModelLinearGeometry = 0;
std::uint8_t bModelExternalLoading = 0;
std::uint8_t bModelGeometry282 = 0;
std::uint8_t bModelElectrophoresis = 0;
