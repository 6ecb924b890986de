// A function of the global namespace that another library defines
// (library.cpp), declared for the pair's second source.
#pragma once

int Pick(double x);
