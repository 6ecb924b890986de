// The lines by which the continuous-model fits show their current parameters
// beside the counters and the rmsd: the model's shape parameters, the bottom
// (or the lamella), the discrete component or the buffer mismatch, vbar and
// the detection options, each formatted for the model selected.
#pragma once

#include <string>

// The shape line (y 110): the frictional ratio or what the model has in its
// place (for the M(s) table its file, or that there is none yet); empty for
// the models without one and for light-scattering data. A frictional ratio
// below 1 is said to fit no particle, the vbar to be checked; so is a vbar at
// which the particle would float in the buffer.
std::string ContiShapeLine();

// The bottom, or the lamella thickness of the zone model (y 130); with
// light-scattering data the range of lag times fitted instead.
std::string ContiBottomLine();

// The range of lag times of light-scattering data, whose abscissa holds log10
// of the lag time in seconds, in place of the meniscus and bottom of scans.
std::string LagTimesLine(float logFirst, float logLast);

// The discrete component or the buffer-mismatch values (y 170); empty for the
// models without either.
std::string ContiDiscreteLine();

// vbar, floating or fixed (y 190), or the vbar(M) law of the c(M) model that
// takes each mass's vbar from it; empty for light-scattering data.
std::string ContiVbarLine();

// Whether the selected continuous model floats the solution's vbar (c(s) with
// a fixed frictional ratio, its vbar floated).
bool ContiVbarFloated();

// The vbar(M) law, "vbar(M) = v0 + a (M/10^s)^(1/3)" with its values.
std::string VbarOfMLawText();

// The detection options that are on, each with its value and whether it
// floats (y 210); empty when none is on.
std::string ContiDetectionLine();
