// The input file of the hydrodynamics program HydroPro that the launcher
// writes into its work folder.
#pragma once

#include <string>

struct HydroProParameters {
    float aer = 3.2f;             // radius of the atomic elements (Angstrom)
    int nsig = -1;                // number of minibead radii; -1: the tool chooses
    float sigmin = 1;             // smallest minibead radius (only with nsig != -1)
    float sigmax = 2;             // largest minibead radius (only with nsig != -1)
    float temperature = 293.15f;  // K
    float density = 0.99823f;     // g/ml
    float viscosity = 0.01002f;   // poise
    float mass = -1;              // Da; -1: from the structure
    float vbar = 0.73f;           // ml/g; -1: from the structure
};

// The text of "hydropro.dat" for the structure "<name>.pdb".
std::string HydroProInputFile(const std::string& name, const HydroProParameters& p);
