#include "app/window/command_data_kinds.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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
constexpr const char* kNonidealNotForEquilibrium =
    "this model is not implemented for equilibrium data";
constexpr const char* kSwNotOfDls =
    "integrated s values need sedimentation data: light-scattering data have no sedimentation "
    "coefficients";
constexpr const char* kNoScansAddedToDls =
    "light-scattering data are loaded: scans are not added to them; load the scans with Load "
    "New Files";
constexpr const char* kNoScansBesideDls =
    "light-scattering data are loaded, and the data generated are sedimentation scans: load "
    "sedimentation scans first";

// The command's own words for some of the kinds it refuses, and the caption
// they are shown under where the command names one of its own (else the
// command's caption).
struct KindRefusal {
    unsigned kinds = 0;  // DataKind bits
    const char* why = nullptr;
    const char* caption = nullptr;
};

// The words for light-scattering records.
constexpr KindRefusal ForDls(const char* why) {
    return {kLightScatteringData, why};
}

// The words for every kind the command refuses, nothing loaded included.
constexpr KindRefusal ForOthers(const char* why, const char* caption = nullptr) {
    return {kAnyState, why, caption};
}

struct KindDeclaration {
    int id;
    unsigned kinds;  // DataKind bits
    // The command's own words, the first whose kinds hold the loaded kind;
    // a refused kind without words of its own is refused in the general
    // words (NotForKind).
    KindRefusal said{};
    KindRefusal alsoSaid{};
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
    // Scans added to light-scattering records would make one set of two
    // kinds, read as neither: the records are replaced by a load instead.
    {226, kScansOrNothing, ForDls(kNoScansAddedToDls)},
    {577, kAnyState},  // records too: their experiment file has the light-scattering type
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
    {896, kEquilibriumData, ForOthers("equilibrium data set must be loaded for MSTAR")},
    {579, kAnyScans, {kNothingLoaded, "please load data first", "Sort SE data"}},
    {915, kScansOrNothing},
    {903, kFluorescenceData, ForOthers("please load data", "Sort Fluorescence AUC data")},
    // The fluorescence tools ask before they act on other scans.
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
    {611, kAnyState},  // settings, chosen with any data or none
    {225, kAnyScans},
    {252, kScansOrNothing, ForDls(kNoNoiseOfDlsData)},
    {253, kScansOrNothing, ForDls(kNoNoiseOfDlsData)},
    {634, kAnyData},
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
    {261, kAnyScans, ForDls(kNoNoiseOfDlsData)},
    {262, kAnyScans, ForDls(kNoNoiseOfDlsData)},
    {918, kAnyData},
    {919, kAnyData},
    {920, kAnyData},
    {504, kAnyState},
    {943, kScansOrNothing, ForDls(kNoHistogramOfDlsData)},
    {537, kAnyData},
    {946, kAnyData},
    {592, kAnyState},
    {505, kAnyState},
    {506, kAnyState},
    {507, kAnyData},
    {945, kScansOrNothing, ForDls(kNoHistogramOfDlsData)},
    {517, kAnyData},
    {518, kAnyData},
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
    {893,
     kScansOrNothing & ~kEquilibriumData,
     ForDls(kModelNotForDls),
     {kEquilibriumData, kNonidealNotForEquilibrium}},
    {227,
     kScansOrNothing & ~kEquilibriumData,
     ForDls(kModelNotForDls),
     {kEquilibriumData, kNonidealNotForEquilibrium}},
    {197, kScansOrNothing, ForDls(kModelNotForDls)},
    {229, kScansOrNothing, ForDls(kModelNotForDls)},
    {520, kScansOrNothing, ForDls(kModelNotForDls)},
    {228, kScansOrNothing, ForDls(kModelNotForDls)},
    {246, kAnyState},
    {511, kScansOrNothing, ForDls(kModelNotForDls)},
    {510, kScansOrNothing, ForDls(kModelNotForDls)},
    {513, kElectrophoresisData, ForOthers("need electrophoresis data for this model")},
    {514, kScansOrNothing, ForDls(kModelNotForDls)},
    {548, kScansOrNothing, ForDls(kModelNotForDls)},
    {870, kScansOrNothing, ForDls(kModelNotForDls)},
    {531, kScansOrNothing, ForDls(kModelNotForDls)},
    {602, kScansOrNothing, ForDls(kModelNotForDls)},
    {872, kScansOrNothing, ForDls(kModelNotForDls)},
    {887, kScansOrNothing, ForDls(kModelNotForDls)},
    {603, kScansOrNothing, ForDls(kModelNotForDls)},
    {595, kScansOrNothing, ForDls(kModelNotForDls)},
    {598, kScansOrNothing, ForDls(kModelNotForDls)},
    {585, kScansOrNothing, ForDls(kModelNotForDls)},
    {521, kScansOrNothing, ForDls(kModelNotForDls)},
    {587, kScansOrNothing, ForDls(kModelNotForDls)},
    {526, kScansOrNothing, ForDls(kModelNotForDls)},
    {267, kScansOrNothing, ForDls(kModelNotForDls)},
    {292, kScansOrNothing, ForDls(kModelNotForDls)},
    {293, kScansOrNothing, ForDls(kModelNotForDls)},
    {235, kScansOrNothing, ForDls(kModelNotForDls)},
    {275, kScansOrNothing, ForDls(kModelNotForDls)},
    {277, kScansOrNothing, ForDls(kModelNotForDls)},
    {278, kScansOrNothing, ForDls(kModelNotForDls)},
    {279, kScansOrNothing, ForDls(kModelNotForDls)},
    {288, kScansOrNothing, ForDls(kModelNotForDls)},
    {539, kScansOrNothing, ForDls(kModelNotForDls)},
    {950, kScansOrNothing, ForDls(kModelNotForDls)},
    {503, kLightScatteringData, ForOthers(kNeedsDlsData)},
    {522, kLightScatteringData, ForOthers(kNeedsDlsData)},
    {502, kLightScatteringData, ForOthers(kNeedsDlsData)},
    {536, kLightScatteringData, ForOthers(kNeedsDlsData)},
    {890, kLightScatteringData, ForOthers(kNeedsDlsData)},
    {894, kAnyState},
    {589, kAnyState},
    {280, kScansOrNothing, ForDls(kModelNotForDls)},
    {281, kScansOrNothing, ForDls(kModelNotForDls)},
    {291, kScansOrNothing, ForDls(kModelNotForDls)},
    {501, kScansOrNothing, ForDls(kModelNotForDls)},
    {282, kAnyState},
    {530, kAnyScans},
    {284, kAnyState},
    {523, kAnyState},
    {213, kAnyData},
    // Generate replaces what is loaded by its own scans.
    {214, kScansOrNothing, {kLightScatteringData, kNoScansBesideDls, "Generate Single"}},
    {647, kScansOrNothing, {kLightScatteringData, kNoScansBesideDls, "Generate Series"}},
    {223, kAnyState},
    {215, kAnyData, {kNothingLoaded, "load data first"}},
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
    {581, kAnyData},
    {287, kAnyScans},
    {265, kAnyState},
    {283, kAnyScans},
    {459, kAnyScans},
    {551, kAnyData},  // records are noised and scaled as scans are
    {240, kAnyScans, ForDls("light-scattering data have no meniscus or bottom")},
    {218, kAnyState},  // settings, chosen with any data or none
    {219, kAnyState},
    {220, kAnyScans},
    {508, kAnyScans, ForDls(kNoNoiseOfDlsData)},
    {509, kAnyScans, ForDls(kNoNoiseOfDlsData)},
    {519, kAnyScans, ForDls(kNoNoiseOfDlsData)},
    {607, kAnyScans, ForDls(kNoNoiseOfDlsData)},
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
    {546, kAnyScans, ForDls(kSwNotOfDls)},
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
    {461, kAnyScans, ForDls(kNeedsSedimentationScans)},
    {463, kAnyScans, ForDls(kNeedsSedimentationScans)},
    {606, kAnyState},
    {462, kAnyScans, ForDls(kNeedsSedimentationScans)},
    {545, kAnyScans, ForDls(kNeedsSedimentationScans)},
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
    {899, kAnyData},
    {900, kAnyData},
    {901, kAnyData},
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

// The words the declaration gives for the loaded kind; null when it has
// none of its own.
const KindRefusal* OwnWords(const KindDeclaration& declaration, DataKind loaded) {
    for (const KindRefusal* said : {&declaration.said, &declaration.alsoSaid}) {
        if (said->why && (said->kinds & loaded)) {
            return said;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<unsigned> DeclaredDataKinds(int id) {
    const KindDeclaration* declaration = FindDeclaration(id);
    return declaration ? std::optional<unsigned>(declaration->kinds) : std::nullopt;
}

CommandRefusal WhyCommandCannotAct(const CommandEntry& entry) {
    const KindDeclaration* declaration = FindDeclaration(entry.id);
    const DataKind loaded = LoadedDataKind();
    if (declaration && !(declaration->kinds & loaded)) {
        if (const KindRefusal* said = OwnWords(*declaration, loaded)) {
            return {said->why, said->caption ? said->caption : CommandCaption(entry.id)};
        }
        const bool dlsAlone = declaration->kinds == kLightScatteringData;
        return {dlsAlone ? kNoDlsData : NotForKind(loaded), CommandCaption(entry.id)};
    }
    if (const char* why = UnmetNeed(entry.needs)) {
        return {why, CommandCaption(entry.id)};
    }
    return {};
}

std::vector<std::string> DataKindRefusalWords() {
    std::vector<std::string> words = {kNoDlsData};
    for (const DataKind kind : {kVelocityData, kEquilibriumData, kLightScatteringData,
                                kFluorescenceData, kElectrophoresisData, kNothingLoaded}) {
        words.emplace_back(NotForKind(kind));
    }
    for (const KindDeclaration& declaration : kDeclarations) {
        for (const KindRefusal* said : {&declaration.said, &declaration.alsoSaid}) {
            if (said->why) {
                words.emplace_back(said->why);
            }
        }
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
