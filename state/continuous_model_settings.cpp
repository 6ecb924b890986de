#include "state/continuous_model_settings.h"

float fContiFf0 = 1.2f;

float fScalingKs = 0.003f;
float fScalingBs = 0.667f;

double dPowerLawA = 0.0159;
double dPowerLawB = 0.47;

double dVbarOfMOffset = 1.04248;
double dVbarOfMIncrement = 0.01909;
int iVbarOfMScale = 8;

float fWormCrossSection = 23.0f;
float fWormPersistenceLength = 36.0f;
float fWormMonomerMass = 9000.0f;
float fWormHydration = 0.4f;
