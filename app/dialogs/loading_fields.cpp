/*
 * Picks the range of a loading field from the two nonideal model flags as they stand at the call,
 * so a field built before the model changes keeps the earlier model's range.
 */
#include "app/dialogs/loading_fields.h"

#include <utility>

#include "app/dialogs/template_controls.h"
#include "fitting/species_value_ranges.h"
#include "numerics/physical_ranges.h"
#include "state/model_flags.h"

platform::FieldContent LoadingContent(std::string name) {
    if (!bModelNonidealSingle && !bModelNonidealMultiple) {
        return NumberContent(SpeciesValueRange(SpeciesQuantity::Concentration, false),
                             std::move(name));
    }
    platform::FieldContent content = NumberContent(kConcentrationRange, std::move(name));
    content.why =
        "the s and D of a concentration-dependent model follow the concentration, which "
        "cannot be below 0";
    return content;
}
