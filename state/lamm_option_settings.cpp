/*
 * Defines the global Lamm-equation options and the value each holds until other code writes it.
 * The initializers are constants, so the values are in place before any constructor of a global
 * object runs.
 */
#include "state/lamm_option_settings.h"

float fAutoAlgorithmS = 5.0f;
float fAutoAlgorithmSOptimized = 60.0f;
std::uint8_t bShutOffBackDiffusion = 1;
double dBackDiffusionLevel = 1e-4;
std::uint8_t bAutoDynamicGridSize = 1;
float fPointsPerSigma = 5.0f;
int nGridUpperLimit = 2000;
int nGridLowerLimit = 75;
// Starts opposite to bRampRotorSpeed; nothing here couples the two, so code that changes one must
// write the other.
std::uint8_t bTimesFromW2t = 0;
std::uint8_t bRampRotorSpeed = 1;
std::uint8_t bCheckRotorAcceleration = 1;
std::uint8_t bAutoFEAlgorithm = 1;
std::uint8_t bClaverie = 0;
std::uint8_t bMovingHat = 1;
std::uint8_t bFixedTimeStep = 0;
std::uint8_t bAutoSGrid = 1;
double dSGrid = 0.0;
std::uint8_t bOptimizeGridSpacing = 1;
std::uint8_t bTruncateGrid = 1;
double dTruncateThreshold = 1e-6;
std::uint8_t bSimulateTimeResolution = 0;
float fScanVelocity = 2.43f;
std::uint8_t bSimulateRadialResolution = 0;
float fConvolutionRange = 0.008f;
double dDiffusionShutOffFactor = 10.0;
