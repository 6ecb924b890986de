#include "state/model_flags.h"

std::uint8_t bModelWormlike = 0;
std::uint8_t bModelSedEq[2] = {0, 0};
std::uint8_t bModelLinearGeometry = 0;
std::uint8_t bModelExternalLoading = 0;
std::uint8_t bModelGeometry282 = 0;
std::uint8_t bModelElectrophoresis = 0;
std::uint8_t bModelCsFf0 = 0;
std::uint8_t bModelCsFf0Discrete = 0;
std::uint8_t bModelLsgStarPlusDiscrete = 0;
std::uint8_t bModelHybrid = 0;
std::uint8_t bHybridDiscreteComponent = 0;
std::uint8_t bModelContiSDiscreteFromEst = 0;
std::uint8_t bModelContiSMsTable = 0;
std::uint8_t bModelContiSPlusDiscrete = 0;
std::uint8_t bDiscreteComponentByMass = 0;
std::uint8_t bModelBimodalPlusDiscrete = 0;
std::uint8_t bModelDlsRhTime = 0;
