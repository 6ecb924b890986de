/*
 * Gives the continuous models' shared settings their starting values and decides from a confidence
 * level whether to regularize. The settings are independent globals, so code that changes one must
 * update its related values itself.
 */
#include "state/continuous_model_settings.h"

float fContiMin = 10000;
float fContiMax = 500000;
float fContiResolution = 100;
std::uint8_t bGridFromFile = 0;
std::uint8_t bLogGrid = 0;
float fContiConfidenceLevel = 0.95f;
float fConfidenceLevel = 0.95f;
RegularizationShortfallRecord RegularizationShortfall;

// The negated comparison matters: comparisons with NaN are false, so NaN returns true, which level
// <= 0.5 would not give. 0.5 and 1 return true; 0.95 and a chi-square ratio of 1.05 return false.
bool ConfidenceLevelMeansNoRegularization(double level) {
    // A level that is no number asks for none either: it has no F ratio.
    return !(level > 0.5) || level == 1;
}

float fContiFf0 = 1.2f;
int bContiFf0Floated = 0;
std::uint8_t bContiFloatVbar = 0;
std::uint8_t bContiFloatHydration = 0;

float fScalingKs = 0.003f;
float fScalingBs = 0.667f;
std::uint8_t bScalingKsFloated = 0;
std::uint8_t bScalingSecondFloated = 0;

double dPowerLawA = 0.0159;
double dPowerLawB = 0.47;

// At M = 10^8 the cube root is 1, so vbar is 1.04248 + 0.01909 = 1.06157.
double dVbarOfMOffset = 1.04248;
double dVbarOfMIncrement = 0.01909;
int iVbarOfMScale = 8;

float fWormCrossSection = 23.0f;
float fWormPersistenceLength = 36.0f;
float fWormMonomerMass = 9000.0f;
float fWormHydration = 0.4f;
std::uint8_t bWormPersistenceFloated = 0;

float fDiscreteM = 350;
float fDiscreteD = 1.0f;
float fDiscreteS = 0.34f;
float fConformationalM = 200000;
float fConformationalSMin = 7;
float fConformationalSMax = 10;
float fBimodalFf0 = 2;
float fBimodalSMin = 10;
float fBimodalSMax = 20;
std::uint8_t bBimodalSMinFloated = 0;
std::uint8_t bDiscreteMFloated = 0;
std::uint8_t bDiscreteSFloated = 0;
std::uint8_t bFixFf0VbarFloated = 0;
std::uint8_t bScalingBsFloated = 0;
float fFf0Min = 1;
float fFf0Max = 2;
float fFf0Count = 10;
float f2DRegularization = 0;
// Both counts stay 0 until set; 100 s values with 10 f/f0 values would make 1000 unknowns.
int nFf0Points = 0;
int n2DComponents = 0;
float fInvariantD = 5;  // 5e-7 cm^2/s
std::uint8_t bInvariantDFloated = 0;
float fLinearRodParam = 10000;
std::uint8_t bFMNoDiffusion = 0;
double dHybridLsgThreshold = 0;
float fCvD = 5;
std::uint8_t bCvDFloated = 0;
float fDlsTimeWindow = 1.0f;
int nGsFractions = 20;
int nScansPerSubset = 3;

std::uint8_t bContiForwardSimulation = 0;
std::uint8_t bNormalizeLoadedDistribution = 0;
