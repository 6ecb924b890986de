#include "app/commands/model_data_kinds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/window/command_table.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"

namespace {

// Every scan of sedimentation: velocity, fluorescence and equilibrium.
constexpr unsigned kScansOfSedimentation = kVelocityData | kFluorescenceData | kEquilibriumData;

bool ContinuousModelSelected() {
    return bModelContinuous && !bModelVanHoldeWeischet;
}

// The continuous models read the distribution as their variant flag says.
template <std::uint8_t* flag>
bool ModelWithContinuousFlag() {
    return ContinuousModelSelected() && *flag;
}

// The Lamm-equation models refined by a flag of their own.
template <std::uint8_t* flag>
bool ModelWithLammFlag() {
    return !bModelContinuous && *flag;
}

// The rows follow the engine choice of Run and Fit: the test mode of the
// approach to equilibrium first, the transforms before the continuous
// models (the area extrapolation sets both), each continuous variant before
// the plain distributions, the refined Lamm-equation models before the
// plain discrete species.
//
// What each runs on: the Lamm-equation models on every kind of scans (the
// nonideal ones not at equilibrium), the discrete species on
// light-scattering records too; the distributions of sedimentation on the
// scans of sedimentation (the distribution of electrophoresis scans is c(v)
// or ls-g*(v), and c(v) takes electrophoresis scans alone); the equilibrium
// exponential models on equilibrium scans; the models of light-scattering
// data on light-scattering records alone.
constexpr ModelDataKinds kModelKinds[] = {
    {645, kAnyScans, [] { return bEqTestMode != 0; }},
    {293, kAnyScans, [] { return bModelVanHoldeWeischet && bLsgAreaExtrapolation; }},
    {292, kAnyScans, [] { return bModelVanHoldeWeischet != 0; }},
    {284, kEquilibriumData, [] { return bModelSedEq[0] != 0; },
     "sedimentation equilibrium by buoyant molar mass"},
    {523, kEquilibriumData, [] { return bModelSedEq[1] != 0; },
     "sedimentation equilibrium by s and D"},
    {522, kLightScatteringData, ModelWithContinuousFlag<&bModelDlsRhTime>},
    {503, kLightScatteringData, ModelWithContinuousFlag<&bModelDlsRh>},
    {502, kLightScatteringData, ModelWithContinuousFlag<&bModelDlsD>},
    {513, kElectrophoresisData, ModelWithContinuousFlag<&bModelContiV>},
    {501, kAnyScans, ModelWithContinuousFlag<&bModelElectroLsgV>},
    {510, kScansOfSedimentation, ModelWithContinuousFlag<&bModelZoneLsgStar>},
    {511, kScansOfSedimentation, ModelWithContinuousFlag<&bModelZoneContiS>},
    {539, kScansOfSedimentation, ModelWithContinuousFlag<&bModelLsgStarPlusDiscrete>},
    {950, kScansOfSedimentation, ModelWithContinuousFlag<&bModelHybrid>},
    {288, kScansOfSedimentation, ModelWithContinuousFlag<&bModelLsGStar>},
    {595, kScansOfSedimentation, ModelWithContinuousFlag<&bModelCsFf0>},
    {598, kScansOfSedimentation, ModelWithContinuousFlag<&bModelCsFf0Discrete>},
    {548, kScansOfSedimentation, ModelWithContinuousFlag<&bModelBimodal>},
    {870, kScansOfSedimentation, ModelWithContinuousFlag<&bModelBimodalPlusDiscrete>},
    {602, kScansOfSedimentation, ModelWithContinuousFlag<&bModelFixFf0FloatVbar>},
    {603, kScansOfSedimentation, ModelWithContinuousFlag<&bModelWormlike>},
    {872, kScansOfSedimentation, ModelWithContinuousFlag<&bModelScalingLaw>},
    {887, kScansOfSedimentation, ModelWithContinuousFlag<&bModelFMScaling>},
    {526, kScansOfSedimentation, ModelWithContinuousFlag<&bModelContiSInvariantD>},
    {514, kScansOfSedimentation, ModelWithContinuousFlag<&bModelConformational>},
    {521, kScansOfSedimentation, ModelWithContinuousFlag<&bModelLinearRods>,
     "Continuous c(s) of linear rods"},
    {587, kScansOfSedimentation, ModelWithContinuousFlag<&bModelContiSMsTable>},
    {585, kScansOfSedimentation, ModelWithContinuousFlag<&bModelContiSDiscreteFromEst>,
     "Continuous c(s) with 1 discrete component from estimates"},
    {531, kScansOfSedimentation,
     [] {
         return ContinuousModelSelected() && (bModelContiSPlusDiscrete || bDiscreteComponentByMass);
     }},
    {277, kScansOfSedimentation, ModelWithContinuousFlag<&bModelCMInvariantD>},
    {278, kScansOfSedimentation, ModelWithContinuousFlag<&bModelPowerLaw>,
     "c(M) with power law s = a M^b"},
    {279, kScansOfSedimentation, ModelWithContinuousFlag<&bModelVbarM>},
    {275, kScansOfSedimentation, ModelWithContinuousFlag<&bModelContinuousInS>},
    {235, kScansOfSedimentation, ContinuousModelSelected},
    {536, kLightScatteringData, ModelWithLammFlag<&bModelDlsStokesRadii>},
    {890, kLightScatteringData, ModelWithLammFlag<&bModelDlsCumulants>},
    {291, kAnyScans, ModelWithLammFlag<&bModelElectrophoresis>},
    {280, kAnyScans, ModelWithLammFlag<&bModelLinearGeometry>},
    {281, kAnyScans, ModelWithLammFlag<&bModelExternalLoading>},
    {282, kAnyScans, ModelWithLammFlag<&bModelGeometry282>, "third cell geometry"},
    {246, kAnyScans, [] { return !bModelContinuous && bModelZone && bModelDiscreteSpecies; }},
    {197, kAnyScans, ModelWithLammFlag<&bModelMonomerDimer>, "monomer-dimer self-association"},
    {229, kAnyScans, ModelWithLammFlag<&bModelMonomerTrimer>, "monomer-trimer self-association"},
    {520, kVelocityData | kFluorescenceData | kElectrophoresisData,
     ModelWithLammFlag<&bModelSelfAssoc148>, "monomer-tetramer-octamer self-association"},
    {228, kVelocityData | kFluorescenceData | kElectrophoresisData,
     ModelWithLammFlag<&bModelSelfAssoc124>, "monomer-dimer-tetramer self-association"},
    {267, kVelocityData | kFluorescenceData | kElectrophoresisData,
     ModelWithLammFlag<&bModelHeteroAB>, "reacting system A + B = AB"},
    {227, kVelocityData | kFluorescenceData | kElectrophoresisData,
     ModelWithLammFlag<&bModelNonidealSingle>},
    {893, kVelocityData | kFluorescenceData | kElectrophoresisData,
     ModelWithLammFlag<&bModelNonidealMultiple>},
    {198, kAnyScans | kLightScatteringData, ModelWithLammFlag<&bModelDiscreteSpecies>},
};

const ModelDataKinds* FindDeclaredModel(int id) {
    const auto found = std::find_if(std::begin(kModelKinds), std::end(kModelKinds),
                                    [id](const ModelDataKinds& model) { return model.id == id; });
    return found == std::end(kModelKinds) ? nullptr : &*found;
}

// "a, b and c"
std::string KindNameList(unsigned kinds) {
    std::string names;
    int listed = 0;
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
            names += written + 1 == listed ? " and " : ", ";
        }
        names += DataKindName(static_cast<DataKind>(bit));
        ++written;
    }
    return names;
}

}  // namespace

std::span<const ModelDataKinds> ModelDataKindTable() {
    return kModelKinds;
}

std::string ModelName(const ModelDataKinds& model) {
    return model.unlistedName ? model.unlistedName : CommandCaption(model.id);
}

const ModelDataKinds* SelectedModel() {
    const auto found = std::find_if(std::begin(kModelKinds), std::end(kModelKinds),
                                    [](const ModelDataKinds& model) { return model.selected(); });
    return found == std::end(kModelKinds) ? nullptr : &*found;
}

unsigned SelectedModelDataKinds() {
    const ModelDataKinds* model = SelectedModel();
    return model ? model->kinds : kAnyData;
}

bool ModelRunsOnDataKind(int id, DataKind kind) {
    const ModelDataKinds* model = FindDeclaredModel(id);
    return model && (kind == kNothingLoaded || (model->kinds & kind) != 0);
}

bool SelectedModelRunsOn(DataKind kind, std::string_view command) {
    const ModelDataKinds* model = SelectedModel();
    if (!model || ModelRunsOnDataKind(model->id, kind)) {
        return true;
    }
    SayCannotAct(command, "the model \"" + ModelName(*model) + "\" is not implemented for " +
                              DataKindName(kind) + ": it runs on " + KindNameList(model->kinds));
    return false;
}

bool SelectedModelRunsOnLoadedData(std::string_view command) {
    return SelectedModelRunsOn(LoadedDataKind(), command);
}
