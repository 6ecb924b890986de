/*
 * Turns the model's float flags into one pair per species and, for a discrete model on
 * light-scattering data, turns the pairs that are set into a refusal text.
 */
#include "app/dialogs/dls_floated_pairs.h"

#include <cstddef>

#include "data/data_set.h"
#include "state/model_flags.h"
#include "state/model_params.h"

std::string DlsFloatedPairsRefusal(const FloatedPairs& bothFloated) {
    if (!bDlsData || !bModelDiscreteSpecies) {
        return {};
    }
    std::string boxes;
    for (std::size_t i = 0; i < bothFloated.size(); ++i) {
        if (bothFloated[i]) {
            boxes += (boxes.empty() ? "" : ", ") + std::string("species ") + std::to_string(i + 1);
        }
    }
    if (boxes.empty()) {
        return {};
    }
    return "linear dependent floating parameters for modeling DLS data\n"
           "light-scattering data do not depend on s: untick the \"s\" box of " +
           boxes;
}

FloatedPairs FloatedPairsOfModel() {
    FloatedPairs pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int species = static_cast<int>(i) + 1;
        // Species 1 pairs flags 1 and 5, species 4 pairs flags 4 and 8; one floated flag alone is
        // no conflict.
        pairs[i] = ModelParams.pFloated[species] != 0 && ModelParams.pFloated[4 + species] != 0;
    }
    return pairs;
}
