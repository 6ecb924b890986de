// "Inhomogeneous Solvent" (542, Alt+I): the dialog that switches the
// inhomogeneous-solvent model on and off and sets its solvent, and the
// entries the dialog keeps between its runs.
#pragma once

#include <cstdint>

inline constexpr int kInhomogeneousSolventCommand = 542;

// The vbar including solvation; 0 takes the vbar of the solution.
extern float fSolvatedVbar;
// "add H2O compressibility" as last entered.
extern int bAddWaterCompressibilityEntry;
// The co-solute's grid size as last entered.
extern int nCosoluteGridEntry;
// Notes shown once per program run.
extern std::uint8_t bTruncateGridNoteShown;
extern std::uint8_t bDynamicGradientNoteShown;
extern std::uint8_t bCompressibleSolventNoteShown;
