// Paths of scratch tables in the program's temp folder, and of files in the
// user's settings folder, that the start-up builds and lower subsystems write
// or read.
#pragma once

#include <string>

extern std::string szBoundaryFractsScratch;  // temp "ppBoundaryFracts.dat"
extern std::string szNonIdCtotScratch;       // temp "ppNonIdCtotTable.dat"
// "mlfitresult.txt" in the settings folder: the parameters, standard errors
// and covariance of the latest Marquardt-Levenberg fit.
extern std::string szMLResultFile;
// "mofs.dat" in the settings folder: the M(s) table of the c(s) model that
// gives every s its molar mass from a table.
extern std::string szMofsFile;
// "~WormChain_mofs.dat" in the settings folder: the s20,w and molar mass of
// the worm-like chain's grid points.
extern std::string szWormChainMofsFile;
