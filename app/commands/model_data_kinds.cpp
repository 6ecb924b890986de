/*
 * Works out from the model flags which model command is in force and whether that model can run on
 * a given kind of data. An ordered table pairs a command id with a test of the flags, and the
 * first test that holds names the model. The id then leads to its row in the command table, which
 * carries the data kinds and the name. The checks at the end combine the two: they compare the
 * row's kinds with the data kind and, on a mismatch, tell the user what the model does run on.
 * Nothing here changes a flag, and the flag tests read through a reader passed in, so the same
 * table can be asked about flag states other than the live one.
 */
#include "app/commands/model_data_kinds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/window/command_table.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"

namespace {

using On = const ModelFlagReader&;

// A transform leaves bModelContinuous set in the area extrapolation, so that flag alone does not
// prove a continuous model.
bool ContinuousModelSelected(On on) {
    return on(bModelContinuous) && !on(bModelVanHoldeWeischet);
}

// The continuous models read the distribution as their variant flag says.
template <std::uint8_t* flag>
bool ModelWithContinuousFlag(On on) {
    // The template argument is the flag's address, so the reader is handed the flag variable
    // itself rather than a copied value.
    return ContinuousModelSelected(on) && on(*flag);
}

// The Lamm-equation models refined by a flag of their own.
template <std::uint8_t* flag>
bool ModelWithLammFlag(On on) {
    return !on(bModelContinuous) && on(*flag);
}

// The flags that select each model, in the engine choice of Run and Fit: the
// test mode of the approach to equilibrium first, the transforms before the
// continuous models (the area extrapolation sets both), each continuous
// variant before the plain distributions, the refined Lamm-equation models
// before the plain discrete species. Every command whose row has model kinds
// is here, and only those.
constexpr struct {
    int id;                   // the model's command
    bool (*selected)(On on);  // the model flags say that this model is selected
    // Rows that leave this out count as not continuous, so a new continuous row has to set it next
    // to its test.
    bool continuous = false;  // a distribution of the continuous models
} kRecognition[] = {
    {645, [](On on) { return on(bEqTestMode); }},
    {293, [](On on) { return on(bModelVanHoldeWeischet) && on(bLsgAreaExtrapolation); }},
    {292, [](On on) { return on(bModelVanHoldeWeischet); }},
    {284, [](On on) { return on(bModelSedEq[0]); }},
    {523, [](On on) { return on(bModelSedEq[1]); }},
    {522, ModelWithContinuousFlag<&bModelDlsRhTime>, true},
    {503, ModelWithContinuousFlag<&bModelDlsRh>, true},
    {502, ModelWithContinuousFlag<&bModelDlsD>, true},
    {513, ModelWithContinuousFlag<&bModelContiV>, true},
    {501, ModelWithContinuousFlag<&bModelElectroLsgV>, true},
    {510, ModelWithContinuousFlag<&bModelZoneLsgStar>, true},
    {511, ModelWithContinuousFlag<&bModelZoneContiS>, true},
    {539, ModelWithContinuousFlag<&bModelLsgStarPlusDiscrete>, true},
    {950, ModelWithContinuousFlag<&bModelHybrid>, true},
    {288, ModelWithContinuousFlag<&bModelLsGStar>, true},
    {595, ModelWithContinuousFlag<&bModelCsFf0>, true},
    {598, ModelWithContinuousFlag<&bModelCsFf0Discrete>, true},
    {548, ModelWithContinuousFlag<&bModelBimodal>, true},
    {870, ModelWithContinuousFlag<&bModelBimodalPlusDiscrete>, true},
    {602, ModelWithContinuousFlag<&bModelFixFf0FloatVbar>, true},
    {603, ModelWithContinuousFlag<&bModelWormlike>, true},
    {872, ModelWithContinuousFlag<&bModelScalingLaw>, true},
    {887, ModelWithContinuousFlag<&bModelFMScaling>, true},
    {526, ModelWithContinuousFlag<&bModelContiSInvariantD>, true},
    {514, ModelWithContinuousFlag<&bModelConformational>, true},
    {521, ModelWithContinuousFlag<&bModelLinearRods>, true},
    {587, ModelWithContinuousFlag<&bModelContiSMsTable>, true},
    {585, ModelWithContinuousFlag<&bModelContiSDiscreteFromEst>, true},
    {531,
     [](On on) {
         // Either flag is enough, so the by-mass form is recognized as 531 too.
         return ContinuousModelSelected(on) &&
                (on(bModelContiSPlusDiscrete) || on(bDiscreteComponentByMass));
     },
     true},
    {277, ModelWithContinuousFlag<&bModelCMInvariantD>, true},
    {278, ModelWithContinuousFlag<&bModelPowerLaw>, true},
    {279, ModelWithContinuousFlag<&bModelVbarM>, true},
    {275, ModelWithContinuousFlag<&bModelContinuousInS>, true},
    {235, ContinuousModelSelected, true},
    {536, ModelWithLammFlag<&bModelDlsStokesRadii>},
    {890, ModelWithLammFlag<&bModelDlsCumulants>},
    {291, ModelWithLammFlag<&bModelElectrophoresis>},
    {280, ModelWithLammFlag<&bModelLinearGeometry>},
    {281, ModelWithLammFlag<&bModelExternalLoading>},
    {282, ModelWithLammFlag<&bModelGeometry282>},
    {246,
     [](On on) { return !on(bModelContinuous) && on(bModelZone) && on(bModelDiscreteSpecies); }},
    {197, ModelWithLammFlag<&bModelMonomerDimer>},
    {229, ModelWithLammFlag<&bModelMonomerTrimer>},
    {520, ModelWithLammFlag<&bModelSelfAssoc148>},
    {228, ModelWithLammFlag<&bModelSelfAssoc124>},
    {267, ModelWithLammFlag<&bModelHeteroAB>},
    {227, ModelWithLammFlag<&bModelNonidealSingle>},
    {893, ModelWithLammFlag<&bModelNonidealMultiple>},
    {198, ModelWithLammFlag<&bModelDiscreteSpecies>},
};

// The row of the command id where it selects a model; null otherwise.
const CommandRow* FindModel(int id) {
    const CommandRow* row = FindCommand(id);
    // A row without kinds belongs to a command that selects no model, so callers need only one
    // null test for both cases.
    return row && row->model.kinds ? row : nullptr;
}

// "a, b and c"
std::string KindNameList(unsigned kinds) {
    std::string names;
    int listed = 0;
    // The count comes first because the joining word depends on which name is last. Only bits
    // below kNothingLoaded are looked at.
    for (unsigned bit = 1; bit < kNothingLoaded; bit <<= 1) {
        if (kinds & bit) {
            ++listed;
        }
    }
    int written = 0;
    for (unsigned bit = 1; bit < kNothingLoaded; bit <<= 1) {
        if (!(kinds & bit)) {
            continue;
        }
        if (written > 0) {
            // With three kinds, the second name finds written = 1 and gets a comma (2 is not 3),
            // and the third finds written = 2 and gets " and ".
            names += written + 1 == listed ? " and " : ", ";
        }
        names += DataKindName(static_cast<DataKind>(bit));
        ++written;
    }
    return names;
}

}  // namespace

// Keeps the table's order, one entry per row. An id that FindModel does not accept would leave a
// null entry.
std::vector<const CommandRow*> ModelsInOrderOfRecognition() {
    std::vector<const CommandRow*> models;
    for (const auto& model : kRecognition) {
        models.push_back(FindModel(model.id));
    }
    return models;
}

std::string ModelName(const CommandRow& model) {
    return model.model.name ? model.model.name : CommandCaption(model.id);
}

// Goes by the id alone, whatever is selected now; an id outside the table gives false.
bool IsContinuousModel(int id) {
    return std::any_of(std::begin(kRecognition), std::end(kRecognition),
                       [id](const auto& model) { return model.id == id && model.continuous; });
}

// Several tests can hold at once, and the earlier row wins: with bModelContinuous,
// bModelContinuousInS and bModelContiV set, 513 is found before 275 and 235. Null means that no
// test held.
const CommandRow* ModelSelectedBy(const ModelFlagReader& on) {
    const auto found = std::find_if(std::begin(kRecognition), std::end(kRecognition),
                                    [&on](const auto& model) { return model.selected(on); });
    return found == std::end(kRecognition) ? nullptr : FindModel(found->id);
}

const CommandRow* SelectedModel() {
    return ModelSelectedBy([](const std::uint8_t& flag) { return flag != 0; });
}

unsigned SelectedModelDataKinds() {
    const CommandRow* model = SelectedModel();
    // With no model selected there is nothing to restrict the data.
    return model ? model->model.kinds : kAnyData;
}

bool ModelRunsOnDataKind(int id, DataKind kind) {
    const CommandRow* model = FindModel(id);
    // With nothing loaded every model passes, but an id that is no model fails even then.
    return model && (kind == kNothingLoaded || (model->model.kinds & kind) != 0);
}

// Returns true without a message when no model is selected or the kind fits; a refusal names the
// command, the model and the kinds it accepts.
bool SelectedModelRunsOn(DataKind kind, std::string_view command) {
    const CommandRow* model = SelectedModel();
    if (!model || ModelRunsOnDataKind(model->id, kind)) {
        return true;
    }
    SayCannotAct(command, "the model \"" + ModelName(*model) + "\" is not implemented for " +
                              DataKindName(kind) + ": it runs on " +
                              KindNameList(model->model.kinds));
    return false;
}

bool SelectedModelRunsOnLoadedData(std::string_view command) {
    return SelectedModelRunsOn(LoadedDataKind(), command);
}
