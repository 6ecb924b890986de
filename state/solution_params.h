// The solvent and solute constants of the analysis.
#pragma once

struct SolutionParamsRecord {
    float fVRho = 0.73f;           // vbar x buffer density; 1 - fVRho is the buoyancy term
    float fVbar = 0.73f;           // partial specific volume of the macromolecule (ml/g)
    float fVbar20 = 0.73f;         // partial specific volume at 20 C (ml/g)
    float fBufferDensity = 1.0f;   // buffer density (g/ml)
    float fRelViscosity = 1.0f;    // buffer viscosity relative to water
    float fHydration = 0.3f;       // hydration (g/g)
    float fTemperature = 293.15f;  // temperature of the loaded scans (K)
};

// The constants in use, set by the "Set v*rho" command and the model fits.
extern SolutionParamsRecord SolutionParams;
