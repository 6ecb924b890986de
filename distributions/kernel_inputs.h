// The settings besides the grid that shape the kernels and the normal
// equations of a distribution run: geometry, fit range, solvent, the
// discrete component, the noise eliminated and the Lamm-equation options.
// The two-dimensional models keep their kernels and equations between runs
// only while these are what they were computed with.
#pragma once

#include <cstdint>

struct KernelInputs {
    float meniscus = 0, bottom = 0, fitLeft = 0, fitRight = 0;
    float vbar = 0, density = 0, relViscosity = 0, temperature = 0;
    float discreteS = 0, discreteM = 0, startTime = 0;
    std::uint8_t discreteModel = 0, startTimeOffset = 0;
    std::uint8_t tiNoise = 0, riNoise = 0, linearBaseline = 0;
    int lammGridSize = 0;
    double maxDcOverC = 0, backDiffusionLevel = 0;
    std::uint8_t backDiffusionShutOff = 0, dynamicGridSize = 0, rampRotorSpeed = 0;
    float pointsPerSigma = 0;
    std::uint8_t timeResolution = 0, radialResolution = 0, timesFromW2t = 0;
    float scanVelocity = 0, convolutionRange = 0;
    bool operator==(const KernelInputs&) const = default;
};

// The inputs as the settings hold them now.
KernelInputs CurrentKernelInputs();

// The inputs of the kernels and equations kept from the last completed run
// of a two-dimensional model.
extern KernelInputs KeptKernelInputs;
