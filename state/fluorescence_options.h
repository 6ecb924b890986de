// The settings of the fluorescence signal models: radial convolution,
// Johnston-Ogston depletion, excitation shadow at the bottom, magnification
// drift with time and radial magnification gradient, each with the flags by
// which the fits float its parameters. The simulations hand the models that
// are on to every solver.
#pragma once

#include <cstdint>

struct FluorescenceSignalOptionsRecord {
    std::uint8_t bFitConvolutionWidth = 0;
    float fConvolutionWidth = 0;     // Gaussian width of the radial convolution (cm)
    float fConvolutionRange = 2.0f;  // "dist factor": half-range of the kernel in widths
    std::uint8_t bRadialConvolution = 0;
    std::uint8_t bJODepletion = 0;  // Johnston-Ogston signal depletion
    std::uint8_t bFitJOS = 0;
    std::uint8_t bFitJOD = 0;
    std::uint8_t bFitJOAmplitude = 0;
    std::uint8_t bFitJOKs = 0;
    float fJOS = 3.0f;   // S
    float fJOD = 3e-7f;  // cm^2/s
    float fJOAmplitude = 0.5f;
    float fJOLog10Ks = -3.0f;
    std::uint8_t bFitConeRadius = 0;
    float fShadowConeRadius = 0;  // cone radius of the excitation shadow (cm)
    std::uint8_t bExcitationShadow = 0;
    std::uint8_t bSignalDrift = 0;  // linear or exponential drift with time on
    std::uint8_t bExpDrift = 0;
    float fExpRatePerHour = 0;
    std::uint8_t bFitExpRate = 0;
    float fExpLevel = 1.0f;  // limiting level as a fraction
    std::uint8_t bFitExpLevel = 0;
    std::uint8_t bLinearDrift = 0;
    std::uint8_t bFitLinearDrift = 0;
    float fLinearDriftPerHour = 0;  // fraction per hour
    std::uint8_t bFitMagnification = 0;
    float fMagnificationFactor = 1.0f;  // "1+da/dr" of the radial gradient
    std::uint8_t bMagnificationGradient = 0;

    bool operator==(const FluorescenceSignalOptionsRecord&) const = default;
};
extern FluorescenceSignalOptionsRecord FluorescenceSignalOptions;

// The question the fluorescence tools ask before they act on data that are
// not fluorescence scans, and a parameter file asks before it brings their
// options onto such data.
inline constexpr const char* kIntendedForFluorescenceQuestion =
    "this is intended for fluorescence data - proceed anyway?";
