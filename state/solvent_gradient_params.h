// The sedimenting co-solute of the dynamic solvent gradient: its switches, its
// constants, its own uniform grid and profile, the polynomial coefficients of
// a nonideal s(c) and D(c), and the time and step bookkeeping that keeps it in
// step with the macromolecular solver. Concentrations in mol/l.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SolventGradientParamsRecord {
    std::uint8_t bCosoluteActive = 0;           // the co-solute is simulated
    std::uint8_t bSaveCosoluteData = 0;         // the display writes its profile
    std::uint8_t bPlotCosoluteData = 0;         // the display draws its profile
    std::uint8_t bNonidealCosolute = 0;         // s and D depend on the concentration
    std::uint8_t bCsClCosolute = 0;             // the built-in CsCl laws
    std::uint8_t bCosoluteArraysAllocated = 0;  // grid, profile and work vectors exist
    int nCosoluteGridPoints = 0;                // N_c
    double dCosoluteSed = 0.2;                  // S, ideal co-solute
    double dCosoluteDiff = 3e-6;                // cm^2/s, ideal co-solute
    double dCosoluteLoading = 1.5;              // c0
    // [1..N_c]: grid radii, current profile, profile at the start of the step.
    std::vector<double> pCosoluteGrid;
    std::vector<double> pCosoluteConc;
    std::vector<double> pCosoluteConcOld;
    double dCosoluteFactoredStep = 0;  // step of the stored factorization
    int bCosoluteRebuild = 1;          // rebuild the matrices before the next solve
    double dCosoluteTime = 0;          // time of the profile at the start of the step
    double dCosolutePrevStep = 0;
    double dCosoluteStep = 0;
    // The present global solution started the co-solute and steps it: its
    // profile is that of the solution's time. Set when the solver starts it,
    // cleared when the next solution starts.
    std::uint8_t bCosoluteInSolution = 0;
    // Polynomial coefficients of s(c) (S) and D(c) (cm^2/s), constant term
    // first, [1..n] (element 0 unused), read from the two files below.
    std::vector<double> pSedCoefficients;
    int nSedCoefficients = 0;
    std::vector<double> pDiffCoefficients;
    int nDiffCoefficients = 0;
    double dNonidealStepLength = 0;  // from the predictor to the corrector
    // The coefficient files of s(c) and D(c), one number per line.
    std::string szSedCoefficientFile;
    std::string szDiffCoefficientFile;
    // The folder (ending in a separator) that receives the co-solute's scan
    // files: the program's temp folder, set at start-up; none without it.
    std::string szCosoluteDataFolder;
};

extern SolventGradientParamsRecord SolventGradientParams;

constexpr double dCsClMolarMass = 168.4;  // g/mol
