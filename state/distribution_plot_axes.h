// The axes of the two-dimensional distribution map, chosen in the parameter
// dialog of the c(s,ff0) models: M, Stokes radius or D against s, or f/f0
// against M; none set is f/f0 against s. The map and the integration of the
// two-dimensional distribution read them.
#pragma once

#include <cstdint>

extern std::uint8_t b2DPlotMvsS;
extern std::uint8_t b2DPlotRhvsS;
extern std::uint8_t b2DPlotDvsS;
extern std::uint8_t b2DPlotFf0vsM;
