// Settings of the continuous models that the size relations of the grid
// points read; the model commands and the fits set them.
#pragma once

#include <cstdint>

// The distribution grid: its range in the model's unit (M in g/mol for c(M),
// s in S for c(s)) and its number of points; loaded from the sdist file, or
// spaced in ln s.
extern float fContiMin;
extern float fContiMax;
extern float fContiResolution;
extern std::uint8_t bGridFromFile;
extern std::uint8_t bLogGrid;
// Confidence level (F-ratio) kept in slot 2 for the parameter dialog, and the
// confidence level P of the next regularization (above 1 a chi-square ratio).
extern float fContiConfidenceLevel;
extern float fConfidenceLevel;
// A level of 1, or one not above 0.5 (0 among them, as the Monte-Carlo
// series sets it, and a level that is no number), asks for no regularization
// at all.
bool ConfidenceLevelMeansNoRegularization(double level);
// The regularization of the distribution shown when its search for the
// confidence level ended without meeting it: the level asked and the level
// its solution reached (both chi-square ratios when the level asked is above
// 1). stoppedShort is 0 when the level was met or no regularization ran.
// Beside it, the non-negative solves of that regularization that ended at
// their limit of passes, and whether the box said so already (it says so once
// per regularization, and once per Monte-Carlo series).
struct RegularizationShortfallRecord {
    std::uint8_t stoppedShort = 0;
    float asked = 0;
    double reached = 0;
    int solvesAtPassLimit = 0;
    std::uint8_t passLimitSaid = 0;
};
extern RegularizationShortfallRecord RegularizationShortfall;

extern float fContiFf0;  // frictional ratio f/f0 of the c(s) models and the sphere formulas
extern int bContiFf0Floated;
// Partial specific volume (slot 3) and hydration (slot 4) floated.
extern std::uint8_t bContiFloatVbar;
extern std::uint8_t bContiFloatHydration;

extern float fScalingKs;  // Ks of the scaling law s = Ks M^bs
extern float fScalingBs;  // bs of the scaling law s = Ks M^bs
extern std::uint8_t bScalingKsFloated;
extern std::uint8_t bScalingSecondFloated;  // the f(M) variant's second floated parameter

extern double dPowerLawA;  // a of the power law s = a M^b
extern double dPowerLawB;  // b of the power law s = a M^b

// vbar(M) = offset + increment (M/10^scale)^(1/3). The law offered at first
// (1.04248 ml/g rising by 0.01909 per cube root of 10^8 g/mol) is that of
// lipid-rich particles, which float in water.
extern double dVbarOfMOffset;     // offset of vbar(M)
extern double dVbarOfMIncrement;  // increment of vbar(M)
extern int iVbarOfMScale;         // decimal scale of M in vbar(M)

extern float fWormCrossSection;       // dehydrated cross-section of the worm-like chain (nm^2)
extern float fWormPersistenceLength;  // persistence length of the worm-like chain (nm)
extern float fWormMonomerMass;        // molar mass of one chain monomer (Da)
extern float fWormHydration;          // hydration of the chain (g/g)
extern std::uint8_t bWormPersistenceFloated;

// The variants' own values: the one discrete component (D in 1e-7 cm^2/s),
// the conformational change, the bimodal f/f0, the size-and-shape grid
// (fFf0Count whole, nFf0Points its integer copy once the parameter vector
// has set it, n2DComponents the two-dimensional unknowns, s values x f/f0
// values), the invariant D (1e-7 cm^2/s), the linear
// rods' mass per length, the constant D of c(v) and the time window of the
// I(Rh,t) time course (min).
extern float fDiscreteM;
extern float fDiscreteD;
extern float fDiscreteS;
extern float fConformationalM;
extern float fConformationalSMin;
extern float fConformationalSMax;
extern float fBimodalFf0;
extern float fBimodalSMin;
extern float fBimodalSMax;
// Stored float flags the variant commands preset into the parameter vector:
// the bimodal s minimum, the discrete component's M (or D) and s, the vbar of
// the fixed-f/f0 model and the scaling-law exponent.
extern std::uint8_t bBimodalSMinFloated;
extern std::uint8_t bDiscreteMFloated;
extern std::uint8_t bDiscreteSFloated;
extern std::uint8_t bFixFf0VbarFloated;
extern std::uint8_t bScalingBsFloated;
extern float fFf0Min;
extern float fFf0Max;
extern float fFf0Count;
// Regularization weight of the c(s,ff0) models' two-dimensional grid ("2d reg").
extern float f2DRegularization;
extern int nFf0Points;
extern int n2DComponents;
extern float fInvariantD;
extern std::uint8_t bInvariantDFloated;
extern float fLinearRodParam;
// The f(M) scaling-law model simulates without diffusion.
extern std::uint8_t bFMNoDiffusion;
// The hybrid model: grid points with s above this (S) do not diffuse.
extern double dHybridLsgThreshold;
extern float fCvD;
extern std::uint8_t bCvDFloated;
extern float fDlsTimeWindow;
// The ls-g*(s) area extrapolation: the number of boundary fractions (never
// above the grid resolution) and the scans per subset of an ls-g*(s).
extern int nGsFractions;
extern int nScansPerSubset;
// The distribution run simulates from a given distribution (generated data):
// its kernel columns lie on the first scan's radii.
extern std::uint8_t bContiForwardSimulation;
// A loaded distribution is normalized before it is used.
extern std::uint8_t bNormalizeLoadedDistribution;
