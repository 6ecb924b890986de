// The lines by which the continuous-model fits show their current parameters
// beside the counters and the rmsd: the model's shape parameters, the bottom
// (or the lamella), the discrete component or the buffer mismatch, vbar and
// the detection options, each formatted for the model selected.
#pragma once

#include <string>

// The shape line (y 110): the frictional ratio or what the model has in its
// place; empty for the models without one.
std::string ContiShapeLine();

// The bottom, or the lamella thickness of the zone model (y 130).
std::string ContiBottomLine();

// The discrete component or the buffer-mismatch values (y 170); empty for the
// models without either.
std::string ContiDiscreteLine();

// vbar, floating or fixed (y 190).
std::string ContiVbarLine();

// The detection options that are on, each with its value and whether it
// floats (y 210); empty when none is on.
std::string ContiDetectionLine();
