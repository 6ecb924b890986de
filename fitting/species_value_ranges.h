// The values of a species of the discrete model that its simulation reads,
// declared once: the Parameters dialog's species fields, a Generate, a Run
// or a Fit, and a parameter file read back all take the same values, and no
// species the solver cannot simulate (an s of 1e30 S runs it without end, a
// molar mass of 0 or below gives impossible signals, a concentration of nan
// fills every scan with nan).
#pragma once

#include <string>

#include "numerics/physical_ranges.h"

enum class SpeciesQuantity { S, MassOrD, Concentration };

// What a value is checked for: within the quantity's range, or only finite
// (a Run or a Fit goes on from where a fit left a species, nan aside).
enum class SpeciesBounds { Range, Finite };

// The values species can have for the quantity: its s (S), its molar mass
// (Da) while byMass, else its D (1e-7 cm^2/s) of either sign, since the
// simulation takes its magnitude and an unbounded fit may leave it below
// zero, or its loading concentration in signal units, of either sign, since
// an equilibrium fit may take a loading below zero.
PhysicalRange SpeciesValueRange(SpeciesQuantity quantity, bool byMass);

// Empty when the text is a value species i can have for the quantity
// (SpeciesValueRange). Otherwise the sentence that names the quantity and
// its range, e.g. "the s of species 2 must be finite, at least -1000000 and
// at most 1000000"; with SpeciesBounds::Finite any finite number passes.
std::string SpeciesValueRefusal(int i, SpeciesQuantity quantity, bool byMass, const char* text,
                                SpeciesBounds bounds = SpeciesBounds::Range);
