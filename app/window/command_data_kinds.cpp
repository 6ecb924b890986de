#include "app/window/command_data_kinds.h"

#include <algorithm>
#include <iterator>

#include "app/calculators/calculator_boxes.h"
#include "app/commands/cannot_act.h"
#include "app/commands/loaded_data_kind.h"
#include "app/window/command_table.h"

namespace {

// Scans or nothing loaded: the models of sedimentation and the settings of
// scan analyses, which may be chosen before the scans are loaded.
constexpr unsigned kScansOrNothing = kAnyScans | kNothingLoaded;

constexpr const char* kModelNotForDls = "this model is not implemented for DLS data";
constexpr const char* kNeedsDlsData = "need DLS data for this analysis";
constexpr const char* kSwNotOfDls =
    "integrated s values need sedimentation data: light-scattering data have no sedimentation "
    "coefficients";

struct KindDeclaration {
    int id;
    unsigned kinds;  // DataKind bits
    // What the refusal says in the command's own words, in place of the
    // general reason; with nothing loaded only for a command that is for
    // light-scattering records alone (the others say that no data are
    // loaded).
    const char* why = nullptr;
};

// In the order of the command table.
constexpr KindDeclaration kDeclarations[] = {
    {940, kAnyState},  // the planner of speed profiles works on its own simulations
    {941, kAnyState},
    {929, kAnyState},
    {936, kAnyState},
    {933, kAnyState},
    {934, kAnyState},
    {938, kAnyState},
    {932, kAnyState},
    {935, kAnyState},
    {877, kAnyState},
    {200, kAnyState},  // the loads replace whatever is loaded
    {949, kAnyState},
    {226, kAnyState},
    {577, kScansOrNothing},
    {540, kAnyScans},
    {645, kAnyScans},
    {541, kAnyState},
    {542, kScansOrNothing},
    {552, kScansOrNothing},
    {201, kAnyState},
    {203, kAnyData},
    {827, kAnyScans},
    {263, kAnyScans},
    {927, kAnyScans},
    {928, kAnyState},
    {535, kAnyScans},
    {896, kScansOrNothing},
    {579, kScansOrNothing},
    {915, kScansOrNothing},
    {903, kScansOrNothing},  // the fluorescence tools ask before they act on other scans
    {905, kScansOrNothing},
    {907, kScansOrNothing},
    {906, kScansOrNothing},
    {908, kScansOrNothing},
    {909, kScansOrNothing},
    {910, kScansOrNothing},
    {911, kScansOrNothing},
    {912, kScansOrNothing},
    {913, kScansOrNothing},
    {914, kScansOrNothing},
    {925, kScansOrNothing},
    {611, kScansOrNothing},
    {225, kAnyScans},
    {252, kScansOrNothing, kNoNoiseOfDlsData},
    {253, kScansOrNothing, kNoNoiseOfDlsData},
    {634, kAnyScans},
    {576, kAnyScans},
    {271, kAnyState},
    {234, kAnyState},
    {233, kAnyState},
    {230, kAnyState},
    {231, kAnyScans},
    {289, kAnyScans},
    {204, kAnyData},
    {205, kAnyData},
    {206, kAnyData},
    {273, kAnyState},
    {258, kAnyData},
    {259, kAnyData},
    {260, kAnyData},
    {274, kAnyData},
    {632, kAnyData},
    {261, kAnyData},
    {262, kAnyData},
    {918, kAnyData},
    {919, kAnyData},
    {920, kAnyData},
    {504, kAnyState},
    {943, kAnyState},
    {537, kAnyData},
    {946, kAnyData},
    {592, kAnyState},
    {505, kAnyState},
    {506, kAnyState},
    {507, kAnyData},
    {945, kAnyState},
    {517, kAnyData},
    {518, kAnyState},
    {609, kAnyState},
    {644, kAnyState},
    {952, kAnyState},
    {456, kAnyState},
    {457, kAnyState},
    {458, kAnyState},
    {460, kAnyState},
    {208, kAnyData},
    {257, kAnyState},
    {209, kAnyData},
    {211, kAnyData},
    {210, kAnyState},
    {232, kAnyData},
    {207, kAnyData},
    {608, kAnyState},
    {199, kAnyState},
    {202, kScansOrNothing},
    {212, kAnyState},
    {198, kAnyState},  // discrete species are fitted to light-scattering records too
    {893, kScansOrNothing, kModelNotForDls},
    {227, kScansOrNothing, kModelNotForDls},
    {197, kScansOrNothing, kModelNotForDls},
    {229, kScansOrNothing, kModelNotForDls},
    {520, kScansOrNothing, kModelNotForDls},
    {228, kScansOrNothing, kModelNotForDls},
    {246, kScansOrNothing, kModelNotForDls},
    {511, kScansOrNothing, kModelNotForDls},
    {510, kScansOrNothing, kModelNotForDls},
    {513, kScansOrNothing, kModelNotForDls},
    {514, kScansOrNothing, kModelNotForDls},
    {548, kScansOrNothing, kModelNotForDls},
    {870, kScansOrNothing, kModelNotForDls},
    {531, kScansOrNothing, kModelNotForDls},
    {602, kScansOrNothing, kModelNotForDls},
    {872, kScansOrNothing, kModelNotForDls},
    {887, kScansOrNothing, kModelNotForDls},
    {603, kScansOrNothing, kModelNotForDls},
    {595, kScansOrNothing, kModelNotForDls},
    {598, kScansOrNothing, kModelNotForDls},
    {585, kScansOrNothing, kModelNotForDls},
    {521, kScansOrNothing, kModelNotForDls},
    {587, kScansOrNothing, kModelNotForDls},
    {526, kScansOrNothing, kModelNotForDls},
    {267, kScansOrNothing, kModelNotForDls},
    {292, kScansOrNothing, kModelNotForDls},
    {293, kScansOrNothing, kModelNotForDls},
    {235, kScansOrNothing, kModelNotForDls},
    {275, kScansOrNothing, kModelNotForDls},
    {277, kScansOrNothing, kModelNotForDls},
    {278, kScansOrNothing, kModelNotForDls},
    {279, kScansOrNothing, kModelNotForDls},
    {288, kScansOrNothing, kModelNotForDls},
    {539, kScansOrNothing, kModelNotForDls},
    {950, kScansOrNothing, kModelNotForDls},
    {503, kLightScatteringData, kNeedsDlsData},
    {522, kLightScatteringData, kNeedsDlsData},
    {502, kLightScatteringData, kNeedsDlsData},
    {536, kLightScatteringData, kNeedsDlsData},
    {890, kLightScatteringData, kNeedsDlsData},
    {894, kAnyState},
    {589, kAnyState},
    {280, kScansOrNothing, kModelNotForDls},
    {281, kScansOrNothing, kModelNotForDls},
    {291, kScansOrNothing, kModelNotForDls},
    {501, kScansOrNothing, kModelNotForDls},
    {282, kScansOrNothing, kModelNotForDls},
    {530, kAnyScans},
    {284, kScansOrNothing, kModelNotForDls},
    {523, kScansOrNothing, kModelNotForDls},
    {213, kAnyData},
    {214, kAnyState},  // Generate replaces what is loaded by its own scans
    {647, kAnyState},
    {223, kAnyState},
    {215, kAnyState},
    {216, kAnyState},
    {217, kAnyState},
    {290, kAnyState},
    {298, kAnyState},
    {515, kAnyState},
    {299, kAnyState},  // the converters read other programs' exports
    {527, kAnyState},
    {544, kAnyState},
    {543, kAnyState},
    {583, kAnyState},
    {584, kAnyState},
    {897, kAnyState},
    {601, kAnyState},
    {898, kLightScatteringData},
    {534, kAnyState},
    {532, kAnyState},
    {600, kAnyState},
    {528, kAnyState},
    {828, kScansOrNothing},  // with nothing loaded it loads the scans first
    {500, kLightScatteringData},
    {247, kAnyState},
    {868, kAnyState},
    {524, kAnyScans},
    {581, kAnyScans},
    {287, kAnyScans},
    {265, kAnyState},
    {283, kAnyScans},
    {459, kAnyScans},
    {551, kAnyScans},
    {240, kScansOrNothing, "light-scattering data have no meniscus or bottom"},
    {218, kScansOrNothing},
    {219, kScansOrNothing},
    {220, kAnyScans},
    {508, kScansOrNothing, kNoNoiseOfDlsData},
    {509, kScansOrNothing, kNoNoiseOfDlsData},
    {519, kScansOrNothing, kNoNoiseOfDlsData},
    {607, kScansOrNothing, kNoNoiseOfDlsData},
    {264, kAnyScans},
    {826, kAnyState},
    {825, kAnyState},
    {824, kAnyState},
    {255, kScansOrNothing},
    {266, kScansOrNothing},
    {256, kScansOrNothing},
    {224, kAnyState},
    {285, kAnyData},
    {286, kAnyData},
    {241, kAnyScans},
    {244, kAnyScans},
    {245, kAnyScans},
    {296, kAnyData},
    {546, kScansOrNothing, kSwNotOfDls},
    {243, kAnyState},
    {922, kAnyScans},
    {947, kAnyScans},
    {294, kAnyState},
    {295, kAnyState},
    {642, kAnyState},
    {533, kAnyScans},
    {529, kAnyState},
    {633, kAnyState},
    {525, kAnyState},
    {836, kAnyState},
    {270, kAnyState},  // the calculators need no data
    {876, kAnyState},
    {885, kAnyState},
    {578, kAnyState},
    {889, kAnyState},
    {547, kAnyState},
    {582, kAnyState},
    {874, kAnyState},
    {461, kAnyScans, kNeedsSedimentationScans},
    {463, kAnyScans, kNeedsSedimentationScans},
    {606, kAnyState},
    {462, kAnyScans, kNeedsSedimentationScans},
    {545, kAnyScans, kNeedsSedimentationScans},
    {272, kAnyState},
    {276, kAnyState},
    {895, kAnyState},
    {831, kAnyState},
    {830, kAnyState},
    {875, kAnyState},
    {886, kAnyScans},
    {549, kAnyScans},
    {550, kAnyScans},
    {917, kAnyScans},
    {590, kAnyState},
    {591, kAnyScans},
    {593, kAnyData},
    {923, kAnyData},
    {904, kAnyData},
    {594, kAnyState},
    {597, kAnyState},
    {648, kAnyState},
    {829, kAnyState},
    {646, kAnyState},
    {837, kAnyState},
    {249, kAnyState},
    {867, kAnyState},
    {268, kAnyState},
    {221, kAnyState},
    {610, kAnyState},
    {869, kAnyState},
    {902, kAnyState},
    {878, kAnyScans},
    {879, kAnyScans},
    {880, kAnyData},
    {881, kAnyData},
    {882, kAnyState},
    {883, kAnyState},
    {899, kAnyState},
    {900, kAnyData},
    {901, kAnyState},
};

const KindDeclaration* FindDeclaration(int id) {
    const auto found =
        std::find_if(std::begin(kDeclarations), std::end(kDeclarations),
                     [id](const KindDeclaration& declaration) { return declaration.id == id; });
    return found == std::end(kDeclarations) ? nullptr : &*found;
}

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

// Why the declared kinds refuse the loaded data; null when they take it.
const char* UnsuitedData(const KindDeclaration& declaration) {
    const DataKind loaded = LoadedDataKind();
    if (declaration.kinds & loaded) {
        return nullptr;
    }
    const bool dlsAlone = declaration.kinds == kLightScatteringData;
    if (declaration.why && (loaded != kNothingLoaded || dlsAlone)) {
        return declaration.why;
    }
    return dlsAlone ? kNoDlsData : NotForKind(loaded);
}

}  // namespace

std::optional<unsigned> DeclaredDataKinds(int id) {
    const KindDeclaration* declaration = FindDeclaration(id);
    return declaration ? std::optional<unsigned>(declaration->kinds) : std::nullopt;
}

const char* WhyCommandCannotAct(const CommandEntry& entry) {
    if (const KindDeclaration* declaration = FindDeclaration(entry.id)) {
        if (const char* why = UnsuitedData(*declaration)) {
            return why;
        }
    }
    return UnmetNeed(entry.needs);
}
