// Paths of scratch tables in the program's temp folder, and of files beside
// the program, that the start-up builds and lower subsystems write or read.
#pragma once

#include <string>

extern std::string szBoundaryFractsScratch;  // temp "ppBoundaryFracts.dat"
extern std::string szNonIdCtotScratch;       // temp "ppNonIdCtotTable.dat"
// "mlfitresult.txt" beside the program: the parameters, standard errors and
// covariance of the latest Marquardt-Levenberg fit.
extern std::string szMLResultFile;
// "mofs.dat" beside the program: the M(s) table of the c(s) model that gives
// every s its molar mass from a table.
extern std::string szMofsFile;
