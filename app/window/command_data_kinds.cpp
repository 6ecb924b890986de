#include "app/window/command_data_kinds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/loaded_data_kind.h"
#include "app/window/command_table.h"

namespace {

// The refusal of a command for scans of another kind than the loaded ones.
const char* NotForKind(DataKind kind) {
    switch (kind) {
        case kVelocityData:
            return "not implemented for sedimentation velocity data";
        case kEquilibriumData:
            return "not implemented for sedimentation equilibrium data";
        case kFluorescenceData:
            return "not implemented for fluorescence data";
        case kElectrophoresisData:
            return "not implemented for electrophoresis data";
        case kLightScatteringData:
            return kNotForDlsData;
        case kNothingLoaded:
            break;
    }
    return kNoDataLoaded;
}

// The words the declaration gives for the loaded kind; null when it has
// none of its own.
const KindRefusal* OwnWords(const CommandKinds& takes, DataKind loaded) {
    for (const KindRefusal* said : {&takes.said, &takes.alsoSaid}) {
        if (said->why && (said->kinds & loaded)) {
            return said;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<unsigned> DeclaredDataKinds(int id) {
    const CommandRow* row = FindCommand(id);
    return row ? std::optional<unsigned>(row->takes.kinds) : std::nullopt;
}

CommandRefusal WhyCommandCannotAct(const CommandRow& row) {
    const DataKind loaded = LoadedDataKind();
    if (!(row.takes.kinds & loaded)) {
        if (const KindRefusal* said = OwnWords(row.takes, loaded)) {
            return {said->why, said->caption ? said->caption : CommandCaption(row.id)};
        }
        const bool dlsAlone = row.takes.kinds == kLightScatteringData;
        return {dlsAlone ? kNoDlsData : NotForKind(loaded), CommandCaption(row.id)};
    }
    if (const char* why = UnmetNeed(row.needs)) {
        return {why, CommandCaption(row.id)};
    }
    return {};
}

std::vector<std::string> DataKindRefusalWords() {
    std::vector<std::string> words = {kNoDlsData};
    for (const DataKind kind : {kVelocityData, kEquilibriumData, kLightScatteringData,
                                kFluorescenceData, kElectrophoresisData, kNothingLoaded}) {
        words.emplace_back(NotForKind(kind));
    }
    for (const CommandRow& row : CommandTable()) {
        for (const KindRefusal* said : {&row.takes.said, &row.takes.alsoSaid}) {
            if (said->why) {
                words.emplace_back(said->why);
            }
        }
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
