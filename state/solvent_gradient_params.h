// The compressible solvent of the sedimentation models: its switch, its
// compressibility, density and viscosity.
#pragma once

#include <cstdint>

struct SolventGradientParamsRecord {
    std::uint8_t bCompressibleSolvent = 0;  // the solvent's density grows with pressure
    double dCompressibility = 4.591e-4;     // times 1e-6 gives 1/Pa
    float fSolventDensity = 0.99823f;       // g/ml at 1 atm
    float fSolventViscosity = 1.0f;         // relative to water at 20 C
};

extern SolventGradientParamsRecord SolventGradientParams;
