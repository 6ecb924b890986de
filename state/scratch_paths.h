// Paths of scratch tables in the program's temp folder, and of result files
// beside the program, that the start-up builds and lower subsystems write.
#pragma once

#include <string>

extern std::string szBoundaryFractsScratch;  // temp "ppBoundaryFracts.dat"
extern std::string szNonIdCtotScratch;       // temp "ppNonIdCtotTable.dat"
// "mlfitresult.txt" beside the program: the parameters, standard errors and
// covariance of the latest Marquardt-Levenberg fit.
extern std::string szMLResultFile;
