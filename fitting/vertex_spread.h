// The spread by which a start or restart simplex places its vertices around
// a parameter, shared by the discrete-model and the distribution fits.
#pragma once

// The standard deviation for a parameter of the given value: `relative`
// times the value; a parameter at exactly 0, whose proportional spread would
// be 0 and never let it move, is spread by the absolute step the fit gives
// it.
inline float VertexSpread(float value, float relative, float absoluteStep) {
    return value == 0 ? absoluteStep : relative * value;
}
