// The local solvent of the inhomogeneous-solvent model: which gradient acts
// (the static one of a compressible solvent, the dynamic one of a sedimenting
// co-solute), the solvent's constants, the coefficients of the co-solute's
// density and viscosity laws, and the profiles on the solver grid from which
// the local viscosity and buoyancy factors are made. The species carry s and D
// at standard conditions while the model is on.
#pragma once

#include <cstdint>
#include <vector>

struct LocalSolventParamsRecord {
    std::uint8_t bCompressibleSolvent = 1;      // static gradient from the compressibility
    std::uint8_t bDynamicGradient = 0;          // gradient of a sedimenting co-solute
    std::uint8_t bAddWaterCompressibility = 0;  // dynamic gradient plus compressed water
    std::uint8_t bAtStandardConditions = 0;     // the species' s and D are at 20 C water
    int nSolventFactorPoints = 0;               // length of the factor vectors
    double dCompressibility = 4.591e-4;         // 1/MPa
    float fBuoyancyVbar = 0.73f;                // vbar of the buoyancy factor (ml/g)
    // At 1 atm (static gradient) or at the co-solute's loading (dynamic one).
    float fSolventDensity = 0.99823f;     // g/ml
    float fSolventViscosity = 0.001002f;  // Pa s
    float fRelativeViscosity = 1.0f;      // relative to water at 20 C
    // Coefficients of the laws of the co-solute's concentration, [1..n].
    std::vector<double> pViscosityCoefficients;
    int nViscosityCoefficients = 0;
    std::vector<double> pDensityCoefficients;
    int nDensityCoefficients = 0;
    // Set aside while the model is on, given back when it is switched off.
    float fSavedVbar = 0.73f;
    float fSavedGridMinimum = 1.0f;
    // On the solver grid, [1..N]: the co-solute's concentration and the
    // density of the compressed solvent.
    std::vector<double> pCosoluteOnGrid;
    std::vector<double> pCompressionDensity;
};

extern LocalSolventParamsRecord LocalSolventParams;

// The inhomogeneous-solvent model is on: the solvers take local factors.
extern std::uint8_t bInhomogeneousSolvent;
