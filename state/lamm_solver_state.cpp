/*
 * Defines the one shared instance of each solver record, with LammSolverArrays starting
 * unallocated, its pointers null.
 */
#include "state/lamm_solver_state.h"

LammSolverStateRecord LammSolverState;
LammSolverArraysRecord LammSolverArrays;
LammGridShapeRecord LammGridShape;
int bTrackTotalAmount = 0;
std::uint8_t bBackDiffusionOff = 0;
float fDepletionFraction = 1e-4f;
std::uint8_t bFullComputationalRange = 0;
std::uint8_t bFixNegativeMeniscusConc = 0;
