/*
 * Passes the stored values of the discrete species one by one through a range check that works on
 * text, and stops at the first refusal. An empty string means acceptance at every level, so the
 * sentence found is both the verdict and the message that SpeciesSimulable shows.
 */
#include "app/commands/simulated_species.h"

#include <cstdio>
#include <utility>

#include "fitting/discrete_simulation.h"
#include "platform/ui.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Why the value does not fit the quantity's range, for species i; empty when
// it does.
std::string SpeciesRefusal(int i, SpeciesQuantity quantity, float value, SpeciesBounds bounds) {
    char text[32];
    // Nine significant digits tell any two floats apart, so the check judges the stored value and
    // not a rounded neighbour.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    const std::string refusal =
        SpeciesValueRefusal(i, quantity, FitControl.bParamsAsM, text, bounds);
    if (refusal.empty()) {
        return refusal;
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, " (it is %g)", double(value));
    char head[48];
    std::snprintf(head, sizeof head, "species %d cannot be simulated: ", i);
    return head + refusal + tail;
}

}  // namespace

std::string UnsimulatedSpeciesReason(SpeciesBounds bounds) {
    // A continuous model exempts the species even while the discrete flag is set.
    if (!bModelDiscreteSpecies || bModelContinuous) {
        return {};
    }
    const DiscreteSpeciesRecord& species = DiscreteSpecies;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        // Slots count from 1; what an absent species or a buffer slot holds is not checked.
        if (!species.pPresent[i] || IsBufferSlot(i)) {
            continue;
        }
        // The order decides what is reported: with s and the concentration both out of range, only
        // s is named.
        const std::pair<SpeciesQuantity, float> values[] = {
            {SpeciesQuantity::S, species.pS[i]},
            {SpeciesQuantity::MassOrD, species.pMOrD[i]},
            {SpeciesQuantity::Concentration, species.pSpeciesConc[i]},
        };
        for (const auto& [quantity, value] : values) {
            if (std::string why = SpeciesRefusal(i, quantity, value, bounds); !why.empty()) {
                return why;
            }
        }
    }
    return {};
}

bool SpeciesSimulable(const std::string& notDone, const char* caption, SpeciesBounds bounds) {
    const std::string why = UnsimulatedSpeciesReason(bounds);
    if (why.empty()) {
        return true;
    }
    platform::messageBox(notDone + ": " + why, caption);
    return false;
}
