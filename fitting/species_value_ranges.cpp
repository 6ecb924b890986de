#include "fitting/species_value_ranges.h"

#include <cstdio>

#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"

std::string SpeciesValueRefusal(int i, SpeciesQuantity quantity, bool byMass, const char* text,
                                SpeciesBounds bounds) {
    const char* name = "s";
    PhysicalRange range = kSValueRange;
    if (quantity == SpeciesQuantity::MassOrD) {
        name = byMass ? "molar mass" : "D";
        range = byMass ? kMolarMassRange : kDiffusionRange;
    } else if (quantity == SpeciesQuantity::Concentration) {
        name = "concentration";
        range = kSignalRange;
    }
    char field[64];
    std::snprintf(field, sizeof field, "the %s of species %d", name, i);
    if (bounds == SpeciesBounds::Finite) {
        return NumberRefusal(NumberField{.name = field}, text);
    }
    return NumberRefusal(PhysicalField(field, range), text);
}
