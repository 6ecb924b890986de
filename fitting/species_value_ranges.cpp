/*
 * Turns a species quantity into its allowed range and checks typed or stored text against it,
 * leaving the parsing and the wording of the refusal to the shared number prompts.
 */
#include "fitting/species_value_ranges.h"

#include <cstdio>

#include "numerics/number_prompts.h"

PhysicalRange SpeciesValueRange(SpeciesQuantity quantity, bool byMass) {
    switch (quantity) {
        case SpeciesQuantity::S:
            return kSValueRange;
        case SpeciesQuantity::MassOrD:
            // The low end of kDiffusionRange is left out: its high end mirrored about zero keeps a
            // D of zero or below in range.
            return byMass ? kMolarMassRange
                          : PhysicalRange{-kDiffusionRange.high, kDiffusionRange.high};
        case SpeciesQuantity::Concentration:
            return kSignalRange;
    }
    return kSignalRange;
}

std::string SpeciesValueRefusal(int i, SpeciesQuantity quantity, bool byMass, const char* text,
                                SpeciesBounds bounds) {
    const char* name = "s";
    if (quantity == SpeciesQuantity::MassOrD) {
        name = byMass ? "molar mass" : "D";
    } else if (quantity == SpeciesQuantity::Concentration) {
        name = "concentration";
    }
    // The longest name with an 11-character int takes 40 characters, so nothing is cut.
    char field[64];
    std::snprintf(field, sizeof field, "the %s of species %d", name, i);
    // Returns before any range is looked up; byMass then only picks the name.
    if (bounds == SpeciesBounds::Finite) {
        return NumberRefusal(NumberField{.name = field}, text);
    }
    return NumberRefusal(PhysicalField(field, SpeciesValueRange(quantity, byMass)), text);
}
