/*
 * Defines the shared paths, which stay empty until the start-up builds them.
 */
#include "state/scratch_paths.h"

std::string szBoundaryFractsScratch;
std::string szNonIdCtotScratch;
std::string szMLResultFile;
std::string szMofsFile;
std::string szWormChainMofsFile;
