// The model flags: one byte per model, set by the model commands.
#pragma once

#include <cstdint>

extern std::uint8_t bModelWormlike;  // "Continuous c(s) for wormlike chain" is selected
// The equilibrium exponential model: buoyant mass given (first byte) or
// computed from s and D (second byte); either byte selects it.
extern std::uint8_t bModelSedEq[2];
// The special cell geometries and electrophoresis; the per-species solver
// refuses to run while any of them is selected.
extern std::uint8_t bModelLinearGeometry;
extern std::uint8_t bModelExternalLoading;
extern std::uint8_t bModelGeometry282;
extern std::uint8_t bModelElectrophoresis;

// Continuous distributions read by the distribution core (regularization
// and normal equations).
extern std::uint8_t bModelCsFf0;                  // "Continuous c(s,ff0)"
extern std::uint8_t bModelCsFf0Discrete;          // "Continuous c(s,ff0) with 1 discrete component"
extern std::uint8_t bModelLsgStarPlusDiscrete;    // "ls-g*(s) with 1 discrete Lamm Eq. component"
extern std::uint8_t bModelHybrid;                 // "hybrid c(s)/ls-g*(s)"
extern std::uint8_t bHybridDiscreteComponent;     // in the hybrid model grid point 1 is discrete
extern std::uint8_t bModelContiSDiscreteFromEst;  // c(s) + 1 discrete component from estimates
extern std::uint8_t bModelContiSMsTable;          // "Continuous c(s) with M(s) table"
// "Continuous c(s) with 1 discrete component", given by D or by its molar
// mass; either flag selects the model.
extern std::uint8_t bModelContiSPlusDiscrete;
extern std::uint8_t bDiscreteComponentByMass;
extern std::uint8_t bModelBimodalPlusDiscrete;  // bimodal f/f0 and 1 discrete component
extern std::uint8_t bModelDlsRhTime;            // "Continuous I(Rh,t)-Time-Course"
