// The model flags: one byte per model, set by the model commands after the
// common reset and read by every simulator, fit and plot.
#pragma once

#include <cstdint>
#include <functional>

// How a recognition of the selected model reads a model flag: whether it is
// on. The live reading takes the flag itself; a saved analysis is read as
// the flags its read would leave.
using ModelFlagReader = std::function<bool(const std::uint8_t& flag)>;

// Discrete species and the other Lamm-equation models.
extern std::uint8_t bModelDiscreteSpecies;   // independent discrete species
extern std::uint8_t bModelMonomerDimer;      // rapid monomer-dimer self-association
extern std::uint8_t bModelMonomerTrimer;     // rapid monomer-trimer self-association
extern std::uint8_t bModelSelfAssoc148;      // monomer-tetramer-octamer series
extern std::uint8_t bModelSelfAssoc124;      // monomer-dimer-tetramer series
extern std::uint8_t bModelHeteroAB;          // the reacting system A + B = AB
extern std::uint8_t bModelNonidealSingle;    // one species with s(c) and D(c)
extern std::uint8_t bModelNonidealMultiple;  // several species with s(c) and D(c)
extern std::uint8_t bModelZone;              // layered (zone) loading
extern std::uint8_t bInvertedZoneLoading;    // ... with the solvent layer on top
extern std::uint8_t bModelDlsStokesRadii;    // discrete Stokes radii of light-scattering data
extern std::uint8_t bModelDlsCumulants;      // cumulant analysis of light-scattering data
// The first discrete species interacts (concentration-dependent s and D).
extern std::uint8_t bNonidealComponent1;
// The special cell geometries and electrophoresis; the per-species solver
// refuses to run while any of them is selected.
extern std::uint8_t bModelLinearGeometry;
extern std::uint8_t bModelExternalLoading;
extern std::uint8_t bModelGeometry282;
extern std::uint8_t bModelElectrophoresis;

// Continuous distributions; bModelContinuous selects the family, the others
// its variants.
extern std::uint8_t bModelContinuous;
extern std::uint8_t bModelWormlike;  // "Continuous c(s) for wormlike chain" is selected
extern std::uint8_t bModelFixFf0FloatVbar;
extern std::uint8_t bModelScalingLaw;
extern std::uint8_t bModelFMScaling;
extern std::uint8_t bModelContiSInvariantD;
extern std::uint8_t bModelLinearRods;
extern std::uint8_t bModelConformational;
extern std::uint8_t bModelCsFf0;          // "Continuous c(s,ff0)"
extern std::uint8_t bModelCsFf0Discrete;  // "Continuous c(s,ff0) with 1 discrete component"
extern std::uint8_t bModelBimodal;
extern std::uint8_t bModelBimodalPlusDiscrete;  // bimodal f/f0 and 1 discrete component
// "Continuous c(s) with 1 discrete component", given by D or by its molar
// mass; either flag selects the model.
extern std::uint8_t bModelContiSPlusDiscrete;
extern std::uint8_t bDiscreteComponentByMass;
extern std::uint8_t bModelContiSMsTable;          // "Continuous c(s) with M(s) table"
extern std::uint8_t bModelHybrid;                 // "hybrid c(s)/ls-g*(s)"
extern std::uint8_t bHybridDiscreteComponent;     // in the hybrid model grid point 1 is discrete
extern std::uint8_t bModelLsgStarPlusDiscrete;    // "ls-g*(s) with 1 discrete Lamm Eq. component"
extern std::uint8_t bModelContiSDiscreteFromEst;  // c(s) + 1 discrete component from estimates
extern std::uint8_t bModelContiV;
extern std::uint8_t bModelDlsRhTime;        // "Continuous I(Rh,t)-Time-Course"
extern std::uint8_t bLsgAreaExtrapolation;  // Run extrapolates ls-g*(s) area fractions

// The equilibrium exponential model: buoyant mass given (first byte) or
// computed from s and D (second byte); either byte selects it.
extern std::uint8_t bModelSedEq[2];

// The discrete-species simulation goes on to equilibrium after the last scan.
extern std::uint8_t bSimulateToEquilibrium;

// The rest of the model family, set by the Model menu's commands and cleared
// by the common reset (which leaves bModelContinuousInS,
// bSuppressDistributionPlot and bShowLsgExtrapolationPlot alone).
extern std::uint8_t bModelContinuousInS;  // the distribution is over s (c(s), zone c(s), ls-g*(s))
extern std::uint8_t bModelZoneContiS;     // c(s) of a zone-loaded sample
extern std::uint8_t bModelZoneLsgStar;    // ls-g*(s) of a zone-loaded sample
extern std::uint8_t bModelLsGStar;        // ls-g*(s), the distribution of non-diffusing species
extern std::uint8_t bModelElectroLsgV;    // ls-g*(v) of electrophoresis data
extern std::uint8_t bModelCMInvariantD;   // c(M) (buoyant mass) with one D
extern std::uint8_t bModelPowerLaw;       // c(M) with the power law s = a M^b
extern std::uint8_t bModelVbarM;          // c(M) with a molar-mass dependent vbar
extern std::uint8_t bModelDlsRh;          // intensity distribution of Stokes radii
extern std::uint8_t bModelDlsD;           // intensity distribution of diffusion coefficients
// The distribution plot is not drawn (f(M) with its scaling law) until the
// next Run or Fit.
extern std::uint8_t bSuppressDistributionPlot;
// The transform analyses: van Holde-Weischet (of a floating boundary), with
// its extrapolation plot shown afterwards, and that plot on screen (the plot
// itself is pExtrapolationPlot of plot/extrapolation_plot.h, which this
// layer cannot hold).
extern std::uint8_t bModelVanHoldeWeischet;
extern std::uint8_t bVhwFlotation;
extern std::uint8_t bShowLsgExtrapolationPlot;
extern std::uint8_t bExtrapolationPlotShown;
// The ls-g*(s) command switched the time base to times from w^2t; the reset
// switches it back.
extern std::uint8_t bAutoTimesFromW2t;
// The continuous base step replaced the Lamm grid size by 500 points; the
// reset restores the grid-size option.
extern std::uint8_t bContiGridSizeOverride;
// The nonideal first component takes ks from the parameter dialog's entry.
extern std::uint8_t bNonidealKsFromEntry;

// The two-dimensional size-and-shape distributions c(s,f/f0), with or
// without a discrete component: their grid, normal equations, Monte-Carlo,
// plot and export run over s and f/f0.
inline bool ModelIsTwoDimensional() {
    return bModelCsFf0 || bModelCsFf0Discrete;
}

// The rapid self-associations (monomer-dimer, monomer-trimer and the two
// oligomer series).
inline bool ModelIsSelfAssociating() {
    return bModelMonomerDimer || bModelMonomerTrimer || bModelSelfAssoc124 || bModelSelfAssoc148;
}

// The continuous distributions of light-scattering data (of Stokes radii, of
// D, and of Stokes radii over the time course).
inline bool ModelIsDlsDistribution() {
    return bModelContinuous && (bModelDlsRh || bModelDlsD || bModelDlsRhTime);
}

// The program starts with the model its Model menu starts with checked,
// non-interacting discrete species, each species solved by the
// automatically chosen finite-element scheme.
void SelectStartModel();
