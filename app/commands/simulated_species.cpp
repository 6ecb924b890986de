#include "app/commands/simulated_species.h"

#include <cstdio>

#include "fitting/discrete_simulation.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Why the value does not fit the range, for species i; empty when it does.
std::string Refusal(int i, const char* quantity, const PhysicalRange& range, float value) {
    char name[64];
    std::snprintf(name, sizeof name, "the %s of species %d", quantity, i);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    const std::string refusal = NumberRefusal(PhysicalField(name, range), text);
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

std::string UnsimulatedSpeciesReason() {
    if (!bModelDiscreteSpecies || bModelContinuous) {
        return {};
    }
    const DiscreteSpeciesRecord& species = DiscreteSpecies;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        if (!species.pPresent[i] || IsBufferSlot(i)) {
            continue;
        }
        std::string why = Refusal(i, "s", kSValueRange, species.pS[i]);
        if (why.empty()) {
            why = FitControl.bParamsAsM
                      ? Refusal(i, "molar mass", kMolarMassRange, species.pMOrD[i])
                      : Refusal(i, "D", kDiffusionRange, species.pMOrD[i]);
        }
        if (!why.empty()) {
            return why;
        }
    }
    return {};
}
