// Paths of scratch tables in the program's temp folder that the start-up
// builds and lower subsystems write.
#pragma once

#include <string>

extern std::string szBoundaryFractsScratch;  // temp "ppBoundaryFracts.dat"
extern std::string szNonIdCtotScratch;       // temp "ppNonIdCtotTable.dat"
